#include "platform/Controls.h"

#include "platform/Application.h"
#include "platform/BmpFile.h"
#include "platform/Exception.h"
#include "platform/QtAccess.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <climits>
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

// Bridges a widget's input and geometry events to its control. Native
// controls (buttons, check boxes) keep their own handling of the press.
class ControlBridge final : public QObject {
public:
    ControlBridge(TControl* control, QWidget* widget, bool native_input)
        : QObject(widget)
        , m_control(control)
        , m_native_input(native_input)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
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
            if (auto* win = dynamic_cast<TWinControl*>(m_control))
                win->Realign();
            return false;
        default:
            return false;
        }
    }

private:
    TControl* m_control;
    bool m_native_input;
    bool m_pressed = false;
};

class FormWidget final : public QWidget {
public:
    explicit FormWidget(TForm* form)
        : m_form(form)
    {
    }
    std::function<void()> on_show;
    std::function<void()> on_close;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ScopedPaint paint(&painter, this);
        TForm* form = m_form;
        Dispatch([form] {
            if (form->OnPaint)
                form->OnPaint(form);
        });
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (on_show && !event->spontaneous())
            on_show();
    }
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        if (on_close)
            on_close();
    }

private:
    TForm* m_form;
};

class ImageWidget final : public QWidget {
public:
    explicit ImageWidget(TImage* image)
        : m_image(image)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        TPicture* picture = m_image->Picture();
        if (picture->Empty())
            return;
        const QImage& image = ImageOf(*picture->Bitmap());
        if (image.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), image);
    }

private:
    TImage* m_image;
};

class BevelWidget final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        // A lowered box: the dark edge runs down the left and along the top
        // (short of the top-right corner), the light edge down the right and
        // along the bottom (short of the bottom-left corner).
        const int w = width();
        const int h = height();
        if (w <= 0 || h <= 0)
            return;
        QPainter painter(this);
        const QColor shadow = ToQColor(clBtnShadow);
        const QColor highlight = ToQColor(clBtnHighlight);
        painter.fillRect(QRect(0, 0, 1, h), shadow);
        painter.fillRect(QRect(0, 0, std::max(w - 1, 0), 1), shadow);
        painter.fillRect(QRect(w - 1, 0, 1, h), highlight);
        if (w > 1)
            painter.fillRect(QRect(1, h - 1, w - 1, 1), highlight);
    }
};

class LabelWidget final : public QLabel {
public:
    bool auto_size = true;
    void FitText()
    {
        if (!auto_size)
            return;
        const QFontMetrics metrics(font());
        resize(metrics.horizontalAdvance(text()), metrics.height());
    }
};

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
        QWidget* widget = m_box.Widget();
        if (!paint.painter || !widget || !paint.surface->isAncestorOf(widget))
            return nullptr;
        m_painter = paint.painter;
        m_painter->save();
        m_painter->translate(widget->mapTo(paint.surface, QPoint(0, 0)));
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

// The window controls of a window, depth first, siblings by tab order: the
// order in which the Tab key visits them.
void CollectTabChain(const TWinControl& parent, std::vector<TWinControl*>& chain)
{
    std::vector<TWinControl*> children;
    for (TControl* child : parent.Controls())
        if (auto* win = dynamic_cast<TWinControl*>(child))
            children.push_back(win);
    std::stable_sort(children.begin(), children.end(), [](const TWinControl* a, const TWinControl* b) {
        const int ka = a->TabOrder() < 0 ? INT_MAX : a->TabOrder();
        const int kb = b->TabOrder() < 0 ? INT_MAX : b->TabOrder();
        return ka < kb;
    });
    for (TWinControl* child : children) {
        chain.push_back(child);
        CollectTabChain(*child, chain);
    }
}

TForm* FormOf(TControl* control)
{
    while (control) {
        if (auto* form = dynamic_cast<TForm*>(control))
            return form;
        control = control->Parent();
    }
    return nullptr;
}

void RebuildTabChain(TControl* control)
{
    TForm* form = FormOf(control);
    if (!form)
        return;
    std::vector<TWinControl*> chain;
    CollectTabChain(*form, chain);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->Widget(), chain[i]->Widget());
}

void SetWidgetColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace

const PaintInProgress& CurrentPaint() { return g_current_paint; }

ScopedPaint::ScopedPaint(QPainter* painter, QWidget* surface)
    : m_previous(g_current_paint)
{
    g_current_paint = PaintInProgress { painter, surface };
}

ScopedPaint::~ScopedPaint() { g_current_paint = m_previous; }

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* Owner)
    : m_owner(Owner)
{
    if (m_owner)
        m_owner->m_owned.push_back(this);
}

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
            if (auto* area = qobject_cast<QScrollArea*>(m_parent->Widget()); area && area->widget() == m_widget)
                area->takeWidget();
            m_widget->setParent(nullptr);
        }
        m_parent->Realign();
    }
    m_parent = parent;
    if (!m_parent)
        return;
    m_parent->m_controls.push_back(this);
    if (m_widget) {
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
        m_widget->setVisible(m_visible);
    }
    if (m_parent_font) {
        m_font = m_parent->m_font;
        FontChanged();
    }
    RebuildTabChain(this);
    if (m_align != alNone)
        m_parent->Realign();
}

int TControl::Left() const
{
    if (!m_widget)
        return 0;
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
        const int extra_w = frame.width() - m_widget->width();
        const int extra_h = frame.height() - m_widget->height();
        m_widget->move(left, top);
        m_widget->resize(std::max(width - extra_w, 0), std::max(height - extra_h, 0));
    } else {
        m_widget->setGeometry(left, top, width, height);
    }
    if (auto* win = dynamic_cast<TWinControl*>(this))
        win->Realign();
    if (m_parent && m_align != alNone)
        m_parent->Realign();
}

TRect TControl::BoundsRect() const { return Bounds(Left(), Top(), Width(), Height()); }

void TControl::SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

int TControl::ClientWidth() const
{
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
    m_parent_font = false;
    FontChanged();
}

void TControl::SetParentFont(bool v)
{
    m_parent_font = v;
    if (v && m_parent) {
        m_font = m_parent->m_font;
        FontChanged();
    }
}

void TControl::FontChanged()
{
    if (m_widget) {
        m_widget->setFont(ToQFont(m_font));
        QPalette palette = m_widget->palette();
        const QColor color = ToQColor(m_font.Color);
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::ButtonText, color);
        palette.setColor(QPalette::Text, color);
        m_widget->setPalette(palette);
        if (auto* label = dynamic_cast<LabelWidget*>(m_widget))
            label->FitText();
    }
    if (auto* win = dynamic_cast<TWinControl*>(this)) {
        for (TControl* child : win->m_controls) {
            if (child->m_parent_font) {
                child->m_font = m_font;
                child->FontChanged();
            }
        }
    }
}

void TControl::SetCaption(const std::string& caption)
{
    m_caption = caption;
    if (!m_widget)
        return;
    const QString text = QString::fromStdString(caption);
    if (m_widget->isWindow()) {
        m_widget->setWindowTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_widget)) {
        button->setText(text);
    } else if (auto* label = dynamic_cast<LabelWidget*>(m_widget)) {
        label->setText(text);
        label->FitText();
    }
}

bool TControl::Visible() const
{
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
    m_visible = v;
    if (m_widget && m_parent)
        m_widget->setVisible(v);
    if (m_parent && m_align != alNone)
        m_parent->Realign();
}

void TControl::Invalidate()
{
    if (!m_widget)
        return;
    if (dynamic_cast<TPaintBox*>(this) && m_widget->parentWidget()) {
        // A paint box has no surface of its own: its parent paints it.
        m_widget->parentWidget()->update(m_widget->geometry());
        return;
    }
    m_widget->update();
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* Owner)
    : TControl(Owner)
{
}

TWinControl::~TWinControl()
{
    DestroyComponents();
    // Children owned elsewhere outlive this window: their widgets leave ours
    // before ours is destroyed.
    while (!m_controls.empty())
        m_controls.back()->SetParent(nullptr);
}

void TWinControl::SetTabOrder(int order)
{
    m_tab_order = order;
    RebuildTabChain(this);
}

bool TWinControl::TabStop() const { return Widget() && Widget()->focusPolicy() != Qt::NoFocus; }

void TWinControl::SetTabStop(bool v)
{
    if (Widget())
        Widget()->setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
}

bool TWinControl::Focused() const { return Widget() && Widget()->hasFocus(); }

void TWinControl::SetFocus()
{
    if (Widget())
        Widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::Realign()
{
    if (m_aligning || !Widget())
        return;
    m_aligning = true;
    int left = 0;
    int top = 0;
    int right = ClientWidth();
    int bottom = ClientHeight();
    auto aligned = [this](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : m_controls)
            if (c->m_align == align && c->m_visible && c->Widget())
                list.push_back(c);
        return list;
    };
    auto by_top = [](const TControl* a, const TControl* b) { return a->Top() < b->Top(); };
    auto by_left = [](const TControl* a, const TControl* b) { return a->Left() < b->Left(); };
    auto place = [](TControl* c, int x, int y, int w, int h) {
        c->Widget()->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
    };

    auto tops = aligned(alTop);
    std::stable_sort(tops.begin(), tops.end(), by_top);
    for (TControl* c : tops) {
        const int h = c->Height();
        place(c, left, top, right - left, h);
        top += h;
    }
    auto bottoms = aligned(alBottom);
    std::stable_sort(bottoms.begin(), bottoms.end(), [&](const TControl* a, const TControl* b) { return by_top(b, a); });
    for (TControl* c : bottoms) {
        const int h = c->Height();
        place(c, left, bottom - h, right - left, h);
        bottom -= h;
    }
    auto lefts = aligned(alLeft);
    std::stable_sort(lefts.begin(), lefts.end(), by_left);
    for (TControl* c : lefts) {
        const int w = c->Width();
        place(c, left, top, w, bottom - top);
        left += w;
    }
    auto rights = aligned(alRight);
    std::stable_sort(rights.begin(), rights.end(), [&](const TControl* a, const TControl* b) { return by_left(b, a); });
    for (TControl* c : rights) {
        const int w = c->Width();
        place(c, right - w, top, w, bottom - top);
        right -= w;
    }
    for (TControl* c : aligned(alClient))
        place(c, left, top, right - left, bottom - top);
    m_aligning = false;
}

// ---------------------------------------------------------------- TForm

struct TForm::Impl {
    FormWidget* widget = nullptr;
    TWinControl* active = nullptr;
    TFormBorderStyle border = bsSizeable;
    TBorderIcons icons = biSystemMenu | biMinimize | biMaximize;
};

namespace {

void ApplyWindowFlags(QWidget* widget, TFormBorderStyle border, TBorderIcons icons)
{
    Qt::WindowFlags flags = Qt::Window;
    if (border == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (icons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (border != bsDialog && (icons & biMinimize))
            flags |= Qt::WindowMinimizeButtonHint;
        if (border != bsDialog && (icons & biMaximize))
            flags |= Qt::WindowMaximizeButtonHint;
    }
    const bool shown = widget->isVisible();
    widget->setWindowFlags(flags);
    if (border == bsSizeable || border == bsNone) {
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        widget->setFixedSize(widget->size());
    }
    if (shown)
        widget->show();
}

TWinControl* FirstTabStop(TForm& form)
{
    std::vector<TWinControl*> chain;
    CollectTabChain(form, chain);
    for (TWinControl* c : chain) {
        QWidget* w = c->Widget();
        if (w && c->TabStop() && w->isEnabled() && w->isVisibleTo(form.Widget()))
            return c;
    }
    return nullptr;
}

} // namespace

TForm::TForm(TComponent* Owner)
    : TWinControl(Owner)
    , m_impl(std::make_unique<Impl>())
{
    auto* widget = new FormWidget(this);
    m_impl->widget = widget;
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    widget->setAutoFillBackground(true);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->on_show = [this] {
        TWinControl* target = m_impl->active ? m_impl->active : FirstTabStop(*this);
        if (target)
            target->SetFocus();
    };
    widget->on_close = [this] {
        // Closing the main window ends the program, whatever else is open.
        if (Application && Application->MainForm() == this)
            QCoreApplication::quit();
    };
    SetWidget(widget);
    ApplyWindowFlags(widget, m_impl->border, m_impl->icons);
}

TForm::~TForm() { DestroyComponents(); }

void TForm::SetClientSize(int width, int height)
{
    Widget()->resize(std::max(width, 0), std::max(height, 0));
    if (m_impl->border != bsSizeable && m_impl->border != bsNone)
        Widget()->setFixedSize(Widget()->size());
    Realign();
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    m_impl->border = style;
    ApplyWindowFlags(Widget(), m_impl->border, m_impl->icons);
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    m_impl->icons = icons;
    ApplyWindowFlags(Widget(), m_impl->border, m_impl->icons);
}

void TForm::SetAutoScroll(bool)
{
    // A Qt window has no scroll bars of its own: it never scrolls.
}

void TForm::SetScaled(bool)
{
    // The application turns off high-DPI scaling for every window, and fonts
    // are sized in pixels: the layout is never rescaled.
}

void TForm::SetIcon(const std::string& resource_name)
{
    // The resource is a Windows icon, read by our own reader: Qt's image
    // reader would load every image plugin it has to learn who reads it.
    QFile file(QStringLiteral(":/") + QString::fromStdString(resource_name));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QImage image;
    try {
        image = DecodeIcon(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    } catch (const Exception&) {
        return; // a window without its icon still works
    }
    const QIcon icon(QPixmap::fromImage(image));
    Widget()->setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

void TForm::SetActiveControl(TWinControl* control)
{
    m_impl->active = control;
    if (control && Widget()->isVisible())
        control->SetFocus();
}

void TForm::Show()
{
    Widget()->show();
    Widget()->activateWindow();
}

void TForm::Close() { Widget()->close(); }

void TForm::DoCreate()
{
    Dispatch([this] {
        if (OnCreate)
            OnCreate(this);
    });
}

// ---------------------------------------------------------------- TPanel

TPanel::TPanel(TComponent* Owner)
    : TWinControl(Owner)
{
    auto* frame = new QFrame;
    frame->setAutoFillBackground(true);
    frame->setFocusPolicy(Qt::NoFocus);
    SetWidget(frame);
    SetBevelOuter(bvRaised);
}

void TPanel::SetBevelOuter(TBevelCut cut)
{
    auto* frame = static_cast<QFrame*>(Widget());
    switch (cut) {
    case bvNone:
        frame->setFrameStyle(QFrame::NoFrame);
        break;
    case bvLowered:
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(1);
        break;
    case bvRaised:
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setLineWidth(1);
        break;
    }
}

// ---------------------------------------------------------------- TImage

TImage::TImage(TComponent* Owner)
    : TControl(Owner)
    , m_picture(std::make_unique<TPicture>())
{
    auto* widget = new ImageWidget(this);
    SetWidget(widget);
    m_picture->SetOnChange([widget] { widget->update(); });
}

TImage::~TImage()
{
    // The widget paints from the picture: it goes first.
    DestroyComponents();
    SetParent(nullptr);
}

TCanvas* TImage::Canvas()
{
    if (m_picture->Empty())
        m_picture->Bitmap()->SetSize(Width(), Height());
    return m_picture->Bitmap()->Canvas();
}

// ---------------------------------------------------------------- TPaintBox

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
    if (!m_canvas)
        m_canvas = std::make_unique<PaintBoxCanvas>(*this);
    return m_canvas.get();
}

// ---------------------------------------------------------------- TBevel

TBevel::TBevel(TComponent* Owner)
    : TControl(Owner)
{
    auto* widget = new BevelWidget;
    widget->setAttribute(Qt::WA_NoSystemBackground);
    SetWidget(widget);
}

// ---------------------------------------------------------------- TScrollBox

TScrollBox::TScrollBox(TComponent* Owner)
    : TWinControl(Owner)
{
    auto* area = new QScrollArea;
    area->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(false);
    area->setFocusPolicy(Qt::NoFocus);
    area->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    area->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    SetWidget(area);
}

void TScrollBox::SetHorzScrollBarVisible(bool v)
{
    static_cast<QScrollArea*>(Widget())->setHorizontalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int TScrollBox::VertScrollPosition() const { return static_cast<QScrollArea*>(Widget())->verticalScrollBar()->value(); }

void TScrollBox::SetVertScrollPosition(int position)
{
    static_cast<QScrollArea*>(Widget())->verticalScrollBar()->setValue(position);
}

// ---------------------------------------------------------------- TButton

TButton::TButton(TComponent* Owner)
    : TWinControl(Owner)
{
    auto* button = new QPushButton;
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    SetWidget(button);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        Dispatch([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* Owner)
    : TWinControl(Owner)
{
    auto* box = new QCheckBox;
    box->setFocusPolicy(Qt::StrongFocus);
    SetWidget(box);
    QObject::connect(box, &QCheckBox::clicked, box, [this] {
        Dispatch([this] {
            if (OnClick)
                OnClick(this);
        });
    });
    // Only the program greys the box; a click on a greyed box checks it, and
    // from then on clicks toggle between checked and unchecked.
    QObject::connect(box, &QCheckBox::stateChanged, box, [box](int state) {
        if (state != Qt::PartiallyChecked)
            box->setTristate(false);
    });
}

bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(Widget())->checkState() == Qt::Checked; }

void TCheckBox::SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }

TCheckBoxState TCheckBox::State() const
{
    switch (static_cast<QCheckBox*>(Widget())->checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState state)
{
    auto* box = static_cast<QCheckBox*>(Widget());
    if (state == cbGrayed) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    } else {
        box->setCheckState(state == cbChecked ? Qt::Checked : Qt::Unchecked);
        box->setTristate(false);
    }
}

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* Owner)
    : TControl(Owner)
{
    auto* label = new LabelWidget;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMargin(0);
    label->setIndent(0);
    SetWidget(label);
}

void TLabel::SetAutoSize(bool v)
{
    auto* label = static_cast<LabelWidget*>(Widget());
    label->auto_size = v;
    label->FitText();
}
