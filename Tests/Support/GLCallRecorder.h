#pragma once

// A recorder of the immediate-mode OpenGL calls that the 3D objects make, linked in place of the
// platform's gl* functions (test programs in a folder named OpenGL): each call is kept with its
// arguments, in order, so that tests check what a scene would draw without a context.

#include <string>
#include <vector>

namespace GLCallRecorder {

struct CCall
{
    std::string name;        // "glVertex3f", "glBegin" ...
    std::vector<double> args; // enums and floats alike
};

// The calls since the last Clear.
std::vector<CCall>& Calls();
// Forgets the calls and the counts.
void Clear();
// When off, calls are only counted (for scenes of millions of calls); on at first.
void SetKeepCalls(bool keep);
// How many calls of that name since the last Clear.
long Count(const std::string& name);
// The vertices emitted between glBegin (mode) and its glEnd, three coordinates each.
std::vector<std::vector<double>> Vertices(unsigned mode);
// The colour (the last glColor4f) of the first vertex drawn in a glBegin (mode) block.
std::vector<double> ColorOf(unsigned mode);

} // namespace GLCallRecorder
