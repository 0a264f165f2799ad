/*
 * Builds mouse events and delivers them with sendEvent, which does not queue, so the handlers have
 * run when a call returns.
 */
#include "tests/support/Mouse.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    // Qt's set of held buttons describes the state after the event, so a released button is no
    // longer in it.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    const QPointF local(at);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Press(QWidget* widget, Qt::MouseButton button, QPoint at)
{
    SendMouse(widget, QEvent::MouseButtonPress, button, at);
    SendMouse(widget, QEvent::MouseButtonRelease, button, at);
}

void DoubleClick(QWidget* widget, Qt::MouseButton button, QPoint at)
{
    Press(widget, button, at);
    SendMouse(widget, QEvent::MouseButtonDblClick, button, at);
    SendMouse(widget, QEvent::MouseButtonRelease, button, at);
}
