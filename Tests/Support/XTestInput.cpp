/*
 * Drives programs through the X server as a user would and reads the result back from the screen.
 * Pointer, button and key events go in through the XTEST extension, questions about windows are
 * answered from the server's window tree and properties, and pictures are cut out of the root
 * window. One connection carries all of it, so a request made later is handled after the input
 * sent before it. Capture keeps a shared memory segment from call to call and reads through the
 * connection where that cannot serve. The functions at the end judge, write and read pictures
 * without the server.
 */
#include "Support/XTestInput.h"

#include "Host/XErrorsIgnored.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <png.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace XTest {

namespace {

// Command is held with the left Alt key and option with the right one, so a test can press them
// apart. PressModifiers and ReleaseModifiers both walk the table from its start, so the keys also
// come up in the order they went down.
const struct
{
    int modifier;
    KeySym keysym;
} ModifierKeys[] = {{eShift, XK_Shift_L}, {eControl, XK_Control_L}, {eOption, XK_Alt_R}, {eCommand, XK_Alt_L}};

// The lowest set bit of a mask and the number of bits it holds, to read one colour of a pixel.
int ShiftOf(unsigned long mask)
{
    // 0x07E0 is shifted five times and gives 5. A mask of 0 gives 0: without the test for it the
    // loop would never end.
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// One colour of an image's pixels, read through its mask.
class CChannel
{
public:
    // The maximum is worked out from the shift, so shift must stay declared before it: members are
    // set in the order of their declaration. A mask of 0xF800 gives shift 11 and maximum 31.
    explicit CChannel(unsigned long mask) : mask(mask), shift(ShiftOf(mask)), maximum(mask >> shift) {}

    unsigned char Read(unsigned long pixel) const
    {
        // A colour of eight bits is taken as it is; any other width is scaled to 0..255. With five
        // bits, 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131. An empty mask reads as 0, which
        // also keeps the division from a zero maximum.
        const unsigned long value = (pixel & mask) >> shift;
        if (maximum == 255)
            return static_cast<unsigned char>(value);
        return maximum == 0 ? 0 : static_cast<unsigned char>(value * 255 / maximum);
    }

private:
    unsigned long mask;
    int shift;
    unsigned long maximum;
};

// Whether the image's pixels are 32-bit words in this machine's byte order, to be read straight
// from its rows (a screen of depth 24 or 32, the usual case) rather than one by one through Xlib.
bool HasNativeWords(const XImage& image)
{
    // The first byte in memory of an int holding 1 is 1 only where the lowest byte comes first.
    const int one = 1;
    const int order = *reinterpret_cast<const char*>(&one) == 1 ? LSBFirst : MSBFirst;
    return image.bits_per_pixel == 32 && image.byte_order == order;
}

// WM_NAME in whatever text type the client wrote it (GNUstep writes UTF-8 text).
std::string WindowName(Display* display, Window window)
{
    XTextProperty property = {};
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr)
        return std::string();
    std::string text;
    char** list = nullptr;
    int count = 0;
    // Errors are negative. A positive result counts characters that could not be converted and
    // still comes with a list, so it is accepted too. Only the first string of the list is used.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list != nullptr)
    {
        if (count > 0)
            text = list[0];
        XFreeStringList(list);
    }
    XFree(property.value);
    return text;
}

// A window's parent (0 when the window is gone) and its children, bottom to top.
struct STree
{
    Window parent = 0;
    std::vector<Window> children;
};

// For a window that is gone the tree has parent 0 and no children, so callers that climb or
// descend simply stop there. The children are copied because Xlib's array is freed here.
STree QueryTree(Display* display, Window window)
{
    Window root = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    STree tree;
    if (XQueryTree(display, window, &root, &tree.parent, &children, &count) == 0)
        tree.parent = 0;
    if (children != nullptr)
    {
        tree.children.assign(children, children + count);
        XFree(children);
    }
    return tree;
}

// The program's window in a window manager's frame: the first one, breadth first, that carries the
// state a window manager gives the windows it manages (WM_STATE); the window itself when none
// does (no window manager).
Window ClientIn(Display* display, Window frame)
{
    // A level is searched whole before the next one, so a managed window wins over anything nested
    // deeper.
    const Atom state = XInternAtom(display, "WM_STATE", False);
    std::vector<Window> level = {frame};
    while (!level.empty())
    {
        std::vector<Window> next;
        for (const Window window : level)
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            // A read of length 0 fetches no contents: the type alone tells whether the property is
            // there, None meaning it is not. Xlib may still hand back a buffer, which has to be
            // freed.
            const bool managed = XGetWindowProperty(display, window, state, 0, 0, False, AnyPropertyType, &type, &format,
                                                    &count, &left, &data)
                                     == Success
                                 && type != None;
            if (data != nullptr)
                XFree(data);
            if (managed)
                return window;
            const std::vector<Window> children = QueryTree(display, window).children;
            next.insert(next.end(), children.begin(), children.end());
        }
        level.swap(next);
    }
    return frame;
}

// A client message about a window, of the type with the data words, sent to the destination.
void SendClientMessage(Display* display, Window destination, Window about, const char* type, long first, long mask,
                       long second = CurrentTime)
{
    // The words of data beyond the first two stay 0 from the initialiser. Format 32 makes the
    // server treat the data as five words.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(display, destination, False, mask, &event);
}

// Finds a window below parent whose name begins with the title: "Untitled" finds "Untitled -
// Editor". A window's own name is tried before those of the windows inside it, and that whole
// branch before the next sibling down. Returns 0 when none matches.
Window FindByName(Display* display, Window parent, const std::string& title)
{
    const std::vector<Window> children = QueryTree(display, parent).children;
    Window found = 0;
    // The topmost first.
    for (size_t i = children.size(); i-- > 0 && found == 0;)
        found = WindowName(display, children[i]).rfind(title, 0) == 0 ? children[i] : FindByName(display, children[i], title);
    return found;
}

// The instance name of the window's WM_CLASS (GNUstep writes its process name there); "" for none.
std::string ClassInstance(Display* display, Window window)
{
    XClassHint hint = {};
    if (XGetClassHint(display, window, &hint) == 0)
        return std::string();
    const std::string instance = hint.res_name != nullptr ? hint.res_name : "";
    if (hint.res_name != nullptr)
        XFree(hint.res_name);
    if (hint.res_class != nullptr)
        XFree(hint.res_class);
    return instance;
}

// Every window below parent, depth-first and topmost first, whose WM_CLASS names the instance.
void CollectByInstance(Display* display, Window parent, const std::string& instance, std::vector<unsigned long>& found)
{
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0)
        return;
    // The server lists children bottom to top, so counting down visits the topmost first. A window
    // that matches is not searched further: windows inside it are not reported, even if they name
    // the same instance.
    for (unsigned int i = count; i-- > 0;)
        if (ClassInstance(display, children[i]) == instance)
            found.push_back(children[i]);
        else
            CollectByInstance(display, children[i], instance, found);
    if (children != nullptr)
        XFree(children);
}

using CErrorsIgnored = TesselHost::CXErrorsIgnored;

// Whether an X error came while it lived (for requests whose failure comes as an error only).
class CErrorsNoted
{
public:
    // Xlib has one error handler for the whole process and passes it no pointer of ours, so the
    // flag is static and is cleared here for the new object. The destructor puts back the handler
    // that was in force, so these objects must end in the reverse order of their making.
    explicit CErrorsNoted(Display* display) : display(display), previous(XSetErrorHandler(&Note)) { noted = false; }
    ~CErrorsNoted() { XSetErrorHandler(previous); }
    CErrorsNoted(const CErrorsNoted&) = delete;
    CErrorsNoted& operator=(const CErrorsNoted&) = delete;

    // Once the server has answered every request so far.
    bool Any()
    {
        // Errors arrive some time after the request that caused them. The round trip makes sure
        // that those of the requests sent so far have reached Note.
        XSync(display, False);
        return noted;
    }

private:
    static int Note(Display*, XErrorEvent*)
    {
        noted = true;
        return 0;
    }

    static bool noted;
    Display* display;
    XErrorHandler previous;
};

bool CErrorsNoted::noted = false;

} // namespace

// Pixels read through memory shared with the server (its MIT-SHM extension), when the server runs
// on this machine and offers it: a whole editor window reads in a millisecond rather than in some
// twenty through the connection, on the test's side and on the server's.
class CSharedCapture
{
public:
    explicit CSharedCapture(Display* display) : display(display), usable(XShmQueryExtension(display) == True) {}
    ~CSharedCapture() { Release(); }
    CSharedCapture(const CSharedCapture&) = delete;
    CSharedCapture& operator=(const CSharedCapture&) = delete;

    // The rectangle of the root window in an image whose pixels lie in the shared memory (for Done
    // once read); null when shared memory cannot serve, and the caller reads through the connection.
    XImage* Get(int rootX, int rootY, int width, int height)
    {
        // Once usable is false it stays so: each later capture goes straight to the connection
        // instead of trying again.
        if (!usable)
            return nullptr;
        const int screen = DefaultScreen(display);
        // The image is made before its memory, because only the image tells how long a row is. It
        // keeps a pointer to the segment member, which Reserve then fills in place. At 32 bits a
        // pixel, 800 by 600 needs 3200 * 600 = 1920000 bytes.
        XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned int>(DefaultDepth(display, screen)),
                                        ZPixmap, nullptr, &segment, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
        if (image == nullptr)
        {
            usable = false;
            return nullptr;
        }
        if (!Reserve(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height)))
        {
            XDestroyImage(image);
            return nullptr;
        }
        image->data = segment.shmaddr;
        // A failed read, such as of a rectangle that reaches beyond the screen, leaves usable set:
        // it speaks against this rectangle, not against shared memory.
        if (XShmGetImage(display, DefaultRootWindow(display), image, rootX, rootY, AllPlanes) == 0)
        {
            Done(image);
            return nullptr;
        }
        return image;
    }

    // Ends the image but leaves the segment attached for the next Get, which may write over the
    // same memory. Pixels still wanted must be copied out before that.
    static void Done(XImage* image)
    {
        image->data = nullptr; // the shared memory's, not the image's to free
        XDestroyImage(image);
    }

private:
    // A segment of at least the bytes, attached on both sides; false (and no more attempts) when
    // the server cannot attach one.
    bool Reserve(size_t bytes)
    {
        // The segment only grows: a smaller picture uses the front part of the one already
        // attached.
        if (bytes <= capacity)
            return true;
        Release();
        segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment.shmid < 0)
        {
            usable = false;
            return false;
        }
        void* address = shmat(segment.shmid, nullptr, 0);
        // Removed once both sides have attached it: it goes with the last of them, whatever ends.
        if (address == reinterpret_cast<void*>(-1))
        {
            // A segment outlives the process unless it is removed, so it is marked for removal on
            // this path too.
            shmctl(segment.shmid, IPC_RMID, nullptr);
            usable = false;
            return false;
        }
        segment.shmaddr = static_cast<char*>(address);
        segment.readOnly = False;
        CErrorsNoted errors(display);
        // A refusal by the server comes back only as an X error, so the result of XShmAttach alone
        // does not settle it. The round trip in Any also means that the server has dealt with the
        // attachment before the segment is marked for removal below.
        const bool attached = XShmAttach(display, &segment) != 0 && !errors.Any();
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached)
        {
            // The capacity is still 0 here, so Release will not try to detach what the server
            // never attached.
            shmdt(segment.shmaddr);
            segment = XShmSegmentInfo();
            usable = false;
            return false;
        }
        // Set last, since a capacity other than 0 is what tells Release that both sides hold the
        // segment.
        capacity = bytes;
        return true;
    }

    void Release()
    {
        if (capacity == 0)
            return;
        XShmDetach(display, &segment);
        // Waits until the server has handled the detach before this side gives up its own mapping.
        XSync(display, False);
        shmdt(segment.shmaddr);
        segment = XShmSegmentInfo();
        capacity = 0;
    }

    // Borrowed from CXTestInput, which must keep it open for as long as this object lives.
    Display* display;
    bool usable;
    XShmSegmentInfo segment = {};
    // The size of the attached segment in bytes, 0 while none is attached.
    size_t capacity = 0;
};

// A null name makes Xlib take the display from the environment. If the connection cannot be
// opened, display stays null and the extension is not asked for.
CXTestInput::CXTestInput(const char* displayName) : display(XOpenDisplay(displayName))
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    available = display != nullptr && XTestQueryExtension(display, &event, &error, &major, &minor);
}

CXTestInput::~CXTestInput()
{
    // The shared segment is detached over the connection, so it has to go before the connection
    // closes. Left to the member's own destruction it would come after.
    shared.reset();
    if (display != nullptr)
        XCloseDisplay(display);
}

void CXTestInput::MoveTo(int rootX, int rootY)
{
    // Screen -1 stands for the one the pointer is on. The last argument of the XTest calls is a
    // delay in milliseconds; CurrentTime is 0, so the event is not held back.
    if (available)
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
}

void CXTestInput::Press(EButton button)
{
    if (available)
        XTestFakeButtonEvent(display, static_cast<unsigned int>(button), True, CurrentTime);
}

void CXTestInput::Release(EButton button)
{
    if (available)
        XTestFakeButtonEvent(display, static_cast<unsigned int>(button), False, CurrentTime);
}

void CXTestInput::SendKey(unsigned int code, bool down)
{
    if (available)
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
}

void CXTestInput::PressModifiers(int modifiers)
{
    for (const auto& m : ModifierKeys)
        if ((modifiers & m.modifier) != 0)
            SendKey(XKeysymToKeycode(display, m.keysym), true);
}

void CXTestInput::ReleaseModifiers(int modifiers)
{
    for (const auto& m : ModifierKeys)
        if ((modifiers & m.modifier) != 0)
            SendKey(XKeysymToKeycode(display, m.keysym), false);
}

bool CXTestInput::FindKey(unsigned long keysym, SKey& key) const
{
    if (!available || keysym == NoSymbol)
        return false;
    const KeyCode code = XKeysymToKeycode(display, keysym);
    // Keycode 0 means that no key of the present layout gives this symbol.
    if (code == 0)
        return false;
    key.code = code;
    // Shift is needed when the symbol is on the key's second level but not on its first. For "a"
    // the first level matches, so shifted is false; for "A" the same key matches only on the
    // second, so it is true.
    key.shifted = XkbKeycodeToKeysym(display, code, 0, 0) != keysym && XkbKeycodeToKeysym(display, code, 0, 1) == keysym;
    return true;
}

bool CXTestInput::FindNamedKey(const std::string& name, SKey& key) const
{
    // Names such as "Return" or "a" are known to Xlib. A comma is not, as its name is "comma", so
    // its character code 44 is used, which is also its keysym.
    KeySym keysym = XStringToKeysym(name.c_str());
    if (keysym == NoSymbol && name.size() == 1)
        keysym = static_cast<unsigned char>(name[0]); // Latin-1 characters are their own keysyms
    return FindKey(keysym, key);
}

// The key is looked up before anything is pressed, so an unknown name leaves the keyboard as it
// was. Modifiers go down before the key, and a shift that both the caller and the key ask for is
// pressed once.
bool CXTestInput::KeyDown(const std::string& name, int modifiers)
{
    SKey key;
    if (!FindNamedKey(name, key))
        return false;
    PressModifiers(modifiers | (key.shifted ? eShift : eNoModifier));
    SendKey(key.code, true);
    return true;
}

// The reverse of KeyDown: the key comes up first, then its modifiers. It needs the same name and
// modifiers as the press, or a modifier stays held down and changes the input that follows.
bool CXTestInput::KeyUp(const std::string& name, int modifiers)
{
    SKey key;
    if (!FindNamedKey(name, key))
        return false;
    SendKey(key.code, false);
    ReleaseModifiers(modifiers | (key.shifted ? eShift : eNoModifier));
    return true;
}

bool CXTestInput::Key(const std::string& name, int modifiers)
{
    return KeyDown(name, modifiers) && KeyUp(name, modifiers);
}

bool CXTestInput::Type(const std::string& text)
{
    // The whole text is looked up before the first key is sent, so a text with one character that
    // cannot be typed sends nothing. Only printable ASCII is accepted: a line break or a byte of a
    // UTF-8 sequence makes it answer false.
    std::vector<SKey> keys;
    for (const char c : text)
    {
        SKey key;
        if (c < ' ' || c > '~' || !FindKey(static_cast<unsigned char>(c), key))
            return false;
        keys.push_back(key);
    }
    for (const SKey& key : keys)
    {
        // Each character has its own shift. "Ab" sends shift down, the A key down and up, shift
        // up, then the B key down and up.
        PressModifiers(key.shifted ? eShift : eNoModifier);
        SendKey(key.code, true);
        SendKey(key.code, false);
        ReleaseModifiers(key.shifted ? eShift : eNoModifier);
    }
    return true;
}

void CXTestInput::Sync()
{
    // Sends what is queued and waits until the server has processed it. That says nothing of
    // whether the application has handled the events yet. False keeps events already received in
    // the queue.
    if (display != nullptr)
        XSync(display, False);
}

unsigned long CXTestInput::FindWindow(const std::string& title) const
{
    if (display == nullptr)
        return 0;
    // Windows of other programs may vanish between two requests of the search, and Xlib's default
    // handler would end the test on the error that follows.
    const CErrorsIgnored ignored(display);
    return FindByName(display, DefaultRootWindow(display), title);
}

std::string CXTestInput::GetTitle(unsigned long window) const
{
    if (display == nullptr || window == 0)
        return std::string();
    const CErrorsIgnored ignored(display);
    return WindowName(display, window);
}

std::vector<unsigned long> CXTestInput::ShownWindowsOf(const std::string& instance) const
{
    std::vector<unsigned long> shown;
    if (display == nullptr)
        return shown;
    std::vector<unsigned long> windows;
    {
        const CErrorsIgnored ignored(display);
        CollectByInstance(display, DefaultRootWindow(display), instance, windows);
    }
    // The order of the collection, topmost first, is kept.
    for (unsigned long window : windows)
        if (IsShown(window))
            shown.push_back(window);
    return shown;
}

unsigned long CXTestInput::TopmostShownWindow() const
{
    if (display == nullptr)
        return 0;
    const CErrorsIgnored ignored(display);
    const std::vector<Window> children = QueryTree(display, DefaultRootWindow(display)).children;
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    unsigned long found = 0;
    for (size_t i = children.size(); i-- > 0 && found == 0;)
    {
        // A window counts when at least part of it lies on the screen. One at x = -100 that is 50
        // wide ends at -50 and is passed over; one 200 wide ends at 100 and counts.
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        // On the screen: a window manager keeps windows of its own off it.
        if (IsShown(children[i]) && GetGeometry(children[i], x, y, width, height) && x + width > 0 && y + height > 0
            && x < screenWidth && y < screenHeight)
            found = children[i];
    }
    // Under a window manager the root's child is usually a frame, so the program's own window is
    // looked for inside it.
    return found != 0 ? ClientIn(display, found) : 0;
}

bool CXTestInput::RepeatsKeys() const
{
    if (display == nullptr)
        return false;
    XKeyboardState state;
    XGetKeyboardControl(display, &state);
    return state.global_auto_repeat == AutoRepeatModeOn;
}

bool CXTestInput::IsShown(unsigned long window) const
{
    if (display == nullptr || window == 0)
        return false;
    const CErrorsIgnored ignored(display);
    XWindowAttributes attributes;
    // Viewable means that the window and all its ancestors are mapped, so a window inside a hidden
    // frame does not count. One covered by other windows does.
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

bool CXTestInput::GetGeometry(unsigned long window, int& x, int& y, int& width, int& height) const
{
    if (display == nullptr || window == 0)
        return false;
    const CErrorsIgnored ignored(display);
    XWindowAttributes attributes;
    Window child = 0;
    // The position among the attributes is relative to the parent, which may be a frame. The
    // window's own corner 0, 0 is therefore translated to the root. The results hold only when
    // this answers true.
    if (XGetWindowAttributes(display, window, &attributes) == 0
        || XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) == 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

void CXTestInput::GetScreenSize(int& width, int& height) const
{
    width = display != nullptr ? DisplayWidth(display, DefaultScreen(display)) : 0;
    height = display != nullptr ? DisplayHeight(display, DefaultScreen(display)) : 0;
}

void CXTestInput::SetWindowManagerState(unsigned long window, long state)
{
    if (display == nullptr)
        return;
    // A negative state takes the property away, as for a window that is not managed.
    if (state < 0)
        return DeleteProperty(window, "WM_STATE");
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    // The property holds the state and an icon window, here none. Xlib expects data of format 32
    // as an array of long, also where a long has 64 bits.
    const long data[2] = {state, None};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(data), 2);
    // These requests have no reply, so only the round trip makes sure that the change is in place
    // on return.
    XSync(display, False);
}

void CXTestInput::DeleteProperty(unsigned long window, const char* name)
{
    if (display == nullptr)
        return;
    XDeleteProperty(display, window, XInternAtom(display, name, False));
    XSync(display, False);
}

void CXTestInput::SendProtocolMessage(unsigned long window, const char* protocol)
{
    // The display must be open: both callers here check it first. With an empty event mask the
    // message goes to the client that created the window, whatever events that client selected.
    SendClientMessage(display, window, window, "WM_PROTOCOLS", static_cast<long>(XInternAtom(display, protocol, False)),
                      NoEventMask);
}

// Asks the program itself, past any window manager; RequestWindowManagerClose takes the way
// through the manager.
void CXTestInput::RequestClose(unsigned long window)
{
    if (display == nullptr || window == 0)
        return;
    const CErrorsIgnored ignored(display);
    SendProtocolMessage(window, "WM_DELETE_WINDOW");
}

bool CXTestInput::FindCloseButton(unsigned long window, int& rootX, int& rootY) const
{
    if (display == nullptr || window == 0)
        return false;
    const CErrorsIgnored ignored(display);
    const Window root = DefaultRootWindow(display);
    // The frame: the window's ancestor just below the root.
    Window frame = window;
    // Climbs until the parent is the root. A query that fails gives parent 0 and ends the climb
    // too.
    for (Window parent = QueryTree(display, frame).parent; parent != 0 && parent != root;
         parent = QueryTree(display, frame).parent)
        frame = parent;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // A window directly below the root has no frame and so no button. The second test catches a
    // climb that ended because a window was gone.
    if (frame == window || QueryTree(display, frame).parent != root || !GetGeometry(window, left, top, width, height))
        return false;
    const int smallest = 6;
    const int largest = 48;
    bool found = false;
    // Searches the frame's windows for the button by its shape: a visible square of 6 to 48
    // pixels. The program's own window is skipped with all it contains, so a small square control
    // of the program is never taken for it.
    std::vector<Window> pending = QueryTree(display, frame).children;
    while (!pending.empty())
    {
        const Window candidate = pending.back();
        pending.pop_back();
        if (candidate == window || !IsShown(candidate))
            continue;
        const std::vector<Window> inside = QueryTree(display, candidate).children;
        pending.insert(pending.end(), inside.begin(), inside.end());
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        // The square must lie wholly above the program's window, in the title bar. With that
        // window's top at 130, a button of 16 pixels at y = 108 ends at 124 and passes.
        if (!GetGeometry(candidate, x, y, w, h) || w != h || w < smallest || w > largest || y + h > top)
            continue;
        // The rightmost one wins: of centres at 700, 720 and 740 the last is kept. The caller's
        // rootX holds the best so far and is compared only once found is set, so its value on
        // entry does not matter.
        if (!found || x + w / 2 > rootX)
        {
            rootX = x + w / 2;
            rootY = y + h / 2;
            found = true;
        }
    }
    return found;
}

void CXTestInput::RequestWindowManagerClose(unsigned long window)
{
    if (display == nullptr || window == 0)
        return;
    const CErrorsIgnored ignored(display);
    // To the root, where the window manager listens; the source says a pager or a taskbar: the user.
    const long userSource = 2;
    // This message carries the time first and the source second, while a protocol message has the
    // time second.
    SendClientMessage(display, DefaultRootWindow(display), window, "_NET_CLOSE_WINDOW", CurrentTime,
                      SubstructureRedirectMask | SubstructureNotifyMask, userSource);
}

void CXTestInput::Focus(unsigned long window)
{
    if (display == nullptr || window == 0)
        return;
    const CErrorsIgnored ignored(display);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    // The focus protocol of windows that take the focus themselves (ICCCM): told to take it.
    SendProtocolMessage(window, "WM_TAKE_FOCUS");
}

unsigned long CXTestInput::FocusedWindow() const
{
    if (display == nullptr)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // The server may also answer None, which is 0 already, or PointerRoot, where the focus follows
    // the pointer. Neither is a window.
    return focus == PointerRoot ? 0 : focus;
}

bool CXTestInput::Capture(int rootX, int rootY, int width, int height, SImage& image) const
{
    if (display == nullptr || width <= 0 || height <= 0)
        return false;
    const CErrorsIgnored ignored(display);
    // Made at the first capture and kept, so that later ones find the segment already attached.
    if (shared == nullptr)
        shared.reset(new CSharedCapture(display));
    XImage* pixels = shared->Get(rootX, rootY, width, height);
    const bool inSharedMemory = pixels != nullptr;
    if (!inSharedMemory)
        pixels = XGetImage(display, DefaultRootWindow(display), rootX, rootY, static_cast<unsigned int>(width),
                           static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return false;
    image.width = width;
    image.height = height;
    // Filled with 255 so that every pixel is opaque: the loop below writes only the three colours
    // and leaves the fourth byte alone.
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    const CChannel red(pixels->red_mask);
    const CChannel green(pixels->green_mask);
    const CChannel blue(pixels->blue_mask);
    const bool words = HasNativeWords(*pixels);
    for (int y = 0; y < height; ++y)
    {
        // Rows may be padded, so the step from one to the next is bytes_per_line and not the width
        // times the pixel size.
        const char* row = pixels->data + static_cast<size_t>(y) * pixels->bytes_per_line;
        unsigned char* out = &image.rgba[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, out += 4)
        {
            std::uint32_t word = 0;
            if (words)
                std::memcpy(&word, row + static_cast<size_t>(x) * 4, sizeof word);
            // With masks 0xFF0000, 0xFF00 and 0xFF, the pixel 0x336699 reads as 51, 102 and 153.
            // XGetPixel is slower but copes with other pixel sizes and byte orders.
            const unsigned long pixel = words ? word : XGetPixel(pixels, x, y);
            out[0] = red.Read(pixel);
            out[1] = green.Read(pixel);
            out[2] = blue.Read(pixel);
        }
    }
    if (inSharedMemory)
        CSharedCapture::Done(pixels);
    else
        XDestroyImage(pixels);
    return true;
}

std::vector<unsigned long> CXTestInput::StackingOrder() const
{
    std::vector<unsigned long> order;
    if (display == nullptr)
        return order;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    // The window manager keeps this list on the root window, bottom to top. Without the property,
    // the order returned is empty.
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False), 0,
                           4096, False, XA_WINDOW, &type, &format, &count, &left, &data)
            == Success
        && type == XA_WINDOW && format == 32 && data != nullptr)
    {
        // Xlib hands out items of format 32 as longs, whatever the size of a long, so they can be
        // read as an array of unsigned long.
        const unsigned long* windows = reinterpret_cast<const unsigned long*>(data);
        order.assign(windows, windows + count);
    }
    if (data != nullptr)
        XFree(data);
    return order;
}

unsigned long CXTestInput::TransientFor(unsigned long window) const
{
    if (display == nullptr || window == 0)
        return 0;
    const CErrorsIgnored ignored(display);
    Window owner = 0;
    return XGetTransientForHint(display, window, &owner) != 0 ? owner : 0;
}

bool CXTestInput::WaitForWindowManager()
{
    if (display == nullptr)
        return false;
    // The probe is never mapped. A window manager that handles the request answers by writing the
    // frame's extents on it, so the property's arrival shows that one is running and reading its
    // messages.
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    SendClientMessage(display, DefaultRootWindow(display), probe, "_NET_REQUEST_FRAME_EXTENTS", 0,
                      SubstructureRedirectMask | SubstructureNotifyMask, 0);
    XSync(display, False);
    bool answered = false;
    // Looks about every 5 ms for roughly a minute. Only the pauses are counted, so the requests
    // themselves add to that time.
    for (int waitedMs = 0; !answered && waitedMs <= 60000; waitedMs += 5)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        answered = XGetWindowProperty(display, probe, extents, 0, 4, False, AnyPropertyType, &type, &format, &count,
                                      &left, &data)
                       == Success
                   && type != None;
        if (data != nullptr)
            XFree(data);
        // With no descriptors to watch, poll is a plain sleep of 5 ms.
        if (!answered)
            poll(nullptr, 0, 5);
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return answered;
}

unsigned long CXTestInput::ShowTitledWindow(const std::string& title, int width, int height)
{
    if (display == nullptr || width <= 0 || height <= 0)
        return 0;
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned int>(width),
                                              static_cast<unsigned int>(height), 0, BlackPixel(display, screen),
                                              WhitePixel(display, screen));
    // UTF-8 for the window manager's title bar, as GNUstep writes its titles.
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const char* name : {"WM_NAME", "_NET_WM_NAME"})
        XChangeProperty(display, window, XInternAtom(display, name, False), utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // The input hint tells the window manager that it may give this window the keyboard focus
    // itself.
    XWMHints hints = {};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XMapWindow(display, window);
    // The map request has reached the server by now, but a window manager may still be placing the
    // window, so IsShown can be false for a while. The server paints the white background, so
    // nothing has to draw it.
    XSync(display, False);
    return window;
}

void CXTestInput::DestroyWindow(unsigned long window)
{
    if (display == nullptr || window == 0)
        return;
    const CErrorsIgnored ignored(display);
    XDestroyWindow(display, window);
}

namespace {

int Brightness(const unsigned char* pixel)
{
    // The plain mean of red, green and blue, 0 to 255; the fourth byte is left out.
    return (pixel[0] + pixel[1] + pixel[2]) / 3;
}

} // namespace

bool LooksDrawn(const SImage& picture)
{
    int lit = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            lit += Brightness(picture.At(x, y)) > 120;
    // More than two thirds of the pixels must be bright and more than ten dark, as text on a light
    // window is. Of 300 by 100 pixels at least 20001 have to be bright. An all-black picture fails
    // the first test, a blank white one the second, and an empty picture fails as 0 > 0.
    return lit * 3 > picture.width * picture.height * 2 && DarkPixelsIn(picture, 0, 0, picture.width, picture.height) > 10;
}

int DarkPixelsIn(const SImage& picture, int left, int top, int width, int height)
{
    int dark = 0;
    // The rectangle is cut to the picture, so it may reach beyond it: left -5 with width 10 reads
    // columns 0 to 4.
    for (int y = std::max(top, 0); y < std::min(top + height, picture.height); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, picture.width); ++x)
            dark += Brightness(picture.At(x, y)) < 60;
    return dark;
}

bool WritePNG(const SImage& image, const std::string& path)
{
    png_image writer = {};
    writer.version = PNG_IMAGE_VERSION;
    writer.width = static_cast<png_uint_32>(image.width);
    writer.height = static_cast<png_uint_32>(image.height);
    writer.format = PNG_FORMAT_RGBA;
    // The row stride 0 tells libpng that the rows follow each other without padding, four bytes a
    // pixel, as Capture fills them.
    return png_image_write_to_file(&writer, path.c_str(), 0, image.rgba.data(), 0, nullptr) != 0;
}

bool ReadPNG(const std::string& path, SImage& image)
{
    png_image reader = {};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str()))
        return false;
    // Set between the two calls, the format makes libpng convert whatever the file holds to four
    // bytes a pixel. It has to come before PNG_IMAGE_SIZE, which depends on it: 10 by 5 pixels
    // need 200 bytes.
    reader.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.rgba.resize(PNG_IMAGE_SIZE(reader));
    // By now the image has its new size, so after a failure here its contents are not the picture;
    // a file that fails at the first call leaves the image as it was.
    return png_image_finish_read(&reader, nullptr, image.rgba.data(), 0, nullptr) != 0;
}

} // namespace XTest
