#pragma once

// The Qt side of the platform layer: what its own sources and its tests need
// to reach behind the classic classes. The window's code never includes this
// (the layering check refuses it).

#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <functional>

class QPainter;

// A colour as Qt paints it; system colours come from the application's palette.
QColor ToQColor(TColor color);

// The Qt font for a platform font: pixel size = Height, fallbacks for the
// Japanese gothic registered once.
QFont ToQFont(const TFont& font);

// The surface behind a canvas's handle: a bitmap's pixels, or the painter of a
// window's paint in progress translated to a paint box and clipped to it.
class DeviceContext {
public:
    explicit DeviceContext(TCanvas& canvas)
        : m_canvas(canvas)
    {
    }
    virtual ~DeviceContext() = default;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    TCanvas& Canvas() { return m_canvas; }

    // The pixels of a bitmap surface; null for any other surface.
    virtual QImage* Image() { return nullptr; }
    // The surface's extent in its own pixels (empty when there is nothing to draw on).
    virtual QSize Extent() = 0;
    // A painter whose origin is the surface's top-left and whose clip is its
    // extent, or null when the surface cannot be drawn on now. Every Begin
    // that returns a painter is followed by one End.
    virtual QPainter* Begin() = 0;
    virtual void End() = 0;
    // Called after the surface's pixels have changed.
    virtual void Changed() { }

private:
    TCanvas& m_canvas;
};

struct TBitmap::Impl {
    QImage image; // Format_RGB32, or null for an empty bitmap
    std::unique_ptr<TCanvas> canvas;
    std::function<void()> on_change;
    void Changed()
    {
        if (on_change)
            on_change();
    }
};

// A bitmap's pixels and canvas.
TBitmap::Impl& ImplOf(TBitmap& bitmap);
const TBitmap::Impl& ImplOf(const TBitmap& bitmap);

// The widget behind a control.
QWidget* WidgetOf(const TControl& control);

// Gives a widget the colour its background is erased in.
void SetWidgetColor(QWidget* widget, const QColor& color);

// The pixels of a bitmap (Format_RGB32; null when the bitmap is empty). After
// writing to them, call NotifyChanged so that an image showing it repaints.
QImage& ImageOf(TBitmap& bitmap);
void NotifyChanged(TBitmap& bitmap);
