#include "platform/Controls.h"

#include "platform/internal/ControlBridge.h"
#include "platform/internal/QtAccess.h"

#include <QWidget>
#include <algorithm>

// Changes a copy of the widget's present palette, so that the text colours set by FontChanged
// survive.
void SetWidgetColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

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

QWidget* WidgetOf(const TControl& control) { return control.m_widget; }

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

void TControl::SetWidget(QWidget* widget, Press press)
{
    m_widget = widget;
    widget->installEventFilter(new ControlBridge(this, widget, press == Press::Native));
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
        if (m_widget)
            m_parent->ReleaseChildWidget(m_widget);
        m_parent->Realign();
    }
    m_parent = parent;
    if (!m_parent)
        return;
    m_parent->m_controls.push_back(this);
    if (m_widget) {
        m_parent->AdoptChildWidget(m_widget);
        m_widget->setVisible(m_visible);
    }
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
    const QWidget* client = ClientWidget();
    return client ? client->width() : 0;
}

int TControl::ClientHeight() const
{
    const QWidget* client = ClientWidget();
    return client ? client->height() : 0;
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
    SetWidgetColor(m_widget, ToQColor(m_color));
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
    if (m_widget->isWindow())
        m_widget->setWindowTitle(QString::fromStdString(m_caption));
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
