/*
 * Listens to a widget as its event filter and stores the rectangle of each paint event.
 */
#include "tests/support/PaintCounter.h"

#include <QPaintEvent>

PaintCounter::PaintCounter(QWidget* widget)
    : m_widget(widget)
{
    widget->installEventFilter(this);
}

PaintCounter::~PaintCounter()
{
    if (m_widget)
        m_widget->removeEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        m_rects.push_back(static_cast<QPaintEvent*>(event)->rect());
    // False lets the event go on, so the widget still paints.
    return false;
}
