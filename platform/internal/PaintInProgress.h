#pragma once

// Inside the platform layer: the window paint in progress, set by a form's
// paint event for the length of its OnPaint and read by paint box canvases.

#include <QRegion>

class QPainter;
class QWidget;

struct PaintInProgress {
    QPainter* painter = nullptr;
    QWidget* surface = nullptr;
    QRegion region; // the part of the surface being painted, in its coordinates
};
const PaintInProgress& CurrentPaint();

class ScopedPaint {
public:
    ScopedPaint(QPainter* painter, QWidget* surface, const QRegion& region);
    ~ScopedPaint();
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;

private:
    PaintInProgress m_previous;
};
