#pragma once

// Real input for GUI tests: the mouse and the keyboard of the X server the test runs on, driven
// through its test extension (XTest). The server moves its pointer, presses and releases buttons
// and keys, and delivers the events to whichever client a user's input would reach (the window
// under the pointer, the window with the input focus), exactly as a user's hardware would. So a
// test drives what it tests, in process or in another program, as a user does.
//
// The class works in root-window coordinates (pixels of the screen, from its top left); the Cocoa
// side (XTestCocoa.h) converts view positions and waits until an application in this process has
// handled what was injected. It also finds top-level windows by their title, reads their position,
// asks them to close as a window manager does (WM_DELETE_WINDOW), finds the close button a window
// manager drew for them and reads their pixels from the server (what the user sees, whoever drew
// it).
//
// Injecting does not wait: Sync() returns once the server has taken every event injected so far
// and handed the resulting events to its clients. Each object has a connection of its own to the
// display; use it on one thread. Keys are named as X names them ("Return", "Escape", "Up", "e",
// "plus"), or given as the character they type; modifiers are held around a key or a gesture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace XTest {

class CSharedCapture;

enum EButton
{
    eLeftButton = 1,
    eMiddleButton = 2,
    eRightButton = 3,
};

// The modifier keys as GNUstep reads them by default: the left Alt key is Command, the right one
// Option (Alternate).
enum EModifier
{
    eNoModifier = 0,
    eShift = 1,
    eControl = 2,
    eOption = 4,  // the right Alt key
    eCommand = 8, // the left Alt key
};

// RGBA pixels, rows from the top.
struct SImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class CXTestInput
{
public:
    // A connection of its own to the display (DISPLAY when null).
    explicit CXTestInput(const char* displayName = nullptr);
    ~CXTestInput();
    CXTestInput(const CXTestInput&) = delete;
    CXTestInput& operator=(const CXTestInput&) = delete;

    // The display opened and has the test extension.
    bool IsAvailable() const { return available; }
    Display* GetDisplay() const { return display; }

    // The pointer.
    void MoveTo(int rootX, int rootY);
    void Press(EButton button);
    void Release(EButton button);

    // Modifier keys held down until released (Shift while dragging).
    void PressModifiers(int modifiers);
    void ReleaseModifiers(int modifiers);

    // A key pressed and released with the modifiers held around it; false for a name the
    // keyboard has no key for.
    bool Key(const std::string& name, int modifiers = eNoModifier);
    // The same in two halves, for a test that lets the application handle the press first (a key
    // that opens a window: the release then goes where the keyboard went, as a user's does).
    bool KeyDown(const std::string& name, int modifiers = eNoModifier);
    bool KeyUp(const std::string& name, int modifiers = eNoModifier);
    // Each printable ASCII character of the text as a key, with Shift where the keyboard needs
    // it; false (and nothing typed) when a character has no key.
    bool Type(const std::string& text);

    // Every event injected so far has been processed by the server.
    void Sync();
    // Whether the server repeats a key held down (a test's display must not: a release that comes
    // late would type the key again).
    bool RepeatsKeys() const;

    // The topmost window (depth-first below the root) whose name begins with title, 0 for none.
    unsigned long FindWindow(const std::string& title) const;
    // The window's title (WM_NAME); "" when it has none or is gone.
    std::string GetTitle(unsigned long window) const;
    // The windows a program shows, topmost first: those whose WM_CLASS instance name is instance
    // (GNUstep writes the program's process name there). A window manager's frames are not counted.
    std::vector<unsigned long> ShownWindowsOf(const std::string& instance) const;
    // Mapped and on the screen (not hidden, nor under a hidden parent).
    bool IsShown(unsigned long window) const;
    // The topmost top-level window the screen shows (a menu another program opened), 0 for none;
    // under a window manager, the program's window inside the topmost frame.
    unsigned long TopmostShownWindow() const;
    // The size of the display's screen, as the server has it.
    void GetScreenSize(int& width, int& height) const;
    // The window's top-left corner and size in root coordinates; false when it is gone.
    bool GetGeometry(unsigned long window, int& x, int& y, int& width, int& height) const;
    // What a window manager sends when the user closes the window with its close button.
    void RequestClose(unsigned long window);
    // Asks the display's window manager to close the window (_NET_CLOSE_WINDOW, as a taskbar
    // does): it closes it as its close button does.
    void RequestWindowManagerClose(unsigned long window);
    // The centre of the close button a window manager drew for a top-level window, in root
    // coordinates: the rightmost small square window shown above it in the frame around it (a
    // title bar holds its buttons, the close button last). False while the window has no frame
    // (no window manager, or not managed yet) or its frame no button.
    bool FindCloseButton(unsigned long window, int& rootX, int& rootY) const;
    // What a window manager does when a window is to get the keyboard (the user clicked it, or the
    // window above it closed): the server's input focus goes to it.
    void Focus(unsigned long window);
    // The window that has the server's input focus (where keys go now); 0 for none.
    unsigned long FocusedWindow() const;
    // The pixels of a rectangle of the screen as the server holds them now (through memory shared
    // with a server on this machine when it offers that: tests read the screen again and again).
    bool Capture(int rootX, int rootY, int width, int height, SImage& image) const;

    // The windows the display's window manager manages, bottom to top, as it lists them
    // (_NET_CLIENT_LIST_STACKING); empty without a window manager.
    std::vector<unsigned long> StackingOrder() const;
    // The window the window says it belongs to (WM_TRANSIENT_FOR), 0 for none.
    unsigned long TransientFor(unsigned long window) const;
    // Returns once the display's window manager has handled every event the server handed it so
    // far (a click it raises windows for): it answers a request made after them (the frame
    // extents of a window of this connection's). False when no answer came within a minute (no
    // window manager).
    bool WaitForWindowManager();
    // A top-level window of this connection's, titled, of the size, shown where the window
    // manager places it, taking the keyboard when given it; 0 when it could not be made.
    unsigned long ShowTitledWindow(const std::string& title, int width, int height);
    void DestroyWindow(unsigned long window);
    // Does to the window's WM_STATE what a window manager does as it frames a window or lets it
    // go: the state (1 Normal, 3 Iconic, 0 Withdrawn), or no property for a negative state. Synced.
    void SetWindowManagerState(unsigned long window, long state);
    // Removes the property from the window (as a window manager that stops telling it). Synced.
    void DeleteProperty(unsigned long window, const char* name);

private:
    struct SKey
    {
        unsigned int code = 0;
        bool shifted = false;
    };

    // The key that types keysym, and whether Shift is needed for it.
    bool FindKey(unsigned long keysym, SKey& key) const;
    // The key of a name or a character.
    bool FindNamedKey(const std::string& name, SKey& key) const;
    void SendKey(unsigned int code, bool down);
    void SendProtocolMessage(unsigned long window, const char* protocol);

    Display* display = nullptr;
    bool available = false;
    mutable std::unique_ptr<CSharedCapture> shared;
};

// Whether the picture shows a window (a dialog, a panel, a box, a menu) as its program draws it:
// mostly light (GNUstep's greys, a page's or a field's white) with some dark pixels (text,
// borders). The server shows a window the moment it is mapped, black until its program has drawn
// into it.
bool LooksDrawn(const SImage& picture);
// The dark pixels (text, a border) in a rectangle of the picture: something drawn there on a
// light ground.
int DarkPixelsIn(const SImage& picture, int left, int top, int width, int height);

// Writes an image as PNG; false when it cannot.
bool WritePNG(const SImage& image, const std::string& path);
// Reads a PNG as RGBA; false when it cannot.
bool ReadPNG(const std::string& path, SImage& image);

} // namespace XTest
