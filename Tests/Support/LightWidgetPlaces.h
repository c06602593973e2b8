#pragma once

// Where the light widgets of a skin lie on screen, for Cocoa tests that press and drag them as a
// user does: a widget's frame in a view of its window, in the view's pixels from the top left (as
// a picture of the view shows it), mouse events at such points, whether two pictures of the view
// differ there, and the part of a picture around a place.

#include "Zelvo/GUI/LightWidget.h"

#import <AppKit/AppKit.h>

namespace CocoaTest {

// False when the widget is not placed in a native view.
inline bool LightWidgetFrame(Zelvo::GUI::CLightWidget& widget, NSView* view, NSRect& frame)
{
    if (widget.GetHost() == nullptr)
        return false;
    NSView* host = static_cast<NSView*>(widget.GetHost()->GetNativeHandle());
    const Zelvo::Core::C2DPoint origin = widget.GetPositionInNativeView();
    const Zelvo::Core::C2DPoint extent = widget.GetSize();
    // The toolkit measures from the top left; Cocoa views from the bottom left unless flipped.
    const NSPoint inHost = NSMakePoint(origin.x + extent.x / 2.0, [host isFlipped] ? origin.y + extent.y / 2.0
                                                                                 : NSHeight([host bounds]) - origin.y - extent.y / 2.0);
    NSPoint centre = [host convertPoint:inHost toView:view];
    if (![view isFlipped])
        centre.y = NSHeight([view bounds]) - centre.y;
    frame = NSMakeRect(centre.x - extent.x / 2.0, centre.y - extent.y / 2.0, extent.x, extent.y);
    return true;
}

inline NSPoint Centre(NSRect frame)
{
    return NSMakePoint(NSMidX(frame), NSMidY(frame));
}

// A mouse event at a point of the view (pixels from its top left), as the window server sends it.
inline NSEvent* ViewMouseEvent(NSView* view, NSEventType type, NSPoint point)
{
    const NSPoint flipped = [view isFlipped] ? point : NSMakePoint(point.x, NSHeight([view bounds]) - point.y);
    const NSPoint inWindow = [view convertPoint:flipped toView:nil];
    return [NSEvent mouseEventWithType:type
                              location:inWindow
                         modifierFlags:0
                             timestamp:[[NSProcessInfo processInfo] systemUptime]
                          windowNumber:[[view window] windowNumber]
                               context:nil
                           eventNumber:0
                            clickCount:1
                              pressure:type == NSLeftMouseUp ? 0.0f : 1.0f];
}

// Whether two captures of a view differ inside a rectangle (pixels from the top left).
inline bool PixelsDiffer(NSBitmapImageRep* before, NSBitmapImageRep* after, NSRect area)
{
    for (int y = static_cast<int>(NSMinY(area)); y < static_cast<int>(NSMaxY(area)); ++y)
        for (int x = static_cast<int>(NSMinX(area)); x < static_cast<int>(NSMaxX(area)); ++x)
        {
            NSUInteger a[4] = {};
            NSUInteger b[4] = {};
            [before getPixel:a atX:x y:y];
            [after getPixel:b atX:x y:y];
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])
                return true;
        }
    return false;
}

// The pixels of a capture inside a rectangle (pixels from the top left, inside the capture), as a
// picture of its own (autoreleased).
inline NSBitmapImageRep* PictureOf(NSBitmapImageRep* capture, NSRect area)
{
    const NSInteger width = static_cast<NSInteger>(NSWidth(area));
    const NSInteger height = static_cast<NSInteger>(NSHeight(area));
    NSBitmapImageRep* part = [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:nullptr
                                                                     pixelsWide:width
                                                                     pixelsHigh:height
                                                                  bitsPerSample:8
                                                                samplesPerPixel:4
                                                                       hasAlpha:YES
                                                                       isPlanar:NO
                                                                 colorSpaceName:NSDeviceRGBColorSpace
                                                                    bytesPerRow:0
                                                                   bitsPerPixel:0];
    for (NSInteger y = 0; y < height; ++y)
        for (NSInteger x = 0; x < width; ++x)
        {
            NSUInteger pixel[4] = {0, 0, 0, 255};
            [capture getPixel:pixel atX:x + static_cast<NSInteger>(NSMinX(area)) y:y + static_cast<NSInteger>(NSMinY(area))];
            pixel[3] = 255;
            [part setPixel:pixel atX:x y:y];
        }
    return [part autorelease];
}

} // namespace CocoaTest
