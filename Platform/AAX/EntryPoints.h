#pragma once

// The C entry points every plug-in bundle exports, and the only symbols it exports: the library
// implements them (AAX/Bundle/EntryPoints.cpp, compiled into each bundle) and they lead to the
// plug-in's GetEffectDescriptions. A host finds them with dlsym and calls them on its main thread,
// in this order (ours):
//   ACFGetSDKVersion   the version of this stand-in the bundle was built with; a host loads only a
//                      bundle of its own version, since the two share these interfaces' layout
//   ACFStartup         before anything else; counted
//   ACFRegisterPlugin  describes the bundle once (the plug-in fills the library's collection) and
//                      hands out the description, valid until the last ACFShutdown; the result is
//                      that of GetEffectDescriptions
//   ACFRegisterComponent  the description of one added effect
//   ACFGetClassFactory    a factory of an effect: AAX_eProcPtrID_EffectParameters gives an
//                         AAX_CEffectParametersFactory, AAX_eProcPtrID_EffectGUI an
//                         AAX_CEffectGUIFactory; the host deletes what they make before it unloads
//   ACFShutdown        once per successful ACFStartup
//   ACFCanUnloadNow    AAX_SUCCESS once shut down with no parameter object or editor alive;
//                      ACF_S_FALSE while unloading would still pull code from under one

#include "AAX/Descriptions.h"

typedef AAX_Result ACFRESULT;

enum : ACFRESULT
{
    ACF_S_FALSE = 1,
};

constexpr uint64_t AAX_kStandInVersion = 2;

// Exported whatever the default visibility of the code around them.
#define AAX_ENTRY_POINT __attribute__((visibility("default")))

extern "C" {

AAX_ENTRY_POINT ACFRESULT ACFGetSDKVersion(uint64_t* version);
AAX_ENTRY_POINT ACFRESULT ACFStartup(void);
AAX_ENTRY_POINT ACFRESULT ACFShutdown(void);
AAX_ENTRY_POINT ACFRESULT ACFRegisterPlugin(const AAX_ICollectionInfo** description);
AAX_ENTRY_POINT ACFRESULT ACFRegisterComponent(int32_t effectIndex, const AAX_IEffectInfo** effect);
AAX_ENTRY_POINT ACFRESULT ACFGetClassFactory(int32_t effectIndex, AAX_CProcPtrID procID, void** factory);
AAX_ENTRY_POINT ACFRESULT ACFCanUnloadNow(void);

typedef ACFRESULT (*ACFGetSDKVersionProc)(uint64_t*);
typedef ACFRESULT (*ACFStartupProc)(void);
typedef ACFRESULT (*ACFShutdownProc)(void);
typedef ACFRESULT (*ACFRegisterPluginProc)(const AAX_ICollectionInfo**);
typedef ACFRESULT (*ACFRegisterComponentProc)(int32_t, const AAX_IEffectInfo**);
typedef ACFRESULT (*ACFGetClassFactoryProc)(int32_t, AAX_CProcPtrID, void**);
typedef ACFRESULT (*ACFCanUnloadNowProc)(void);

} // extern "C"
