#include "platform/Controls.h"

#include "platform/internal/PaintInProgress.h"
#include "platform/internal/QtAccess.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

class PaintBoxContext final : public DeviceContext {
public:
    PaintBoxContext(TCanvas& canvas, TPaintBox& box)
        : DeviceContext(canvas)
        , m_box(box)
    {
    }
    QSize Extent() override { return QSize(std::max(m_box.Width(), 0), std::max(m_box.Height(), 0)); }
    QPainter* Begin() override
    {
        const PaintInProgress& paint = CurrentPaint();
        QWidget* widget = WidgetOf(m_box);
        if (!paint.painter || !widget || !paint.surface->isAncestorOf(widget))
            return nullptr;
        // A box outside the painted part would draw nothing: it is not drawn on.
        const QPoint origin = widget->mapTo(paint.surface, QPoint(0, 0));
        if (!paint.region.intersects(QRect(origin, Extent())))
            return nullptr;
        m_painter = paint.painter;
        m_painter->save();
        m_painter->translate(origin);
        m_painter->setClipRect(QRect(QPoint(0, 0), Extent()), Qt::IntersectClip);
        return m_painter;
    }
    void End() override
    {
        if (m_painter)
            m_painter->restore();
        m_painter = nullptr;
    }

private:
    TPaintBox& m_box;
    QPainter* m_painter = nullptr;
};

class PaintBoxCanvas final : public TCanvas {
public:
    explicit PaintBoxCanvas(TPaintBox& box) { m_dc = std::make_unique<PaintBoxContext>(*this, box); }
};

PaintInProgress g_current_paint;

} // namespace

const PaintInProgress& CurrentPaint() { return g_current_paint; }

ScopedPaint::ScopedPaint(QPainter* painter, QWidget* surface, const QRegion& region)
    : m_previous(g_current_paint)
{
    g_current_paint = PaintInProgress { painter, surface, region };
}

// Restoring the previous value rather than clearing it lets paints nest: the outer one is current
// again afterwards.
ScopedPaint::~ScopedPaint() { g_current_paint = m_previous; }

TPaintBox::TPaintBox(TComponent* Owner)
    : TControl(Owner)
{
    auto* widget = new QWidget;
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setAutoFillBackground(false);
    SetWidget(widget);
}

TCanvas* TPaintBox::Canvas()
{
    // Made on first use and kept, so its Font and Brush last from one paint to the next.
    if (!m_canvas)
        m_canvas = std::make_unique<PaintBoxCanvas>(*this);
    return m_canvas.get();
}

void TPaintBox::Invalidate()
{
    // A paint box has no surface of its own: its parent paints it.
    QWidget* widget = Widget();
    if (widget && widget->parentWidget()) {
        // geometry() is in the parent's coordinates, as the parent's update expects.
        widget->parentWidget()->update(widget->geometry());
        return;
    }
    TControl::Invalidate();
}
