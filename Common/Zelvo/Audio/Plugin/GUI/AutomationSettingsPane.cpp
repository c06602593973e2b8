/*
 * Builds a scrolling page with a table of check boxes, one row for each automation setting that
 * has an output parameter at the same index, and a master row above them. A row's box works on a
 * wrapper that reads and writes the setting's own enabled flag, so the pane keeps no copy of it.
 * The master has a value of its own, which a link pushes to the wrappers when it changes. OnCreate
 * builds all of this, and ClearContent takes it down, called from both OnDestroy and the
 * destructor.
 */
#include "Zelvo/Audio/Plugin/GUI/AutomationSettingsPane.h"

#include "Zelvo/Core/Align.h"
#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"
#include "Zelvo/Layout/TableLayoutCell.h"

#include <algorithm>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

const int kTableRowSpacing = 5;
const int kMasterRowHeight = 15;

typedef Layout::CTableLayoutCell::CRowOptions CRowOptions;

// An empty cell for the middle column, which keeps the names and the check boxes in the columns on
// either side. Only the master row asks for a height.
Layout::ILayoutCell* Spacer(int height = 0)
{
    return new Layout::CGroupLayoutCell(0, height, 0, 0, 0, Layout::eVerticalLayout);
}

} // namespace

CAutomationSettingsPane::CAutomationSettingsPane(IPluginOutputParams& outputParams,
                                                 Containers::IVector<IAutomationSetting>& settings,
                                                 TSettingSwitchValue* useGlobal)
    : CSettingsPane(useGlobal), m_outputParams(outputParams), m_settings(settings)
{
    SetHorizontalLineScroll(kHorizontalLineScroll);
    SetVerticalLineScroll(kVerticalLineScroll);
}

CAutomationSettingsPane::~CAutomationSettingsPane()
{
    DetachHost();
    ClearContent();
}

// Rows count from 0 at the first parameter; the master box is not among them. An index out of
// range gives null.
DataModel::GUIWidgets::CGUISysParamCheckBox* CAutomationSettingsPane::GetRowBox(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_rowBoxes[row] : nullptr;
}

bool CAutomationSettingsPane::OnCreate(const GUI::IWindowCreateEvent&)
{
    if (!CreateHost())
        return false;
    using DataModel::GUIWidgets::CGUISysParamCheckBox;
    const Layout::CLayoutOptions centred;
    Layout::CGroupLayoutCell root(0, 0, kPageHMargin, kPageVMargin, kPaneRootSpacing, Layout::eVerticalLayout);

    CUseGlobalSwitch& useGlobal = GetSwitch();
    if (useGlobal.Exists())
    {
        Layout::CGroupLayoutCell* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, kPaneRowSpacing, Layout::eHorizontalLayout);
        root.AddCell(row, Aligned(Core::Align::eLeft, Core::Align::eVCentre), 1);
        CreateInHost(*useGlobal.GetCheckBox());
        row->AddCell(MakeCell(*useGlobal.GetCheckBox()), centred, 1);
        row->AddCell(MakeCell(AddLabel("Use global setting")), centred, 1);
    }

    Layout::CTableLayoutCell* table = new Layout::CTableLayoutCell(0, 0, 0, 0, kPaneColumnSpacing, kTableRowSpacing);
    root.AddCell(table, centred, 1);
    const CSettingsPaneFonts fonts;
    const Layout::CLayoutOptions header = Aligned(Core::Align::eHCentre, Core::Align::eTop);
    const Layout::CLayoutOptions name = Aligned(Core::Align::eLeft, Core::Align::eVCentre);

    table->AddRow(CRowOptions());
    table->AddCell(MakeCell(AddLabel("Parameter Name", &fonts.bold)), header, 1);
    table->AddCell(Spacer(), centred, 1);
    // The heading is stacked as two labels with no spacing, so the check box column need not be as
    // wide as both words side by side.
    Layout::CGroupLayoutCell* enableHeader = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::eVerticalLayout);
    enableHeader->AddCell(MakeCell(AddLabel("Enable", &fonts.bold)), centred, 1);
    enableHeader->AddCell(MakeCell(AddLabel("Automation", &fonts.bold)), centred, 1);
    table->AddCell(enableHeader, header, 1);
    table->AddRow(CRowOptions());

    table->AddRow(CRowOptions());
    table->AddCell(MakeCell(AddLabel("All Parameters ", &fonts.boldItalic)), name, 1);
    table->AddCell(Spacer(kMasterRowHeight), centred, 1);
    DataModel::Objects::CCaptureParam* master = new DataModel::Objects::CCaptureParam();
    m_parameters.emplace_back(master);
    DataModel::Objects::CParamInfo& masterInfo = master->GetParamInfo();
    DescribeSwitch(masterInfo);
    // The master starts at off whatever the rows hold: it does not sum them up. This is set before
    // the link has it as a source.
    master->SetValue(0.0f);
    m_masterBox = new CGUISysParamCheckBox(*master);
    m_widgets.emplace_back(m_masterBox);
    CreateInHost(*m_masterBox);
    table->AddCell(MakeCell(*m_masterBox), centred, 1);
    useGlobal.Bind(*m_masterBox);
    // Added while disabled, and then pushing only a change of the master: building writes nothing
    // into the rows, nor does adding them.
    m_masterLink.reset(new DataModel::Objects::CMultipleCaptureParamLink());
    m_masterLink->AddSource(master);
    m_masterLink->SetEnabled(true);
    m_masterLink->SetTriggerOnModify(true);

    table->AddRow(FixedHeightRow(kPaneSpacerRowHeight));

    // Settings and parameters are paired by index, so the shorter list decides: 12 settings and 10
    // parameters give 10 rows, and the last two settings get none.
    const int count = std::min(m_settings.GetCount(), m_outputParams.GetCount());
    for (int i = 0; i < count; ++i)
    {
        table->AddRow(CRowOptions());
        table->AddCell(MakeCell(AddLabel(m_outputParams.GetAt(i).GetInfo().GetName(), &fonts.base)), name, 1);
        table->AddCell(Spacer(), centred, 1);
        CUseGlobalSwitch::CEnableWrapper* wrapper = new CUseGlobalSwitch::CEnableWrapper(
            &m_settings.GetAt(i), DataModel::TOwnerGetter<Core::IEnable, bool>(&Core::IEnable::IsEnabled),
            DataModel::TOwnerCall<Core::IEnable, bool>(&Core::IEnable::SetEnabled), nullptr, nullptr,
            &m_settings.GetAt(i).GetEnabledEventProvider(), nullptr, nullptr);
        DescribeSwitch(wrapper->GetEditableInfo());
        m_masterLink->AddTarget(wrapper);
        m_parameters.emplace_back(wrapper);
        CGUISysParamCheckBox* box = new CGUISysParamCheckBox(*wrapper);
        m_widgets.emplace_back(box);
        // One box is added in each pass, so the position here equals the index of the setting and
        // of the parameter.
        m_rowBoxes.push_back(box);
        CreateInHost(*box);
        table->AddCell(MakeCell(*box), centred, 1);
        useGlobal.Bind(*box);
    }

    // Runs once all rows are in, as the size depends on them. The root cell is a local, so the
    // layout tree is not kept after this method.
    FitHost(root);
    SetHasVerticalScroller(true);
    SetHasHorizontalScroller(true);
    return true;
}

void CAutomationSettingsPane::OnDestroy(const GUI::IEvent&)
{
    ClearContent();
}

// May run twice, first from OnDestroy and then from the destructor: the link is tested for null,
// and the lists are then already empty.
void CAutomationSettingsPane::ClearContent()
{
    // The link lets go of the parameters before they go, the boxes before what they show.
    if (m_masterLink != nullptr)
        m_masterLink->Disconnect();
    m_masterLink.reset();
    ClearCommonContent();
    // This pointer and those in the row list refer to boxes held in the widget list, so they are
    // dropped before that list is cleared.
    m_masterBox = nullptr;
    m_rowBoxes.clear();
    m_widgets.clear();
    m_parameters.clear();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
