/*
 * Builds the tabbed settings window each time its native view is created and reports whether Ok
 * closed it. The constructor only wires the caller's objects to the four panes; OnCreate then
 * picks the pages to show, lays out the window and connects the two buttons. The button handlers
 * record the outcome in m_ok and destroy the native window, and DoModal hands that flag back once
 * the modal run is over. Panes and buttons are members, so they outlive the native window that
 * shows them.
 */
#include "Zelvo/Audio/Plugin/GUI/PluginSettingsDialog.h"

#include "Zelvo/Core/Align.h"
#include "Zelvo/GUI/Cursor.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/GUI/WidgetLayoutCell.h"

#include <memory>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

const Core::C2DPoint kTabWidgetSize(680, 540);
const Core::C2DPoint kPageSize(665, 510);
// With this offset a page ends at 5 + 665 = 670 across and 24 + 510 = 534 down, inside the 680 by
// 540 tab widget. Change the three sizes together.
const Core::C2DPoint kPagePosition(5, 24);
const int kRootMargin = 4;
const int kDialogRootSpacing = 4;
const int kButtonMargin = 2;
const int kButtonSpacing = 5;
const int kWorkingCursor = 11;

// The function-local static is constructed on first use, and returning it by reference lets the
// setter and DoModal share one object.
std::function<void(CPluginSettingsDialog&)>& ModalStartHook()
{
    static std::function<void(CPluginSettingsDialog&)> hook;
    return hook;
}

// Shows the working cursor while the pages are built, then the one shown before.
class CWorkingCursor
{
public:
    CWorkingCursor() : m_previous(GUI::GetCurrentCursor()), m_working(GUI::CCursor::CreateStandard(kWorkingCursor))
    {
        // When the standard cursor cannot be made, the current one simply stays.
        if (m_working != nullptr)
            GUI::SetCurrentCursor(m_working->GetNativeCursor());
    }
    ~CWorkingCursor()
    {
        if (m_previous != nullptr)
            GUI::SetCurrentCursor(m_previous);
    }
    // A copy would put the previous cursor back twice.
    CWorkingCursor(const CWorkingCursor&) = delete;
    CWorkingCursor& operator=(const CWorkingCursor&) = delete;

private:
    void* m_previous;
    // Members go after the destructor's body has run, so the previous cursor is back in place
    // before this one is freed.
    std::unique_ptr<GUI::CCursor> m_working;
};

} // namespace

// The qualified CWindow call bypasses this class's own GetWidgetEventsTarget, which would
// otherwise give the dialog itself as its next target. The two control-change lists are also kept
// as references because OnCreate needs their counts.
CPluginSettingsDialog::CPluginSettingsDialog(
    CConstMIDICCMessageTimerProxy& lastMessage, DataModel::CCaptureText& skinPath, IPluginOutputParams& inputParams,
    Containers::IVector<IMIDICCSetting>& inputCCSettings, IPluginOutputParams& outputParams,
    Containers::IVector<IMIDICCSetting>& outputCCSettings, Containers::IVector<IAutomationSetting>& automationSettings,
    TRefreshRateValue* refreshRate, TSettingSwitchValue* useGlobalSkin, TSettingSwitchValue* useGlobalInput,
    TSettingSwitchValue* useGlobalOutput, TSettingSwitchValue* useGlobalAutomation)
    : CWidgetEventsTarget(&CWindow::GetWidgetEventsTarget()),
      m_generalPane(skinPath, useGlobalSkin, refreshRate),
      m_midiInputPane(lastMessage, inputParams, inputCCSettings, useGlobalInput),
      m_midiOutputPane(lastMessage, outputParams, outputCCSettings, useGlobalOutput),
      m_automationPane(outputParams, automationSettings, useGlobalAutomation),
      m_inputCCSettings(inputCCSettings),
      m_outputCCSettings(outputCCSettings)
{
    // Both MIDI panes are of one class and start as input, so the flavour has to be set here,
    // before any page is built.
    m_midiOutputPane.SetOutput(true);
    SetCloseOnEscape(true);
}

CPluginSettingsDialog::~CPluginSettingsDialog()
{
    // The listener is taken off before the command is deleted, so the button's event never holds a
    // dangling pointer.
    if (m_okCommand != nullptr)
        m_okButton.GetClickedEvent().RemoveListener(m_okCommand);
    delete m_okCommand;
    if (m_cancelCommand != nullptr)
        m_cancelButton.GetClickedEvent().RemoveListener(m_cancelCommand);
    delete m_cancelCommand;
    // The window goes while the pages are whole: its destruction takes them out of the tabs.
    if (HasNative())
        DestroyNative();
}

void CPluginSettingsDialog::SetModalStartHook(std::function<void(CPluginSettingsDialog&)> hook)
{
    ModalStartHook() = std::move(hook);
}

bool CPluginSettingsDialog::DoModal()
{
    if (ModalStartHook())
        ModalStartHook()(*this);
    // If the hook has already clicked Ok or Cancel, the native window is gone, the run returns at
    // once and m_ok holds that click's answer.
    RunModal();
    return m_ok;
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Asking for the selection records it; the dialog's state does not change.
    const int tab = const_cast<GUI::Widgets::CTabWidget&>(m_tabWidget).GetSelectedIndex();
    // Both writes are made before the results are combined, so a failed first write does not skip
    // the second.
    const bool versionWritten = stream.WriteInt("v", 0);
    const bool tabWritten = stream.WriteInt("tab", tab);
    return versionWritten && tabWritten;
}

bool CPluginSettingsDialog::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int version = 0;
    int tab = 0;
    const bool versionRead = stream.ReadInt("v", version);
    const bool tabRead = stream.ReadInt("tab", tab);
    // With either value missing the selection is left alone. The version only has to be present;
    // its number is not examined.
    if (!versionRead || !tabRead)
        return false;
    // An index naming no page selects nothing: the first page stays.
    m_tabWidget.SetSelectedIndex(tab);
    return true;
}

bool CPluginSettingsDialog::OnCreate(const GUI::IWindowCreateEvent& event)
{
    // Lives until the function returns, so it covers the building of the pages and the early exit
    // as well.
    const CWorkingCursor cursor;
    CWidgetEventsTarget::OnCreate(event);
    GUI::IWidget* content = GetContentWidget();
    if (content == nullptr)
        return false;

    const Layout::CLayoutOptions centred;
    GUI::CWidgetLayoutCell root(*content, kRootMargin, kRootMargin, kDialogRootSpacing, Layout::eVerticalLayout);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);
    m_tabWidget.CreateInNativeView(*content);
    root.AddCell(new GUI::CWidgetLayoutCell(m_tabWidget, 0, 0, 0, Layout::eVerticalLayout), centred, 1);

    // The window can be created more than once; without this the labels of the earlier one would
    // stay in front of the new ones.
    m_pageLabels.clear();
    AddPage(m_generalPane, "General");
    if (m_inputCCSettings.GetCount() > 0)
        AddPage(m_midiInputPane, "MIDI Input");
    // The automation page lists the output parameters: it goes with the MIDI output page.
    if (m_outputCCSettings.GetCount() > 0)
    {
        AddPage(m_midiOutputPane, "MIDI Output");
        AddPage(m_automationPane, "Automation Output");
    }
    m_tabWidget.SetSize(kTabWidgetSize);

    m_okButton.CreateInNativeView(*content);
    m_okButton.SetText("Ok");
    m_cancelButton.CreateInNativeView(*content);
    m_cancelButton.SetText("Cancel");
    Layout::CGroupLayoutCell* buttons =
        new Layout::CGroupLayoutCell(0, 0, kButtonMargin, kButtonMargin, kButtonSpacing, Layout::eHorizontalLayout);
    buttons->AddCell(new GUI::CWidgetLayoutCell(m_okButton, 0, 0, 0, Layout::eVerticalLayout), centred, 1);
    buttons->AddCell(new GUI::CWidgetLayoutCell(m_cancelButton, 0, 0, 0, Layout::eVerticalLayout), centred, 1);
    Layout::CLayoutOptions right;
    right.SetHAlign(Core::Align::eRight);
    right.SetVAlign(Core::Align::eVCentre);
    root.AddCell(buttons, right, 1);
    // Runs once, after the last cell is added. The root is a local, so a widget added later needs
    // its cell before this call.
    root.Relayout();

    // A second window of the same dialog registers no second command.
    if (m_okCommand == nullptr)
    {
        m_okCommand = new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnOk);
        m_okButton.GetClickedEvent().AddListener(m_okCommand);
    }
    if (m_cancelCommand == nullptr)
    {
        m_cancelCommand = new Core::TCommand<CPluginSettingsDialog>(this, &CPluginSettingsDialog::OnCancel);
        m_cancelButton.GetClickedEvent().AddListener(m_cancelCommand);
    }
    return true;
}

// Only the pointer to the label is stored, so the text must outlive the dialog, as string literals
// do.
void CPluginSettingsDialog::AddPage(CSettingsPane& pane, const char* label)
{
    pane.SetSize(kPageSize);
    pane.SetPosition(kPagePosition);
    m_tabWidget.AddPage(pane, label);
    m_pageLabels.push_back(label);
}

void CPluginSettingsDialog::OnDestroy(const GUI::IEvent&)
{
    m_tabWidget.RemoveAllPages();
}

// Without a check the window closes straight away. A refusal returns before m_ok or the window is
// touched, so the user can carry on editing.
void CPluginSettingsDialog::OnOk()
{
    if (m_okCheck)
    {
        // What is still being typed in a box counts, as the window's closing would make it
        // count: the keyboard goes to the button, which ends the edit before the check.
        m_okButton.SetFocus(true);
        if (!m_okCheck())
            return;
    }
    // Set before the window goes, because DoModal reads it when the modal run ends.
    m_ok = true;
    DestroyNative();
}

void CPluginSettingsDialog::OnCancel()
{
    // Edits already made stay in the caller's objects; the false answer tells the caller to drop
    // them.
    m_ok = false;
    DestroyNative();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
