// The graphics state and the drawing operations of every context. cairo's matrix always holds
// the user-to-device transformation (the CTM followed by the flip from the context's base space,
// y upwards, to cairo's device space, y downwards); cairo keeps the exact clip path while the
// state keeps its bounding box for the queries.

#include "CoreGraphics/Private/CGChecks.h"
#include "CoreGraphics/Private/CGObjects.h"

#include <algorithm>
#include <cmath>

using ZelvoPlatform::kMaxCairoSide;

namespace {

// Maps (x, y) to (x, height - y): in a context 100 high, base y 0 goes to device y 100, the bottom
// edge, and base y 100 goes to 0.
CGAffineTransform BaseToDevice(const CGContext& context)
{
    return CGAffineTransformMake(1, 0, 0, -1, 0, static_cast<CGFloat>(context.height));
}

using ZelvoPlatform::CDrawPass;
using ZelvoPlatform::ClampComponent;
using ZelvoPlatform::IsFiniteRect;
using ZelvoPlatform::IsInvertible;
using ZelvoPlatform::ToCairo;
using ZelvoPlatform::UserToDevice;

// Has to run after each change of the CTM, or cairo would go on drawing through the old matrix.
void SyncMatrix(CGContext& context)
{
    if (context.cairo == nullptr)
        return;
    const CGAffineTransform t = UserToDevice(context);
    // cairo puts itself in an error state for good on a singular matrix: keep the last usable one
    // (nothing is drawn through a degenerate transformation anyway).
    if (!IsInvertible(t))
        return;
    const cairo_matrix_t m = ToCairo(t);
    cairo_set_matrix(context.cairo, &m);
}

// The global alpha is multiplied in at drawing time and not stored with the colour, so changing it
// also affects colours set earlier: a fill alpha of 0.5 under a global alpha of 0.5 draws at 0.25.
void SetSource(CGContext& context, const double (&color)[4])
{
    cairo_set_source_rgba(context.cairo, color[0], color[1], color[2], color[3] * context.state.alpha);
}

void SetColor(double (&target)[4], CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    target[0] = ClampComponent(r);
    target[1] = ClampComponent(g);
    target[2] = ClampComponent(b);
    target[3] = ClampComponent(a);
}

void Concat(CGContextRef context, const CGAffineTransform& t)
{
    if (context == nullptr)
        return;
    // t comes first, so it acts on user coordinates before the existing CTM: after a scale by 2, a
    // translation by 10 takes user x 0 to 10 and then to base x 20. A degenerate result is stored
    // too, and drawing then does nothing until a restore brings back a usable CTM.
    context->state.ctm = CGAffineTransformConcat(t, context->state.ctm);
    SyncMatrix(*context);
}

} // namespace

// The order matters: a direct surface points into data, so cairo and the surface go before the
// pixels are freed. Either may be null when AttachCairo gave up.
CGContext::~CGContext()
{
    if (cairo != nullptr)
        cairo_destroy(cairo);
    if (surface != nullptr)
        cairo_surface_destroy(surface);
    CGColorSpaceRelease(space);
    if (ownsData)
        delete[] data;
}

namespace ZelvoPlatform {

cairo_matrix_t ToCairo(const CGAffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

bool IsInvertible(const CGAffineTransform& t)
{
    // An infinite or NaN value among a to d makes the determinant infinite or NaN, so this one
    // test covers all four. The translation does not enter it and is tested apart.
    const CGFloat determinant = t.a * t.d - t.b * t.c;
    return std::isfinite(determinant) && determinant != 0 && std::isfinite(t.tx) && std::isfinite(t.ty);
}

CGAffineTransform UserToDevice(const CGContext& context)
{
    return CGAffineTransformConcat(context.state.ctm, BaseToDevice(context));
}

// Brackets one drawing operation: the constructor makes cairo see the current pixels, and the
// destructor makes the result visible in the caller's memory. Callers must test IsReady before
// using cairo; a null context, one without cairo or a degenerate transformation is not ready.
CDrawPass::CDrawPass(CGContext* context) : m_context(context)
{
    m_ready = context != nullptr && context->cairo != nullptr && IsInvertible(UserToDevice(*context));
    if (!m_ready)
        return;
    // The caller may have written to the memory since the last pass. A shadow is reloaded from it,
    // while a direct surface only needs to be told that its pixels changed.
    if (context->storage == CGContext::eShadow)
        CopyPixelsToShadow(*context);
    else
        cairo_surface_mark_dirty(context->surface);
}

// Runs on every way out of the drawing function, after its last cairo call. Without it a shadow's
// result would never reach the pixels.
CDrawPass::~CDrawPass()
{
    if (!m_ready)
        return;
    if (m_context->storage == CGContext::eShadow)
        CopyShadowToPixels(*m_context);
    else
        cairo_surface_flush(m_context->surface);
}

void AttachCairo(CGContext& context)
{
    // Set before any early return, so that clip queries also work on a context that ends up
    // without cairo.
    context.state.deviceClip =
        CGRectMake(0, 0, static_cast<CGFloat>(context.width), static_cast<CGFloat>(context.height));
    // Larger contexts keep their memory and state but have no cairo, so drawing on them does
    // nothing. The test also comes before the casts to int.
    if (context.width > kMaxCairoSide || context.height > kMaxCairoSide)
        return;
    const int width = static_cast<int>(context.width);
    const int height = static_cast<int>(context.height);
    if (context.storage == CGContext::eDirect)
        context.surface = cairo_image_surface_create_for_data(context.data, CAIRO_FORMAT_ARGB32, width, height,
                                                              static_cast<int>(context.bytesPerRow));
    else
        context.surface = cairo_image_surface_create(
            context.storage == CGContext::eShadow ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
    // cairo reports failure through the status of a non-null object, for instance when it does not
    // accept the row size. Clearing the pointer lets the rest of the code test for null only.
    if (cairo_surface_status(context.surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(context.surface);
        context.surface = nullptr;
        return;
    }
    context.cairo = cairo_create(context.surface);
    if (cairo_status(context.cairo) != CAIRO_STATUS_SUCCESS)
    {
        // The surface is kept and is destroyed with the context.
        cairo_destroy(context.cairo);
        context.cairo = nullptr;
        return;
    }
    cairo_set_line_cap(context.cairo, CAIRO_LINE_CAP_BUTT);
    // Gives cairo the flip before the first draw, even if the CTM is never changed.
    SyncMatrix(context);
}

// Shared path for drawing a surface into a user-space rectangle. The source stays the caller's;
// the rectangle is standardized first, so negative sizes do not mirror the image.
void DrawSourceSurface(CGContextRef context, CGRect rect, cairo_surface_t* source, int width, int height)
{
    rect = CGRectStandardize(rect);
    if (source == nullptr || width <= 0 || height <= 0 || CGRectIsEmpty(rect) || !IsFiniteRect(rect))
        return;
    CDrawPass pass(context);
    if (!pass.IsReady())
        return;
    // Pattern pixel (u, v), v counted from the top row, to user space, then to device space.
    const CGAffineTransform patternToUser =
        CGAffineTransformMake(rect.size.width / width, 0, 0, -rect.size.height / height, rect.origin.x,
                              rect.origin.y + rect.size.height);
    // The minus sign in patternToUser and the flip cancel out, which keeps the image upright. With
    // an identity CTM, context height 300, a 200 by 100 image and the rectangle (10, 20, 100, 50),
    // pixel (0, 0) goes to user (10, 70) and device (10, 230), at a scale of 0.5 both ways.
    const CGAffineTransform patternToDevice = CGAffineTransformConcat(patternToUser, UserToDevice(*context));
    if (!IsInvertible(patternToDevice))
        return;
    // cairo's pattern matrix leads from the drawing space to the pattern, so the inverse is
    // needed.
    cairo_matrix_t deviceToPattern = ToCairo(patternToDevice);
    cairo_matrix_invert(&deviceToPattern);

    cairo_t* cr = context->cairo;
    cairo_save(cr);
    // The rectangle is in user coordinates, so it must become the clip before the matrix is reset.
    // After the reset cairo's user space is device space, which is what deviceToPattern expects.
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_pattern_set_matrix(pattern, &deviceToPattern);
    // Repeats the edge pixels outward; otherwise bilinear filtering would blend the image's
    // borders with transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // True when each image pixel lands on exactly one device pixel, mirrored or not. A 200 by 100
    // image in a rectangle of that size at x 10 is copied unfiltered; at x 10.5 it is
    // interpolated.
    const bool pixelExact = patternToDevice.b == 0 && patternToDevice.c == 0 &&
                            std::fabs(patternToDevice.a) == 1 && std::fabs(patternToDevice.d) == 1 &&
                            patternToDevice.tx == std::floor(patternToDevice.tx) &&
                            patternToDevice.ty == std::floor(patternToDevice.ty);
    cairo_pattern_set_filter(pattern, pixelExact ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, context->state.alpha);
    cairo_pattern_destroy(pattern);
    // Undoes the temporary clip, matrix and source together.
    cairo_restore(cr);
}

} // namespace ZelvoPlatform

CGContextRef CGContextRetain(CGContextRef context)
{
    CFRetain(context);
    return context;
}

void CGContextRelease(CGContextRef context)
{
    CFRelease(context);
}

// Keeps two stacks in step: savedStates for our own state, and cairo's for its matrix, exact clip
// and anti-aliasing.
void CGContextSaveGState(CGContextRef context)
{
    if (context == nullptr)
        return;
    context->savedStates.push_back(context->state);
    if (context->cairo != nullptr)
        cairo_save(context->cairo);
}

void CGContextRestoreGState(CGContextRef context)
{
    // Also protects cairo, which goes into a lasting error state on a restore without a save.
    if (context == nullptr || context->savedStates.empty())
        return;
    context->state = context->savedStates.back();
    context->savedStates.pop_back();
    if (context->cairo != nullptr)
        cairo_restore(context->cairo);
}

void CGContextTranslateCTM(CGContextRef context, CGFloat tx, CGFloat ty)
{
    Concat(context, CGAffineTransformMake(1, 0, 0, 1, tx, ty));
}

void CGContextScaleCTM(CGContextRef context, CGFloat sx, CGFloat sy)
{
    Concat(context, CGAffineTransformMake(sx, 0, 0, sy, 0, 0));
}

void CGContextRotateCTM(CGContextRef context, CGFloat angle)
{
    Concat(context, CGAffineTransformRotate(CGAffineTransformIdentity, angle));
}

void CGContextConcatCTM(CGContextRef context, CGAffineTransform transform)
{
    Concat(context, transform);
}

CGAffineTransform CGContextGetCTM(CGContextRef context)
{
    return context != nullptr ? context->state.ctm : CGAffineTransformIdentity;
}

void CGContextSetTextMatrix(CGContextRef context, CGAffineTransform matrix)
{
    if (context != nullptr)
        context->textMatrix = matrix;
}

CGAffineTransform CGContextGetTextMatrix(CGContextRef context)
{
    return context != nullptr ? context->textMatrix : CGAffineTransformIdentity;
}

void CGContextSetTextPosition(CGContextRef context, CGFloat x, CGFloat y)
{
    if (context == nullptr)
        return;
    // Only the translation changes; the scale and rotation of the text matrix stay.
    context->textMatrix.tx = x;
    context->textMatrix.ty = y;
}

CGPoint CGContextGetTextPosition(CGContextRef context)
{
    return context != nullptr ? CGPointMake(context->textMatrix.tx, context->textMatrix.ty) : CGPointMake(0, 0);
}

void CGContextSetRGBStrokeColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    if (context != nullptr)
        SetColor(context->state.stroke, red, green, blue, alpha);
}

void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    if (context != nullptr)
        SetColor(context->state.fill, red, green, blue, alpha);
}

void CGContextSetAlpha(CGContextRef context, CGFloat alpha)
{
    if (context != nullptr)
        context->state.alpha = ClampComponent(alpha);
}

void CGContextSetShouldAntialias(CGContextRef context, bool shouldAntialias)
{
    if (context == nullptr)
        return;
    context->state.antialias = shouldAntialias;
    // Passed on at once because cairo saves and restores this setting with its own state; colours
    // and line width are handed over at each draw.
    if (context->cairo != nullptr)
        cairo_set_antialias(context->cairo, shouldAntialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CGContextSetLineWidth(CGContextRef context, CGFloat width)
{
    // A negative or non-finite width is ignored and the previous one stays.
    if (context != nullptr && std::isfinite(width) && width >= 0)
        context->state.lineWidth = width;
}

void CGContextStrokeLineSegments(CGContextRef context, const CGPoint* points, std::size_t count)
{
    if (points == nullptr || count < 2)
        return;
    CDrawPass pass(context);
    if (!pass.IsReady())
        return;
    cairo_t* cr = context->cairo;
    cairo_new_path(cr);
    // An odd last point is left out: 5 points give the segments 0 to 1 and 2 to 3.
    for (std::size_t i = 0; i + 1 < count; i += 2)
    {
        const CGPoint& from = points[i];
        const CGPoint& to = points[i + 1];
        // Drops only this segment. A non-finite coordinate must not reach the path, where it could
        // spoil the whole stroke.
        if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
            continue;
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
    }
    // The width is in user units, since cairo's matrix includes the CTM when it strokes.
    cairo_set_line_width(cr, context->state.lineWidth);
    SetSource(*context, context->state.stroke);
    // One stroke for all segments, so places where translucent lines cross are not painted twice.
    cairo_stroke(cr);
}

void CGContextFillRect(CGContextRef context, CGRect rect)
{
    if (!IsFiniteRect(rect))
        return;
    CDrawPass pass(context);
    if (!pass.IsReady())
        return;
    cairo_t* cr = context->cairo;
    cairo_new_path(cr);
    // A negative width or height needs no standardizing: it only reverses the outline, and cairo
    // fills the same area.
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    SetSource(*context, context->state.fill);
    cairo_fill(cr);
}

void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image)
{
    if (context == nullptr || image == nullptr || context->cairo == nullptr)
        return;
    // This surface belongs to the function and is released below, after the drawing has dropped
    // its pattern.
    cairo_surface_t* source = ZelvoPlatform::CreateImageSurface(*image);
    if (source == nullptr)
        return;
    ZelvoPlatform::DrawSourceSurface(context, rect, source, static_cast<int>(image->width),
                                     static_cast<int>(image->height));
    cairo_surface_destroy(source);
}

// Narrows two clips at once: the device-space bounding box used by queries and cairo's exact path
// used by drawing. Neither can grow again except through CGContextRestoreGState.
void CGContextClipToRect(CGContextRef context, CGRect rect)
{
    if (context == nullptr)
        return;
    rect = CGRectStandardize(rect);
    const CGAffineTransform toDevice = UserToDevice(*context);
    if (!IsFiniteRect(rect) || !IsInvertible(toDevice))
    {
        // A rectangle that cannot be mapped clips everything away. The zero rectangle gives cairo
        // the same empty clip, whatever matrix it still holds.
        context->state.deviceClip = CGRectZero;
        rect = CGRectZero;
    }
    else
        context->state.deviceClip =
            CGRectIntersection(context->state.deviceClip, CGRectApplyAffineTransform(rect, toDevice));
    if (context->cairo != nullptr)
    {
        cairo_new_path(context->cairo);
        cairo_rectangle(context->cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(context->cairo);
    }
}

// Takes the stored device box back through the current CTM, so the answer changes with it: an
// unclipped 100 by 100 context scaled by 2 gives (0, 0, 50, 50). Under a rotation the result
// encloses the clip but may be larger.
CGRect CGContextGetClipBoundingBox(CGContextRef context)
{
    if (context == nullptr)
        return CGRectZero;
    const CGAffineTransform toDevice = UserToDevice(*context);
    if (!IsInvertible(toDevice) || CGRectIsEmpty(context->state.deviceClip))
        return CGRectZero;
    cairo_matrix_t inverse = ToCairo(toDevice);
    cairo_matrix_invert(&inverse);
    // cairo's xx, yx, xy, yy correspond to a, b, c, d in that order, the reverse of ToCairo.
    const CGAffineTransform toUser =
        CGAffineTransformMake(inverse.xx, inverse.yx, inverse.xy, inverse.yy, inverse.x0, inverse.y0);
    return CGRectApplyAffineTransform(context->state.deviceClip, toUser);
}
