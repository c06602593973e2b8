#pragma once

// Helpers of the skin widget tests: a parameter that records its gestures, synthetic mouse,
// wheel and key events with modifiers, a widget hosted in a fake light-widget host, and film
// strips of plain colour.

#include "Zelvo/DataModel/GUIWidgets/FineEditDialog.h"
#include "Zelvo/GUI/LightWidgetInput.h"

#include "DataModel/ParamTestHelpers.h"
#include "GUI/LightWidgetTestSupport.h"
#include "Graphics/GraphicsTestSupport.h"

#include <memory>

namespace SkinWidgetTest {

using GUITest::C2DPoint;
using Zelvo::GUI::EKeyCode;

enum EModifierBits
{
    kOption = 1 << Zelvo::GUI::eModifierOption,
    kShift = 1 << Zelvo::GUI::eModifierShift
};

inline GUITest::CFakeMouseEvent Press(int x, int y, int modifiers = 0)
{
    return GUITest::CFakeMouseEvent(C2DPoint(x, y), 1 << Zelvo::GUI::eLeftButton, modifiers);
}

inline GUITest::CFakeMouseEvent RightPress(int x, int y)
{
    return GUITest::CFakeMouseEvent(C2DPoint(x, y), 1 << Zelvo::GUI::eRightButton);
}

// No button down any more.
inline GUITest::CFakeMouseEvent Release(int x, int y, int modifiers = 0)
{
    return GUITest::CFakeMouseEvent(C2DPoint(x, y), 0, modifiers);
}

class CWheelEvent : public Zelvo::GUI::IMouseWheelEvent
{
public:
    explicit CWheelEvent(int delta, int modifiers = 0) : delta(delta), modifiers(modifiers) {}
    const Zelvo::GUI::INativeEvent& GetNativeEvent() const override { return native; }
    int GetDelta() const override { return delta; }
    bool IsModifierDown(int m) const override { return m >= 0 && m < 3 && (modifiers >> m & 1) != 0; }

    int delta;
    int modifiers;
    Zelvo::GUI::Private::CDummyEvent native;
};

class CKeyEvent : public Zelvo::GUI::IKeyEvent
{
public:
    CKeyEvent(EKeyCode code, char character = -1, int modifiers = 0) : code(code), character(character), modifiers(modifiers) {}
    explicit CKeyEvent(char character, int modifiers = 0) : CKeyEvent(Zelvo::GUI::eKeyCharacter, character, modifiers) {}
    const Zelvo::GUI::INativeEvent& GetNativeEvent() const override { return native; }
    EKeyCode GetKeyCode() const override { return code; }
    char GetCharacter() const override { return character; }
    bool IsModifierDown(int m) const override { return m >= 0 && m < 3 && (modifiers >> m & 1) != 0; }
    int GetRepeatCount() const override { return 1; }

    EKeyCode code;
    char character;
    int modifiers;
    Zelvo::GUI::Private::CDummyEvent native;
};

// A widget as the root of a fake host's tree, with the host's input routing.
struct CHosted
{
    explicit CHosted(Zelvo::GUI::ILightWidget& widget) : tree(widget) {}

    // As the platform delivers them: the key is offered first.
    void Key(const CKeyEvent& down, bool andUp = true)
    {
        if (tree.keyboard.AcceptsKey(down))
        {
            tree.keyboard.OnKeyDown(down);
            if (andUp)
                tree.keyboard.OnKeyUp(down);
        }
    }
    void Click(int x, int y, int modifiers = 0)
    {
        tree.mouse.OnLeftButtonDown(Press(x, y, modifiers));
        tree.mouse.OnLeftButtonUp(Release(x, y, modifiers));
    }
    // The platform's double click: the second press gives no button-down.
    void DoubleClick(int x, int y)
    {
        Click(x, y);
        tree.mouse.OnLeftButtonUp(Release(x, y));
        tree.mouse.OnLeftDoubleClick(Release(x, y));
    }
    void Drag(int fromX, int fromY, int toX, int toY, int modifiers = 0)
    {
        tree.mouse.OnLeftButtonDown(Press(fromX, fromY, modifiers));
        tree.mouse.OnMouseDrag(Press(toX, toY, modifiers));
        tree.mouse.OnLeftButtonUp(Release(toX, toY, modifiers));
    }

    LightWidgetTest::CHostedTree tree;
};

// A strip of frames stacked top to bottom, one opaque colour.
inline Zelvo::Graphics::ISharedImage* MakeStrip(int frameWidth, int frameHeight, int frames)
{
    return GraphicsTest::MakeSharedImage(frameWidth, frameHeight * frames, 0xFF406080u);
}

// A parameter's gestures are balanced: every begin has had its end.
inline ::testing::AssertionResult GesturesClosed(const CTestParam& param)
{
    if (param.beginCalls == param.endCalls && !param.IsCaptured())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << param.beginCalls << " begins, " << param.endCalls << " ends";
}

// Counts the dialogs opened (for parameters and strings) and closed.
class CFakeDialogs : public Zelvo::DataModel::GUIWidgets::IFineEditDialogOpener
{
public:
    class CDialog : public Zelvo::DataModel::GUIWidgets::IFineEditDialog
    {
    public:
        explicit CDialog(CFakeDialogs& owner) : owner(owner) {}
        ~CDialog() override { ++owner.closed; }
        CFakeDialogs& owner;
    };

    Zelvo::DataModel::GUIWidgets::IFineEditDialog* Open(Zelvo::DataModel::Controls::IParamControl&, void* window,
                                                        const Zelvo::DataModel::GUIWidgets::SFineEditPlace& place) override
    {
        return Record(window, place);
    }
    Zelvo::DataModel::GUIWidgets::IFineEditDialog* OpenString(Zelvo::DataModel::Controls::TICaptureString& string,
                                                              void* window,
                                                              const Zelvo::DataModel::GUIWidgets::SFineEditPlace& place) override
    {
        ++openedForStrings;
        lastString = &string;
        return Record(window, place);
    }

    int opened = 0;
    int openedForStrings = 0;
    int closed = 0;
    void* lastWindow = nullptr;
    // Where the last dialog was asked to go: its area's origin, the area and what to keep clear.
    C2DPoint lastPoint;
    Zelvo::Core::C2DRectangle lastArea;
    std::vector<Zelvo::Core::C2DRectangle> lastKept;
    Zelvo::DataModel::Controls::TICaptureString* lastString = nullptr;

private:
    Zelvo::DataModel::GUIWidgets::IFineEditDialog* Record(void* window,
                                                          const Zelvo::DataModel::GUIWidgets::SFineEditPlace& place)
    {
        ++opened;
        lastWindow = window;
        lastArea = place.area;
        lastPoint = C2DPoint(place.area.x, place.area.y);
        lastKept = place.keepVisible;
        return new CDialog(*this);
    }
};

} // namespace SkinWidgetTest
