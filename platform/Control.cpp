/*
 * Keeps two separate trees over Qt widgets: owners, which delete what they own, and parents, which
 * hold a control's widget and lay it out. Setters store their value and pass it to the widget if
 * there is one; SetWidget applies the stored colour and font once the widget exists. A change to
 * an aligned control's bounds or visibility ends in the parent's Realign.
 */
#include "platform/Controls.h"

#include "platform/ControlBridge.h"
#include "platform/QtAccess.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>

namespace {

// Changes a copy of the widget's present palette, so that the text colours set by FontChanged
// survive.
void SetWidgetColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* Owner)
    : m_owner(Owner)
{
    if (m_owner)
        m_owner->m_owned.push_back(this);
}

// Leaving the owner's list keeps the owner from deleting this component a second time.
TComponent::~TComponent()
{
    DestroyComponents();
    if (m_owner) {
        auto& siblings = m_owner->m_owned;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents()
{
    // Last created goes first, so that a control dies before the ones made
    // before it that might hold it.
    while (!m_owned.empty()) {
        // The link is cut on both sides before the delete, so the dying component does not search
        // this list. The list is looked at afresh each round, as a destructor may delete siblings,
        // which then take themselves off it.
        TComponent* owned = m_owned.back();
        m_owned.pop_back();
        owned->m_owner = nullptr;
        delete owned;
    }
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* Owner)
    : TComponent(Owner)
{
}

TControl::~TControl()
{
    // Owned components go while the widget still exists; ~TComponent would reach them only after
    // it was deleted. SetParent(nullptr) then takes the widget out of its Qt parent, which would
    // otherwise own it too.
    DestroyComponents();
    SetParent(nullptr);
    delete m_widget;
}

void TControl::SetWidget(QWidget* widget)
{
    m_widget = widget;
    const bool native_input = qobject_cast<QAbstractButton*>(widget) != nullptr;
    widget->installEventFilter(new ControlBridge(this, widget, native_input));
    ColorChanged();
    FontChanged();
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent)
        return;
    if (m_parent) {
        auto& siblings = m_parent->m_controls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (m_widget) {
            // A scroll area owns the widget it scrolls; takeWidget gives that ownership back
            // before the widget moves on.
            if (auto* area = qobject_cast<QScrollArea*>(m_parent->Widget()); area && area->widget() == m_widget)
                area->takeWidget();
            m_widget->setParent(nullptr);
        }
        // Done once the control is off the list, so that the old parent lays out without it.
        m_parent->Realign();
    }
    m_parent = parent;
    if (!m_parent)
        return;
    m_parent->m_controls.push_back(this);
    if (m_widget) {
        // Read before the move, because changing a widget's parent can lose its position.
        const QRect bounds = m_widget->geometry();
        if (auto* area = qobject_cast<QScrollArea*>(m_parent->Widget())) {
            // The scroll area scrolls one widget; it must keep the size the
            // control is given, and not paint a background of its own.
            area->setWidget(m_widget);
            m_widget->setAutoFillBackground(false);
            m_widget->resize(bounds.size());
        } else {
            m_widget->setParent(m_parent->Widget());
            m_widget->setGeometry(bounds);
        }
        // Qt hides a widget whose parent changes, so the stored state has to be applied again.
        m_widget->setVisible(m_visible);
    }
    // Copies the font directly, as SetFont would clear m_parent_font and end the following of the
    // parent.
    if (m_parent_font) {
        m_font = m_parent->m_font;
        FontChanged();
    }
    TabChainChanged();
    if (m_align != alNone)
        m_parent->Realign();
}

int TControl::Left() const
{
    if (!m_widget)
        return 0;
    // A window is measured by its outer frame, title bar included, to match what SetBounds places;
    // a child by its position inside its parent.
    return m_widget->isWindow() ? m_widget->frameGeometry().x() : m_widget->x();
}

int TControl::Top() const
{
    if (!m_widget)
        return 0;
    return m_widget->isWindow() ? m_widget->frameGeometry().y() : m_widget->y();
}

int TControl::Width() const
{
    if (!m_widget)
        return 0;
    return m_widget->isWindow() ? m_widget->frameGeometry().width() : m_widget->width();
}

int TControl::Height() const
{
    if (!m_widget)
        return 0;
    return m_widget->isWindow() ? m_widget->frameGeometry().height() : m_widget->height();
}

// Each of these reads the other three values back from the widget, so without a widget they change
// nothing.
void TControl::SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
void TControl::SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
void TControl::SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
void TControl::SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (!m_widget)
        return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (m_widget->isWindow()) {
        // The outer frame is placed; the client keeps what the frame leaves.
        const QRect frame = m_widget->frameGeometry();
        // With a frame 816 wide round a client of 800, extra_w is 16, and asking for a width of
        // 500 gives the client 484.
        const int extra_w = frame.width() - m_widget->width();
        const int extra_h = frame.height() - m_widget->height();
        m_widget->move(left, top);
        m_widget->resize(std::max(width - extra_w, 0), std::max(height - extra_h, 0));
    } else {
        m_widget->setGeometry(left, top, width, height);
    }
    BoundsChanged();
    if (m_parent && m_align != alNone)
        m_parent->Realign();
}

TRect TControl::BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }

void TControl::SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

int TControl::ClientWidth() const
{
    // The viewport leaves out the frame and the scroll bars. The cast gives null for a null
    // widget, which then counts as 0.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(m_widget))
        return area->viewport()->width();
    return m_widget ? m_widget->width() : 0;
}

int TControl::ClientHeight() const
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(m_widget))
        return area->viewport()->height();
    return m_widget ? m_widget->height() : 0;
}

void TControl::SetAlign(TAlign align)
{
    if (align == m_align)
        return;
    // Realign also follows a change to alNone, since the control then gives up the space it was
    // aligned to.
    m_align = align;
    if (m_parent)
        m_parent->Realign();
}

void TControl::SetColor(TColor color)
{
    m_color = color;
    ColorChanged();
}

void TControl::ColorChanged()
{
    if (!m_widget)
        return;
    const QColor color = ToQColor(m_color);
    // The viewport covers the area's inside and paints its own background, so it needs the colour,
    // the role and the filling itself.
    if (auto* area = qobject_cast<QScrollArea*>(m_widget)) {
        SetWidgetColor(area, color);
        area->viewport()->setBackgroundRole(QPalette::Window);
        area->viewport()->setAutoFillBackground(true);
        SetWidgetColor(area->viewport(), color);
        return;
    }
    SetWidgetColor(m_widget, color);
}

void TControl::SetFont(const TFont& font)
{
    m_font = font;
    // A font of its own must not be replaced by the parent's at the next SetParent.
    m_parent_font = false;
    FontChanged();
}

void TControl::SetParentFont(bool v)
{
    m_parent_font = v;
    // Without a parent only the flag is kept, and SetParent fetches the font later. Turning the
    // flag off leaves the present font in place.
    if (v && m_parent) {
        m_font = m_parent->m_font;
        FontChanged();
    }
}

void TControl::FontChanged()
{
    if (!m_widget)
        return;
    m_widget->setFont(ToQFont(m_font));
    // Widgets draw their text with different roles, buttons with ButtonText and input fields with
    // Text, so all three get the colour. The Window colour stays as ColorChanged left it.
    QPalette palette = m_widget->palette();
    const QColor color = ToQColor(m_font.Color);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    m_widget->setPalette(palette);
}

void TControl::SetCaption(const std::string& caption)
{
    m_caption = caption;
    if (m_widget)
        TextChanged();
}

void TControl::TextChanged()
{
    // Uses m_widget unchecked, so callers test it first, as SetCaption does. A child that is not a
    // button shows nothing here.
    const QString text = QString::fromStdString(m_caption);
    if (m_widget->isWindow())
        m_widget->setWindowTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(m_widget))
        button->setText(text);
}

bool TControl::Visible() const
{
    // Qt is asked for a window, because it can be closed without SetVisible, and SetVisible does
    // not store m_visible for one.
    if (m_widget && m_widget->isWindow())
        return m_widget->isVisible();
    return m_visible;
}

void TControl::SetVisible(bool v)
{
    if (m_widget && m_widget->isWindow()) {
        m_widget->setVisible(v);
        return;
    }
    // Stored even without a widget or a parent; SetParent applies it when the widget joins one.
    m_visible = v;
    if (m_widget && m_parent)
        m_widget->setVisible(v);
    if (m_parent && m_align != alNone)
        m_parent->Realign();
}

void TControl::Invalidate()
{
    // Only schedules a repaint: several calls before the event loop runs are merged into one.
    if (m_widget)
        m_widget->update();
}

void TControl::TabChainChanged()
{
    // Passes the change up from parent to parent; with no parent it ends here.
    if (m_parent)
        m_parent->TabChainChanged();
}
