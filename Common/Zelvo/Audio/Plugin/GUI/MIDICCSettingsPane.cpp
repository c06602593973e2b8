/*
 * Builds a scrolling table that edits, for each parameter, which MIDI control change drives it and
 * how. A builder that lives for one OnCreate call wraps every field of the borrowed settings as a
 * parameter value, puts a control on it and connects the values with links: master values to rows,
 * Learn buttons to learn links, and the last received message to channel and number. The pane's
 * lists own what outlasts the builder. Edits reach the settings through the wrappers at once, so
 * teardown in ClearContent has nothing to save but must cut the links before it frees the values
 * they join.
 */
#include "Zelvo/Audio/Plugin/GUI/MIDICCSettingsPane.h"

#include "Zelvo/Core/Align.h"
#include "Zelvo/CoreUtilities/OwnedText.h"
#include "Zelvo/DataModel/GUIWidgets/GUIParamTextControl.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysEditBoxes.h"
#include "Zelvo/DataModel/Objects/CaptureParam.h"
#include "Zelvo/GUI/Cursor.h"
#include "Zelvo/GUI/LightWidgets/TextLightWidget.h"
#include "Zelvo/Layout/TableLayoutCell.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace Zelvo {
namespace Audio {
namespace Plugin {

namespace {

using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;

const int kSwitchSpacing = 5;

const int kMaxChannel = 16;
// A received control change has a channel from 1; the message has 0 until the first one.
const int kFirstReceivedChannel = 1;
const int kMaxNumber = 127;
const int kDefaultNumber = 65;
const Core::C2DPoint kNumberBoxSize(30, 20);
const Core::C2DPoint kLearnSize(60, 25);
const Core::C2DPoint kResponseSize(72, 22);
const int kRangeWidth = 70;
const int kRangePixelRange = 100;
const int kVerticalSizeCursor = 7;

// What the response list shows for the curves 0 to 12, fastest rise first.
const char* const kResponseNames[kMIDICCCurveCount] = {"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1",
                                                       "Fast",   "Linear", "Slow",   "Slow 1", "Slow 2",
                                                       "Slow 3", "Slow 4", "Slow 5"};

typedef Layout::CTableLayoutCell::CRowOptions CRowOptions;
typedef CUseGlobalSwitch::CEnableWrapper CEnableWrapper;
// Read-only, unlike the setting wrappers below: the last message is a source for learning and is
// not written from this page.
typedef DataModel::TConstCaptureValueWrapper<IConstMIDICCMessage, IConstParamInfo, CParamInfo, int, Core::IEventProvider>
    CMessageValue;
typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, float, float, Core::IEventProvider>
    CSettingRangeEnd;
typedef DataModel::TCaptureValueWrapper<IMIDICCSetting, IConstParamInfo, CParamInfo, int, int, Core::IEventProvider>
    CSettingIntBase;

// A whole-number field of a setting (channel, controller number, curve) that takes only values
// inside its description's range: the setting itself stores whatever it is given, and a channel 17
// or a controller 200 would map to nothing a user asked for.
class CSettingInt : public CSettingIntBase
{
public:
    // The setting's changed event is handed to the base, so a control on this value can follow
    // changes that come from a link or from elsewhere.
    CSettingInt(IMIDICCSetting& setting, int (IMIDICCSetting::*getter)() const, void (IMIDICCSetting::*setter)(int))
        : CSettingIntBase(&setting, getter, setter, nullptr, nullptr, &setting.GetChangedEvent(), nullptr, nullptr)
    {
    }

    void SetValue(float value) override
    {
        const IConstParamInfo& info = GetInfo();
        // Both ends are allowed and anything else is dropped, leaving the old value in place. With
        // the output page's range of 1 to 16, 16 is stored while 0 and 17 are ignored. The check
        // sits here because links write through this method as well as the boxes.
        if (value >= info.GetMin() && value <= info.GetMax())
            CSettingIntBase::SetValue(value);
    }
};

void DescribeInteger(CParamInfo& info, int min, int max, int defaultValue)
{
    info.SetType(DataModel::Objects::eParamTypeInteger);
    info.SetMin(static_cast<float>(min));
    info.SetMax(static_cast<float>(max));
    info.SetDefault(static_cast<float>(defaultValue));
}

// Presents an on/off state as a parameter value, so that a check box or a link can drive it. The
// caller owns the result. ownerChanged may be null when nothing has to follow changes made to the
// owner directly, as with the learn links.
CEnableWrapper* MakeEnableWrapper(Core::IEnable& owner, Core::IEventProvider* ownerChanged)
{
    CEnableWrapper* wrapper =
        new CEnableWrapper(&owner, DataModel::TOwnerGetter<Core::IEnable, bool>(&Core::IEnable::IsEnabled),
                           DataModel::TOwnerCall<Core::IEnable, bool>(&Core::IEnable::SetEnabled), nullptr, nullptr,
                           ownerChanged, nullptr, nullptr);
    DescribeSwitch(wrapper->GetEditableInfo());
    return wrapper;
}

// A learn link copies the last control change into its row only once the plug-in has received
// one. Before that the message holds channel 0 and controller 0, which nobody played: learning
// them would wipe the row's mapping (on the input page channel 0 even stands for every channel).
class CLearnLink : public CCaptureParamLink
{
public:
    CLearnLink(CMessageValue& source, const IConstMIDICCMessage& message)
        : CCaptureParamLink(&source, nullptr), m_message(message)
    {
    }

protected:
    void UpdateTarget() override
    {
        // After a message on channel 3 with controller 74, a row's two links write 3 and 74; while
        // the channel is still 0 neither writes, including the one that carries the number.
        if (m_message.GetChannel() >= kFirstReceivedChannel)
            CCaptureParamLink::UpdateTarget();
    }

private:
    const IConstMIDICCMessage& m_message;
};

// The learn-exclusivity link's function: whichever Learn was switched, every other one goes off.
float AggregateNone(DataModel::Objects::IAggregatedValues&)
{
    return 0.0f;
}

Layout::ILayoutCell* MakeSpacer()
{
    return new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::eVerticalLayout);
}

} // namespace

// One build of the page's content: the layout cells and fonts live only as long as the builder;
// what stays is in the pane's lists.
class CMIDICCSettingsPane::CBuilder
{
public:
    // The lowest channel depends on the page: 1 for output, where a message needs a real channel,
    // and 0 for input. It sets the range, the default and the master's starting value.
    explicit CBuilder(CMIDICCSettingsPane& pane)
        : pane(pane),
          root(0, 0, kPageHMargin, kPageVMargin, kPaneRootSpacing, Layout::eVerticalLayout),
          minChannel(pane.m_output ? 1 : 0)
    {
    }

    // The order matters: the message values and the exclusivity link must exist before the
    // parameter rows use them, the host before any native widget is created in it, and the master
    // row before the parameter rows, which add themselves to its links. If the host cannot be
    // made, what was built so far stays in the pane's lists until ClearContent.
    bool Build()
    {
        MakeLastMessageValues();
        learnExclusivity = &AddLink(true);
        learnExclusivity->SetFunction(&AggregateNone);
        if (!pane.CreateHost())
            return false;
        AddSwitchRow();
        table = new Layout::CTableLayoutCell(0, 0, 0, 0, kPaneColumnSpacing, kPaneRowSpacing);
        root.AddCell(table, Layout::CLayoutOptions(), 1);
        AddHeaderRow();
        table->AddRow(CRowOptions());
        AddMasterRow();
        // Cells go into the row added last, so this row, like the one added before the master row,
        // stays empty and serves as a gap.
        table->AddRow(FixedHeightRow(kPaneSpacerRowHeight));
        // Settings and parameters are paired by index. With 10 settings and 8 parameters there are
        // 8 rows, and the last two settings are not shown.
        const int count = std::min(pane.m_settings.GetCount(), pane.m_params.GetCount());
        for (int i = 0; i < count; ++i)
            AddParameterRow(pane.m_settings.GetAt(i), pane.m_params.GetAt(i).GetInfo());
        pane.FitHost(root);
        pane.SetHasVerticalScroller(true);
        pane.SetHasHorizontalScroller(true);
        return true;
    }

private:
    void MakeLastMessageValues()
    {
        // One pair of values serves every row: each row's learn links take these two as their
        // sources.
        IConstMIDICCMessage& message = pane.m_lastMessage;
        lastChannel = &Keep(new CMessageValue(&message, &IConstMIDICCMessage::GetChannel, &message.GetChangedEvent(),
                                              nullptr, nullptr));
        DescribeChannel(lastChannel->GetEditableInfo());
        lastNumber = &Keep(new CMessageValue(&message, &IConstMIDICCMessage::GetNumber, &message.GetChangedEvent(),
                                             nullptr, nullptr));
        DescribeInteger(lastNumber->GetEditableInfo(), 0, kMaxNumber, 0);
    }

    void AddSwitchRow()
    {
        CUseGlobalSwitch& useGlobal = pane.GetSwitch();
        if (!useGlobal.Exists())
            return;
        Layout::CGroupLayoutCell* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, kSwitchSpacing, Layout::eHorizontalLayout);
        root.AddCell(row, Aligned(Core::Align::eLeft, Core::Align::eVCentre), 1);
        pane.CreateInHost(*useGlobal.GetCheckBox());
        row->AddCell(MakeCell(*useGlobal.GetCheckBox()), Layout::CLayoutOptions(), 1);
        row->AddCell(MakeCell(pane.AddLabel("Use global setting")), Layout::CLayoutOptions(), 1);
    }

    void AddHeaderRow()
    {
        const Layout::CLayoutOptions top = Aligned(Core::Align::eHCentre, Core::Align::eTop);
        // The header, master and parameter rows must keep the same columns: name, gap, channel,
        // CC, enable, Learn, two gaps, response, min, max. Adding a cell to one of them means
        // adding a cell or spacer at the same place in the others.
        table->AddRow(CRowOptions());
        table->AddCell(LabelCell("Parameter Name", fonts.bold), top, 1);
        table->AddCell(MakeSpacer(), Layout::CLayoutOptions(), 1);
        table->AddCell(TwoLineHeader("Channel", pane.m_output ? "(1-16)" : "(0-16)", fonts.base), top, 1);
        table->AddCell(TwoLineHeader("CC", "(0-127)", fonts.base), top, 1);
        table->AddCell(TwoLineHeader("Enable", "MIDI", fonts.bold), top, 1);
        // Stands for the Learn column, which has no heading, and the two gaps after it.
        AddSpacers(3);
        table->AddCell(LabelCell("Response", fonts.bold), top, 1);
        table->AddCell(LabelCell("Min", fonts.bold), top, 1);
        table->AddCell(LabelCell("Max", fonts.bold), top, 1);
    }

    // The master values start where a new row would, and their links pass on only changes the user
    // makes to them: building writes nothing into the rows.
    void AddMasterRow()
    {
        table->AddRow(CRowOptions());
        table->AddCell(LabelCell("All Parameters ", fonts.boldItalic), Aligned(Core::Align::eLeft, Core::Align::eVCentre),
                       1);
        table->AddCell(MakeSpacer(), Layout::CLayoutOptions(), 1);

        CCaptureParam& channel = Keep(new CCaptureParam());
        DescribeChannel(channel.GetParamInfo());
        // Set before the link gets this value as its source, so the starting value is not a change
        // the link could pass on to the rows.
        channel.SetValue(static_cast<float>(minChannel));
        pane.m_master.channel = &AddNumberBox(channel);
        masterChannel = &AddMasterLink(channel);

        // Holds the CC column open: there is no master controller number.
        table->AddCell(MakeSpacer(), Layout::CLayoutOptions(), 1);

        CCaptureParam& enabled = Keep(new CCaptureParam());
        DescribeSwitch(enabled.GetParamInfo());
        enabled.SetValue(0.0f);
        pane.m_master.enabled = &Place(new CGUISysParamCheckBox(enabled));
        masterEnabled = &AddMasterLink(enabled);

        // Holds the Learn column and the two gaps, so that the response list lands under its
        // heading.
        AddSpacers(3);

        CCaptureParam& response = Keep(new CCaptureParam());
        DescribeResponse(response.GetParamInfo());
        response.SetValue(static_cast<float>(kLinearMIDICCCurve));
        pane.m_master.response = &AddResponseList(response);
        masterResponse = &AddMasterLink(response);
    }

    void AddParameterRow(IMIDICCSetting& setting, const IConstParamInfo& param)
    {
        // Collects the row's controls for GetRow; it is stored at the end, so the index in m_rows
        // equals the index of the setting.
        CRowWidgets widgets;
        table->AddRow(CRowOptions());

        // Disabled until Learn: setting their targets copies nothing. Enabled, they copy the last
        // control change received, at once and at every new one; before the first they copy
        // nothing.
        CCaptureParamLink& learnChannel = AddLearnLink(*lastChannel);
        CCaptureParamLink& learnNumber = AddLearnLink(*lastNumber);
        // The wrappers turn the enabled state of each learn link into a value, which is what lets
        // the Learn button's link switch them below.
        CEnableWrapper& learnChannelOn = Keep(MakeEnableWrapper(learnChannel, nullptr));
        CEnableWrapper& learnNumberOn = Keep(MakeEnableWrapper(learnNumber, nullptr));

        table->AddCell(LabelCell(param.GetName(), fonts.base), Aligned(Core::Align::eLeft, Core::Align::eVCentre), 1);
        table->AddCell(MakeSpacer(), Layout::CLayoutOptions(), 1);

        CSettingInt& channel = Keep(new CSettingInt(setting, &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel));
        DescribeChannel(channel.GetEditableInfo());
        // The target is the range-checked value, not the setting, so a learned channel outside the
        // page's range is dropped as a typed one would be.
        learnChannel.SetTarget(&channel);
        masterChannel->AddTarget(&channel);
        widgets.channel = &AddNumberBox(channel);

        CSettingInt& number = Keep(new CSettingInt(setting, &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber));
        DescribeInteger(number.GetEditableInfo(), 0, kMaxNumber, kDefaultNumber);
        learnNumber.SetTarget(&number);
        widgets.number = &AddNumberBox(number);

        // Unlike the learn wrappers, this one gets the owner's event, so the box can follow when
        // the master or other code switches the setting.
        CEnableWrapper& enabled = Keep(MakeEnableWrapper(setting, &setting.GetEnabledEventProvider()));
        masterEnabled->AddTarget(&enabled);
        widgets.enabled = &Place(new CGUISysParamCheckBox(enabled));

        CCaptureParam& learn = Keep(new CCaptureParam());
        DescribeSwitch(learn.GetParamInfo());
        // Each Learn value is both source and target of the one shared link. When row 2 goes on
        // while row 1 is learning, row 1's value becomes 0, and its own link then disables its two
        // learn links.
        learnExclusivity->AddSource(&learn);
        learnExclusivity->AddTarget(&learn);
        // Enabled and not passing changes only: adding the targets switches both learn links off.
        CMultipleCaptureParamLink& learnSwitch = AddLink(false);
        // The source goes in first, so its value is there to be handed to the targets as they are
        // added.
        learnSwitch.AddSource(&learn);
        learnSwitch.AddTarget(&learnChannelOn);
        learnSwitch.AddTarget(&learnNumberOn);
        CGUISysParamCheckBox* learnButton = new CGUISysParamCheckBox(learn);
        // Drawn as a button that stays down while the row is learning, but still a check box with
        // an on and an off value.
        learnButton->SetPushLike(true);
        widgets.learn = &Place(learnButton, &kLearnSize, "Learn");

        AddSpacers(2);

        CSettingInt& response = Keep(new CSettingInt(setting, &IMIDICCSetting::GetCurve, &IMIDICCSetting::SetCurve));
        DescribeResponse(response.GetEditableInfo());
        masterResponse->AddTarget(&response);
        widgets.response = &AddResponseList(response);

        // The defaults are the ends of the parameter's own range, so a setting at its defaults
        // spans the whole parameter.
        widgets.min = &AddRangeEnd(setting, param, "Min ", param.GetMin(), &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin);
        widgets.max = &AddRangeEnd(setting, param, "Max ", param.GetMax(), &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax);
        pane.m_rows.push_back(widgets);
    }

    // The min or max control, in the parameter's own units and texts.
    CGUIParamTextControl& AddRangeEnd(IMIDICCSetting& setting, const IConstParamInfo& param, const char* prefix,
                                      float defaultValue, float (IMIDICCSetting::*getter)() const,
                                      void (IMIDICCSetting::*setter)(float))
    {
        CSettingRangeEnd& end =
            Keep(new CSettingRangeEnd(&setting, getter, setter, nullptr, nullptr, &setting.GetChangedEvent(), nullptr, nullptr));
        CParamInfo& info = end.GetEditableInfo();
        // The copy must come first: the default and the name set below would otherwise be
        // overwritten by the parameter's.
        info.CopyFrom(param);
        info.SetDefault(defaultValue);
        // A parameter called "Gain" gives "Min Gain" or "Max Gain". The null test is needed
        // because appending a null pointer to a std::string is undefined.
        const std::string name = std::string(prefix) + (param.GetName() != nullptr ? param.GetName() : "");
        info.SetName(name.c_str());

        CGUIParamTextControl* control = new CGUIParamTextControl(end, true);
        // This control is not passed to Own like the native widgets: it belongs to the background
        // and goes with the background's children.
        pane.GetBackground().AddChild(control, true);
        const char* unit = info.GetUnit();
        // A parameter without a unit gets the shorter template, which avoids a trailing space
        // after the value.
        control->GetViewer().GetValueToText().SetTextTemplate(unit != nullptr && unit[0] != '\0' ? "{text_value} {unit}"
                                                                                                  : "{text_value}");
        Graphics::CTextDrawer& drawer = control->GetTextGraphics().GetDrawer();
        drawer.SetFont(fonts.base);
        Graphics::CTextFormat format;
        format.SingleLine = 1;
        format.VAlign = Graphics::CTextFormat::eCentre;
        format.HAlign = Graphics::CTextFormat::eEnd;
        drawer.SetTextFormat(format);
        // The width is fixed and the height follows the font, so the automatic size has to be
        // updated before its height is read for SetSize.
        drawer.SetAutoSize(false, true);
        drawer.UpdateAutoSize();
        control->GetTextGraphics().SetSize(Core::C2DPoint(kRangeWidth, drawer.GetSize().y));
        control->SetPixelRange(kRangePixelRange);
        const std::unique_ptr<GUI::CCursor> cursor(GUI::CCursor::CreateStandard(kVerticalSizeCursor));
        control->SetCursor(cursor.get());
        table->AddCell(MakeCell(*control), Layout::CLayoutOptions(), 1);
        pane.GetSwitch().Bind(*control);
        return *control;
    }

    CGUISysParamTextEditBox& AddNumberBox(DataModel::TICaptureObject<float, IConstParamInfo>& value)
    {
        CGUISysParamTextEditBox* box = new CGUISysParamTextEditBox(value);
        box->GetTextControl().GetValueToText().SetTextTemplate("{value}");
        // Refuses a typed number outside the range in the box itself; the check in CSettingInt
        // also covers values written by links.
        box->GetTextControl().SetRefusesOutOfRange(true);
        return Place(box, &kNumberBoxSize);
    }

    CGUISysParamDropDownList& AddResponseList(DataModel::TICaptureObject<float, IConstParamInfo>& value)
    {
        CGUISysParamDropDownList* list = new CGUISysParamDropDownList(value);
        Own(list);
        pane.CreateInHost(*list);
        // The position in the list is the curve number, so the names must be added in array order:
        // entry 0 is "Fast 5" and entry 12 is "Slow 5". The items go in after the native list
        // exists, which is why Place is not used here.
        for (const char* name : kResponseNames)
            list->AddItem(name);
        list->Invalidate();
        list->SetSize(kResponseSize);
        list->SetFont(fonts.base);
        return Attach(*list);
    }

    // A native widget created in the host, redrawn, sized (when a size is given), titled (a check
    // box, when a title is given), placed in the current row and bound to the switch.
    template <class W>
    W& Place(W* widget, const Core::C2DPoint* size = nullptr, const char* title = nullptr)
    {
        // Ownership passes to the pane before anything else is done, so the raw pointers returned
        // to the caller are borrowed and end with ClearContent.
        Own(widget);
        pane.CreateInHost(*widget);
        // Decided at compile time, so a widget type without SetText can still use this template; a
        // title given for such a type is ignored.
        if constexpr (std::is_base_of<GUI::Widgets::CCheckBoxBase, W>::value)
        {
            if (title != nullptr)
            {
                widget->SetText(title);
                widget->Invalidate();
            }
        }
        if (size != nullptr)
            widget->SetSize(*size);
        return Attach(*widget);
    }

    void Own(GUI::CWidget* widget) { pane.m_widgets.emplace_back(widget); }

    template <class W>
    W& Attach(W& widget)
    {
        table->AddCell(MakeCell(widget), Layout::CLayoutOptions(), 1);
        // Binding happens for master and parameter rows alike, so "Use global setting" greys them
        // out together.
        pane.GetSwitch().Bind(widget);
        return widget;
    }

    template <class V>
    V& Keep(V* value)
    {
        // Returns the concrete type while the pane's list owns the object; the reference is good
        // until ClearContent empties the list.
        pane.m_values.emplace_back(value);
        return *value;
    }

    // Enabled; changesOnly: only a change of a source writes the targets.
    CMultipleCaptureParamLink& AddLink(bool changesOnly)
    {
        CMultipleCaptureParamLink* link = new CMultipleCaptureParamLink();
        pane.m_links.emplace_back(link);
        // The link is live from the start, so with changesOnly false a target added after the
        // source is written immediately.
        link->SetEnabled(true);
        link->SetTriggerOnModify(changesOnly);
        return *link;
    }

    CMultipleCaptureParamLink& AddMasterLink(CCaptureParam& master)
    {
        CMultipleCaptureParamLink& link = AddLink(true);
        // AddLink has already limited the link to changes, so adding the source here does not push
        // the master's value into the rows.
        link.AddSource(&master);
        return link;
    }

    CCaptureParamLink& AddLearnLink(CMessageValue& source)
    {
        // Made without a target and not enabled; the row sets the target once its value exists,
        // and Learn enables the link.
        CCaptureParamLink* link = new CLearnLink(source, pane.m_lastMessage);
        pane.m_learnLinks.emplace_back(link);
        return *link;
    }

    Layout::ILayoutCell* LabelCell(const char* text, const Graphics::IFont& font)
    {
        return MakeCell(pane.AddLabel(text, &font));
    }

    Layout::ILayoutCell* TwoLineHeader(const char* title, const char* subLine, const Graphics::IFont& subLineFont)
    {
        Layout::CGroupLayoutCell* group = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::eVerticalLayout);
        group->AddCell(LabelCell(title, fonts.bold), Layout::CLayoutOptions(), 1);
        group->AddCell(LabelCell(subLine, subLineFont), Layout::CLayoutOptions(), 1);
        return group;
    }

    void AddSpacers(int count)
    {
        for (int i = 0; i < count; ++i)
            table->AddCell(MakeSpacer(), Layout::CLayoutOptions(), 1);
    }

    // The default is the page's lowest channel: 1 for output and 0 for input.
    void DescribeChannel(CParamInfo& info) const { DescribeInteger(info, minChannel, kMaxChannel, minChannel); }
    static void DescribeResponse(CParamInfo& info)
    {
        DescribeInteger(info, 0, kMIDICCCurveCount - 1, kLinearMIDICCCurve);
    }

    CMIDICCSettingsPane& pane;
    const CSettingsPaneFonts fonts;
    Layout::CGroupLayoutCell root;
    Layout::CTableLayoutCell* table = nullptr; // owned by the root
    const int minChannel;
    // These pointers are borrowed from the pane's lists. They are null until the early steps of
    // Build set them, and AddParameterRow uses them without a test.
    CMessageValue* lastChannel = nullptr;
    CMessageValue* lastNumber = nullptr;
    CMultipleCaptureParamLink* learnExclusivity = nullptr;
    CMultipleCaptureParamLink* masterChannel = nullptr;
    CMultipleCaptureParamLink* masterEnabled = nullptr;
    CMultipleCaptureParamLink* masterResponse = nullptr;
};

CMIDICCSettingsPane::CMIDICCSettingsPane(IConstMIDICCMessage& lastMessage, TParams& params, TSettings& settings,
                                         TSettingSwitchValue* useGlobal)
    : CSettingsPane(useGlobal), m_lastMessage(lastMessage), m_params(params), m_settings(settings)
{
    SetHorizontalLineScroll(kHorizontalLineScroll);
    SetVerticalLineScroll(kVerticalLineScroll);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane()
{
    // Both calls belong in this destructor: the lists they work on are gone by the time the base
    // class destructor runs.
    DetachHost();
    ClearContent();
}

CMIDICCSettingsPane::CRowWidgets CMIDICCSettingsPane::GetRow(int row) const
{
    // An index outside the built rows, or a call while the page is not built, yields an empty set
    // instead of reading past the list.
    return row >= 0 && row < GetRowCount() ? m_rows[row] : CRowWidgets();
}

bool CMIDICCSettingsPane::OnCreate(const GUI::IWindowCreateEvent&)
{
    // A native view made again without the old one's destruction must not bind twice.
    ClearContent();
    // The builder and its cell tree end with this call; the widgets, values and links stay behind
    // in the pane.
    CBuilder builder(*this);
    return builder.Build();
}

void CMIDICCSettingsPane::OnDestroy(const GUI::IEvent&)
{
    ClearContent();
}

void CMIDICCSettingsPane::ClearContent()
{
    // The links let go of the values before anything goes; the switch forgets the widgets before
    // they go, and the widgets (the min/max controls with the background's children) go before the
    // values they show.
    for (const auto& link : m_learnLinks)
        link->Disconnect();
    // Every link is disconnected before either list is cleared, because a row's Learn link in
    // m_links targets wrappers around the links in m_learnLinks. Clearing the learn links first
    // would leave it connected to objects that no longer exist.
    for (const auto& link : m_links)
        link->Disconnect();
    m_learnLinks.clear();
    m_links.clear();
    // The master and row entries are plain pointers to widgets, so they are reset before the
    // widgets are freed.
    m_master = CRowWidgets();
    m_rows.clear();
    ClearCommonContent();
    m_widgets.clear();
    // Values go last, since the widgets hold references to them.
    m_values.clear();
}

} // namespace Plugin
} // namespace Audio
} // namespace Zelvo
