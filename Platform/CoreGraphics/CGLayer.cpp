/*
 * Gives each layer a bitmap context of its own, which callers draw into and which is later painted
 * into another context as a source image. The layer owns that context and releases it when it is
 * destroyed. Drawing at a point goes through drawing in a rectangle, using the layer's requested
 * size.
 */
#include "CoreGraphics/Private/CGObjects.h"

#include <cmath>

CGLayer::~CGLayer()
{
    CGContextRelease(context);
}

CGLayerRef CGLayerCreateWithContext(CGContextRef context, CGSize size, CFDictionaryRef)
{
    // The comparisons are negated so that a size that is not a number is refused too. The upper
    // limit is a whole number, so rounding up below cannot pass it.
    if (context == nullptr || !(size.width >= 1 && size.height >= 1) ||
        !(size.width <= ZelvoPlatform::kMaxCairoSide && size.height <= ZelvoPlatform::kMaxCairoSide))
        return nullptr;
    CGContext* own = new CGContext;
    own->storage = CGContext::eLayer;
    own->width = static_cast<std::size_t>(std::ceil(size.width));
    own->height = static_cast<std::size_t>(std::ceil(size.height));
    own->space = CGColorSpaceCreateDeviceRGB();
    // Storage kind and pixel sizes must be set before this call, which builds the surface from
    // them.
    ZelvoPlatform::AttachCairo(*own);
    if (own->cairo == nullptr)
    {
        // No layer has taken the context over yet, so it is released here.
        CGContextRelease(own);
        return nullptr;
    }
    CGLayer* layer = new CGLayer;
    layer->size = size;
    layer->context = own;
    return layer;
}

CGLayerRef CGLayerRetain(CGLayerRef layer)
{
    CFRetain(layer);
    return layer;
}

void CGLayerRelease(CGLayerRef layer)
{
    CFRelease(layer);
}

CGSize CGLayerGetSize(CGLayerRef layer)
{
    return layer != nullptr ? layer->size : CGSizeMake(0, 0);
}

CGContextRef CGLayerGetContext(CGLayerRef layer)
{
    return layer != nullptr ? layer->context : nullptr;
}

void CGContextDrawLayerInRect(CGContextRef context, CGRect rect, CGLayerRef layer)
{
    if (layer == nullptr || layer->context == nullptr || layer->context->surface == nullptr)
        return;
    // Completes pending drawing in the layer before its surface is read as a source.
    cairo_surface_flush(layer->context->surface);
    ZelvoPlatform::DrawSourceSurface(context, rect, layer->context->surface,
                                     static_cast<int>(layer->context->width),
                                     static_cast<int>(layer->context->height));
}

void CGContextDrawLayerAtPoint(CGContextRef context, CGPoint point, CGLayerRef layer)
{
    if (layer != nullptr)
        CGContextDrawLayerInRect(context, CGRectMake(point.x, point.y, layer->size.width, layer->size.height), layer);
}
