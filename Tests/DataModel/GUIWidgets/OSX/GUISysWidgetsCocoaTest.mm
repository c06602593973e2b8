// The native parameter and string widgets on real views under the test display: the check box and
// the drop-down list in a window, typing into a real field, the fine-edit panels (title,
// selection, Return, Escape, loss of focus, deletion while shown) and the tooltip areas. The
// panel is captured to "FineEditDialog.png" in the build folder for a person to look at.

#include "Zelvo/DataModel/Controls/ParamControl.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysFineEditDialogs.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysParamControls.h"
#include "Zelvo/DataModel/GUIWidgets/OSX/GUISysTooltips.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"

#include "DataModel/GUIWidgets/GestureRecording.h"
#include "GUI/LightWidgetTestSupport.h"
#include "GUI/OSX/NativeWidgetsTestSupport.h"

#include <cstring>
#include <memory>
#include <vector>
#include <string>

namespace GUISysWidgetsCocoaTests {

namespace {

using namespace NativeWidgetsTest;
using namespace Zelvo::DataModel::GUIWidgets;
using namespace Zelvo::DataModel::Objects;

std::string TextOf(NSString* text)
{
    return text != nil ? [text UTF8String] : "(none)";
}

class GUISysWidgets : public CWindowFixture
{
protected:
    template <class W>
    W& Place(W* widget, const C2DRectangle& area)
    {
        owned.emplace_back(widget);
        widget->SetPosition(C2DPoint(area.x, area.y));
        widget->SetSize(C2DPoint(area.width, area.height));
        EXPECT_TRUE(widget->CreateInNativeView(*content));
        return *widget;
    }

    static void Type(NSWindow* target, NSString* text)
    {
        [target sendEvent:CocoaTest::KeyEvent(NSKeyDown, text, text)];
        [target sendEvent:CocoaTest::KeyEvent(NSKeyUp, text, text)];
    }

    void TearDown() override
    {
        owned.clear();
        CWindowFixture::TearDown();
    }

    // Outlives the widgets, which TearDown deletes.
    CRecordingParam position{eParamTypeFloat, 0.0f, 1.0f, 0.5f, "Position", ""};
    std::vector<std::unique_ptr<Zelvo::GUI::IObject>> owned;
};

TEST_F(GUISysWidgets, TheCheckBoxIsCheckedAboveOneHalfAndAClickIsOneGestureOfTwoWrites)
{
    CRecordingParam& bypass = position;
    auto& box = Place(new CGUISysParamCheckBox(bypass), C2DRectangle(10, 10, 100, 20));
    box.SetText("Bypass");
    EXPECT_FALSE(box.IsChecked()) << "exactly one half is unchecked";
    bypass.SetValue(0.51f);
    EXPECT_TRUE(box.IsChecked()) << "automation moves the box";
    bypass.SetValue(0.2f);
    EXPECT_FALSE(box.IsChecked());
    bypass.Take();

    NSButton* button = static_cast<NSButton*>(box.GetNativeHandle());
    [button performClick:nil];
    EXPECT_EQ("begin set:0.2 set:1 end", bypass.Take());
    EXPECT_TRUE(box.IsChecked());
    [button performClick:nil];
    EXPECT_EQ("begin set:1 set:0 end", bypass.Take());
    EXPECT_FALSE(box.IsChecked());
}

TEST_F(GUISysWidgets, TheListShowsTheNearestEntryAndAChoiceWritesItsPosition)
{
    CRecordingParam& response = position;
    auto& list = Place(new CGUISysParamDropDownList(response), C2DRectangle(10, 10, 120, 25));
    for (int i = 0; i < 13; ++i)
        list.AddItem(("Slope " + std::to_string(i)).c_str());
    list.Invalidate();
    NSPopUpButton* popUp = static_cast<NSPopUpButton*>(list.GetNativeHandle());
    const struct
    {
        float position;
        int entry;
    } cases[] = {{0.5f, 6}, {0.54f, 6}, {0.55f, 7}, {0.0f, 0}, {1.0f, 12}};
    for (const auto& c : cases)
    {
        response.SetValue(c.position);
        EXPECT_EQ(c.entry, [popUp indexOfSelectedItem]) << c.position;
    }
    response.Take();

    auto& five = Place(new CGUISysParamDropDownList(response), C2DRectangle(10, 50, 120, 25));
    for (const char* item : {"1", "2", "3", "4", "5"})
        five.AddItem(item);
    five.Invalidate();
    five.OnItemSelected(3);
    EXPECT_EQ("begin set:0.75 end", response.Take());
    EXPECT_EQ(3, [static_cast<NSPopUpButton*>(five.GetNativeHandle()) indexOfSelectedItem]);
    five.OnItemSelected(3);
    EXPECT_EQ("", response.Take()) << "the entry shown, chosen again, changes nothing";

    response.SetValue(0.4f);
    response.Take();
    auto& one = Place(new CGUISysParamDropDownList(response), C2DRectangle(10, 90, 120, 25));
    one.AddItem("Only");
    one.OnItemSelected(0);
    EXPECT_EQ("begin set:0 end", response.Take()) << "the only entry stands for the start, not 0 / 0";
}

class ParamField : public GUISysWidgets
{
protected:
    void SetUp() override
    {
        GUISysWidgets::SetUp();
        box = &Place(new CGUISysParamTextEditBox(gain), C2DRectangle(10, 10, 150, 23));
        gain.Take();
    }

    NSTextField* Field() const { return static_cast<NSTextField*>(box->GetNativeHandle()); }
    std::string Shown() const
    {
        NSText* editor = [Field() currentEditor];
        return TextOf(editor != nil ? [editor string] : [Field() stringValue]);
    }

    CRecordingParam gain{eParamTypeFloat, -60.0f, 12.0f, -6.0f};
    CGUISysParamTextEditBox* box = nullptr;
};

TEST_F(ParamField, ANegativeNumberIsWrittenOnceWhenEditingEnds)
{
    EXPECT_EQ("-6.00 dB", Shown());
    ASSERT_TRUE([window makeFirstResponder:Field()]);
    [[Field() currentEditor] setString:@""];
    for (NSString* key : {@"-", @"1", @"2"})
        Type(window, key);
    EXPECT_EQ("-12", Shown());
    EXPECT_EQ("", gain.Take()) << "nothing written while typing, nor touched";
    [window makeFirstResponder:nil];
    EXPECT_EQ("begin set:-12 end", gain.Take());
    EXPECT_EQ("-12.00 dB", Shown());
}

TEST_F(ParamField, CommittingOnTypeNeverRewritesTheTextBeingTyped)
{
    box->SetChangeOnType(true);
    ASSERT_TRUE([window makeFirstResponder:Field()]);
    [[Field() currentEditor] setString:@""];
    Type(window, @"-");
    EXPECT_EQ("-", Shown()) << "a lone minus stays for the next digit";
    Type(window, @"3");
    EXPECT_EQ("-3", Shown());
    [window makeFirstResponder:nil];
    EXPECT_EQ("begin set:-3 set:-3 end", gain.Take());
    EXPECT_EQ("-3.00 dB", Shown());
}

class FineEditDialogs : public GUISysWidgets
{
protected:
    FineEditDialogs() { editorGesture.Watch(control.GetBeginCaptureEvent(), control.GetEndCaptureEvent()); }

    // Opened as a knob opens it: through the registered opener, over the test window.
    CGUISysFineEditDialogBase* Open(Zelvo::DataModel::Controls::IParamControl& control)
    {
        IFineEditDialogOpener* opener = GetFineEditDialogOpener();
        EXPECT_NE(nullptr, opener) << "the native layer registers its opener at load";
        if (opener == nullptr)
            return nullptr;
        const SFineEditPlace place{C2DRectangle(200, 150, 0, 0), {}};
        return dynamic_cast<CGUISysFineEditDialogBase*>(opener->Open(control, window, place));
    }

    static NSWindow* Panel(CGUISysFineEditDialogBase& dialog) { return static_cast<NSWindow*>(dialog.GetNativeHandle()); }
    static NSTextField* FieldOf(Zelvo::GUI::Widgets::CTextEditBoxBase& field)
    {
        return static_cast<NSTextField*>(field.GetNativeHandle());
    }
    static bool Closes(CGUISysFineEditDialogBase& dialog)
    {
        return CocoaTest::RunUntil([&dialog] { return !dialog.HasNative(); });
    }

    // The gesture of the control the dialog edits: the editor's undo step.
    std::string EditorGesture() { return editorGesture.Take(); }

    CRecordingParam gain{eParamTypeFloat, -60.0f, 12.0f, -6.0f};
    CRecordingParam pan{eParamTypeFloat, -100.0f, 100.0f, 25.0f, "Pan", "%"};
    Zelvo::DataModel::Controls::CParamControl control{gain};

private:
    CGestureLog editorGesture;
};

// The field shows the value as a readout does, unit and all; what is typed is read with or without
// the unit, and the text given back untouched writes nothing (its number is rounded). The dialog is
// one gesture of the editor's from opening to closing; the parameter (a host) hears of it only with
// the write.
TEST_F(FineEditDialogs, AFloatDialogShowsTheValueAsItsReadoutsDoAndReturnWritesOnce)
{
    const struct
    {
        const char* typed; // null: Return without typing
        const char* recorded;
        float value;
    } cases[] = {
        {"2.5", "begin set:2.5 end", 2.5f},
        {"-7 dB", "begin set:-7 end", -7.0f},
        {"+3.25dB", "begin set:3.25 end", 3.25f},
        {"2,5", "begin set:2.5 end", 2.5f},
        {"-6.004", "", -6.004f}, // the value it has: nothing to write
        {nullptr, "", -6.004f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed != nullptr ? c.typed : "untouched");
        gain.SetValue(-6.004f);
        gain.Take();
        std::unique_ptr<CGUISysFineEditDialogBase> opened(Open(control));
        ASSERT_NE(nullptr, opened);
        auto& dialog = static_cast<CGUISysParamFineEditDialog&>(*opened);
        NSWindow* panel = Panel(dialog);
        EXPECT_TRUE([panel isKindOfClass:[NSPanel class]]);
        EXPECT_STREQ("Gain", dialog.GetTitle());
        NSText* editor = [FieldOf(dialog.GetEditField()) currentEditor];
        ASSERT_NE(nil, editor);
        EXPECT_EQ("-6.00 dB", TextOf([editor string]));
        EXPECT_EQ(0u, [editor selectedRange].location);
        EXPECT_EQ(8u, [editor selectedRange].length) << "fully selected";
        EXPECT_EQ("", gain.Take()) << "the parameter heard of a dialog that may change nothing";
        EXPECT_EQ("begin", EditorGesture());
        if (c.typed == nullptr)
        {
            Display();
            [[panel contentView] setNeedsDisplay:YES];
            [panel display];
            EXPECT_TRUE(CocoaTest::WriteStackedPNG({CocoaTest::CaptureView([panel contentView])}, "FineEditDialog.png"));
        }
        for (const char* key = c.typed; key != nullptr && *key != 0; ++key)
            Type(panel, [NSString stringWithFormat:@"%c", *key]);
        EXPECT_EQ("", gain.Take()) << "nothing written while typing";
        [panel sendEvent:CocoaTest::KeyEvent(NSKeyDown, @"\r", @"\r")];
        [panel sendEvent:CocoaTest::KeyEvent(NSKeyUp, @"\r", @"\r")];
        EXPECT_TRUE(dialog.HasNative()) << "the close is posted, not run inside the field's notification";
        ASSERT_TRUE(Closes(dialog));
        EXPECT_EQ(c.recorded, gain.Take()) << "at most one write inside the one gesture";
        EXPECT_EQ("end", EditorGesture());
        EXPECT_FLOAT_EQ(c.value, gain.GetValue());
    }
}

// Return with a text that names no value leaves the dialog open: the field shows the text again,
// selected, in error colours until the next change to it; nothing reaches the parameter. A value
// typed then closes it as usual.
TEST_F(FineEditDialogs, ReturnWithATextThatNamesNoValueKeepsTheDialogOpenAndMarksTheField)
{
    for (const char* refused : {"abc", "", "1,000", "2,"})
    {
        SCOPED_TRACE(refused);
        gain.Take();
        std::unique_ptr<CGUISysFineEditDialogBase> opened(Open(control));
        ASSERT_NE(nullptr, opened);
        auto& dialog = static_cast<CGUISysParamFineEditDialog&>(*opened);
        NSWindow* panel = Panel(dialog);
        [panel makeKeyWindow]; // as a window manager would: the test display has none
        NSTextField* field = FieldOf(dialog.GetEditField());
        const Zelvo::Graphics::CColor background = dialog.GetEditField().GetBackgroundColor();
        [[field currentEditor] setString:@""];
        for (const char* key = refused; *key != 0; ++key)
            Type(panel, [NSString stringWithFormat:@"%c", *key]);
        [panel sendEvent:CocoaTest::KeyEvent(NSKeyDown, @"\r", @"\r")];
        [panel sendEvent:CocoaTest::KeyEvent(NSKeyUp, @"\r", @"\r")];
        ASSERT_TRUE(CocoaTest::RunUntilInvokerCaughtUp(dialog.GetThreadInvoker()));
        ASSERT_TRUE(dialog.HasNative()) << "the dialog closed on a text that names no value";
        NSText* editor = [field currentEditor];
        ASSERT_NE(nil, editor) << "the field is edited again";
        EXPECT_EQ(refused, TextOf([editor string]));
        EXPECT_EQ(std::strlen(refused), [editor selectedRange].length) << "the refused text is selected";
        EXPECT_NE(background, dialog.GetEditField().GetBackgroundColor()) << "the field is not marked";
        EXPECT_EQ("", gain.Take());

        Type(panel, @"4");
        EXPECT_EQ(background, dialog.GetEditField().GetBackgroundColor()) << "the mark stays as the user types";
        [panel sendEvent:CocoaTest::KeyEvent(NSKeyDown, @"\r", @"\r")];
        [panel sendEvent:CocoaTest::KeyEvent(NSKeyUp, @"\r", @"\r")];
        ASSERT_TRUE(Closes(dialog));
        EXPECT_EQ("begin set:4 end", gain.Take());
        EXPECT_EQ("begin end", EditorGesture());
        gain.SetValue(-6.0f);
    }
}

TEST_F(FineEditDialogs, WholeNumberTypesShowNoDecimals)
{
    for (int type : {eParamTypeBoolean, eParamTypeInteger, eParamTypeTrigger})
    {
        // A switch runs from 0 to 1; any value of it reads as one of its ends.
        CRecordingParam steps(type, 0.0f, type == eParamTypeInteger ? 12.0f : 1.0f, 1.0f, "Steps", "");
        Zelvo::DataModel::Controls::CParamControl stepsControl(steps);
        std::unique_ptr<CGUISysFineEditDialogBase> dialog(Open(stepsControl));
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ("1", TextOf([FieldOf(static_cast<CGUISysParamFineEditDialog&>(*dialog).GetEditField()) stringValue]))
            << "type " << type;
    }
}

// However the dialog closes, its gesture ends: the editor's always, the parameter's when a value
// was written (the parameter hears of nothing else).
TEST_F(FineEditDialogs, EveryWayOfClosingEndsTheGesture)
{
    const struct
    {
        const char* way;
        std::function<void(CGUISysFineEditDialogBase&)> close;
        const char* recorded = "";
    } cases[] = {
        {"Escape in the field", [](CGUISysFineEditDialogBase& d) {
             // The panel takes the key before the field editor, and goes at once.
             [Panel(d) sendEvent:CocoaTest::KeyEvent(NSKeyDown, @"\e", @"\e")];
             EXPECT_FALSE(d.HasNative());
         }},
        {"Escape after typing, which drops what was typed", [](CGUISysFineEditDialogBase& d) {
             for (NSString* key : {@"2", @".", @"5"})
                 Type(Panel(d), key);
             [Panel(d) sendEvent:CocoaTest::KeyEvent(NSKeyDown, @"\e", @"\e")];
             EXPECT_FALSE(d.HasNative());
         }},
        {"Escape reaching the field editor alone", [](CGUISysFineEditDialogBase& d) {
             Type(Panel(d), @"3");
             [[Panel(d) firstResponder] keyDown:CocoaTest::KeyEvent(NSKeyDown, @"\e", @"\e")];
             EXPECT_TRUE(d.HasNative()) << "the close is posted, not run inside the field editor";
             EXPECT_TRUE(Closes(d));
         }},
        {"Escape left to the window", [](CGUISysFineEditDialogBase& d) {
             [Panel(d) keyDown:CocoaTest::KeyEvent(NSKeyDown, @"\e", @"\e")];
             EXPECT_TRUE(Closes(d));
         }},
        {"the panel losing key status", [](CGUISysFineEditDialogBase& d) {
             // As the window server reports it (there is no window manager on the test display).
             [Panel(d) becomeKeyWindow];
             [Panel(d) resignKeyWindow];
             EXPECT_TRUE(d.HasNative()) << "the close is posted";
             EXPECT_TRUE(Closes(d));
         }},
        {"the field losing the focus, untouched", [](CGUISysFineEditDialogBase& d) {
             [Panel(d) makeFirstResponder:nil];
             EXPECT_TRUE(Closes(d));
         }},
        {"the field losing the focus after typing", [](CGUISysFineEditDialogBase& d) {
             Type(Panel(d), @"3");
             [Panel(d) makeFirstResponder:nil];
             EXPECT_TRUE(Closes(d));
         },
         "begin set:3 end"},
        {"the panel losing key status with a text that names no value", [](CGUISysFineEditDialogBase& d) {
             Type(Panel(d), @"x");
             [Panel(d) becomeKeyWindow];
             [Panel(d) resignKeyWindow];
             EXPECT_TRUE(Closes(d));
         }},
        {"the system closing the panel", [](CGUISysFineEditDialogBase& d) {
             [Panel(d) close];
             EXPECT_TRUE(Closes(d));
         }},
        {"deletion while shown", [](CGUISysFineEditDialogBase&) {}},
    };
    for (const auto& c : cases)
    {
        gain.Take();
        std::unique_ptr<CGUISysFineEditDialogBase> dialog(Open(control));
        ASSERT_NE(nullptr, dialog);
        c.close(*dialog);
        dialog.reset();
        EXPECT_EQ(c.recorded, gain.Take()) << c.way;
        EXPECT_FALSE(gain.IsCaptured()) << c.way;
        EXPECT_EQ("begin end", EditorGesture()) << c.way;
        gain.SetValue(-6.0f);
    }
}

TEST_F(FineEditDialogs, AWidgetsSecondDoubleClickReplacesTheDialogAndItsGesture)
{
    LightWidgetTest::CBoxWidget knob(C2DRectangle(0, 0, 40, 40));
    gain.Take();
    {
        CFineEditDialogHolder holder;
        holder.Open(knob, control, C2DPoint(120, 90));
        ASSERT_TRUE(holder.IsOpen());
        EXPECT_EQ("begin", EditorGesture());
        holder.Open(knob, control, C2DPoint(140, 95));
        EXPECT_EQ("end begin", EditorGesture()) << "the first panel's gesture ends before the second begins";
    }
    EXPECT_EQ("end", EditorGesture());
    EXPECT_EQ("", gain.Take()) << "nothing was written";
}

TEST_F(FineEditDialogs, TheDialogFollowsTheControlToAnotherParameter)
{
    std::unique_ptr<CGUISysFineEditDialogBase> opened(Open(control));
    ASSERT_NE(nullptr, opened);
    auto& dialog = static_cast<CGUISysParamFineEditDialog&>(*opened);
    control.Connect(pan);
    EXPECT_STREQ("25.00 %", dialog.GetEditField().GetTextValue()->GetValue());
}

TEST_F(FineEditDialogs, NamesAndUnitsFromSkinsAreShownAsTheTextDrawerShowsThem)
{
    CRecordingParam odd(eParamTypeFloat, 0.0f, 1.0f, 0.5f, "\xc3\x28", std::string(4000, 'u').c_str());
    Zelvo::DataModel::Controls::CParamControl oddControl(odd);
    std::unique_ptr<CGUISysFineEditDialogBase> dialog(Open(oddControl));
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("", TextOf([Panel(*dialog) title])) << "a name that is not UTF-8 shows as no title";
    EXPECT_TRUE(dialog->HasNative());
}

TEST_F(FineEditDialogs, AStringDialogWritesEveryKeystrokeInOneGesture)
{
    CRecordingString name("Preset name", "");
    IFineEditDialogOpener* opener = GetFineEditDialogOpener();
    ASSERT_NE(nullptr, opener);
    const SFineEditPlace place{C2DRectangle(100, 100, 0, 0), {}};
    std::unique_ptr<IFineEditDialog> opened(opener->OpenString(name, window, place));
    auto* dialog = dynamic_cast<CGUISysStringFineEditDialog*>(opened.get());
    ASSERT_NE(nullptr, dialog);
    EXPECT_STREQ("Preset name", dialog->GetTitle());
    for (NSString* key : {@"A", @"b"})
        Type(Panel(*dialog), key);
    [Panel(*dialog) sendEvent:CocoaTest::KeyEvent(NSKeyDown, @"\r", @"\r")];
    [Panel(*dialog) sendEvent:CocoaTest::KeyEvent(NSKeyUp, @"\r", @"\r")];
    ASSERT_TRUE(Closes(*dialog));
    EXPECT_EQ("begin set:A set:Ab set:Ab end", name.Take());
}

class Tooltips : public GUISysWidgets
{
protected:
    // What the system gets from the tooltip's owner at a point of the view (toolkit coordinates).
    static std::string Ask(Zelvo::GUI::Widgets::CTooltipBase& tooltip, int x, int y)
    {
        id view = static_cast<id>(tooltip.GetAreaView());
        const NSPoint point = Zelvo::GUI::OSXGUIUtils::PointToView(view, C2DPoint(x, y));
        const std::string name = std::string(Zelvo::GUI::GetObjCClassPrefix().GetString()) + "CTooltipBase_COSXTooltipOwner";
        id owner = Zelvo::GUI::CreateObjCInstance(Zelvo::GUI::GetObjCClass(name.c_str()));
        NSString* text = [owner view:view stringForToolTip:tooltip.GetTag() point:point userData:&tooltip];
        [owner release];
        return TextOf(text);
    }
};

TEST_F(Tooltips, AParameterTooltipReadsTheValueAtEveryRequestWhereTheWidgetIsHit)
{
    CRecordingParam gain(eParamTypeFloat, -60.0f, 12.0f, -6.0f);
    CPatchDrawer patch(C2DRectangle(0, 0, 40, 20), CColor(0, 0, 200));
    CTestWidget& knob = AddWidget(C2DRectangle(10, 10, 60, 40));
    knob.graphics = &patch;
    CGUISysParamTooltip tooltip(gain, true);
    ASSERT_TRUE(tooltip.CreateInNativeView(knob));
    EXPECT_NE(-1, tooltip.GetTag());
    EXPECT_EQ("-6.00 dB", Ask(tooltip, 5, 5));
    gain.SetValue(-3.0f);
    EXPECT_EQ("-3.00 dB", Ask(tooltip, 5, 5)) << "automation moved the gain";
    EXPECT_EQ("(none)", Ask(tooltip, 50, 30)) << "a point the widget does not hit";
}

TEST_F(Tooltips, AStringTooltipCoversALightWidget)
{
    CRecordingString name("Band", "");
    name.SetValue("Low band");
    auto* root = new LightWidgetTest::CBoxWidget(C2DRectangle(0, 0, 200, 100), CColor(128, 128, 128));
    auto* band = new LightWidgetTest::CBoxWidget(C2DRectangle(20, 10, 50, 30), CColor(220, 0, 0));
    root->AddChild(band, true);
    auto& host = Place(new Zelvo::GUI::CLightWidgetAdapter(root, true), C2DRectangle(0, 0, 200, 100));
    CGUISysStringTooltip tooltip(name, false);
    ASSERT_TRUE(tooltip.Create(*band));
    EXPECT_EQ(host.GetNativeHandle(), tooltip.GetAreaView());
    const std::vector<SHeldTooltipArea> held = HeldTooltipAreas(static_cast<NSView*>(host.GetNativeHandle()));
    ASSERT_EQ(1u, held.size()) << "the host's view holds the light widget's area";
    EXPECT_EQ(tooltip.GetTag(), held[0].tag);
    EXPECT_EQ(20, held[0].rect.x);
    EXPECT_EQ(10, held[0].rect.y);
    EXPECT_EQ(50, held[0].rect.width);
    EXPECT_EQ(30, held[0].rect.height);
    EXPECT_EQ("Low band", Ask(tooltip, 25, 15));
    name.SetValue("");
    EXPECT_EQ("", Ask(tooltip, 25, 15));
    EXPECT_EQ("(none)", Ask(tooltip, 100, 80));
}

} // namespace

} // namespace GUISysWidgetsCocoaTests
