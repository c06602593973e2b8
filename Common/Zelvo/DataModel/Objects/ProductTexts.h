#pragma once

// The texts of the deliverables' product information records. Every
// deliverable builds its record at load from its own name and the maker's
// version, copyright notice and web address; which name a module carries is
// decided at build time by the product definition linked into it.

namespace Zelvo {
namespace DataModel {
namespace Objects {
namespace ProductTexts {

inline const char* MonoName() { return "Halvard's Tessel Mixer (Mono)"; }
inline const char* DualName() { return "Halvard's Tessel Mixer (Dual)"; }
inline const char* StereoName() { return "Halvard's Tessel Mixer (Stereo)"; }

inline const char* Version() { return "1.1"; }
inline const char* Copyright() { return "Copyright (c) 2011 Halvard Audio. All rights reserved."; }
inline const char* WebAddress() { return "https://www.halvard-audio.example/"; }

} // namespace ProductTexts
} // namespace Objects
} // namespace DataModel
} // namespace Zelvo
