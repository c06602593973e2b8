#pragma once

// OpenGL as the system's framework header names it; on Linux, Mesa's.

#include <GL/gl.h>
