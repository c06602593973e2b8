// Run-time classes: module prefix, get-or-create, registry, method types, and methods that reach
// their toolkit object or, once the back pointer is cleared, the inherited Cocoa implementation.

#include "Support/CocoaTestSupport.h"
#include "Zelvo/CoreUtilities/ModuleFileName.h"
#include "Zelvo/GUI/OSX/NativeEvents.h"
#include "Zelvo/GUI/OSX/ObjCClasses.h"

#include <cstdio>
#include <memory>

namespace ObjCClassesCocoaTests {

namespace {

using namespace Zelvo::GUI;
using Zelvo::GUI::Private::COSXNativeBoolReturnEvent;
using Zelvo::GUI::Private::COSXNativeHitTestEvent;

const char* const BackPointer = "m_GUIWidgetBaseMember";

// What a test view's methods reach while the back pointer is set.
struct CToolkitObject
{
    int hitTests = 0;
    int opaqueQueries = 0;
};

id TestHitTest(id self, SEL selector, NSPoint point)
{
    const COSXNativeHitTestEvent event(self, selector, point);
    if (auto* object = static_cast<CToolkitObject*>(GetObjCPointerVariable(self, BackPointer)))
    {
        ++object->hitTests;
        return nil;
    }
    event.CallSuper([self superclass]);
    return event.GetResult();
}

BOOL TestIsOpaque(id self, SEL selector)
{
    const COSXNativeBoolReturnEvent event(self, selector);
    if (auto* object = static_cast<CToolkitObject*>(GetObjCPointerVariable(self, BackPointer)))
    {
        ++object->opaqueQueries;
        return YES;
    }
    event.CallSuper([self superclass]);
    return event.GetResult();
}

int membersAdded = 0;

void AddTestViewMembers(Class cls)
{
    ++membersAdded;
    AddObjCMethod(cls, @selector(hitTest:), &TestHitTest);
    AddObjCMethod(cls, @selector(isOpaque), &TestIsOpaque);
    AddObjCPointerVariable(cls, BackPointer, "^{CToolkitObject=ii}");
}

// The runtime's type string without its frame offsets (GNUstep's own methods carry them).
std::string WithoutOffsets(const char* types)
{
    std::string plain;
    for (const char* c = types; c != nullptr && *c != '\0'; ++c)
        if (*c < '0' || *c > '9')
            plain += *c;
    return plain;
}

std::string TypesOf(Class cls, SEL selector)
{
    Method method = class_getInstanceMethod(cls, selector);
    return method != nullptr ? WithoutOffsets(method_getTypeEncoding(method)) : "";
}

class ObjCClasses : public ::testing::Test
{
protected:
    Zelvo::System::CAutoreleasePool pool;
};

TEST_F(ObjCClasses, ThePrefixIsTheModuleLoadAddress)
{
    const Zelvo::CoreUtilities::CModuleFileName module(reinterpret_cast<const void*>(&GetObjCClassPrefix));
    char expected[50];
    std::snprintf(expected, sizeof expected, "%p_", module.GetModuleBase());
    EXPECT_STREQ(expected, GetObjCClassPrefix().GetString());
    EXPECT_EQ(0, std::strncmp(expected, "0x", 2));

    std::unique_ptr<char[]> name(MakeUniqueObjCClassName("COSXActionTarget"));
    EXPECT_EQ(std::string(expected) + "COSXActionTarget", name.get());
    EXPECT_EQ(nullptr, MakeUniqueObjCClassName(nullptr));
}

TEST_F(ObjCClasses, EachClassIsMadeAndRegisteredOnce)
{
    // A name of its own each time the test runs: a class stays registered for the process's life.
    static int runs = 0;
    const std::string name = "OnceView" + std::to_string(++runs);
    const int before = CObjCClassRegistry::GetInstance().GetCount();
    membersAdded = 0;
    Class first = GetOrCreateObjCClass(name.c_str(), [NSView class], true, &AddTestViewMembers);
    Class second = GetOrCreateObjCClass(name.c_str(), [NSView class], true, &AddTestViewMembers);
    ASSERT_NE(Nil, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, membersAdded);
    EXPECT_EQ(std::string(GetObjCClassPrefix().GetString()) + name + "_NSView", GetObjCClassName(first));
    EXPECT_EQ([NSView class], class_getSuperclass(first));
    EXPECT_EQ(first, CObjCClassRegistry::GetInstance().Find(GetObjCClassName(first)));
    EXPECT_EQ(before + 1, CObjCClassRegistry::GetInstance().GetCount());
    // A second registration of the same name keeps the entry.
    EXPECT_TRUE(CObjCClassRegistry::GetInstance().Register(first));
    EXPECT_EQ(before + 1, CObjCClassRegistry::GetInstance().GetCount());
}

TEST_F(ObjCClasses, NullNamesClassesAndObjectsDoNothing)
{
    EXPECT_EQ(Nil, AllocateObjCClass(nullptr, "NSView"));
    EXPECT_EQ(Nil, GetObjCClass(nullptr));
    EXPECT_FALSE(RegisterObjCClass(Nil));
    EXPECT_FALSE(AddObjCPointerVariable(Nil, "m_x", "^v"));
    EXPECT_FALSE(AddObjCMethod(Nil, @selector(isFlipped), static_cast<BOOL (*)(id, SEL)>(nullptr)));
    EXPECT_EQ(Nil, SetObjCObjectClass(nil, [NSView class]));
    EXPECT_EQ(nil, CastObjCObject(nullptr, [NSView class]));
    EXPECT_EQ(Nil, GetFlippedViewClass(Nil));
}

TEST_F(ObjCClasses, RegisteredMethodTypesAreTheRuntimesOwnEncodings)
{
    Class view = GetOrCreateObjCClass("TestView", [NSView class], true, &AddTestViewMembers);
    Class flipped = GetFlippedViewClass([NSView class]);
    struct SCase
    {
        Class cls;
        SEL selector;
    } cases[] = {{flipped, @selector(isFlipped)}, {view, @selector(isOpaque)}, {view, @selector(hitTest:)}};
    for (const SCase& c : cases)
    {
        Method own = class_getInstanceMethod(c.cls, c.selector);
        ASSERT_NE(nullptr, own);
        EXPECT_EQ(TypesOf([NSView class], c.selector), WithoutOffsets(method_getTypeEncoding(own)))
            << sel_getName(c.selector);
    }
    EXPECT_EQ(std::string(@encode(BOOL)) + "@:", TypesOf(flipped, @selector(isFlipped)));
}

TEST_F(ObjCClasses, FlippedViewClassesAnswerYesAndAreSharedPerViewClass)
{
    Class flipped = GetFlippedViewClass([NSView class]);
    EXPECT_EQ(flipped, GetFlippedViewClass([NSView class]));
    EXPECT_NE(flipped, GetFlippedViewClass([NSControl class]));
    EXPECT_EQ(std::string(GetObjCClassPrefix().GetString()) + "OSXGUIUtils_Flipped_NSView", GetObjCClassName(flipped));
    NSView* view = [CreateObjCInstance(flipped) initWithFrame:NSMakeRect(0, 0, 10, 10)];
    EXPECT_TRUE([view isFlipped]);
    EXPECT_EQ(view, CastObjCObject(view, [NSView class]));
    EXPECT_EQ(nil, CastObjCObject(view, [NSWindow class]));
    [view release];
}

TEST_F(ObjCClasses, MethodsReachTheirObjectOrNSViewOnceTheBackPointerIsCleared)
{
    Class cls = GetOrCreateObjCClass("TestView", [NSView class], true, &AddTestViewMembers);
    NSView* view = [CreateObjCInstance(cls) initWithFrame:NSMakeRect(0, 0, 40, 30)];
    CToolkitObject object;
    SetObjCPointerVariable(view, BackPointer, &object);
    EXPECT_EQ(&object, GetObjCPointerVariable(view, BackPointer));

    EXPECT_EQ(nil, [view hitTest:NSMakePoint(5, 5)]);
    EXPECT_TRUE([view isOpaque]);
    EXPECT_EQ(1, object.hitTests);
    EXPECT_EQ(1, object.opaqueQueries);

    SetObjCPointerVariable(view, BackPointer, nullptr);
    EXPECT_EQ(view, [view hitTest:NSMakePoint(5, 5)]); // NSView's own: the point is inside
    EXPECT_FALSE([view isOpaque]);
    EXPECT_EQ(1, object.hitTests);
    [view release];
}

TEST_F(ObjCClasses, AnObjectCanBeSwitchedToASubclassAndBack)
{
    NSView* view = [[NSView alloc] initWithFrame:NSMakeRect(0, 0, 10, 10)];
    Class flipped = GetFlippedViewClass([NSView class]);
    EXPECT_EQ([NSView class], SetObjCObjectClass(view, flipped));
    EXPECT_TRUE([view isFlipped]);
    EXPECT_EQ(flipped, SetObjCObjectClass(view, [NSView class]));
    EXPECT_FALSE([view isFlipped]);
    [view release];
}

} // namespace

} // namespace ObjCClassesCocoaTests
