#pragma once

// The one header through which the framework reaches the platform's drawing libraries
// (CoreFoundation, CoreGraphics, CoreText, ImageIO and HIShape). On Linux every name comes from
// our own stand-in under Platform/, written from what the framework calls.

#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>
#include <CoreText/CoreText.h>
#include <HIServices/HIShape.h>
#include <ImageIO/ImageIO.h>
