#pragma once

// The portable description of a font: face name, character width, height in pixels, quality,
// weight, italic, underline, a third style flag and escapement (the text angle in degrees,
// counter-clockwise on screen). Every setter fires the change event once, and only when the value
// really changed.
//
// Two descriptions name the same font when their face names (bytes), heights, weights, italic
// flags and escapements are equal; width, quality, underline and the style flag do not choose the
// platform font. Main thread only.

#include "Zelvo/Core/CharString.h"
#include "Zelvo/Core/EventProvider.h"

#include <cstddef>

namespace Zelvo {
namespace Graphics {

class IFontDescription
{
public:
    virtual void SetFace(const char* face) = 0;
    virtual const char* GetFace() const = 0;
    // Stored and copied; it does not choose the platform font.
    virtual void SetWidth(int width) = 0;
    virtual int GetWidth() const = 0;
    // In pixels; the platform font's size is height x 0.75 points.
    virtual void SetHeight(int height) = 0;
    virtual int GetHeight() const = 0;
    // 0 default, 1 anti-aliased, 2 cleartype, 3 not anti-aliased; only 3 has an effect.
    virtual void SetQuality(int quality) = 0;
    virtual int GetQuality() const = 0;
    // 400 normal, 700 bold; only exactly 700 makes the platform font bold.
    virtual void SetWeight(int weight) = 0;
    virtual int GetWeight() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool IsItalic() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual bool IsUnderline() const = 0;
    // Stored and copied, read by nothing that draws.
    virtual void SetStyleFlag(bool flag) = 0;
    virtual bool GetStyleFlag() const = 0;
    virtual void SetEscapement(float degrees) = 0;
    virtual float GetEscapement() const = 0;
    virtual ~IFontDescription() {}
};

class CFontDescription : public virtual IFontDescription
{
public:
    // Face "", width 0, height 0, quality 1, weight 400, no style, escapement 0.
    CFontDescription();
    // Every field; the copy's change event has no listeners.
    CFontDescription(const CFontDescription& other);
    explicit CFontDescription(const IFontDescription& other);
    CFontDescription& operator=(const CFontDescription&) = delete;

    void SetFace(const char* face) override;
    const char* GetFace() const override;
    void SetWidth(int width) override;
    int GetWidth() const override;
    void SetHeight(int height) override;
    int GetHeight() const override;
    void SetQuality(int quality) override;
    int GetQuality() const override;
    void SetWeight(int weight) override;
    int GetWeight() const override;
    void SetItalic(bool italic) override;
    bool IsItalic() const override;
    void SetUnderline(bool underline) override;
    bool IsUnderline() const override;
    void SetStyleFlag(bool flag) override;
    bool GetStyleFlag() const override;
    void SetEscapement(float degrees) override;
    float GetEscapement() const override;

    // Nothing happens when other names the same font (so a difference in width, quality,
    // underline or the style flag alone is not taken over); otherwise every field is copied and
    // the change event fires once.
    virtual void Assign(const IFontDescription& other);
    virtual void Assign(const CFontDescription& other);

    Core::IEventProvider& GetChangedEvent() { return m_changed; }

private:
    template <class T>
    void Store(T& field, const T& value);

    Core::CCharString m_face;
    int m_width;
    int m_height;
    int m_quality;
    int m_weight;
    bool m_italic;
    bool m_underline;
    bool m_styleFlag;
    float m_escapement;
    Core::CEventProvider m_changed;
};

// The same platform font: equal face names, heights, weights, italic flags and escapements.
bool IsSameFont(const IFontDescription& first, const IFontDescription& second);
// The framework's text hash of the face name, the only field that every same font shares.
std::size_t HashFontFace(const IFontDescription& description);

} // namespace Graphics
} // namespace Zelvo
