#include "CoreFoundation/CFRunLoop.h"

#include "CoreFoundation/Private/CFObject.h"

#import <Foundation/NSDate.h>
#import <Foundation/NSRunLoop.h>
#import <Foundation/NSString.h>
#import <Foundation/NSTimer.h>

#include <vector>

namespace ZelvoPlatform {
class CRunLoopTimer;
}

// The NSTimer's target: forwards each firing to the timer object while that is alive.
@interface ZelvoPlatformRunLoopTimerTarget : NSObject
{
@public
    ZelvoPlatform::CRunLoopTimer* owner;
}
- (void)fire:(NSTimer*)timer;
@end

namespace ZelvoPlatform {

class CRunLoopTimer : public CCFObject
{
public:
    CRunLoopTimer(CFAbsoluteTime fireDate, CFTimeInterval interval, CFRunLoopTimerCallBack callout,
                  const CFRunLoopTimerContext* context)
        : fireDate(fireDate), interval(interval), callout(callout), info(nullptr), releaseInfo(nullptr),
          loop(nil), timer(nil), target(nil), valid(true)
    {
        if (context != nullptr)
        {
            info = context->info;
            releaseInfo = context->release;
            if (context->retain != nullptr && info != nullptr)
                context->retain(info);
        }
    }

    ~CRunLoopTimer() override
    {
        Stop();
        if (releaseInfo != nullptr && info != nullptr)
            releaseInfo(info);
    }

    CFTimeInterval GetInterval() const { return interval; }
    bool IsValid() const { return valid; }
    NSRunLoop* GetLoop() const { return loop; }
    bool IsIn(NSRunLoop* runLoop, NSString* mode) const
    {
        for (NSString* added : modes)
            if (loop == runLoop && [added isEqualToString:mode])
                return true;
        return false;
    }

    void Add(NSRunLoop* runLoop, NSString* mode)
    {
        if (!valid || runLoop == nil || (loop != nil && loop != runLoop) || IsIn(runLoop, mode))
            return;
        if (timer == nil)
        {
            target = [[ZelvoPlatformRunLoopTimerTarget alloc] init];
            target->owner = this;
            const bool repeats = interval > 0.0;
            NSDate* date = [NSDate dateWithTimeIntervalSinceReferenceDate:fireDate];
            timer = [[NSTimer alloc] initWithFireDate:date
                                             interval:(repeats ? interval : 0.0)
                                               target:target
                                             selector:@selector(fire:)
                                             userInfo:nil
                                              repeats:(repeats ? YES : NO)];
            loop = runLoop;
            Retain(); // the run loop's reference
        }
        modes.push_back([mode copy]);
        [runLoop addTimer:timer forMode:mode];
    }

    void Remove(NSRunLoop* runLoop, NSString* mode)
    {
        if (IsIn(runLoop, mode))
            Invalidate();
    }

    void Invalidate()
    {
        valid = false;
        if (Stop())
            Release(); // the run loop's reference
    }

    void Fire()
    {
        if (!valid)
            return;
        Retain(); // the callout may release the last outside reference
        if (callout != nullptr)
            callout(reinterpret_cast<CFRunLoopTimerRef>(this), info);
        if (interval <= 0.0)
            Invalidate();
        Release();
    }

private:
    // Takes the NSTimer off its run loop; true when it was on one.
    bool Stop()
    {
        if (timer == nil)
            return false;
        target->owner = nullptr;
        [timer invalidate];
        [timer release];
        [target release];
        timer = nil;
        target = nil;
        for (NSString* mode : modes)
            [mode release];
        modes.clear();
        return true;
    }

    const CFAbsoluteTime fireDate;
    const CFTimeInterval interval;
    const CFRunLoopTimerCallBack callout;
    void* info;
    void (*releaseInfo)(const void* info);
    NSRunLoop* loop;
    NSTimer* timer;
    ZelvoPlatformRunLoopTimerTarget* target;
    std::vector<NSString*> modes;
    bool valid;
};

namespace {

CRunLoopTimer* AsTimer(CFRunLoopTimerRef timer)
{
    return reinterpret_cast<CRunLoopTimer*>(timer);
}

NSRunLoop* AsLoop(CFRunLoopRef loop)
{
    return reinterpret_cast<NSRunLoop*>(loop);
}

CFStringRef MakeModeName(const char* name)
{
    return CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingUTF8);
}

NSString* AsModeName(CFRunLoopMode mode)
{
    if (mode == nullptr || CFEqual(mode, kCFRunLoopDefaultMode))
        return NSDefaultRunLoopMode;
    if (CFEqual(mode, kCFRunLoopCommonModes))
        return NSRunLoopCommonModes;
    const char* text = CFStringGetCStringPtr(mode, kCFStringEncodingUTF8);
    return text != nullptr ? [NSString stringWithUTF8String:text] : NSDefaultRunLoopMode;
}

} // namespace

} // namespace ZelvoPlatform

@implementation ZelvoPlatformRunLoopTimerTarget
- (void)fire:(NSTimer*)timer
{
    (void)timer;
    if (owner != nullptr)
        owner->Fire();
}
@end

using ZelvoPlatform::AsLoop;
using ZelvoPlatform::AsModeName;
using ZelvoPlatform::AsTimer;

const CFRunLoopMode kCFRunLoopDefaultMode = ZelvoPlatform::MakeModeName("kCFRunLoopDefaultMode");
const CFRunLoopMode kCFRunLoopCommonModes = ZelvoPlatform::MakeModeName("kCFRunLoopCommonModes");

CFAbsoluteTime CFAbsoluteTimeGetCurrent()
{
    return [NSDate timeIntervalSinceReferenceDate];
}

CFRunLoopRef CFRunLoopGetCurrent()
{
    return reinterpret_cast<CFRunLoopRef>([NSRunLoop currentRunLoop]);
}

CFRunLoopRef CFRunLoopGetMain()
{
    return reinterpret_cast<CFRunLoopRef>([NSRunLoop mainRunLoop]);
}

CFRunLoopTimerRef CFRunLoopTimerCreate(CFAllocatorRef, CFAbsoluteTime fireDate, CFTimeInterval interval, CFOptionFlags,
                                       CFIndex, CFRunLoopTimerCallBack callout, CFRunLoopTimerContext* context)
{
    return reinterpret_cast<CFRunLoopTimerRef>(new ZelvoPlatform::CRunLoopTimer(fireDate, interval, callout, context));
}

CFTimeInterval CFRunLoopTimerGetInterval(CFRunLoopTimerRef timer)
{
    return timer != nullptr ? AsTimer(timer)->GetInterval() : 0.0;
}

Boolean CFRunLoopTimerIsValid(CFRunLoopTimerRef timer)
{
    return timer != nullptr && AsTimer(timer)->IsValid();
}

void CFRunLoopTimerInvalidate(CFRunLoopTimerRef timer)
{
    if (timer != nullptr)
        AsTimer(timer)->Invalidate();
}

void CFRunLoopAddTimer(CFRunLoopRef loop, CFRunLoopTimerRef timer, CFRunLoopMode mode)
{
    if (loop != nullptr && timer != nullptr)
        AsTimer(timer)->Add(AsLoop(loop), AsModeName(mode));
}

void CFRunLoopRemoveTimer(CFRunLoopRef loop, CFRunLoopTimerRef timer, CFRunLoopMode mode)
{
    if (loop != nullptr && timer != nullptr)
        AsTimer(timer)->Remove(AsLoop(loop), AsModeName(mode));
}

Boolean CFRunLoopContainsTimer(CFRunLoopRef loop, CFRunLoopTimerRef timer, CFRunLoopMode mode)
{
    return loop != nullptr && timer != nullptr && AsTimer(timer)->IsIn(AsLoop(loop), AsModeName(mode));
}
