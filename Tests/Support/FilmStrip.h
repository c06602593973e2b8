#pragma once

// A control's film strip from a bundle's art (one frame per value, stacked), and where the screen's
// picture shows one of its frames: how tests and the editor benchmark find a control on the screen
// as a user sees it.

#include "Support/XTestInput.h"

#include <cstdlib>
#include <string>

namespace XTest {

struct SStrip
{
    SImage image;
    int frames = 1;

    int FrameHeight() const { return image.height / frames; }
};

// The strip of that name among the bundle's skin images, of so many frames.
inline bool LoadStrip(const std::string& bundle, const char* name, int frames, SStrip& strip)
{
    strip.frames = frames;
    return ReadPNG(bundle + " data/Skins/Images/" + name, strip.image) && strip.image.height % frames == 0;
}

// Whether the frame's opaque pixels are on the picture at left, top.
inline bool IsDrawnAt(const SImage& picture, const SStrip& strip, int frame, int left, int top)
{
    const int height = strip.FrameHeight();
    if (left < 0 || top < 0 || left + strip.image.width > picture.width || top + height > picture.height)
        return false;
    int opaque = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < strip.image.width; ++x)
        {
            const unsigned char* want = strip.image.At(x, frame * height + y);
            if (want[3] != 255)
                continue;
            ++opaque;
            const unsigned char* have = picture.At(left + x, top + y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(have[c] - want[c]) > 3)
                    return false;
        }
    return opaque > 16;
}

// The top left corner of the leftmost place (the topmost of those) where the frame is drawn:
// band 1's control, left of the others.
inline bool Locate(const SImage& picture, const SStrip& strip, int frame, int& left, int& top)
{
    // The frame's first opaque pixel is looked at first: most places differ there already (tests
    // look for controls again and again while they wait for the screen).
    const int height = strip.FrameHeight();
    int firstX = -1;
    int firstY = 0;
    for (int y = 0; y < height && firstX < 0; ++y)
        for (int x = 0; x < strip.image.width && firstX < 0; ++x)
            if (strip.image.At(x, frame * height + y)[3] == 255)
            {
                firstX = x;
                firstY = y;
            }
    if (firstX < 0)
        return false;
    const unsigned char* first = strip.image.At(firstX, frame * height + firstY);
    for (left = 0; left + strip.image.width <= picture.width; ++left)
        for (top = 0; top + height <= picture.height; ++top)
        {
            const unsigned char* have = picture.At(left + firstX, top + firstY);
            if (std::abs(have[0] - first[0]) <= 3 && std::abs(have[1] - first[1]) <= 3 && std::abs(have[2] - first[2]) <= 3
                && IsDrawnAt(picture, strip, frame, left, top))
                return true;
        }
    return false;
}

} // namespace XTest
