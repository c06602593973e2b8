/*
 * Makes CoreText fonts from descriptions on demand and hands out the default font. A change of the
 * description fires its event, the font's listener marks the font dirty, and the next
 * GetNativeFont replaces the platform font. CFont releases the platform font it made or was given,
 * while CSharedFont gives its use back to the manager under the description it acquired with. The
 * last functions register and unregister font files with CoreText.
 */
#include "Zelvo/Graphics/Font.h"

#include "Zelvo/CoreUtilities/RegularFile.h"
#include "Zelvo/Graphics/FontManager.h"
#include "Zelvo/Graphics/NativeFont.h"

#include <ApplicationServices/ApplicationServices.h>

namespace Zelvo {
namespace Graphics {

namespace {

void ResetToDefaults(IFontDescription& description)
{
    // The setters are used one by one because Assign returns early for a font that already matches
    // the defaults in face, height, weight, italic and escapement, and would leave width, quality,
    // underline and the style flag as they were.
    const CFontDescription defaults;
    description.SetFace(defaults.GetFace());
    description.SetWidth(defaults.GetWidth());
    description.SetHeight(defaults.GetHeight());
    description.SetQuality(defaults.GetQuality());
    description.SetWeight(defaults.GetWeight());
    description.SetItalic(defaults.IsItalic());
    description.SetUnderline(defaults.IsUnderline());
    description.SetStyleFlag(defaults.GetStyleFlag());
    description.SetEscapement(defaults.GetEscapement());
}

} // namespace

CFont::CFont(CTFontRef native) : m_native(native), m_dirty(false), m_listener(this, &CFont::OnDescriptionChanged)
{
    if (native != nullptr)
        ReadFontDescription(native, *this);
    // Attached only after the description is read: the changes made by that reading would
    // otherwise mark the font dirty, and the platform font just taken over would be replaced on
    // first use.
    GetChangedEvent().AddListener(&m_listener);
}

CFont::CFont(const IFontDescription& description)
    : CFontDescription(description), m_native(nullptr), m_dirty(true), m_listener(this, &CFont::OnDescriptionChanged)
{
    GetChangedEvent().AddListener(&m_listener);
}

CFont::CFont(const CFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), m_native(nullptr), m_dirty(true),
      m_listener(this, &CFont::OnDescriptionChanged)
{
    GetChangedEvent().AddListener(&m_listener);
}

CFont::~CFont()
{
    if (m_native != nullptr)
        CFRelease(m_native);
    GetChangedEvent().RemoveListener(&m_listener);
}

void CFont::OnDescriptionChanged()
{
    m_dirty = true;
}

IFont* CFont::Clone() const
{
    return new CFont(*this);
}

CTFontRef CFont::GetNativeFont() const
{
    if (m_dirty)
    {
        if (m_native != nullptr)
            CFRelease(m_native);
        m_native = CreateNativeFont(*this);
        // Cleared even when the result is null, so a failed creation is not tried again until the
        // description changes.
        m_dirty = false;
    }
    return m_native;
}

CTFontRef CFont::GetNativeFont()
{
    // The cast selects the const overload; a plain call would come back here without end.
    return static_cast<const CFont*>(this)->GetNativeFont();
}

void CFont::SetNativeFont(CTFontRef native)
{
    if (m_native != nullptr)
        CFRelease(m_native);
    m_native = native;
    if (native != nullptr)
        ReadFontDescription(native, *this);
    else
        ResetToDefaults(*this);
    // Must come last: the setters above fire the change event, whose listener sets the flag, and
    // the next GetNativeFont would then release the font just handed in.
    m_dirty = false;
}

CTFontRef CFont::DetachNativeFont()
{
    // A dirty font is made first, so the caller gets one that matches the description; clearing
    // the member afterwards keeps the destructor from releasing what the caller now owns.
    CTFontRef native = GetNativeFont();
    m_native = nullptr;
    m_dirty = false;
    return native;
}

CSharedFont::CSharedFont(CFontManager* manager, const IFontDescription& description)
    : CFontDescription(description), m_manager(manager), m_native(nullptr), m_dirty(true), m_acquired(false),
      m_listener(this, &CSharedFont::OnDescriptionChanged)
{
    GetChangedEvent().AddListener(&m_listener);
}

CSharedFont::CSharedFont(CFontManager* manager)
    : m_manager(manager), m_native(nullptr), m_dirty(true), m_acquired(false),
      m_listener(this, &CSharedFont::OnDescriptionChanged)
{
    GetChangedEvent().AddListener(&m_listener);
}

CSharedFont::CSharedFont(const CSharedFont& other)
    : IFontDescription(), IFont(), CFontDescription(other), m_manager(other.m_manager), m_native(nullptr),
      m_dirty(true), m_acquired(false), m_listener(this, &CSharedFont::OnDescriptionChanged)
{
    GetChangedEvent().AddListener(&m_listener);
}

CSharedFont::~CSharedFont()
{
    ReleaseEntry();
    GetChangedEvent().RemoveListener(&m_listener);
}

void CSharedFont::OnDescriptionChanged()
{
    m_dirty = true;
}

void CSharedFont::ReleaseEntry() const
{
    if (!m_acquired)
        return;
    // The current description may already name another font: after a height change from 12 to 16,
    // the use to give back is still the one counted for 12.
    m_manager->Release(m_acquiredDescription);
    m_acquired = false;
    m_native = nullptr;
}

IFont* CSharedFont::Clone() const
{
    return new CSharedFont(*this);
}

CTFontRef CSharedFont::GetNativeFont() const
{
    if (m_dirty && m_manager != nullptr)
    {
        // The old use goes before the new one is counted, so even a change of underline alone
        // makes a sole user drop its platform font and get a new one. A pointer fetched before a
        // change must not be used after this call.
        ReleaseEntry();
        m_native = m_manager->Acquire(*this);
        if (m_native != nullptr)
        {
            m_acquired = true;
            m_acquiredDescription.Assign(*this);
        }
        m_dirty = false;
    }
    return m_native;
}

CTFontRef CSharedFont::GetNativeFont()
{
    return static_cast<const CSharedFont*>(this)->GetNativeFont();
}

namespace {

CFontDescription SystemFontDescription()
{
    // The local CFont owns the system font and releases it on return; only the description read
    // from it is copied out.
    const CFont system(GetSystemUIFont());
    return CFontDescription(static_cast<const CFontDescription&>(system));
}

} // namespace

const IFont& GetDefaultFont()
{
    // The manager is made while the font is, so it outlives the font at exit.
    static CSharedFont font(CFontManager::GetInstance(), SystemFontDescription());
    static const bool acquired = font.GetNativeFont() != nullptr;
    static_cast<void>(acquired);
    return font;
}

const IFontDescription& GetDefaultFontDescription()
{
    return GetDefaultFont();
}

namespace {

// Registers or unregisters the fonts of the file at path for this process.
bool ChangeFontFile(const char* path, bool (*change)(CFURLRef, CTFontManagerScope, CFErrorRef*))
{
    if (path == nullptr || *path == 0)
        return false;
    CFStringRef text = CFStringCreateWithCString(nullptr, path, kCFStringEncodingUTF8);
    // The text is null when the path is not valid UTF-8, and CFRelease must not be given null, so
    // each object is checked.
    CFURLRef url = text != nullptr ? CFURLCreateWithFileSystemPath(nullptr, text, kCFURLPOSIXPathStyle, false)
                                   : nullptr;
    const bool changed = url != nullptr && change(url, kCTFontManagerScopeProcess, nullptr);
    if (url != nullptr)
        CFRelease(url);
    if (text != nullptr)
        CFRelease(text);
    return changed;
}

} // namespace

bool LoadFontFile(const char* path, std::string* reason)
{
    // The font library opens the file by name: what it would wait on or read for ever is refused
    // here first.
    std::string refusal;
    bool loaded = CoreUtilities::IsReadableRegularFile(path, refusal);
    if (loaded)
    {
        loaded = ChangeFontFile(path, &CTFontManagerRegisterFontsForURL);
        if (!loaded)
            refusal = "the file holds no font";
    }
    if (!loaded && reason != nullptr)
        *reason = refusal;
    return loaded;
}

void UnloadFontFile(const char* path)
{
    ChangeFontFile(path, &CTFontManagerUnregisterFontsForURL);
}

} // namespace Graphics
} // namespace Zelvo
