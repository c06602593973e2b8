#include "Host/EditorGestures.h"

#include "Host/Texts.h"

#import <AppKit/AppKit.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <strings.h>

namespace TesselHost {

namespace {

const int MaxPixels = 100000;
const int DragMoves = 10;
const size_t MaxTextLength = 1000;

struct SModifierName
{
    const char* name;
    int modifier;
};

const SModifierName ModifierNames[] = {
    {"shift", SGesture::Shift},  {"option", SGesture::Option},   {"alt", SGesture::Option},
    {"control", SGesture::Control}, {"ctrl", SGesture::Control},
};

struct SKeyName
{
    const char* name;
    unichar character;
};

const SKeyName KeyNames[] = {
    {"Return", '\r'},
    {"Enter", '\r'},
    {"Escape", 0x1B},
    {"Tab", '\t'},
    {"Space", ' '},
    {"Backspace", 0x7F},
    {"Delete", NSDeleteFunctionKey},
    {"Up", NSUpArrowFunctionKey},
    {"Down", NSDownArrowFunctionKey},
    {"Left", NSLeftArrowFunctionKey},
    {"Right", NSRightArrowFunctionKey},
    {"PageUp", NSPageUpFunctionKey},
    {"PageDown", NSPageDownFunctionKey},
    {"Home", NSHomeFunctionKey},
    {"End", NSEndFunctionKey},
};

// "shift+option+REST": the modifiers named before the rest, in any case. A "+" that follows no
// modifier name belongs to the rest ("+" alone, "shift++").
std::string TakeModifiers(const std::string& text, int& modifiers)
{
    modifiers = 0;
    size_t start = 0;
    for (size_t plus; (plus = text.find('+', start)) != std::string::npos && plus > start;)
    {
        const std::string word = text.substr(start, plus - start);
        int found = 0;
        for (const SModifierName& m : ModifierNames)
            if (strcasecmp(word.c_str(), m.name) == 0)
                found = m.modifier;
        if (found == 0)
            break;
        modifiers |= found;
        start = plus + 1;
    }
    return text.substr(start);
}

// Whole numbers of pixels separated by commas, as many as there are fields.
bool ParsePixels(const std::string& text, int* const* fields, size_t count)
{
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            if (position == end || *position != ',')
                return false;
            ++position;
        }
        const std::from_chars_result read = std::from_chars(position, end, *fields[i]);
        if (read.ec != std::errc() || std::abs(*fields[i]) > MaxPixels)
            return false;
        position = read.ptr;
    }
    return position == end;
}

// The character a key name stands for; 0 for no key.
unichar KeyCharacter(const std::string& name)
{
    for (const SKeyName& key : KeyNames)
        if (strcasecmp(name.c_str(), key.name) == 0)
            return key.character;
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F)
        return static_cast<unichar>(name[0]);
    return 0;
}

std::string DescribeModifiers(int modifiers)
{
    std::string text;
    if ((modifiers & SGesture::Shift) != 0)
        text += "Shift+";
    if ((modifiers & SGesture::Option) != 0)
        text += "Option+";
    if ((modifiers & SGesture::Control) != 0)
        text += "Control+";
    return text;
}

NSUInteger ModifierFlags(int modifiers)
{
    NSUInteger flags = 0;
    if ((modifiers & SGesture::Shift) != 0)
        flags |= NSShiftKeyMask;
    if ((modifiers & SGesture::Option) != 0)
        flags |= NSAlternateKeyMask;
    if ((modifiers & SGesture::Control) != 0)
        flags |= NSControlKeyMask;
    return flags;
}

// Makes the events of one gesture and hands each to the target.
class CGesturePlayer
{
public:
    CGesturePlayer(const SGesture& gesture, IGestureTarget& target)
        : gesture(gesture), target(target), flags(ModifierFlags(gesture.modifiers))
    {
    }

    void Play()
    {
        // The modifier keys go down before the gesture and up after it, as a user holds them.
        if (flags != 0)
            Modifiers(flags);
        switch (gesture.kind)
        {
        case SGesture::Drag:
            Mouse(NSMouseMoved, gesture.x, gesture.y, 0);
            Mouse(NSLeftMouseDown, gesture.x, gesture.y, 1);
            for (int step = 1; step <= DragMoves; ++step)
                Mouse(NSLeftMouseDragged, gesture.x + gesture.dx * step / DragMoves, gesture.y + gesture.dy * step / DragMoves,
                      1);
            Mouse(NSLeftMouseUp, gesture.x + gesture.dx, gesture.y + gesture.dy, 1);
            break;
        case SGesture::Click:
            Mouse(NSMouseMoved, gesture.x, gesture.y, 0);
            for (int click = 1; click <= gesture.clicks; ++click)
            {
                Mouse(gesture.rightButton ? NSRightMouseDown : NSLeftMouseDown, gesture.x, gesture.y, click);
                Mouse(gesture.rightButton ? NSRightMouseUp : NSLeftMouseUp, gesture.x, gesture.y, click);
            }
            break;
        case SGesture::Key:
            Key(KeyCharacter(gesture.text));
            break;
        case SGesture::Text:
            for (const char c : gesture.text)
                Key(static_cast<unichar>(static_cast<unsigned char>(c)));
            break;
        }
        if (flags != 0)
            Modifiers(0);
    }

private:
    NSWindow* Window() const { return target.GetEditorWindow(); }
    // Keys go where the user's keys go: the key window (a dialog the editor opened), else the
    // editor's.
    NSWindow* KeyWindow() const
    {
        NSWindow* key = [NSApp keyWindow];
        return key != nil ? key : Window();
    }

    // Editor pixels (from the top left) in the window's coordinates.
    NSPoint InWindow(int x, int y) const
    {
        const NSRect content = [[Window() contentView] frame];
        return NSMakePoint(x + 0.5, NSHeight(content) - 1 - y + 0.5);
    }

    void Mouse(NSEventType type, int x, int y, int clicks)
    {
        if (type == NSMouseMoved)
            target.MovePointer(InWindow(x, y));
        const bool up = type == NSLeftMouseUp || type == NSRightMouseUp;
        target.Deliver([NSEvent mouseEventWithType:type
                                          location:InWindow(x, y)
                                     modifierFlags:flags
                                         timestamp:[NSDate timeIntervalSinceReferenceDate]
                                      windowNumber:[Window() windowNumber]
                                           context:nil
                                       eventNumber:0
                                        clickCount:clicks
                                          pressure:up || clicks == 0 ? 0.0f : 1.0f]);
    }

    void Key(unichar character)
    {
        NSUInteger keyFlags = flags;
        unichar typed = character;
        if ((flags & NSShiftKeyMask) != 0 && character < 0x80)
            typed = static_cast<unichar>(std::toupper(character));
        if (character >= 0xF700)
            keyFlags |= NSFunctionKeyMask;
        NSString* characters = [NSString stringWithCharacters:&typed length:1];
        NSString* bare = [NSString stringWithCharacters:&character length:1];
        for (NSEventType type : {NSKeyDown, NSKeyUp})
            target.Deliver(KeyEvent(type, keyFlags, characters, bare));
    }

    void Modifiers(NSUInteger modifierFlags) { target.Deliver(KeyEvent(NSFlagsChanged, modifierFlags, @"", @"")); }

    NSEvent* KeyEvent(NSEventType type, NSUInteger modifierFlags, NSString* characters, NSString* bare) const
    {
        return [NSEvent keyEventWithType:type
                                location:NSZeroPoint
                           modifierFlags:modifierFlags
                               timestamp:[NSDate timeIntervalSinceReferenceDate]
                            windowNumber:[KeyWindow() windowNumber]
                                 context:nil
                              characters:characters
             charactersIgnoringModifiers:bare
                               isARepeat:NO
                                 keyCode:0];
    }

    const SGesture& gesture;
    IGestureTarget& target;
    const NSUInteger flags;
};

} // namespace

bool TakeGesture(CArgumentReader& reader, SGesture& gesture, std::string& error)
{
    std::string value;
    gesture = SGesture();
    if (reader.TakeOption("--drag", nullptr, value, error))
    {
        gesture.kind = SGesture::Drag;
        gesture.given = "--drag " + value;
        int* const fields[] = {&gesture.x, &gesture.y, &gesture.dx, &gesture.dy};
        if (!ParsePixels(TakeModifiers(value, gesture.modifiers), fields, 4))
            error = "the drag " + QuoteGiven(value) + " is not [MODIFIERS+]X,Y,DX,DY in whole pixels";
        return true;
    }
    const struct
    {
        const char* option;
        bool right;
        int clicks;
    } clicks[] = {{"--click", false, 1}, {"--right-click", true, 1}, {"--double-click", false, 2}};
    for (const auto& click : clicks)
        if (error.empty() && reader.TakeOption(click.option, nullptr, value, error))
        {
            gesture.kind = SGesture::Click;
            gesture.rightButton = click.right;
            gesture.clicks = click.clicks;
            gesture.given = std::string(click.option) + " " + value;
            int* const fields[] = {&gesture.x, &gesture.y};
            if (!ParsePixels(TakeModifiers(value, gesture.modifiers), fields, 2))
                error = "the click " + QuoteGiven(value) + " is not [MODIFIERS+]X,Y in whole pixels";
            return true;
        }
    if (error.empty() && reader.TakeOption("--key", nullptr, value, error))
    {
        gesture.kind = SGesture::Key;
        gesture.text = TakeModifiers(value, gesture.modifiers);
        if (KeyCharacter(gesture.text) == 0)
            error = "the key " + QuoteGiven(value)
                    + " is not [MODIFIERS+]NAME with a character or one of Return, Escape, Tab, Space, Backspace,"
                      " Delete, Up, Down, Left, Right, PageUp, PageDown, Home, End";
        return true;
    }
    if (error.empty() && reader.TakeOption("--type", nullptr, value, error))
    {
        gesture.kind = SGesture::Text;
        gesture.text = value;
        bool printable = !value.empty() && value.size() <= MaxTextLength;
        for (const char c : value)
            printable = printable && c >= ' ' && c < 0x7F;
        if (!printable)
            error = "the text " + QuoteGiven(value) + " is not 1 to 1000 printable ASCII characters";
        return true;
    }
    return false;
}

std::string DescribeGesture(const SGesture& gesture)
{
    const std::string with = gesture.modifiers != 0 ? " with " + DescribeModifiers(gesture.modifiers) : "";
    const std::string at = std::to_string(gesture.x) + "," + std::to_string(gesture.y);
    switch (gesture.kind)
    {
    case SGesture::Drag:
        return "Drag from " + at + " by " + std::to_string(gesture.dx) + "," + std::to_string(gesture.dy)
               + (with.empty() ? "" : with.substr(0, with.size() - 1));
    case SGesture::Click:
    {
        const std::string what = gesture.rightButton ? "Right-click" : gesture.clicks == 2 ? "Double-click" : "Click";
        return what + " at " + at + (with.empty() ? "" : with.substr(0, with.size() - 1));
    }
    case SGesture::Key:
        return "Key " + DescribeModifiers(gesture.modifiers) + gesture.text;
    case SGesture::Text:
        return "Type " + Quote(gesture.text.c_str());
    }
    return std::string();
}

bool PressesWithin(const SGesture& gesture, int width, int height)
{
    if (gesture.kind != SGesture::Drag && gesture.kind != SGesture::Click)
        return true;
    return gesture.x >= 0 && gesture.x < width && gesture.y >= 0 && gesture.y < height;
}

void PlayGesture(const SGesture& gesture, IGestureTarget& target)
{
    CGesturePlayer(gesture, target).Play();
}

} // namespace TesselHost
