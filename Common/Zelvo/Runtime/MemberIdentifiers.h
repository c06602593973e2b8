#pragma once

// The interface identifiers under which the data model's objects are filed
// as facets of dynamic objects. The skin engine, the skin GUI builder, the
// plug-in GUI and the plug-in framework file and look up facets by these
// texts, so an interface that reports its identifier takes it from here.

namespace Zelvo {
namespace Runtime {
namespace MemberIdentifiers {

inline const char* RefreshTime() { return "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"; }
inline const char* ConstAction() { return "{4C631B07-8FDD-4987-9124-736B79C0F3E0}"; }
inline const char* ConstParamInfo() { return "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}"; }

// Writable capture objects of a float parameter, a curve, a surface and a string.
inline const char* ParamCaptureObject() { return "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}"; }
inline const char* CurveCaptureObject() { return "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}"; }
inline const char* SurfaceCaptureObject() { return "{98B642F9-935C-4f63-94FD-66A23E6E11B2}"; }
inline const char* StringCaptureObject() { return "{1D41C51D-D802-4836-BFC9-14D33EDE6974}"; }

// Read-only capture objects of the same four kinds.
inline const char* ConstParamCaptureObject() { return "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}"; }
inline const char* ConstCurveCaptureObject() { return "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}"; }
inline const char* ConstSurfaceCaptureObject() { return "{72BCFC64-1048-4321-BA13-3A56808BD2F3}"; }
inline const char* ConstStringCaptureObject() { return "{30196F3F-B5D5-4571-930A-83D3F0E32D16}"; }

inline const char* ValueChangedEventProvider() { return "{DC3A7CEB-F679-4717-9E05-43AA308C0208}"; }
inline const char* ConstCollection() { return "{678763D0-382C-4946-A1B9-5F13ACD72127}"; }
inline const char* Collection() { return "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}"; }

} // namespace MemberIdentifiers
} // namespace Runtime
} // namespace Zelvo
