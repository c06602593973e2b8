#pragma once

// The C entry point of the Cocoa test bundles: each answers from inside itself what its OS X
// layer makes, so that the test can compare two of them loaded into one process.

extern "C" {

struct SZelvoCocoaBundleProbe
{
    // The bundle's run-time class prefix.
    const char* (*GetClassPrefix)(void);
    // The full name of a run-time class the bundle makes (its flipped view class), made on the
    // first call.
    const char* (*MakeClass)(void);
    // How many classes the bundle's registry holds.
    int (*GetRegisteredCount)(void);
};

#define ZELVO_COCOA_BUNDLE_PROBE_ENTRY "ZelvoCocoaBundleProbe"
typedef const SZelvoCocoaBundleProbe* (*TZelvoCocoaBundleProbeEntry)(void);

} // extern "C"
