#pragma once

// Immutable dictionaries of CoreFoundation objects (the only kind of callbacks offered is the
// retaining one). Keys are looked up with CFEqual; few entries are expected, so lookups are
// linear.

#include <CoreFoundation/CFBase.h>

typedef const struct CFDictionary* CFDictionaryRef;

struct CFDictionaryKeyCallBacks
{
    int retainsObjects;
};
struct CFDictionaryValueCallBacks
{
    int retainsObjects;
};

extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

// Retains every key and value; null entries are refused (null result).
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void** keys, const void** values,
                                   CFIndex count, const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks);
CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary);
// The value of the key, not retained; null when absent.
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key);
