#pragma once

// The ImageIO names the framework uses, answered on Linux by our own stand-in.

#include <ImageIO/CGImageSource.h>
