// The pointer over the editors of tessel-host editor, run in a process of its own, in a user's
// hands: real mouse and keyboard input through the X server (XTest) on a display of the program's
// own, and the screen's pixels read back from the server.
//   - The keys go to the knob under the pointer: Mono's gains B2, B3 and B4, each rested on until
//     its tooltip shows, then left for another by a jump or by a glide of one-pixel steps, either
//     way: the tooltip of the knob the pointer came to shows, and Up changes that knob and no other.
//     A drag released above a knob leaves it the keys no longer.
//   - Every tooltip of each deliverable's editor, rested on in turn: it lies on the screen, next to
//     its control, over no text of the editor (labels, headings, value readouts: their pixels stay
//     as they were), and shows its text whole; the menu fields' tooltips name their parameter and
//     its value. Then again for the controls along the editor's left edge, with the editor moved
//     to the screen's left edge. Where the tooltip areas and the texts lie comes from the same
//     editor opened in this process first: one skin lays both out alike.
//   - A switch's tooltip says whether it is on, and follows the switch while it shows.
// Pictures: EditorPointer/<test>-<step>.png in the build folder.

#include "EditorSession.h"
#include "GUI/OSX/NativeWidgetsTestSupport.h"

#include "Zelvo/DataModel/GUIWidgets/GUITextViewers.h"
#include "Zelvo/GUI/OSX/LightWidgetAdapter.h"
#include "Zelvo/GUI/OSX/OSXGUIUtils.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace EditorPointerTests {

namespace {

using namespace HostTest;
using XTest::SImage;
using Zelvo::Core::C2DPoint;
using Zelvo::Core::C2DRectangle;

const char* const kPictureFolder = "EditorPointer";
// How far from its control a tooltip may go to find a place that covers no text.
const int kNearControl = 40;
// The controls along the editor's left edge (band 1's, the first crossover's), in editor pixels.
const int kAlongTheEdge = 120;

// A rectangle of pixels; of the editor from its top left, or of the screen.
struct SBox
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
    bool Overlaps(const SBox& other) const
    {
        return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
    }
    SBox MovedBy(int dx, int dy) const { return SBox{x + dx, y + dy, width, height}; }
};

std::ostream& operator<<(std::ostream& stream, const SBox& box)
{
    return stream << box.x << "," << box.y << " " << box.width << "x" << box.height;
}

// A tooltip area of the editor and the text its owner answers there.
struct STip
{
    std::string text;
    SBox area;
};

// Where the editor's tooltip areas and its texts lie, in editor pixels.
struct SLayout
{
    int width = 0;
    int height = 0;
    std::vector<STip> tips;
    std::vector<SBox> texts;
};

SBox InEditor(NSView* view, const C2DRectangle& rectangle, NSView* editorView)
{
    const NSRect inView = Zelvo::GUI::OSXGUIUtils::RectToView(view, rectangle);
    const C2DRectangle r = Zelvo::GUI::OSXGUIUtils::RectFromView(editorView, [editorView convertRect:inView fromView:view]);
    return SBox{r.x, r.y, r.width, r.height};
}

void CollectTexts(Zelvo::GUI::ILightWidget& widget, NSView* host, NSView* editorView, std::vector<SBox>& texts)
{
    if (!widget.IsVisibleInTree())
        return;
    if (Zelvo::DataModel::GUIWidgets::IsReadText(widget))
        texts.push_back(InEditor(host, C2DRectangle(widget.GetPositionInNativeView(), widget.GetSize()), editorView));
    const std::unique_ptr<Zelvo::Containers::I2WaysIterator<Zelvo::GUI::ILightWidget>> child(widget.CreateChildrenIterator());
    for (child->GoToFirst(); !child->IsEnd(); child->GoToNext())
        CollectTexts(child->GetCurrent(), host, editorView, texts);
}

// The tooltip areas of the view and of the views below it, each with the text its owner answers.
void CollectTips(NSView* view, NSView* editorView, std::vector<STip>& tips)
{
    for (const NativeWidgetsTest::SHeldTooltipArea& held : NativeWidgetsTest::HeldTooltipAreas(view))
    {
        const NSRect area = Zelvo::GUI::OSXGUIUtils::RectToView(view, held.rect);
        NSString* text = [held.owner view:view
                         stringForToolTip:held.tag
                                    point:NSMakePoint(NSMidX(area), NSMidY(area))
                                 userData:held.userData];
        if (text != nil)
            tips.push_back({[text UTF8String], InEditor(view, held.rect, editorView)});
    }
    NSArray* children = [view subviews];
    for (NSUInteger i = 0; i < [children count]; ++i)
        CollectTips([children objectAtIndex:i], editorView, tips);
}

void CollectLightWidgetTexts(NSView* view, NSView* editorView, std::vector<SBox>& texts)
{
    if (auto* adapter = dynamic_cast<Zelvo::GUI::CLightWidgetAdapter*>(Zelvo::GUI::OSXGUIUtils::GetWidgetFromView(view)))
        CollectTexts(adapter->GetRootWidget(), view, editorView, texts);
    NSArray* children = [view subviews];
    for (NSUInteger i = 0; i < [children count]; ++i)
        CollectLightWidgetTexts([children objectAtIndex:i], editorView, texts);
}

// The editor of the bundle opened in this process as a host opens it, read and closed again.
bool ReadLayout(const char* bundle, SLayout& layout)
{
    CHostedEditor editor;
    std::string error;
    if (!editor.Open(bundle, error))
    {
        ADD_FAILURE() << error;
        return false;
    }
    NSView* view = editor.View();
    layout.width = static_cast<int>(NSWidth([view bounds]));
    layout.height = static_cast<int>(NSHeight([view bounds]));
    CollectTips(view, view, layout.tips);
    CollectLightWidgetTexts(view, view, layout.texts);
    return true;
}

const STip* FindTip(const SLayout& layout, const std::string& name)
{
    for (const STip& tip : layout.tips)
        if (tip.text.compare(0, name.size() + 1, name + ":") == 0)
            return &tip;
    return nullptr;
}

void Save(const SImage& image, const std::string& step)
{
    const std::string folder = std::string(TESSEL_TEST_OUTPUT) + "/" + kPictureFolder;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    std::string file = step;
    std::replace_if(file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }, '_');
    EXPECT_TRUE(XTest::WritePNG(image, folder + "/" + name + "-" + file + ".png"));
}

// tessel-host editor on a bundle, with the user's pointer over it.
class HostEditorPointer : public CHostEditorTest
{
protected:
    void SetUp() override
    {
        CHostEditorTest::SetUp();
        pool = [[NSAutoreleasePool alloc] init];
        TesselHost::FinishLaunching();
    }
    void TearDown() override { [pool release]; }

    // The host started and its editor drawn.
    void Start(const SVariant& variant)
    {
        host = std::make_unique<CRunningHost>(input, scratch, variant.name, variant.bundle);
        ASSERT_TRUE(host->WaitForWindow()) << host->Output();
        ASSERT_TRUE(LoadStrip(variant.bundle, variant.knobStrip, 121, knob));
        int x = 0;
        int y = 0;
        ASSERT_TRUE(host->WaitForStrip(knob, GainFrame(0.0), x, y)) << "the editor is not drawn";
        ASSERT_TRUE(input.GetGeometry(host->window, editor.x, editor.y, editor.width, editor.height));
        knobAt = SBox{x - knob.image.width / 2 - editor.x, y - knob.FrameHeight() / 2 - editor.y, 0, 0};
        Display* display = input.GetDisplay();
        screen = SBox{0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
        // A corner of the screen the editor leaves free.
        away = editor.x > 10 ? SBox{2, 2, 1, 1} : SBox{screen.width - 3, screen.height - 3, 1, 1};
    }

    void MoveTo(const SBox& onEditor) { MoveToRoot(editor.x + onEditor.CentreX(), editor.y + onEditor.CentreY()); }
    void MoveToRoot(int x, int y)
    {
        input.MoveTo(x, y);
        input.Sync();
    }
    void MoveAway()
    {
        MoveToRoot(away.x, away.y);
        ASSERT_TRUE(WaitFor([this] { return ShownTooltip() == 0; })) << "a tooltip stays on the screen";
    }

    // The window shown over the editor: the platform's tooltip panel.
    unsigned long ShownTooltip() const
    {
        const unsigned long top = input.TopmostShownWindow();
        return top != host->window ? top : 0;
    }
    // Waits for a tooltip in the area's column: over it (the platform's own place for it, by the
    // pointer), or above or below it when beside is asked for.
    bool WaitForTooltip(const SBox& area, SBox& tooltip, bool beside = false)
    {
        const SBox areaOnScreen = area.MovedBy(editor.x, editor.y);
        return WaitFor([&] {
            const unsigned long window = ShownTooltip();
            return window != 0 && input.GetGeometry(window, tooltip.x, tooltip.y, tooltip.width, tooltip.height)
                   && tooltip.x < areaOnScreen.Right() && areaOnScreen.x < tooltip.Right()
                   && !(beside && tooltip.Overlaps(areaOnScreen));
        });
    }
    bool WaitForTooltipBeside(const SBox& area, SBox& tooltip) { return WaitForTooltip(area, tooltip, true); }

    bool CaptureEditor(SImage& picture) const
    {
        return input.Capture(editor.x, editor.y, editor.width, editor.height, picture);
    }

    NSAutoreleasePool* pool = nil;
    std::unique_ptr<CRunningHost> host;
    // Band 1's first gain knob at 0 dB, and where it lies on the editor (its top left).
    SStrip knob;
    SBox knobAt;
    SBox editor; // on the screen
    SBox screen;
    SBox away;
};

// The lines of the host's report after the offset that tell of automation calls.
std::vector<std::string> CallsAfter(const std::string& output, size_t offset)
{
    std::vector<std::string> calls;
    std::istringstream lines(output.substr(std::min(offset, output.size())));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("  touch ", 0) == 0 || line.rfind("  set ", 0) == 0 || line.rfind("  release ", 0) == 0)
            calls.push_back(line);
    return calls;
}

// Whether the host's report after the offset tells of a release of the parameter of that name (of
// any parameter for an empty name).
bool ReleasedAfter(const std::string& output, size_t offset, const std::string& name = std::string())
{
    for (const std::string& call : CallsAfter(output, offset))
        if (call.rfind("  release ", 0) == 0 && (name.empty() || call.find("\"" + name + "\"") != std::string::npos))
            return true;
    return false;
}

// Every call of the host's report after the offset is on the parameter of that name.
void ExpectOnlyOn(const std::string& output, size_t offset, const std::string& name)
{
    for (const std::string& call : CallsAfter(output, offset))
        EXPECT_NE(std::string::npos, call.find("\"" + name + "\"")) << call;
}

// Rested on each of Mono's gains B2, B3 and B4 until its tooltip showed, the pointer leaves it by a
// jump or by a glide of one-pixel steps: the tooltip of the knob it came to shows, and Up reaches
// that knob alone.
TEST_F(HostEditorPointer, TheKeysGoToTheKnobThePointerJumpedOrGlidedTo)
{
    SLayout layout;
    ASSERT_TRUE(ReadLayout(TESSEL_MONO_BUNDLE, layout));
    const char* const names[] = {"B2 Gain", "B3 Gain", "B4 Gain"};
    std::vector<SBox> knobs;
    for (const char* name : names)
    {
        const STip* tip = FindTip(layout, name);
        ASSERT_NE(nullptr, tip) << name << "'s tooltip";
        knobs.push_back(tip->area);
    }
    ASSERT_NO_FATAL_FAILURE(Start(kVariants[0]));

    const struct
    {
        const char* what;
        int from;
        int to;
        bool glide;
    } moves[] = {
        {"jump-left", 2, 1, false},  {"jump-right", 1, 2, false},      {"glide-left", 2, 1, true},
        {"glide-right", 1, 2, true}, {"jump-two-left", 2, 0, false},   {"glide-two-right", 0, 2, true},
        {"glide-two-left", 2, 0, true}, {"jump-two-right", 0, 2, false},
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.what);
        const SBox& from = knobs[move.from];
        const SBox& to = knobs[move.to];
        SBox tooltip;
        MoveTo(from);
        ASSERT_TRUE(WaitForTooltipBeside(from, tooltip)) << "no tooltip over " << names[move.from];
        if (move.glide)
        {
            const int step = to.CentreX() > from.CentreX() ? 1 : -1;
            for (int x = from.CentreX() + step; x != to.CentreX(); x += step)
                MoveToRoot(editor.x + x, editor.y + from.CentreY());
        }
        MoveTo(to);
        ASSERT_TRUE(WaitForTooltipBeside(to, tooltip)) << "no tooltip over " << names[move.to];
        SImage picture;
        if (CaptureEditor(picture))
            Save(picture, move.what);

        const size_t seen = host->Output().size();
        ASSERT_TRUE(input.Key("Up"));
        input.Sync();
        ASSERT_TRUE(WaitFor([&] { return ReleasedAfter(host->Output(), seen); })) << "Up reached no knob";
        ExpectOnlyOn(host->Output(), seen, names[move.to]);
    }

    // A drag that leaves B3 above it keeps the keys only while the button is held: released there,
    // Up reaches no knob, and the knob the pointer comes to next takes the keys.
    {
        SCOPED_TRACE("drag-off-the-top");
        SBox tooltip;
        MoveTo(knobs[1]);
        ASSERT_TRUE(WaitForTooltipBeside(knobs[1], tooltip));
        const size_t beforeDrag = host->Output().size();
        input.Press(XTest::eLeftButton);
        input.Sync();
        // Each move once the editor has taken the one before, as a hand is slower than the editor:
        // the platform drops a move that comes while it takes the press.
        ASSERT_TRUE(WaitFor([&] { return !CallsAfter(host->Output(), beforeDrag).empty(); })) << "the press";
        // Up to a knob's height above its middle: over what would be the frame before it in the
        // knob's film strip.
        for (int step = 1; step <= 11; ++step)
        {
            MoveToRoot(editor.x + knobs[1].CentreX(), editor.y + knobs[1].CentreY() - 4 * step);
            ASSERT_TRUE(WaitFor([&] { return CallsAfter(host->Output(), beforeDrag).size() >= static_cast<size_t>(step) + 1; }))
                << "the knob does not follow the drag";
        }
        input.Release(XTest::eLeftButton);
        input.Sync();
        ASSERT_TRUE(WaitFor([&] { return ReleasedAfter(host->Output(), beforeDrag, names[1]); })) << "the drag";
        const size_t afterDrag = host->Output().size();
        ASSERT_TRUE(input.Key("Up"));
        MoveTo(knobs[0]);
        ASSERT_TRUE(WaitForTooltipBeside(knobs[0], tooltip)) << "no tooltip over " << names[0];
        ASSERT_TRUE(input.Key("Up"));
        input.Sync();
        ASSERT_TRUE(WaitFor([&] { return ReleasedAfter(host->Output(), afterDrag); })) << "Up reached no knob";
        ExpectOnlyOn(host->Output(), afterDrag, names[0]);
        EXPECT_TRUE(WaitFor([&] { return ReleasedAfter(host->Output(), afterDrag, names[0]); }));
    }

    input.RequestClose(host->window);
    const SRun run = host->process.Wait();
    EXPECT_EQ(0, run.status) << run.err;
}

// Resting on a switch shows what it switches and whether it is on, and while the tooltip shows it
// follows the switch: Return (the keys go to the control under the pointer) turns the switch on
// and the tooltip reads otherwise, Return again turns it off and the tooltip reads as at first.
// Band 1's Mute, a host parameter, and Exclusive Solo, the plug-in model's setting; their texts
// as the same skin answers them in this process, the tooltips as the screen shows them.
TEST_F(HostEditorPointer, ASwitchsTooltipSaysWhetherItIsOnAndFollowsIt)
{
    SLayout layout;
    ASSERT_TRUE(ReadLayout(TESSEL_MONO_BUNDLE, layout));
    ASSERT_NO_FATAL_FAILURE(Start(kVariants[0]));
    // The window manager gives the window the user works in the keyboard; the test's display has none.
    input.Focus(host->window);
    // The tooltip on the screen, once drawn (the same on two pictures running).
    const auto captureTooltip = [&](SImage& panel) {
        const unsigned long window = ShownTooltip();
        SBox box;
        SImage again;
        return window != 0 && input.GetGeometry(window, box.x, box.y, box.width, box.height)
               && input.Capture(box.x, box.y, box.width, box.height, panel) && LooksDrawn(panel)
               && input.Capture(box.x, box.y, box.width, box.height, again) && again.rgba == panel.rgba;
    };
    const auto same = [](const SImage& a, const SImage& b) { return a.width == b.width && a.height == b.height && a.rgba == b.rgba; };
    const auto strike = [&](const char* key) {
        ASSERT_TRUE(input.Key(key));
        input.Sync();
    };
    for (const std::string name : {"Mute band 1", "Exclusive solo"})
    {
        SCOPED_TRACE(name);
        const auto tip = std::find_if(layout.tips.begin(), layout.tips.end(), [&](const STip& t) { return t.text.rfind(name, 0) == 0; });
        ASSERT_NE(layout.tips.end(), tip) << "no tooltip";
        EXPECT_EQ(0u, tip->text.find(name + ": Off")) << tip->text;
        MoveTo(tip->area);
        SBox tooltip;
        ASSERT_TRUE(WaitForTooltip(tip->area, tooltip)) << "no tooltip at " << tip->area;
        SImage off;
        ASSERT_TRUE(WaitFor([&] { return captureTooltip(off); })) << "the tooltip is not drawn";
        Save(off, name + "-off");

        ASSERT_NO_FATAL_FAILURE(strike("Return"));
        SImage on;
        EXPECT_TRUE(WaitFor([&] { return captureTooltip(on) && !same(on, off); })) << "the tooltip keeps its text";
        Save(on, name + "-on");
        ASSERT_NO_FATAL_FAILURE(strike("Return"));
        SImage again;
        EXPECT_TRUE(WaitFor([&] { return captureTooltip(again) && same(again, off); })) << "the tooltip does not read as at first";
        Save(again, name + "-off-again");
        ASSERT_NO_FATAL_FAILURE(MoveAway());
    }
    const SRun run = host->CloseAndWait();
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("  set P3 \"B1 Mute\"")) << "Mute was not switched\n" << run.out;
}

class HostEditorTooltips : public HostEditorPointer, public ::testing::WithParamInterface<SVariant>
{
protected:
    // Each tooltip rested on in turn, from a place away from the editor, and looked at on the
    // screen beside the editor as it was with no tooltip (bare).
    void CheckEachTooltip(const SLayout& layout, const std::vector<STip>& tips, const SImage& bare, const std::string& pass)
    {
        int index = 0;
        for (const STip& tip : tips)
        {
            SCOPED_TRACE(tip.text);
            MoveTo(tip.area);
            SBox tooltip;
            ASSERT_TRUE(WaitForTooltip(tip.area, tooltip)) << "no tooltip at " << tip.area;
            // Read as a user reads it, once drawn (the same on two pictures running): the screen
            // may show a window just mapped with what lay under it until its program draws it.
            const unsigned long window = ShownTooltip();
            SImage panel;
            SImage again;
            ASSERT_TRUE(WaitFor([&] {
                return input.GetGeometry(window, tooltip.x, tooltip.y, tooltip.width, tooltip.height)
                       && input.Capture(tooltip.x, tooltip.y, tooltip.width, tooltip.height, panel) && LooksDrawn(panel)
                       && input.Capture(tooltip.x, tooltip.y, tooltip.width, tooltip.height, again) && again.rgba == panel.rgba;
            })) << "the tooltip at " << tooltip << " is not drawn";
            SImage shown;
            ASSERT_TRUE(CaptureEditor(shown));
            {
                // The tooltip and what lies around it, for a person.
                const SBox around{std::max(tooltip.x - 60, 0), std::max(tooltip.y - 60, 0), 0, 0};
                SImage picture;
                if (input.Capture(around.x, around.y, std::min(tooltip.width + 120, screen.width - around.x),
                                  std::min(tooltip.height + 120, screen.height - around.y), picture))
                    Save(picture, pass + "-" + std::to_string(index++) + "-" + tip.text);
            }

            EXPECT_TRUE(tooltip.x >= 0 && tooltip.y >= 0 && tooltip.Right() <= screen.width && tooltip.Bottom() <= screen.height)
                << "the tooltip at " << tooltip << " leaves the screen";
            const SBox onEditor = tooltip.MovedBy(-editor.x, -editor.y);
            EXPECT_FALSE(onEditor.Overlaps(tip.area)) << "the tooltip at " << onEditor << " covers its control at " << tip.area;
            const int distance = std::max(tip.area.y - onEditor.Bottom(), onEditor.y - tip.area.Bottom());
            EXPECT_LE(distance, kNearControl) << "the tooltip at " << onEditor << " lies far from its control at " << tip.area;
            for (const SBox& text : layout.texts)
            {
                EXPECT_FALSE(onEditor.Overlaps(text)) << "the tooltip at " << onEditor << " covers the text at " << text;
                EXPECT_TRUE(AreAlike(bare, shown, text.x, text.y, text.width, text.height))
                    << "the text at " << text << " is not shown as it was";
            }

            // The text whole: the panel's dark letters end before its right edge (its border aside).
            int lastLetterColumn = -1;
            for (int y = 2; y + 2 < panel.height; ++y)
                for (int x = 2; x + 2 < panel.width; ++x)
                {
                    const unsigned char* pixel = panel.At(x, y);
                    if (pixel[0] < 100 && pixel[1] < 100 && pixel[2] < 100)
                        lastLetterColumn = std::max(lastLetterColumn, x);
                }
            EXPECT_GT(lastLetterColumn, 0) << "no text drawn";
            EXPECT_LT(lastLetterColumn, panel.width - 4) << "the text runs to the tooltip's edge";

            ASSERT_NO_FATAL_FAILURE(MoveAway());
        }
    }
};

// Each tooltip of the editor, where the editor opened; then those along its left edge with the
// editor at the screen's left edge.
TEST_P(HostEditorTooltips, EachLiesOnTheScreenNextToItsControlAndCoversNoText)
{
    SLayout layout;
    ASSERT_TRUE(ReadLayout(GetParam().bundle, layout));
    ASSERT_GT(layout.tips.size(), 20u) << "the editor's tooltips";
    ASSERT_GT(layout.texts.size(), 20u) << "the editor's texts";
    // The menu fields name their parameter and its value, as the knobs do; the switches say what
    // they switch and whether it is on.
    std::vector<std::string> texts = {"Bands: 4",         "Slope 1-2: 24 dB/oct", "Bypass band 1: Off",
                                      "Mute band 1: Off", "Solo band 2: Off",     "Analysis: On",
                                      "Exclusive solo: Off (soloing a band releases the others)"};
    if (std::string(GetParam().name) == "Dual")
        texts.insert(texts.end(), {"M/S: Off (channel 1 carries the mid, channel 2 the side)", "Mute channel 2 of band 1: Off",
                                   "Mute the output's channel 1: Off"});
    for (const std::string& expected : texts)
    {
        const STip* tip = FindTip(layout, expected.substr(0, expected.find(':')));
        EXPECT_TRUE(tip != nullptr && tip->text == expected) << (tip != nullptr ? tip->text : expected + " missing");
    }
    ASSERT_NO_FATAL_FAILURE(Start(GetParam()));
    ASSERT_EQ(layout.width, editor.width);
    ASSERT_EQ(layout.height, editor.height);
    ASSERT_NO_FATAL_FAILURE(MoveAway());
    SImage bare;
    ASSERT_TRUE(CaptureEditor(bare));
    Save(bare, "bare");

    ASSERT_NO_FATAL_FAILURE(CheckEachTooltip(layout, layout.tips, bare, "where-opened"));

    // At the screen's left edge, the tooltips of the controls along it stay on the screen.
    Display* display = input.GetDisplay();
    XMoveWindow(display, host->window, 0, editor.y);
    XSync(display, False);
    ASSERT_TRUE(WaitFor([&] { return input.GetGeometry(host->window, editor.x, editor.y, editor.width, editor.height) && editor.x == 0; }));
    away = SBox{screen.width - 3, 2, 1, 1};
    ASSERT_NO_FATAL_FAILURE(MoveAway());
    ASSERT_TRUE(WaitFor([&] { return CaptureEditor(bare) && IsDrawnAt(bare, knob, GainFrame(0.0), knobAt.x, knobAt.y); }))
        << "the editor is not drawn where it was moved";
    std::vector<STip> alongTheEdge;
    for (const STip& tip : layout.tips)
        if (tip.area.x < kAlongTheEdge)
            alongTheEdge.push_back(tip);
    ASSERT_FALSE(alongTheEdge.empty());
    ASSERT_NO_FATAL_FAILURE(CheckEachTooltip(layout, alongTheEdge, bare, "at-the-left-edge"));

    input.RequestClose(host->window);
    const SRun run = host->process.Wait();
    EXPECT_EQ(0, run.status) << run.err;
}

// A suite for each deliverable, each run in a process of its own: most of their time is the
// platform's delay before each of some hundred tooltips shows, which the three spend side by side.
std::string VariantName(const ::testing::TestParamInfo<SVariant>& info)
{
    return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(Mono, HostEditorTooltips, ::testing::Values(kVariants[0]), VariantName);
INSTANTIATE_TEST_SUITE_P(Dual, HostEditorTooltips, ::testing::Values(kVariants[1]), VariantName);
INSTANTIATE_TEST_SUITE_P(Stereo, HostEditorTooltips, ::testing::Values(kVariants[2]), VariantName);

} // namespace

} // namespace EditorPointerTests
