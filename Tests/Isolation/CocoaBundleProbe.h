#pragma once

// The C entry point of the Cocoa test bundles: each answers from inside itself what its OS X
// layer makes, so that the test can compare two of them loaded into one process.

extern "C" {

// A file panel as the bundle's file dialog makes it.
struct SZelvoCocoaPanelProbe
{
    // The full name of the panel's class; null when no panel could be made (no display).
    const char* className;
    // The code the panel runs for Ok (its ok: method).
    const void* okCode;
};

struct SZelvoCocoaBundleProbe
{
    // The bundle's run-time class prefix.
    const char* (*GetClassPrefix)(void);
    // The full name of a run-time class the bundle makes (its flipped view class), made on the
    // first call.
    const char* (*MakeClass)(void);
    // How many classes the bundle's registry holds.
    int (*GetRegisteredCount)(void);
    // Whether the bundle's registry holds a class of that full name.
    bool (*HoldsClass)(const char* name);
    // The panels of a new open dialog and of a new save dialog of the bundle (released again).
    SZelvoCocoaPanelProbe (*MakeOpenPanel)(void);
    SZelvoCocoaPanelProbe (*MakeSavePanel)(void);
};

#define ZELVO_COCOA_BUNDLE_PROBE_ENTRY "ZelvoCocoaBundleProbe"
typedef const SZelvoCocoaBundleProbe* (*TZelvoCocoaBundleProbeEntry)(void);

} // extern "C"
