#include "platform/internal/ControlBridge.h"

#include "platform/Controls.h"
#include "platform/Dispatch.h"

#include <QMouseEvent>
#include <QWidget>
#include <optional>

namespace {

TShiftState ShiftOf(const QMouseEvent& event, bool double_click)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    const Qt::MouseButtons buttons = event.buttons() | event.button();
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    if (double_click)
        shift |= ssDouble;
    return shift;
}

std::optional<TMouseButton> ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return mbLeft;
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return std::nullopt;
    }
}

} // namespace

ControlBridge::ControlBridge(TControl* control, QWidget* widget, bool native_input)
    : QObject(widget)
    , m_control(control)
    , m_native_input(native_input)
{
}

bool ControlBridge::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click arrives as a double-click
        // event; it is a press like any other, counted once even where the
        // platform sends a plain press before it.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const auto button = ButtonOf(mouse->button());
        const bool repeated = event->type() == QEvent::MouseButtonDblClick && m_pressed;
        m_pressed = true;
        if (button && !repeated && m_control->OnMouseDown) {
            const bool double_click = event->type() == QEvent::MouseButtonDblClick;
            const QPoint at = mouse->position().toPoint();
            TControl* control = m_control;
            const TShiftState shift = ShiftOf(*mouse, double_click);
            Dispatch([&] {
                if (control->OnMouseDown)
                    control->OnMouseDown(control, *button, shift, at.x(), at.y());
            });
        }
        if (m_native_input)
            return false;
        event->accept();
        return true;
    }
    case QEvent::Resize:
        m_control->BoundsChanged();
        return false;
    default:
        return false;
    }
}
