#include "platform/Controls.h"

#include "platform/BmpFile.h"
#include "platform/Dispatch.h"
#include "platform/Exception.h"
#include "platform/internal/PaintInProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

namespace {

class FormWidget final : public QWidget {
public:
    explicit FormWidget(TForm* form)
        : m_form(form)
    {
    }
    std::function<void()> on_show;
    std::function<void()> on_close;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // On a screen of more than one device pixel a pixel, the copies of
        // tiles into the strip are magnified by whole pixels, never smoothed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        ScopedPaint paint(&painter, this, event->region());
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

} // namespace

struct TForm::Impl {
    FormWidget* widget = nullptr;
    TWinControl* active = nullptr;
    TBorderIcons icons = biSystemMenu | biMinimize | biMaximize;
    bool main = false;
};

namespace {

// A sizeable frame with a title and the given boxes.
void ApplyWindowFlags(QWidget* widget, TBorderIcons icons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (icons & biMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    const bool shown = widget->isVisible();
    widget->setWindowFlags(flags);
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (shown)
        widget->show();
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
        TWinControl* target = m_impl->active ? m_impl->active : FirstTabStop();
        if (target)
            target->SetFocus();
    };
    widget->on_close = [this] {
        // Closing the main window ends the program, whatever else is open.
        if (m_impl->main)
            QCoreApplication::quit();
    };
    SetWidget(widget);
    ApplyWindowFlags(widget, m_impl->icons);
}

TForm::~TForm() { DestroyComponents(); }

void TForm::SetClientSize(int width, int height)
{
    Widget()->resize(std::max(width, 0), std::max(height, 0));
    Realign();
}

void TForm::SetBorderStyle(TFormBorderStyle)
{
    // Sizeable is the one style there is: nothing changes.
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    m_impl->icons = icons;
    ApplyWindowFlags(Widget(), m_impl->icons);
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

void TForm::DoCreate()
{
    Dispatch([this] {
        if (OnCreate)
            OnCreate(this);
    });
}

void TForm::BecomeMainForm() { m_impl->main = true; }

TWinControl* TForm::FirstTabStop() const
{
    for (TWinControl* c : TabChain()) {
        QWidget* w = WidgetOf(*c);
        if (w && c->TabStop() && w->isEnabled() && w->isVisibleTo(Widget()))
            return c;
    }
    return nullptr;
}

void TForm::TabChainChanged()
{
    const std::vector<TWinControl*> chain = TabChain();
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(WidgetOf(*chain[i - 1]), WidgetOf(*chain[i]));
}
