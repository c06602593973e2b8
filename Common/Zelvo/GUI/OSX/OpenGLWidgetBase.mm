#include "Zelvo/GUI/OSX/OpenGLWidgetBase.h"

#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"

#import <AppKit/AppKit.h>
#include <GL/gl.h>
#include <objc/message.h>

namespace Zelvo {
namespace GUI {
namespace OpenGL {

using Private::COSXNativeDrawEvent;
using Private::COSXNativeEvent;

namespace {

const char* const WidgetVariable = "m_COpenGLWidgetBaseMember";

NSOpenGLContext* AsContext(void* context)
{
    return static_cast<NSOpenGLContext*>(context);
}

// The attribute codes as Cocoa numbers them, each list ended by 0.
const unsigned kAccelerated = 73, kDoubleBuffer = 5, kNoRecovery = 72, kDepthSize = 12, kSampleBuffers = 55,
               kSamples = 56;
const unsigned kFourSamples[] = {kAccelerated, kDoubleBuffer, kNoRecovery, kDepthSize, 32,
                                                     kSampleBuffers, 1, kSamples, 4, 0};
const unsigned kTwoSamples[] = {kAccelerated, kDoubleBuffer, kNoRecovery, kDepthSize, 32,
                                                    kSampleBuffers, 1, kSamples, 2, 0};
const unsigned kPlain[] = {kAccelerated, kDoubleBuffer, kDepthSize, 32, 0};

Core::CCharString GLString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return Core::CCharString(text != nullptr ? reinterpret_cast<const char*>(text) : "");
}

} // namespace

// The methods the OpenGL view class adds. Cocoa focuses a view for drawing through lockFocus,
// GNUstep through lockFocusInRect: or, when displaying, _lockFocusInContext:inRect:: each binds
// the context.
struct COpenGLWidgetBaseMethods
{
    static COpenGLWidgetBase* Find(id self)
    {
        return static_cast<COpenGLWidgetBase*>(GetObjCPointerVariable(self, WidgetVariable));
    }

    // The view's own focus locking first, then the context's binding.
    static void Lock(id self, const COSXNativeEvent& event)
    {
        COpenGLWidgetBase* widget = Find(self);
        if (widget == nullptr)
        {
            event.CallSuper([self superclass]);
            return;
        }
        widget->CallDefaultProc(event);
        widget->OnFocusLocked();
    }

    static void LockFocus(id self, SEL selector)
    {
        Lock(self, COSXNativeEvent(self, selector));
    }

    static void LockFocusInRect(id self, SEL selector, NSRect rect)
    {
        Lock(self, COSXNativeDrawEvent(self, selector, rect));
    }

    // GNUstep's display path focuses through this one.
    static void LockFocusInContext(id self, SEL selector, id context, NSRect rect)
    {
        COpenGLWidgetBase* widget = Find(self);
        Class superclass = widget != nullptr ? static_cast<Class>(widget->GetSuperclass()) : [self superclass];
        struct objc_super start = {self, superclass};
        if (superclass != Nil && class_respondsToSelector(superclass, selector))
            CastObjCFunction<void (*)(id, SEL, id, NSRect)>(objc_msg_lookup_super(&start, selector))(self, selector, context, rect);
        if (widget != nullptr)
            widget->OnFocusLocked();
    }

    static void AddMembers(Class cls)
    {
        AddObjCMethod(cls, @selector(lockFocus), &LockFocus);
        AddObjCMethod(cls, @selector(lockFocusInRect:), &LockFocusInRect);
        AddObjCMethod(cls, @selector(_lockFocusInContext:inRect:), &LockFocusInContext);
        AddObjCPointerVariable(cls, WidgetVariable, "^{COpenGLWidgetBase=}");
    }
};

COpenGLWidgetBase::COpenGLWidgetBase() = default;

COpenGLWidgetBase::~COpenGLWidgetBase()
{
    DestroyContext();
    if (id view = static_cast<id>(GetNativeHandle()))
        SetObjCPointerVariable(view, WidgetVariable, nullptr);
}

void* COpenGLWidgetBase::CreateNativeClass(void* superclass, const char* fullName)
{
    Class cls = static_cast<Class>(CWidget::CreateNativeClass(superclass, fullName));
    if (cls != Nil)
        COpenGLWidgetBaseMethods::AddMembers(cls);
    return cls;
}

bool COpenGLWidgetBase::DoCreateInNativeView(IWidget& parent)
{
    if (!CreateNativeView(parent.GetNativeHandle(), [NSView class], "COpenGLWidgetBase"))
        return false;
    SetObjCPointerVariable(static_cast<id>(GetNativeHandle()), WidgetVariable, this);
    return true;
}

bool COpenGLWidgetBase::OnNativeCreate(const IWindowCreateEvent& event)
{
    CreateContext();
    return CWidget::OnNativeCreate(event);
}

void COpenGLWidgetBase::CreateContext()
{
    DestroyContext();
    NSOpenGLPixelFormat* format = nil;
    for (const unsigned* attributes : {kFourSamples, kTwoSamples, kPlain})
    {
        // GNUstep's attribute type is an enumeration of 32 bits.
        auto* list = reinterpret_cast<NSOpenGLPixelFormatAttribute*>(const_cast<unsigned*>(attributes));
        format = [[NSOpenGLPixelFormat alloc] initWithAttributes:list];
        if (format != nil)
            break;
    }
    // Without a format there is nothing to draw with: no context rather than an unusable one.
    if (format == nil)
        return;
    NSOpenGLContext* context = [[NSOpenGLContext alloc] initWithFormat:format shareContext:nil];
    [format release];
    if (context == nil)
        return;
    m_context = context;
    [context clearDrawable];
}

void COpenGLWidgetBase::ReadStrings()
{
    m_vendor = GLString(GL_VENDOR);
    m_renderer = GLString(GL_RENDERER);
    m_version = GLString(GL_VERSION);
}

void COpenGLWidgetBase::DestroyContext()
{
    if (m_context == nullptr)
        return;
    [AsContext(m_context) clearDrawable];
    [AsContext(m_context) release];
    m_context = nullptr;
}

bool COpenGLWidgetBase::MakeCurrent()
{
    // GNUstep raises when a context without a drawable is made current.
    if (m_context == nullptr || [AsContext(m_context) view] == nil)
        return false;
    [AsContext(m_context) makeCurrentContext];
    return true;
}

void COpenGLWidgetBase::ClearCurrent()
{
    [NSOpenGLContext clearCurrentContext];
}

void COpenGLWidgetBase::OnFocusLocked()
{
    NSOpenGLContext* context = AsContext(m_context);
    NSView* view = static_cast<NSView*>(GetNativeHandle());
    if (context == nil || view == nil)
        return;
    if ([context view] != view)
    {
        [context setView:view];
        if (MakeCurrent())
        {
            if (m_vendor.GetLength() == 0)
                ReadStrings();
            InitGL();
            ClearCurrent();
        }
    }
    [context update];
}

void COpenGLWidgetBase::OnDraw(const COSXNativeDrawEvent&)
{
    if (!MakeCurrent())
        return;
    RenderGL();
    [AsContext(m_context) flushBuffer];
    ClearCurrent();
}

void COpenGLWidgetBase::NotifyFrameChanged()
{
    CWidget::NotifyFrameChanged();
    if (m_context == nullptr)
        return;
    [AsContext(m_context) update];
    if (!MakeCurrent())
        return;
    InitGL();
    ClearCurrent();
}

void COpenGLWidgetBase::OnViewMovedToWindow(const COSXNativeEvent& event)
{
    CWidget::OnViewMovedToWindow(event);
    [AsContext(m_context) update];
}

} // namespace OpenGL
} // namespace GUI
} // namespace Zelvo
