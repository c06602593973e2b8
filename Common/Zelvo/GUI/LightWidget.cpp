/*
 * Implements windowless widgets that form a tree below one native host widget. Drawing runs down
 * the tree through the recursive graphics, while redraw requests climb from a widget to its parent
 * until the root hands them to the host. Host and input manager are stored at the root, so looking
 * them up climbs as well. Mouse and keyboard calls arrive at a widget's inner targets, which keep
 * its state, call its own handler and then tell the native event's listeners. Parent and child
 * links are changed by SetParent, AddChild and RemoveChild, which call each other until both sides
 * agree.
 */
#include "Zelvo/GUI/LightWidget.h"

#include "Zelvo/CoreUtilities/NumberConversions.h"
#include "Zelvo/GUI/Cursor.h"
#include "Zelvo/GUI/PlatformOperations.h"
#include "Zelvo/Graphics/Bitmap.h"
#include "Zelvo/Graphics/IDrawSurface.h"
#include "Zelvo/Graphics/Region.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Zelvo {
namespace GUI {

namespace {

// The sum is formed in double, which holds the sum of two 32-bit ints exactly, so the addition
// itself cannot overflow.
int AddSaturated(int a, int b)
{
    return CoreUtilities::TruncateToInt(static_cast<double>(a) + static_cast<double>(b));
}

Core::C2DPoint Offset(const Core::C2DPoint& point, const Core::C2DPoint& by)
{
    return Core::C2DPoint(AddSaturated(point.x, by.x), AddSaturated(point.y, by.y));
}

// Negated in double because the lowest int has no positive counterpart in int.
Core::C2DPoint Negated(const Core::C2DPoint& point)
{
    return Core::C2DPoint(CoreUtilities::TruncateToInt(-static_cast<double>(point.x)),
                          CoreUtilities::TruncateToInt(-static_cast<double>(point.y)));
}

// The opacity as a drawing alpha; values outside [0, 1] (they are stored as given) are clamped.
int AlphaOf(float opacity)
{
    // The added 0.5 rounds to nearest: 0.5 gives 128.0 and so 128, 1.0 gives 255.5 and so 255, 1.5
    // gives 383 and is cut to 255.
    return std::min(255, std::max(0, CoreUtilities::TruncateToInt(opacity * 255.0 + 0.5)));
}

} // namespace

// Children, bottom to top, over the list as it is at each step.
class CLightWidget::CChildrenIterator : public Containers::I2WaysIterator<ILightWidget>
{
public:
    // Starts at the end: GoToFirst or GoToLast must come before GetCurrent. The iterator refers to
    // the live list, so it must not outlive the widget, and the child it stands on must not be
    // removed.
    explicit CChildrenIterator(CChildren& children) : m_children(children), m_current(children.end()) {}

    bool IsEnd() const override { return m_current == m_children.end(); }
    void GoToEnd() override { m_current = m_children.end(); }
    void GoToFirst() override { m_current = m_children.begin(); }
    // Must not be called at the end.
    void GoToNext() override { ++m_current; }
    void GoToLast() override { m_current = m_children.empty() ? m_children.end() : std::prev(m_children.end()); }
    void GoToPrevious() override
    {
        // The end acts as the place before the first child too, so a backward loop also finishes
        // with IsEnd: from the end to the last child, and from the first child to the end.
        if (IsEnd())
            GoToLast();
        else if (m_current == m_children.begin())
            m_current = m_children.end();
        else
            --m_current;
    }
    const ILightWidget& GetCurrent() const override { return *m_current->widget; }
    ILightWidget& GetCurrent() override { return *m_current->widget; }

private:
    CChildren& m_children;
    CChildren::iterator m_current;
};

// CLightWidget

CLightWidget::CLightWidget()
    : m_state(eNormalState), m_cursor(CCursor::CreateStandard(0)),
      m_redrawForwarder(this, &IWidgetBase::InvalidateRect), m_sizeForwarder(this, &CLightWidget::OnDrawingSizeChanged)
{
}

CLightWidget::~CLightWidget()
{
    // Comes first, while the links up the tree still lead to the input manager, which must not
    // keep a pointer to a dead widget.
    ForgetInInputManager();
    ReleaseChildren(false);
    delete m_cursor;
}

void CLightWidget::SetEnabled(bool enabled)
{
    // Only a real change goes on. The state is updated before the listeners run, so they see the
    // new one; the children's own flags are not touched.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    UpdateState();
    m_enabledChanged.Notify();
}

void* CLightWidget::GetNativeWindow()
{
    IWidget* host = GetHost();
    return host != nullptr ? host->GetNativeWindow() : nullptr;
}

void CLightWidget::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // Must come before the flag changes: for a hidden widget InvalidateRect only marks caches
    // stale and repaints nothing.
    if (m_visible)
        Invalidate(); // the old area is repainted without the widget
    m_visible = visible;
    if (visible)
        Invalidate();
    m_visibleChanged.Notify();
}

bool CLightWidget::IsVisibleInTree()
{
    if (!m_visible)
        return false;
    // A widget in a tree without a host is never shown, whatever its flag says.
    IWidget* host = GetHost();
    return host != nullptr && host->IsVisibleInTree();
}

void CLightWidget::SetPosition(const Core::C2DPoint& position)
{
    if (position == m_position)
        return;
    // Invalidated at both places, so that what lay under the old one is repainted. A widget 20
    // wide moved from x 10 to x 30 repaints 10 to 30, then 30 to 50.
    if (IsVisibleInTree())
    {
        Invalidate();
        m_position = position;
        Invalidate();
    }
    else
    {
        m_position = position;
    }
}

void CLightWidget::MoveBy(const Core::C2DPoint& offset)
{
    if (offset != Core::C2DPoint())
        SetPosition(Offset(m_position, offset));
}

// The end of the parent's list is the top. A parent of this class just moves the entry; another
// implementation has the child removed and added again, with the ownership that RemoveChild
// reported handed back.
void CLightWidget::BringToFront()
{
    if (m_parent == nullptr)
        return;
    if (CLightWidget* parent = dynamic_cast<CLightWidget*>(m_parent))
    {
        parent->RaiseChild(this);
    }
    else
    {
        // Copied because the removal may clear m_parent.
        ILightWidget* other = m_parent;
        const bool owned = other->RemoveChild(this);
        other->AddChild(this, owned);
    }
    if (IsVisibleInTree())
        Invalidate();
}

void CLightWidget::RaiseChild(ILightWidget* child)
{
    const auto found = FindChild(child);
    // Splicing moves the list node itself: the ownership flag goes with it, iterators stay valid,
    // and the input manager is not told to forget the child, so the focus is kept.
    if (found != m_children.end())
        m_children.splice(m_children.end(), m_children, found);
}

bool CLightWidget::IsTransparent()
{
    // A widget that is not fully opaque lets its background through, so it must not cut away the
    // repaint areas of siblings below it. The negated comparison counts a NaN as transparent too.
    return GetGraphics().IsTransparent() || !(m_opacity >= 1.0f);
}

void CLightWidget::SetFocus(bool focus)
{
    IInputManager* manager = GetInputManager();
    if (manager == nullptr)
        return;
    // Giving up the focus acts only when this widget holds it, so it cannot take the focus from
    // another widget.
    if (focus)
        manager->SetFocus(this);
    else if (manager->GetFocus() == this)
        manager->SetFocus(nullptr);
}

bool CLightWidget::HasFocus()
{
    IInputManager* manager = GetInputManager();
    return manager != nullptr && manager->GetFocus() == this;
}

void CLightWidget::SetOpacity(float opacity)
{
    // A NaN never counts as different: it is no opacity to draw with.
    if (std::isnan(opacity) || opacity == m_opacity)
        return;
    m_opacity = opacity;
    if (IsVisibleInTree())
        Invalidate();
    m_opacityChanged.Notify();
}

void CLightWidget::SetAutoFocus(bool autoFocus)
{
    if (autoFocus == m_mouseTarget.autoFocus)
        return;
    // With the pointer already over the widget no enter event will follow, so the focus is taken
    // here. Switching it off leaves the focus where it is.
    m_mouseTarget.autoFocus = autoFocus;
    if (autoFocus && m_mouseTarget.mouseOver)
        SetFocus(true);
}

bool CLightWidget::HitTest(const Core::C2DPoint& point)
{
    // Asks the widget's own drawing only; the recursive graphics' HitTest includes the children.
    return GetGraphics().HitTest(point);
}

// Takes a rectangle in the widget's own coordinates and passes it up one level per call. Requests
// from the drawing arrive here too, through m_redrawForwarder.
void CLightWidget::InvalidateRect(const Core::C2DRectangle& rectangle)
{
    // Also ends the climb when siblings have cut the whole area away.
    if (rectangle.width <= 0 || rectangle.height <= 0)
        return;
    if (!IsVisibleInTree())
    {
        // Nothing is repainted while hidden, but a cached picture of this widget or of an
        // ancestor would show the old drawing once shown again.
        MarkCachesStale();
        return;
    }
    if (m_parent != nullptr)
    {
        // Into the parent's coordinates and bounds; every opaque shown sibling above this widget
        // cuts away the side band of the area that it covers.
        const Core::C2DPoint origin = Offset(Core::C2DPoint(rectangle.x, rectangle.y), m_position);
        // A request for (0, 0, 5, 5) from a widget at (10, 20) becomes (10, 20, 5, 5) in the
        // parent.
        Core::C2DRectangle area(origin.x, origin.y, rectangle.width, rectangle.height);
        area = area.Intersection(Core::C2DRectangle(Core::C2DPoint(), m_parent->GetSize()));
        const std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> sibling(m_parent->CreateChildrenIterator());
        // The iterator runs bottom to top, so the siblings met after this widget lie above it.
        bool above = false;
        for (sibling->GoToFirst(); !sibling->IsEnd(); sibling->GoToNext())
        {
            ILightWidget& other = sibling->GetCurrent();
            if (&other == this)
                above = true;
            else if (above && other.IsVisible() && !other.IsTransparent())
                area.Subtract(AreaOf(other));
        }
        m_parent->InvalidateRect(area);
    }
    else if (m_host != nullptr)
    {
        m_host->InvalidateRect(rectangle);
    }
    // Sent even when siblings cover the area: the recursive graphics listens to it and marks this
    // widget's cached picture dirty.
    m_redrawEvent.Notify(rectangle);
    m_redrawDone.Notify();
}

void CLightWidget::Invalidate()
{
    InvalidateRect(Core::C2DRectangle(Core::C2DPoint(), GetSize()));
}

void CLightWidget::SetCursor(const ICursor* cursor)
{
    // Cloned before the old cursor is deleted, so the widget's own current cursor may be passed
    // in.
    ICursor* clone = cursor != nullptr ? cursor->Clone() : nullptr;
    delete m_cursor;
    m_cursor = clone;
}

Core::C2DPoint CLightWidget::GetPositionInNativeView()
{
    // The root's position counts too: (5, 5) in a parent at (10, 0) in a root at (0, 20) gives
    // (15, 25).
    Core::C2DPoint position = m_position;
    for (ILightWidget* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->GetParent())
        position = Offset(position, ancestor->GetPosition());
    return position;
}

IWidget* CLightWidget::GetHost()
{
    return m_parent != nullptr ? m_parent->GetHost() : m_host;
}

IInputManager* CLightWidget::GetInputManager()
{
    return m_parent != nullptr ? m_parent->GetInputManager() : m_inputManager;
}

// Makes the widget the root of a tree, taking it out of its parent first. The parent's ownership
// flag goes with its list entry, so that parent no longer deletes the widget.
void CLightWidget::SetHost(IWidget* host, IInputManager* inputManager)
{
    ForgetInInputManager();
    if (m_parent != nullptr)
    {
        m_parent->RemoveChild(this);
        m_parent = nullptr;
    }
    // Must be set after leaving the parent, because RemoveChild calls SetParent, which clears both
    // fields.
    m_host = host;
    m_inputManager = inputManager;
}

// Works with AddChild and RemoveChild in a loop of calls that ends when a link is already as
// asked. Ownership is taken from the new call alone; what the previous parent held is dropped. A
// refused cycle returns with nothing changed.
void CLightWidget::SetParent(ILightWidget* parent, bool owned)
{
    if (parent != m_parent)
    {
        // A parent inside this widget's own subtree would make the tree a cycle.
        for (ILightWidget* ancestor = parent; ancestor != nullptr; ancestor = ancestor->GetParent())
            if (ancestor == this)
                return;
        // Before the links change: afterwards the old tree's input manager can no longer be
        // reached from here.
        ForgetInInputManager();
        ILightWidget* previous = m_parent;
        // Cleared first, so that the SetParent call RemoveChild makes in turn finds nothing left
        // to undo.
        m_parent = nullptr;
        if (previous != nullptr)
            previous->RemoveChild(this);
        // Set before AddChild, whose own SetParent call then sees the right parent and returns
        // without another round.
        m_parent = parent;
        if (parent != nullptr)
            parent->AddChild(this, owned);
    }
    else if (m_parent == nullptr)
    {
        ForgetInInputManager(); // a root leaving its host
    }
    // Below a parent both are found by climbing; a widget without parent and host has neither.
    m_host = nullptr;
    m_inputManager = nullptr;
}

// The child is linked first, and its SetParent calls back here. For a new child that inner call
// adds the entry, and the outer one then finds it and only sets the flag. Null, the widget itself
// and its ancestors are ignored.
void CLightWidget::AddChild(ILightWidget* child, bool owned)
{
    if (child == nullptr || IsSelfOrAncestor(child))
        return;
    child->SetParent(this, owned);
    if (child->GetParent() != this)
        return; // refused
    const auto found = FindChild(child);
    if (found != m_children.end())
    {
        // A child added again keeps its place in the stacking order; only the ownership changes.
        found->owned = owned;
        return;
    }
    m_children.push_back(CChild{child, owned});
    InvalidateRect(AreaOf(*child));
}

// Never deletes the child. True means the list owned it and the caller now has to; false means it
// was not owned, or is no child of this widget.
bool CLightWidget::RemoveChild(ILightWidget* child)
{
    const auto found = FindChild(child);
    if (found == m_children.end())
        return false;
    if (IInputManager* manager = GetInputManager())
        manager->ForgetWidget(*child);
    // Read before the entry is gone.
    const bool owned = found->owned;
    // Erased before SetParent, which calls RemoveChild again: that call finds no entry and ends
    // the loop.
    m_children.erase(found);
    child->SetParent(nullptr, false);
    InvalidateRect(AreaOf(*child));
    return owned;
}

void CLightWidget::RemoveAllChildren()
{
    ReleaseChildren(true);
}

// Deletes owned children and unlinks the others. The destructor passes false, so no repaint is
// asked for from a widget that is going away.
void CLightWidget::ReleaseChildren(bool repaint)
{
    IInputManager* manager = GetInputManager();
    CChildren children;
    // The list is emptied up front, so calls back into RemoveChild find nothing and cannot disturb
    // the loop below.
    children.swap(m_children);
    for (const CChild& child : children)
    {
        if (repaint)
            InvalidateRect(AreaOf(*child.widget));
        // Before the deletion, so that the manager does not hold a dead widget.
        if (manager != nullptr)
            manager->ForgetWidget(*child.widget);
        if (child.owned)
            delete child.widget;
        else if (child.widget->GetParent() == this)
            child.widget->SetParent(nullptr, false); // it would otherwise keep a parent that forgot it
    }
}

// The caller deletes the iterator.
Containers::I2WaysIterator<ILightWidget>* CLightWidget::CreateChildrenIterator()
{
    return new CChildrenIterator(m_children);
}

const Graphics::I2DGraphics& CLightWidget::GetGraphics() const
{
    return const_cast<CLightWidget*>(this)->GetGraphics();
}

void CLightWidget::SetCached(bool cached)
{
    // Switching on draws nothing yet: the bitmap is made at the next Draw.
    m_recursiveGraphics.cached = cached;
    if (!cached)
        m_recursiveGraphics.DeleteCache();
}

Core::C2DPoint CLightWidget::GetScreenPosition()
{
    Core::C2DPoint point;
    LocalToScreen(*this, point);
    return point;
}

// The drawing holds the size; its change event comes back through OnDrawingSizeChanged, which
// repaints and notifies.
void CLightWidget::SetSize(const Core::C2DPoint& size)
{
    GetGraphics().SetSize(size);
}

Core::C2DPoint CLightWidget::GetSize() const
{
    return GetGraphics().GetSize();
}

// Must be undone with DisconnectGraphics on the same drawing while both it and the widget exist,
// since the drawing then refers to two members of this widget.
void CLightWidget::ConnectGraphics()
{
    GetGraphics().GetRedrawEvent().AddListener(&m_redrawForwarder);
    GetGraphics().GetSizeChangedEvent().AddListener(&m_sizeForwarder);
}

void CLightWidget::DisconnectGraphics()
{
    GetGraphics().GetRedrawEvent().RemoveListener(&m_redrawForwarder);
    GetGraphics().GetSizeChangedEvent().RemoveListener(&m_sizeForwarder);
}

// The order of the tests is the priority: disabled, then mouse over, then focused. A focused
// widget under the pointer therefore shows eMouseOverState.
void CLightWidget::UpdateState()
{
    EWidgetState state = eNormalState;
    if (!m_enabled)
        state = eDisabledState;
    else if (m_mouseTarget.mouseOver)
        state = eMouseOverState;
    else if (HasFocus())
        state = eFocusedState;
    m_state.SetValue(state);
}

void CLightWidget::OnDrawingSizeChanged()
{
    Invalidate();
    m_sizeChanged.Notify();
}

Core::C2DRectangle CLightWidget::AreaOf(ILightWidget& child)
{
    return Core::C2DRectangle(child.GetPosition(), child.GetSize());
}

CLightWidget::CChildren::iterator CLightWidget::FindChild(const ILightWidget* child)
{
    return std::find_if(m_children.begin(), m_children.end(),
                        [child](const CChild& held) { return held.widget == child; });
}

// Starts at the widget itself, so adding a widget to itself is refused as well.
bool CLightWidget::IsSelfOrAncestor(const ILightWidget* widget)
{
    for (ILightWidget* ancestor = this; ancestor != nullptr; ancestor = ancestor->GetParent())
        if (ancestor == widget)
            return true;
    return false;
}

// A cached picture includes the descendants, so each ancestor's is out of date too. Ancestors of
// another class are passed over, but the climb goes on.
void CLightWidget::MarkCachesStale()
{
    for (ILightWidget* widget = this; widget != nullptr; widget = widget->GetParent())
        if (auto* light = dynamic_cast<CLightWidget*>(widget))
            light->m_recursiveGraphics.MarkStale();
}

void CLightWidget::ForgetInInputManager()
{
    if (IInputManager* manager = GetInputManager())
        manager->ForgetWidget(*this);
}

// CRecursiveGraphics

CLightWidget::CRecursiveGraphics::CRecursiveGraphics(CLightWidget& owner)
    : m_owner(owner), m_ownerRedrawListener(this, &CRecursiveGraphics::OnRedraw)
{
    // Uses the owner's event during construction, so that event must be constructed before this
    // object and destroyed after it.
    m_owner.m_redrawEvent.AddListener(&m_ownerRedrawListener);
}

CLightWidget::CRecursiveGraphics::~CRecursiveGraphics()
{
    m_owner.m_redrawEvent.RemoveListener(&m_ownerRedrawListener);
    DeleteCache();
}

void CLightWidget::CRecursiveGraphics::DeleteCache()
{
    delete m_cache;
    m_cache = nullptr;
}

void CLightWidget::CRecursiveGraphics::OnRedraw(const Core::C2DRectangle& rectangle)
{
    // Any invalid part makes the whole cached picture dirty.
    m_dirty = true;
    m_redrawEvent.Notify(rectangle);
}

bool CLightWidget::CRecursiveGraphics::IsTransparent()
{
    return m_owner.GetGraphics().IsTransparent();
}

Core::C2DPoint CLightWidget::CRecursiveGraphics::GetSize() const
{
    return m_owner.GetGraphics().GetSize();
}

void CLightWidget::CRecursiveGraphics::SetSize(const Core::C2DPoint& size)
{
    m_owner.GetGraphics().SetSize(size);
}

Core::CEventProvider& CLightWidget::CRecursiveGraphics::GetSizeChangedEvent()
{
    return m_owner.GetGraphics().GetSizeChangedEvent();
}

// The clip is in the widget's own coordinates; null stands for the whole widget.
void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip)
{
    if (!m_owner.IsVisible())
        return;
    const Core::C2DRectangle bounds(Core::C2DPoint(), GetSize());
    surface.SaveState();
    std::unique_ptr<Graphics::ISimple2DRegion> ownRegion;
    // A cached picture has to be complete, so its content is drawn for the full bounds even when
    // only a part was asked for. The surface's clip still limits what reaches the screen.
    if (clip == nullptr || cached)
        ownRegion.reset(new Graphics::CSimple2DRegion(bounds));
    const Graphics::ISimple2DRegion& region = ownRegion ? *ownRegion : *clip;
    surface.ClipToRectangle(clip != nullptr ? clip->GetBounds() : bounds);
    const int alpha = AlphaOf(m_owner.m_opacity);
    // A translucent widget goes through a bitmap even when not cached, so that it fades together
    // with its children as one picture instead of letting them show through each other.
    if (cached || alpha != 255)
        DrawThroughCache(surface, clip, region, alpha);
    else
        DrawContent(surface, region);
    surface.RestoreState();
}

bool CLightWidget::CRecursiveGraphics::DrawThroughCache(Graphics::IDrawSurface& surface,
                                                        const Graphics::ISimple2DRegion* clip,
                                                        const Graphics::ISimple2DRegion& region, int alpha)
{
    const Core::C2DPoint size = GetSize();
    // Checked before the empty size below, so a widget shrunk to nothing does not keep its old
    // bitmap.
    if (m_cache != nullptr && m_cache->GetSize() != size)
        DeleteCache();
    if (size.x <= 0 || size.y <= 0)
        return false; // nothing to draw
    if (m_cache == nullptr)
    {
        m_cache = new Graphics::CDIBBitmap(size, 32);
        m_dirty = true;
        if (m_cache->GetContext() == nullptr)
        {
            DeleteCache(); // no memory for it: nothing drawn
            return false;
        }
    }
    const bool transparent = m_owner.IsTransparent();
    // Without caching the bitmap is only a work area and is redrawn each time.
    if (m_dirty || !cached)
    {
        // Transparent content does not cover every pixel, so remains of the last drawing would
        // show through.
        if (transparent)
            m_cache->Clear();
        const std::unique_ptr<Graphics::IDrawSurface> cacheSurface(m_cache->CreateDrawSurface());
        // The dirty flag stays as it was, so a cached picture that was due is tried again at the
        // next draw.
        if (!cacheSurface)
            return false;
        DrawContent(*cacheSurface, region);
        m_dirty = false;
    }
    Core::C2DRectangle target(Core::C2DPoint(), size);
    // Clip bounds (10, 10, 50, 50) on a 40 by 40 widget copy (10, 10, 30, 30).
    if (clip != nullptr)
        target = clip->GetBounds().Intersection(target);
    const Core::C2DPoint origin(target.x, target.y), extent(target.width, target.height);
    // An opaque widget has an opacity of at least 1, so the plain copy loses no alpha.
    if (transparent)
        surface.DrawBitmapAlpha(*m_cache, origin, origin, extent, static_cast<unsigned char>(alpha));
    else
        surface.DrawBitmap(*m_cache, origin, origin, extent);
    return true;
}

void CLightWidget::CRecursiveGraphics::DrawContent(Graphics::IDrawSurface& surface,
                                                   const Graphics::ISimple2DRegion& region)
{
    // The widget's own drawing goes first and the children follow bottom to top, so later ones
    // cover earlier ones. Drawing must not change the child list while this loop runs.
    m_owner.GetGraphics().Draw(surface, &region);
    for (const CChild& child : m_owner.m_children)
    {
        ILightWidget& widget = *child.widget;
        if (!widget.IsVisible())
            continue;
        const Core::C2DPoint position = widget.GetPosition();
        // The region is moved into the child's coordinates and cut to its size: (0, 0, 40, 40) for
        // a 20 by 20 child at (30, 0) becomes (-30, 0, 40, 40), then (0, 0, 10, 20).
        const std::unique_ptr<Graphics::ISimple2DRegion> childRegion(region.Clone());
        childRegion->Offset(Negated(position));
        childRegion->Intersect(Core::C2DRectangle(Core::C2DPoint(), widget.GetSize()));
        if (childRegion->IsEmpty())
            continue;
        surface.Translate(position);
        widget.GetRecursiveGraphics().Draw(surface, childRegion.get());
        // Moves the origin back, or the next sibling would be drawn displaced.
        surface.Translate(Negated(position));
    }
}

bool CLightWidget::CRecursiveGraphics::HitTest(const Core::C2DPoint& point)
{
    if (m_owner.GetGraphics().HitTest(point))
        return true;
    // Each child is asked in its own coordinates: (35, 5) is (5, 5) for a child at (30, 0).
    for (const CChild& child : m_owner.m_children)
        if (child.widget->GetRecursiveGraphics().HitTest(Offset(point, Negated(child.widget->GetPosition()))))
            return true;
    return false;
}

// CLightMouseTarget

template <class E>
void CLightWidget::CLightMouseTarget::Handle(void (IMouseTarget::*operation)(const E&), const E& event)
{
    (m_owner.GetMouseHandler().*operation)(event);
    // Listeners hear of the event after the widget's handler, which must therefore leave the
    // widget alive.
    m_owner.m_nativeEvent.Notify(event);
}

// Does not fire the mouse-over event; OnMouseEnter and OnMouseLeave do that after their handlers.
void CLightWidget::CLightMouseTarget::SetMouseOver(bool over)
{
    mouseOver = over;
    m_owner.UpdateState();
}

void CLightWidget::CLightMouseTarget::Press(void (IMouseTarget::*operation)(const IMouseEvent&),
                                           const IMouseEvent& event)
{
    // A press shows that the pointer is on the widget, even if no enter event came before.
    SetMouseOver(true);
    Handle(operation, event);
    // After the handler, so it sees the press before any focus change. If it took the widget out
    // of its tree, no manager is found and nothing happens.
    m_owner.SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    Press(&IMouseTarget::OnLeftButtonDown, event);
}

void CLightWidget::CLightMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
    Press(&IMouseTarget::OnRightButtonDown, event);
}

// For a drag past the edge, OnMouseLeave keeps the focus because the button is held; the release
// then gives it up here, unless another button is still down.
void CLightWidget::CLightMouseTarget::ReleaseAutoFocus(bool buttonHeld)
{
    if (autoFocus && !mouseOver && !buttonHeld)
        m_owner.SetFocus(false);
}

void CLightWidget::CLightMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
    // A drag that ended away from the widget: the keys go where the pointer is. Before the
    // handler, which may take the widget out of its tree.
    ReleaseAutoFocus(event.IsAnyButtonDown());
    Handle(&IMouseTarget::OnLeftButtonUp, event);
}

void CLightWidget::CLightMouseTarget::OnLeftClick(const IMouseEvent& event)
{
    Handle(&IMouseTarget::OnLeftClick, event);
}

void CLightWidget::CLightMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
    Handle(&IMouseTarget::OnLeftDoubleClick, event);
}

void CLightWidget::CLightMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
    ReleaseAutoFocus(event.IsAnyButtonDown());
    Handle(&IMouseTarget::OnRightButtonUp, event);
}

void CLightWidget::CLightMouseTarget::OnRightClick(const IMouseEvent& event)
{
    Handle(&IMouseTarget::OnRightClick, event);
}

void CLightWidget::CLightMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
    Handle(&IMouseTarget::OnRightDoubleClick, event);
}

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    SetMouseOver(true);
    Handle(&IMouseTarget::OnMouseEnter, event);
    m_owner.m_mouseOverChanged.Notify();
    if (!autoFocus)
        return;
    IWidget* host = m_owner.GetHost();
    // Hovering takes the focus only in the key window, so a window in the background does not pull
    // the keys to itself.
    if (host != nullptr && GetGUIPlatformOperations().IsWindowKey(host->GetNativeWindow()))
        m_owner.SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    Handle(&IMouseTarget::OnMouseMove, event);
}

void CLightWidget::CLightMouseTarget::OnMouseHover(const IMouseEvent& event)
{
    SetMouseOver(true);
    Handle(&IMouseTarget::OnMouseHover, event);
    m_owner.m_pointEvent.Notify(event.GetPosition());
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& event)
{
    // Must come first: ReleaseAutoFocus does nothing while mouseOver is set.
    SetMouseOver(false);
    // The focus follows the pointer out, unless a button holds the widget (a drag that went past
    // its edge; the release decides).
    IInputManager* manager = m_owner.GetInputManager();
    ReleaseAutoFocus(manager != nullptr && manager->HasMouseCapture(&m_owner));
    Handle(&IMouseTarget::OnMouseLeave, event);
    m_owner.m_mouseOverChanged.Notify();
}

void CLightWidget::CLightMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    Handle(&IMouseTarget::OnMouseDrag, event);
}

void CLightWidget::CLightMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    Handle(&IMouseTarget::OnMouseWheel, event);
}

// CLightKeyboardTarget

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    m_owner.GetKeyboardHandler().OnKeyDown(event);
    m_owner.m_nativeEvent.Notify(event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    m_owner.GetKeyboardHandler().OnKeyUp(event);
    m_owner.m_nativeEvent.Notify(event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyPress(const IKeyEvent& event)
{
    m_owner.GetKeyboardHandler().OnKeyPress(event);
    m_owner.m_nativeEvent.Notify(event);
}

bool CLightWidget::CLightKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    // The answer is fixed before the listeners run, so they cannot change it. They hear of an
    // accepted key here and again with OnKeyDown or OnKeyUp.
    const bool accepts = m_owner.GetKeyboardHandler().AcceptsKey(event);
    m_owner.m_nativeEvent.Notify(event);
    return accepts;
}

void CLightWidget::CLightKeyboardTarget::FocusChanged(void (IKeyboardTarget::*operation)(const IEvent&),
                                                      const IEvent& event)
{
    // UpdateState asks the input manager who has the focus, so the manager must have recorded the
    // change before it calls this. Handler and listeners then see the new state.
    m_owner.UpdateState();
    (m_owner.GetKeyboardHandler().*operation)(event);
    m_owner.m_nativeEvent.Notify(event);
    m_owner.m_focusChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnFocusGained(const IEvent& event)
{
    FocusChanged(&IKeyboardTarget::OnFocusGained, event);
}

void CLightWidget::CLightKeyboardTarget::OnFocusLost(const IEvent& event)
{
    FocusChanged(&IKeyboardTarget::OnFocusLost, event);
}

// Free functions

void LocalToScreen(ILightWidget& widget, Core::C2DPoint& point)
{
    // Without a host the point stays as it was. Otherwise (2, 3) in a widget at (15, 25) in a host
    // at (100, 200) becomes (117, 228).
    IWidget* host = widget.GetHost();
    if (host == nullptr)
        return;
    point = Offset(Offset(point, widget.GetPositionInNativeView()), host->GetScreenPosition());
}

Core::C2DRectangle GetScreenRect(ILightWidget& widget)
{
    Core::C2DPoint origin;
    LocalToScreen(widget, origin);
    return Core::C2DRectangle(origin, widget.GetSize());
}

namespace {

// Lists a widget before its children and siblings bottom to top. A widget that is not shown ends
// its branch, while the one left out is only skipped itself: its children are still searched.
void CollectOnScreen(ILightWidget& widget, const ILightWidget& left, bool (*select)(ILightWidget&),
                     std::vector<Core::C2DRectangle>& found)
{
    if (!widget.IsVisibleInTree())
        return;
    if (&widget != &left && select(widget))
        found.push_back(GetScreenRect(widget));
    const std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> child(widget.CreateChildrenIterator());
    for (child->GoToFirst(); !child->IsEnd(); child->GoToNext())
        CollectOnScreen(child->GetCurrent(), left, select, found);
}

} // namespace

std::vector<Core::C2DRectangle> FindInTreeOnScreen(ILightWidget& widget, bool (*select)(ILightWidget&))
{
    std::vector<Core::C2DRectangle> found;
    if (select == nullptr)
        return found;
    // The search starts at the root, so it covers the whole tree and not just the widget's own
    // branch.
    ILightWidget* root = &widget;
    while (ILightWidget* parent = root->GetParent())
        root = parent;
    CollectOnScreen(*root, widget, select, found);
    return found;
}

// Each step moves the rectangle into the coordinates one level up and cuts it to that ancestor. A
// 30 by 10 widget at (40, 0) in a 50 by 50 parent at (5, 5) gives (45, 5, 10, 10). Siblings lying
// on top are not taken into account.
Core::C2DRectangle GetVisibleRectInHost(ILightWidget& widget)
{
    Core::C2DRectangle rectangle(widget.GetPosition(), widget.GetSize());
    for (ILightWidget* ancestor = widget.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        const Core::C2DPoint moved = Offset(Core::C2DPoint(rectangle.x, rectangle.y), ancestor->GetPosition());
        rectangle = Core::C2DRectangle(moved.x, moved.y, rectangle.width, rectangle.height)
                        .Intersection(Core::C2DRectangle(ancestor->GetPosition(), ancestor->GetSize()));
    }
    return rectangle;
}

} // namespace GUI
} // namespace Zelvo
