#pragma once

// Real mouse events for the tests and the soak, sent straight to a widget.

#include <QEvent>
#include <QPoint>
#include <Qt>

class QWidget;

// One mouse event at `at` of the widget; the button is held except on a release.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at);
// Press and release.
void Press(QWidget* widget, Qt::MouseButton button, QPoint at);
// Press, release, double-click press, release: what the system sends for a
// double click.
void DoubleClick(QWidget* widget, Qt::MouseButton button, QPoint at);
