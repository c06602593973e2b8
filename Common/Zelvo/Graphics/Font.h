#pragma once

// Fonts: a description together with the CoreText font made from it, made lazily and remade (or
// re-acquired) after any change of the description. CFont owns its platform font; CSharedFont
// borrows it from the process-wide CFontManager, so that all shared fonts of one description use
// one platform font. Draw surfaces keep a clone of the font set on them; text drawers and skin
// text styles hold shared fonts. Main thread only.

#include "Zelvo/Core/Commands.h"
#include "Zelvo/Graphics/FontDescription.h"

#include <ApplicationServices/ApplicationServices.h>

#include <string>

namespace Zelvo {
namespace Graphics {

class CFontManager;

class IFont : public virtual IFontDescription
{
public:
    // A new copy of the description and the kind of font, owned by the caller.
    virtual IFont* Clone() const = 0;
    // The platform font, owned by the font or its manager (never released by the caller); null
    // when none can be made.
    virtual CTFontRef GetNativeFont() = 0;
    virtual CTFontRef GetNativeFont() const = 0;
};

class CFont : public CFontDescription, public virtual IFont
{
public:
    // Takes over the platform font and reads the description from it (the defaults without one);
    // the font is used as it is until the description changes.
    explicit CFont(CTFontRef native = nullptr);
    explicit CFont(const IFontDescription& description);
    // The description only: each copy makes its own platform font.
    CFont(const CFont& other);
    CFont& operator=(const CFont&) = delete;
    ~CFont() override;

    IFont* Clone() const override;
    CTFontRef GetNativeFont() override;
    CTFontRef GetNativeFont() const override;

    // Takes over the platform font and reads the description from it (the defaults for null).
    virtual void SetNativeFont(CTFontRef native);
    // Hands the platform font to the caller, who releases it; the font has none until its
    // description changes.
    virtual CTFontRef DetachNativeFont();

private:
    void OnDescriptionChanged();

    mutable CTFontRef m_native;
    mutable bool m_dirty;
    Core::TCommand<CFont> m_listener;
};

class CSharedFont : public CFontDescription, public virtual IFont
{
public:
    // The manager is not owned and outlives the font (the process-wide one does).
    CSharedFont(CFontManager* manager, const IFontDescription& description);
    explicit CSharedFont(CFontManager* manager);
    // The same manager and description; the copy acquires on its own.
    CSharedFont(const CSharedFont& other);
    CSharedFont& operator=(const CSharedFont&) = delete;
    ~CSharedFont() override;

    IFont* Clone() const override;
    CTFontRef GetNativeFont() override;
    CTFontRef GetNativeFont() const override;

    CFontManager* GetManager() const { return m_manager; }

private:
    void OnDescriptionChanged();
    void ReleaseEntry() const;

    CFontManager* m_manager;
    mutable CTFontRef m_native;
    mutable bool m_dirty;
    // The description the manager's entry was acquired with: the entry released is that one,
    // whatever the description became since.
    mutable bool m_acquired;
    mutable CFontDescription m_acquiredDescription;
    Core::TCommand<CSharedFont> m_listener;
};

// The process-wide default font: a shared font of the system interface font's description, made
// on first use with its platform font already acquired, destroyed at exit.
const IFont& GetDefaultFont();
const IFontDescription& GetDefaultFontDescription();

// The families of a font file, available by name to the fonts made afterwards, for this process;
// false, with the reason when one is asked for, when the file is not a regular file or holds no
// font. Each load is undone by one unload of the same path.
bool LoadFontFile(const char* path, std::string* reason = nullptr);
void UnloadFontFile(const char* path);

} // namespace Graphics
} // namespace Zelvo
