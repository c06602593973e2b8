/*
 * Defines gl* functions that draw nothing: each hands its name and arguments to Record, which
 * counts the call and, while keeping is on, appends it to one list. Vertices and ColorOf replay
 * that list in order, so they miss calls made with keeping off.
 */
#include "Support/GLCallRecorder.h"

#include <GL/gl.h>

#include <map>

namespace GLCallRecorder {

std::vector<CCall>& Calls()
{
    static std::vector<CCall> calls;
    return calls;
}

namespace {

std::map<std::string, long>& Counts()
{
    static std::map<std::string, long> counts;
    return counts;
}

bool& KeepCalls()
{
    static bool keep = true;
    return keep;
}

} // namespace

void Clear()
{
    // The keep switch stays as it was set.
    Calls().clear();
    Counts().clear();
}

void SetKeepCalls(bool keep)
{
    KeepCalls() = keep;
}

long Count(const std::string& name)
{
    // The lookup adds a zero entry for a name not yet seen, so a call never made gives 0.
    return Counts()[name];
}

std::vector<std::vector<double>> Vertices(unsigned mode)
{
    std::vector<std::vector<double>> vertices;
    bool inside = false;
    for (const CCall& call : Calls())
    {
        if (call.name == "glBegin")
            inside = call.args[0] == mode;
        else if (call.name == "glEnd")
            inside = false;
        else if (inside && call.name == "glVertex3f")
            vertices.push_back(call.args);
    }
    return vertices;
}

std::vector<double> ColorOf(unsigned mode)
{
    std::vector<double> color;
    bool inside = false;
    for (const CCall& call : Calls())
    {
        // A colour set before glBegin still applies inside the block, so glColor4f is followed
        // everywhere.
        if (call.name == "glColor4f")
            color = call.args;
        else if (call.name == "glBegin")
            inside = call.args[0] == mode;
        else if (call.name == "glEnd")
            inside = false;
        else if (inside && call.name == "glVertex3f")
            return color;
    }
    // No vertex came in such a block; a vertex drawn before any glColor4f gives an empty result
    // too.
    return {};
}

} // namespace GLCallRecorder

namespace {

void Record(const char* name, std::vector<double> args)
{
    // Counted before the switch is checked: with keeping off, three glVertex3f calls give a count
    // of 3 and no vertices.
    ++GLCallRecorder::Counts()[name];
    if (GLCallRecorder::KeepCalls())
        GLCallRecorder::Calls().push_back({name, std::move(args)});
}

} // namespace

extern "C" {

void glPushMatrix()
{
    Record("glPushMatrix", {});
}

void glPopMatrix()
{
    Record("glPopMatrix", {});
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    Record("glTranslatef", {x, y, z});
}

void glPolygonMode(GLenum face, GLenum mode)
{
    Record("glPolygonMode", {double(face), double(mode)});
}

void glBegin(GLenum mode)
{
    Record("glBegin", {double(mode)});
}

void glEnd()
{
    Record("glEnd", {});
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    Record("glColor4f", {r, g, b, a});
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    Record("glVertex3f", {x, y, z});
}

} // extern "C"
