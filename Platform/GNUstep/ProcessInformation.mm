// GNUstep's process information read from any bytes, as Cocoa reads it.
//
// GNUstep keeps the process's arguments and environment as strings, made from their bytes in its
// default C string encoding when a program first asks Foundation for them (as most of Foundation
// does, a run loop or a thread included). Bytes that do not read in that encoding (a Latin-1 "é"
// in a file name, in a variable's value or in the current folder's name, under a UTF-8 locale)
// make GNUstep raise an exception there, out of NSProcessInfo's first-use set-up, and nothing
// catches it: the process ends. A plug-in cannot choose its host's command line or environment,
// so every binary that links this file has GNUstep make those strings as it is loaded, and where
// the bytes do not read, makes them again from what does: an argument that does not read has its
// bytes above ASCII replaced by '?', a variable that does not read is left out of GNUstep's copy
// of the environment. The process itself keeps its bytes (getenv, open and child processes see
// them as they are).
//
// The exception is caught inside NSProcessInfo's +initialize, around GNUstep's own: an exception
// leaving a class's set-up would leave the Objective-C runtime's lock held for good. Once the
// information is there, GNUstep's +initialize is put back. A binary loaded after another that
// holds this file finds the work done (the runtime keeps the first of two classes of one name, and
// loads only that one).

#import <Foundation/NSAutoreleasePool.h>
#import <Foundation/NSObject.h>
#import <Foundation/NSProcessInfo.h>
#import <Foundation/NSString.h>

#include <objc/runtime.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

extern char** environ;

namespace ZelvoPlatform {

namespace {

IMP gnustepInitialize = nullptr;

bool Reads(const std::string& text, NSStringEncoding encoding)
{
    return [NSString stringWithCString:text.c_str() encoding:encoding] != nil;
}

// The text with every byte above ASCII replaced by '?' when the encoding does not read it as it is.
std::string Readable(const std::string& text, NSStringEncoding encoding)
{
    if (Reads(text, encoding))
        return text;
    std::string readable = text;
    for (char& c : readable)
        c = static_cast<unsigned char>(c) < 0x80 ? c : '?';
    return readable;
}

// The arguments as GNUstep reads them: from the kernel's copy of the command line.
std::vector<std::string> CommandLine()
{
    std::vector<std::string> arguments;
    const int file = open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return arguments;
    std::string all;
    char block[4096];
    for (ssize_t got; (got = read(file, block, sizeof block)) > 0;)
        all.append(block, static_cast<size_t>(got));
    close(file);
    for (size_t start = 0; start < all.size();)
    {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// GNUstep's +initialize of NSProcessInfo, and when the bytes it read did not read, the process
// information made again from readable ones.
void InitializeFromReadableBytes(id self, SEL selector)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    bool unreadable = false;
    // GNUstep raises Objective-C exceptions, which C++'s catch-all takes in Objective-C++ code (GCC's
    // @catch there does not read the GNU runtime's exceptions).
    try
    {
        reinterpret_cast<void (*)(id, SEL)>(reinterpret_cast<void (*)()>(gnustepInitialize))(self, selector);
    }
    catch (...)
    {
        unreadable = true;
    }
    if (unreadable && self == [NSProcessInfo class])
    {
        const NSStringEncoding encoding = [NSString defaultCStringEncoding];
        std::vector<std::string> arguments = CommandLine();
        if (arguments.empty())
            arguments.push_back("?");
        for (std::string& argument : arguments)
            argument = Readable(argument, encoding);
        std::vector<std::string> variables;
        for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable)
            if (Reads(*variable, encoding))
                variables.push_back(*variable);
        std::vector<char*> argumentPointers;
        for (std::string& argument : arguments)
            argumentPointers.push_back(&argument[0]);
        argumentPointers.push_back(nullptr);
        std::vector<char*> variablePointers;
        for (std::string& variable : variables)
            variablePointers.push_back(&variable[0]);
        variablePointers.push_back(nullptr);
        // GNUstep copies what it keeps.
        GSInitializeProcess(static_cast<int>(arguments.size()), argumentPointers.data(), variablePointers.data());
    }
    // Also empties the pool GNUstep's set-up left open when it raised.
    [pool release];
}

} // namespace

} // namespace ZelvoPlatform

@interface ZelvoPlatformProcessInformation : NSObject
@end

@implementation ZelvoPlatformProcessInformation
+ (void)load
{
    using ZelvoPlatform::gnustepInitialize;
    Class processInfo = objc_getClass("NSProcessInfo");
    const SEL initialize = @selector(initialize);
    Method own = class_getClassMethod(processInfo, initialize);
    if (own == nullptr || own == class_getClassMethod(class_getSuperclass(processInfo), initialize))
        return;
    gnustepInitialize = method_getImplementation(own);
    method_setImplementation(own, reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(&ZelvoPlatform::InitializeFromReadableBytes)));
    // Sends +initialize, unless a binary loaded earlier already had Foundation set it up.
    [processInfo class];
    method_setImplementation(own, gnustepInitialize);
}
@end
