// Fonts against the installed DejaVu family: descriptions, platform fonts made from them and read
// back, and shared fonts counted in a font manager of the test's own.

#include "Zelvo/Graphics/Font.h"
#include "Zelvo/Graphics/FontManager.h"
#include "Zelvo/Graphics/NativeFont.h"

#include "Support/TemporaryFolder.h"
#include "Support/UnwrittenFifo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace FontTests {

using namespace Zelvo::Graphics;
using Zelvo::Core::TCommand;

namespace {

// Counts the change events of a description.
struct CChangeCounter
{
    // The command is registered by its address, so a counter must stay where it was built.
    explicit CChangeCounter(CFontDescription& description)
        : description(description), command(this, &CChangeCounter::OnChange)
    {
        // The event keeps a pointer to command, a member of this object. The destructor has to
        // take it out again, or a later change would call into a dead counter.
        description.GetChangedEvent().AddListener(&command);
    }
    ~CChangeCounter() { description.GetChangedEvent().RemoveListener(&command); }
    void OnChange() { ++events; }

    // Held by reference, so the description must outlive the counter. The tests declare the
    // description first, and reverse destruction order then removes the listener while the event
    // still exists.
    CFontDescription& description;
    TCommand<CChangeCounter> command;
    int events = 0;
};

// Sets only face, height, weight and italic. Width, quality, underline, style flag and escapement
// stay at their defaults, which the tests count on, for example quality 1 in the Assign test.
// Height is in pixels: 16 pixels make a 12-point platform font.
CFontDescription Describe(const char* face, int height, int weight = 400, bool italic = false)
{
    CFontDescription description;
    description.SetFace(face);
    description.SetHeight(height);
    description.SetWeight(weight);
    description.SetItalic(italic);
    return description;
}

// Takes over one reference to a platform font and releases it at the end of the scope, also when
// an ASSERT leaves the test early. There must be one object per reference, as a copy would release
// it a second time.
struct CNativeFont
{
    explicit CNativeFont(CTFontRef font) : font(font) {}
    ~CNativeFont()
    {
        // CFRelease must not be given null, and CreateNativeFont returns null for a face it cannot
        // convert.
        if (font != nullptr)
            CFRelease(font);
    }
    CTFontRef font;
};

} // namespace

TEST(FontTest, SettersFireOnceAndOnlyOnARealChange)
{
    const struct
    {
        const char* name;
        // sameValue sets what a fresh description already holds, so these calls also pin down the
        // defaults: empty face, sizes 0, quality 1, weight 400, flags off. The null face row shows
        // that null counts as the empty face and is no change.
        std::function<void(CFontDescription&)> sameValue, newValue;
    } setters[] = {
        {"face", [](CFontDescription& d) { d.SetFace(""); }, [](CFontDescription& d) { d.SetFace("DejaVu Serif"); }},
        {"null face", [](CFontDescription& d) { d.SetFace(nullptr); }, [](CFontDescription& d) { d.SetFace("x"); }},
        {"width", [](CFontDescription& d) { d.SetWidth(0); }, [](CFontDescription& d) { d.SetWidth(7); }},
        {"height", [](CFontDescription& d) { d.SetHeight(0); }, [](CFontDescription& d) { d.SetHeight(16); }},
        {"quality", [](CFontDescription& d) { d.SetQuality(1); }, [](CFontDescription& d) { d.SetQuality(3); }},
        {"weight", [](CFontDescription& d) { d.SetWeight(400); }, [](CFontDescription& d) { d.SetWeight(700); }},
        {"italic", [](CFontDescription& d) { d.SetItalic(false); }, [](CFontDescription& d) { d.SetItalic(true); }},
        {"underline", [](CFontDescription& d) { d.SetUnderline(false); }, [](CFontDescription& d) { d.SetUnderline(true); }},
        {"style flag", [](CFontDescription& d) { d.SetStyleFlag(false); }, [](CFontDescription& d) { d.SetStyleFlag(true); }},
        {"escapement", [](CFontDescription& d) { d.SetEscapement(0); }, [](CFontDescription& d) { d.SetEscapement(90); }},
    };
    for (const auto& setter : setters)
    {
        SCOPED_TRACE(setter.name);
        // A new description for each row, so that sameValue really meets the default and the count
        // starts at 0.
        CFontDescription description;
        CChangeCounter counter(description);
        setter.sameValue(description);
        EXPECT_EQ(0, counter.events);
        setter.newValue(description);
        EXPECT_EQ(1, counter.events);
        // The new value is stored by now, so setting it again must not raise the count above 1.
        setter.newValue(description);
        EXPECT_EQ(1, counter.events);
    }
}

TEST(FontTest, AssignTakesOverOnlyADifferentFont)
{
    CFontDescription description = Describe("DejaVu Sans", 16);
    CChangeCounter counter(description);

    // Differs from description in underline, quality and width, none of which makes it another
    // font to Assign. Its underline and quality 3 must therefore not arrive.
    CFontDescription underlined = Describe("DejaVu Sans", 16);
    underlined.SetUnderline(true);
    underlined.SetQuality(3);
    underlined.SetWidth(9);
    description.Assign(underlined); // the same font: nothing taken over
    EXPECT_FALSE(description.IsUnderline());
    EXPECT_EQ(1, description.GetQuality());
    EXPECT_EQ(0, counter.events);

    // The height, 20 against 16, makes this a different font. Assign then takes over the other
    // fields too, such as underline and escapement, and fires one event for the whole change
    // instead of one for each field.
    CFontDescription taller = Describe("DejaVu Sans", 20);
    taller.SetUnderline(true);
    taller.SetStyleFlag(true);
    taller.SetEscapement(45);
    // The cast passes the description as the interface, so Assign has to manage with what
    // IFontDescription offers.
    description.Assign(static_cast<const IFontDescription&>(taller));
    EXPECT_EQ(1, counter.events);
    EXPECT_EQ(20, description.GetHeight());
    EXPECT_TRUE(description.IsUnderline());
    EXPECT_TRUE(description.GetStyleFlag());
    EXPECT_EQ(45.0f, description.GetEscapement());

    const CFontDescription copy(description);
    EXPECT_TRUE(IsSameFont(copy, description));
    EXPECT_TRUE(copy.IsUnderline());
}

TEST(FontTest, PlatformFontsFollowTheDescriptionAndReadBackIntoOne)
{
    const struct
    {
        int height, weight;
        bool italic;
        // Three quarters of the pixel height, from 96 pixels and 72 points to the inch: 16 gives
        // 12, 20 gives 15 and 12 gives 9.
        double points;
        CTFontSymbolicTraits traits;
    } cases[] = {
        {16, 400, false, 12, 0},
        {16, 600, false, 12, 0},
        {16, 800, false, 12, 0}, // only exactly 700 is bold
        {16, 700, false, 12, kCTFontBoldTrait},
        {20, 700, true, 15, kCTFontBoldTrait | kCTFontItalicTrait},
        {12, 400, true, 9, kCTFontItalicTrait},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.weight);
        const CNativeFont native(CreateNativeFont(Describe("DejaVu Sans", c.height, c.weight, c.italic)));
        ASSERT_NE(nullptr, native.font);
        EXPECT_DOUBLE_EQ(c.points, CTFontGetSize(native.font));
        // The whole trait word is compared, so a weight of 600 or 800 must give exactly 0, and a
        // trait that was not asked for fails the row too.
        EXPECT_EQ(c.traits, CTFontGetSymbolicTraits(native.font));
    }

    // Reading sets every field through the setters: quality 2, no underline, the family as face.
    CFontDescription read = Describe("Anything", 40);
    // Values that reading has to overwrite. If ReadFontDescription skipped a field, the underline,
    // the escapement of 30 or the height of 40 would still be there afterwards.
    read.SetUnderline(true);
    read.SetEscapement(30);
    const CNativeFont boldItalic(CreateNativeFont(Describe("DejaVu Sans", 16, 700, true)));
    ReadFontDescription(boldItalic.font, read);
    EXPECT_STREQ("DejaVu Sans", read.GetFace());
    // The height makes the round trip: 16 pixels became 12 points, and 12 * 4 / 3 is 16 again.
    EXPECT_EQ(16, read.GetHeight());
    EXPECT_EQ(700, read.GetWeight());
    EXPECT_TRUE(read.IsItalic());
    // Quality 2 is not the default of 1, so it can only have come from the reading.
    EXPECT_EQ(2, read.GetQuality());
    EXPECT_FALSE(read.IsUnderline());
    EXPECT_EQ(0.0f, read.GetEscapement());

    // A face that is not installed falls back; one that is not UTF-8 gives no font.
    const CNativeFont missing(CreateNativeFont(Describe("Not Installed Anywhere", 16)));
    ASSERT_NE(nullptr, missing.font);
    CFontDescription fallback;
    ReadFontDescription(missing.font, fallback);
    // The face is read from the platform font, so it names the family really in use and not the
    // one asked for.
    EXPECT_STREQ("DejaVu Sans", fallback.GetFace());
    // The byte 0xFF never occurs in UTF-8. The space after it ends the escape, which would
    // otherwise run on into "face", whose letters are all hex digits.
    EXPECT_EQ(nullptr, CNativeFont(CreateNativeFont(Describe("Bad \xff face", 16))).font);
}

TEST(FontTest, AFontRemakesItsPlatformFontAfterAChangeAndNotAfterDetaching)
{
    CFont font(Describe("DejaVu Sans", 16));
    // GetNativeFont lends the font: CFont keeps the reference, so the test does not release this
    // pointer. The second call must return the same one instead of making another.
    CTFontRef first = font.GetNativeFont();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, font.GetNativeFont());

    // Detaching hands the reference to the caller, who releases it below. From here on the font
    // has no platform font and makes none until its description really changes.
    CTFontRef detached = font.DetachNativeFont();
    EXPECT_EQ(first, detached);
    EXPECT_EQ(nullptr, font.GetNativeFont());
    font.SetHeight(16); // no change: still none
    EXPECT_EQ(nullptr, font.GetNativeFont());
    font.SetHeight(24);
    ASSERT_NE(nullptr, font.GetNativeFont());
    // 24 pixels are 18 points, so the font was made from the new height.
    EXPECT_DOUBLE_EQ(18, CTFontGetSize(font.GetNativeFont()));
    CFRelease(detached);

    // A font over a platform font takes its description and uses it unchanged.
    const CFont adopted(CreateNativeFont(Describe("DejaVu Sans", 16, 700)));
    // These values were never set on adopted; they were read back from the platform font it was
    // given.
    EXPECT_EQ(700, adopted.GetWeight());
    EXPECT_EQ(16, adopted.GetHeight());
    const std::unique_ptr<IFont> clone(adopted.Clone());
    EXPECT_TRUE(IsSameFont(adopted, *clone));
    EXPECT_NE(adopted.GetNativeFont(), clone->GetNativeFont()); // each copy makes its own

    CFont reset(CreateNativeFont(Describe("DejaVu Sans", 16, 700)));
    // Null drops the platform font and puts the description back to its defaults. No font is made
    // from those defaults, so GetNativeFont stays null.
    reset.SetNativeFont(nullptr);
    EXPECT_EQ(nullptr, reset.GetNativeFont());
    EXPECT_STREQ("", reset.GetFace());
    EXPECT_EQ(400, reset.GetWeight());
    EXPECT_EQ(1, reset.GetQuality());
}

TEST(FontTest, SharedFontsShareOnePlatformFontAndReleaseWhatTheyAcquired)
{
    // Declared before the shared fonts, because their destructors still give entries back to it.
    CFontManager manager;
    const CFontDescription twelvePoints = Describe("DejaVu Sans", 16);
    {
        CSharedFont first(&manager, twelvePoints);
        CSharedFont second(&manager, twelvePoints);
        EXPECT_EQ(0, manager.GetEntryCount()); // acquired on first use
        ASSERT_NE(nullptr, first.GetNativeFont());
        EXPECT_EQ(first.GetNativeFont(), second.GetNativeFont());
        EXPECT_EQ(2, manager.GetUseCount(twelvePoints));
        EXPECT_EQ(1, manager.GetEntryCount());

        // The clone of a shared font uses the same entry and counts as a third user, unlike the
        // clone of a CFont, which makes a platform font of its own.
        const std::unique_ptr<IFont> clone(first.Clone());
        EXPECT_EQ(first.GetNativeFont(), clone->GetNativeFont());
        EXPECT_EQ(3, manager.GetUseCount(twelvePoints));

        // A changed description gives back the entry it acquired with, not one of its new description.
        second.SetHeight(24);
        EXPECT_EQ(3, manager.GetUseCount(twelvePoints)); // nothing released before the next use
        // This use makes second swap entries: it gives back the 16-pixel one, whose count falls
        // from 3 to 2, and acquires one for 24 pixels.
        EXPECT_NE(first.GetNativeFont(), second.GetNativeFont());
        EXPECT_EQ(2, manager.GetUseCount(twelvePoints));
        EXPECT_EQ(1, manager.GetUseCount(Describe("DejaVu Sans", 24)));

        // Changed again and destroyed without another use: the 24-pixel entry goes.
        second.SetHeight(16);
    }
    // At the end of the block second described 16 pixels but held the 24-pixel entry. Had it
    // released by its current description, the 24-pixel entry would still be here.
    EXPECT_EQ(0, manager.GetEntryCount());
    EXPECT_EQ(0, manager.GetUseCount(twelvePoints));

    // Release of a description the manager does not hold is ignored; Acquire makes one entry.
    manager.Release(twelvePoints);
    ASSERT_NE(nullptr, manager.Acquire(twelvePoints));
    EXPECT_EQ(1, manager.GetUseCount(twelvePoints));
    // The only use is given back, and an entry goes as soon as its count reaches 0.
    manager.Release(twelvePoints);
    EXPECT_EQ(0, manager.GetEntryCount());
}

TEST(FontTest, TheDefaultFontIsTheInterfaceFontAcquiredOnce)
{
    const IFont& font = GetDefaultFont();
    EXPECT_EQ(&font, &GetDefaultFont());
    EXPECT_STREQ("DejaVu Sans", font.GetFace());
    // 13 * 4 / 3 is 17.33, which becomes 17 whole pixels.
    EXPECT_EQ(17, font.GetHeight()); // 13 points
    EXPECT_EQ(400, font.GetWeight());
    EXPECT_NE(nullptr, font.GetNativeFont());
    // One use in the global manager, however often the default font was asked for.
    EXPECT_EQ(1, CFontManager::GetInstance()->GetUseCount(font));
    // The cast moves the pointer to the font's description part, so that both sides are addresses
    // of the same base object.
    EXPECT_EQ(&GetDefaultFontDescription(), static_cast<const IFontDescription*>(&font));
}

TEST(FontFiles, OnlyFilesHoldingAFontLoad)
{
    EXPECT_TRUE(LoadFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    // Undoes the load above, so that the registration does not reach into other tests of the
    // program.
    UnloadFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_FALSE(LoadFontFile("/nonexistent/font.ttf"));
    EXPECT_FALSE(LoadFontFile("/etc/hostname"));
    EXPECT_FALSE(LoadFontFile(""));
    EXPECT_FALSE(LoadFontFile(nullptr));

    // Each refusal says why; a named pipe is refused at once, nobody ever writing to it.
    const Support::CTemporaryFolder folder("font-files");
    // Declared after the folder it lies in, so it is destroyed first.
    const Support::CUnwrittenFifo pipe(folder / "pipe.ttf");
    ASSERT_TRUE(pipe.IsMade());
    // Opening a pipe for reading blocks until somebody writes, and /dev/zero never ends. Both have
    // to be refused by their file type, before their contents are read.
    const struct
    {
        std::string path;
        const char* reason;
    } refused[] = {
        {pipe.Path(), "the file is a named pipe, not a regular file"},
        {"/dev/zero", "the file is a device, not a regular file"},
        {"/etc/hostname", "the file holds no font"},
        {"/nonexistent/font.ttf", "the file cannot be opened: No such file or directory"},
    };
    for (const auto& c : refused)
    {
        std::string reason;
        // Starts as true, so a call that never got as far as its result cannot pass for a refusal.
        bool loaded = true;
        EXPECT_TRUE(pipe.EndsUnaided([&] { loaded = LoadFontFile(c.path.c_str(), &reason); })) << c.path;
        EXPECT_FALSE(loaded) << c.path;
        EXPECT_EQ(c.reason, reason);
    }
}

} // namespace FontTests
