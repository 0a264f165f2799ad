#pragma once

// Inside the platform layer: the filter that carries a widget's input and
// geometry events to its control.

#include <QObject>

class QEvent;
class QWidget;
class TControl;

// Bridges a widget's input and geometry events to its control. Native
// controls (buttons, check boxes) keep their own handling of the press.
class ControlBridge final : public QObject {
public:
    ControlBridge(TControl* control, QWidget* widget, bool native_input);
    bool eventFilter(QObject*, QEvent* event) override;

private:
    TControl* m_control;
    bool m_native_input;
    bool m_pressed = false;
};
