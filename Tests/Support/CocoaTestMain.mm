// The main function of every program of Cocoa tests: GoogleTest's, with an autorelease pool around
// the whole run and a fresh one around each test (its fixture included), so that what the code
// under test and GNUstep autorelease on the main thread is released when the test ends rather than
// leaked with a warning. Threads a test starts bring their own pools.
//
// A test program plays the host application, which is the active application when its user opens
// an editor: once a test has made the shared application, it is active for the tests after it.
// GNUstep orders the windows of an application that is not active in front relative to a window
// that does not exist when the display has no window manager, and the X server answers with a
// BadWindow error.

#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

namespace {

class CEachTest : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        pool = [[NSAutoreleasePool alloc] init];
        if (NSApp != nil && ![NSApp isActive])
            [NSApp activateIgnoringOtherApps:YES];
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        [pool release];
        pool = nil;
    }

private:
    NSAutoreleasePool* pool = nil;
};

} // namespace

int main(int argc, char** argv)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CEachTest);
    const int result = RUN_ALL_TESTS();
    [pool release];
    return result;
}
