#pragma once

// The C entry point of the test bundles: the one symbol each exports. Its
// functions answer from inside the bundle, so the test can compare what two
// bundles loaded into one process see.

extern "C" {

struct SZelvoBundleProbe
{
    // The product name of the bundle's product information record.
    const char* (*GetProductName)(void);
    // The address of the bundle's object-factory registry.
    const void* (*GetRegistry)(void);
    // Creates classID through the bundle's registry as a function of one
    // variable and returns the identifier text its GetTypeID answers (the
    // object is deleted); null when nothing was created.
    const char* (*CreateFunctionTypeID)(const char* classID);
    // Registers a test class that the bundle does not register at load;
    // 1 when the key was new.
    int (*RegisterLateClass)(void);
    // 1 when the test class can be created through the bundle's registry.
    int (*CanCreateLateClass)(void);
};

#define ZELVO_BUNDLE_PROBE_ENTRY "ZelvoBundleProbe"
typedef const SZelvoBundleProbe* (*TZelvoBundleProbeEntry)(void);

} // extern "C"
