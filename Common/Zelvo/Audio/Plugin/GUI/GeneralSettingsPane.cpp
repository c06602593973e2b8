/*
 * Builds a settings page from a skin path box with a Browse button and, when the caller hands in a
 * refresh rate, a number box for it. The constructor wires the button and wraps the borrowed rate
 * as a parameter; OnCreate then makes the native controls in the host and lays them out in rows
 * from top to bottom. Typing and Browse both end in the same borrowed skin path, so there is no
 * copy to write back. Clearing does not delete the controls, which are members and live as long as
 * the pane.
 */
#include "Zelvo/Audio/Plugin/GUI/GeneralSettingsPane.h"

#include "Zelvo/Core/Align.h"
#include "Zelvo/GUI/OSX/FileDialogs.h"

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

const int kPathSpacing = 10;
const Core::C2DPoint kPathBoxSize(450, 20);
const int kRefreshRateWidth = 35;
const float kMinRefreshRate = 1.0f;
const float kMaxRefreshRate = 500.0f;
const float kDefaultRefreshRate = 20.0f;

} // namespace

CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText& skinPath, TSettingSwitchValue* useGlobalSkin,
                                           TRefreshRateValue* refreshRate)
    : CSettingsPane(useGlobalSkin),
      m_browseCommand(this, &CGeneralSettingsPane::Browse),
      m_skinPath(skinPath),
      m_skinPathBox(&skinPath),
      m_skinPathLabel(true),
      m_useGlobalLabel(true),
      m_refreshRateLabel(true),
      m_unitLabel(true)
{
    m_browseButton.GetClickedEvent().AddListener(&m_browseCommand);
    // With no rate there is neither parameter nor box, and OnCreate tests the box to decide
    // whether the row exists.
    if (refreshRate == nullptr)
        return;
    m_refreshRateParam.reset(new CRefreshRateParam(
        refreshRate, DataModel::TOwnerGetter<TRefreshRateValue, double>(&TRefreshRateValue::GetValue),
        DataModel::TOwnerCall<TRefreshRateValue, double>(&TRefreshRateValue::SetValue), nullptr, nullptr,
        &refreshRate->GetValueChangedEvent(), nullptr, nullptr));
    // The limits describe the parameter in hertz, 1 to 500 with 20 as the default; the caller's
    // current rate is not changed here.
    DataModel::Objects::CParamInfo& info = m_refreshRateParam->GetEditableInfo();
    info.SetMin(kMinRefreshRate);
    info.SetMax(kMaxRefreshRate);
    info.SetDefault(kDefaultRefreshRate);
    info.SetType(DataModel::Objects::eParamTypeFloat);
    m_refreshRateBox.reset(new DataModel::GUIWidgets::CGUISysParamTextEditBox(*m_refreshRateParam));
}

CGeneralSettingsPane::~CGeneralSettingsPane()
{
    // The host goes first, while the controls shown in it are still alive: the members are
    // destroyed after this body has run.
    DetachHost();
    m_browseButton.GetClickedEvent().RemoveListener(&m_browseCommand);
    ClearContent();
    // The box lets go of the parameter before it goes.
    m_refreshRateBox.reset();
    m_refreshRateParam.reset();
}

bool CGeneralSettingsPane::OnCreate(const GUI::IWindowCreateEvent&)
{
    if (!CreateHost())
        return false;
    const Layout::CLayoutOptions left = Aligned(Core::Align::eLeft, Core::Align::eVCentre);
    const Layout::CLayoutOptions centred;
    Layout::CGroupLayoutCell root(0, 0, kPageHMargin, kPageVMargin, kPaneRowSpacing, Layout::eVerticalLayout);

    CUseGlobalSwitch& useGlobal = GetSwitch();
    if (useGlobal.Exists())
    {
        Layout::CGroupLayoutCell* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, kPaneRowSpacing, Layout::eHorizontalLayout);
        root.AddCell(row, left, 1);
        CreateInHost(*useGlobal.GetCheckBox());
        row->AddCell(MakeCell(*useGlobal.GetCheckBox()), centred, 1);
        ShowLabel(m_useGlobalLabel, "Use global skin", false);
        row->AddCell(MakeCell(m_useGlobalLabel), centred, 1);
    }

    // An empty cell that adds one more row spacing above the path label, with or without the
    // switch row.
    root.AddCell(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::eVerticalLayout), centred, 1);
    ShowLabel(m_skinPathLabel, "Skin file path:", false);
    root.AddCell(MakeCell(m_skinPathLabel), left, 1);

    Layout::CGroupLayoutCell* pathRow = new Layout::CGroupLayoutCell(0, 0, 0, 0, kPathSpacing, Layout::eHorizontalLayout);
    root.AddCell(pathRow, left, 1);
    CreateInHost(m_skinPathBox);
    m_skinPathBox.SetSize(kPathBoxSize);
    useGlobal.Bind(m_skinPathBox);
    pathRow->AddCell(MakeCell(m_skinPathBox), centred, 1);
    CreateInHost(m_browseButton);
    m_browseButton.SetText("Browse...");
    useGlobal.Bind(m_browseButton);
    pathRow->AddCell(MakeCell(m_browseButton), centred, 1);

    if (m_refreshRateBox != nullptr)
    {
        Layout::CGroupLayoutCell* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, kPaneRowSpacing, Layout::eHorizontalLayout);
        root.AddCell(row, left, 1);
        ShowLabel(m_refreshRateLabel, "Output data refresh rate:", false);
        row->AddCell(MakeCell(m_refreshRateLabel), centred, 1);
        DataModel::Objects::CParamDataToText& text = m_refreshRateBox->GetTextControl().GetValueToText();
        // Whole hertz are displayed although the value is a double: 59.6 reads as 60.
        text.SetNumberFormat("%.0f");
        text.SetTextTemplate("{value}");
        CreateInHost(*m_refreshRateBox);
        // Fixes the width and keeps the height the box has after its creation.
        m_refreshRateBox->SetSize(Core::C2DPoint(kRefreshRateWidth, m_refreshRateBox->GetSize().y));
        row->AddCell(MakeCell(*m_refreshRateBox), centred, 1);
        ShowLabel(m_unitLabel, "Hz", false);
        row->AddCell(MakeCell(m_unitLabel), centred, 1);
    }

    // Comes last because it needs the finished cell tree; root is local to this call.
    FitHost(root);
    return true;
}

void CGeneralSettingsPane::OnDestroy(const GUI::IEvent&)
{
    ClearContent();
}

void CGeneralSettingsPane::ClearContent()
{
    // The labels are members: they are only detached from the background.
    ClearCommonContent();
}

void CGeneralSettingsPane::Browse()
{
    GUI::Dialogs::CFileOpenDialog dialog;
    // As the editor's own skin chooser names its panel in the same flow.
    dialog.SetTitle(GetSwitch().Exists() ? "Choose skin for current preset" : "Choose global skin");
    dialog.AddFileType("Skin Files (*.xml)", "xml");
    dialog.StartAt(m_skinPath.GetValue(), m_skinsFolder.GetString());
    char* chosen = nullptr;
    // A cancelled dialog leaves the path as it was.
    if (!dialog.DoModal(this, &chosen))
        return;
    m_skinPath.SetValue(chosen);
    // The chosen text is an array this method has to free, once SetValue has read it.
    delete[] chosen;
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
