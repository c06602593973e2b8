#pragma once

// Counts the objects the library has handed to the host (parameter objects and editors) that are
// still alive in this bundle, so that ACFCanUnloadNow can tell the host whether unloading the bundle
// would pull code out from under them.

#include <cstdint>

class AAX_CLiveObjects
{
public:
    static void Add();
    static void Remove();
    static int32_t Count();
};
