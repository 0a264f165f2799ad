#include "platform/Controls.h"

#include "platform/Dispatch.h"
#include "platform/internal/QtAccess.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace {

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

// A native button's click runs the control's OnClick under the error path.
void ConnectClick(QAbstractButton* button, TControl* control)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [control] {
        Dispatch([control] {
            if (control->OnClick)
                control->OnClick(control);
        });
    });
}

} // namespace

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
    case bvRaised:
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setLineWidth(1);
        break;
    }
}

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
    // With its horizontal bar hidden the box never scrolls sideways: the
    // area gives the bar a range whenever its child is wider than the view
    // (the vertical bar takes part of the view), and a horizontal wheel or
    // gesture would move the child left with no bar to show it. The range
    // is taken away again each time it is given.
    QScrollBar* bar = area->horizontalScrollBar();
    QObject::connect(bar, &QScrollBar::rangeChanged, area, [area, bar] {
        if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            bar->setRange(0, 0);
    });
    SetWidget(area);
}

TScrollBox::~TScrollBox()
{
    // Its child leaves the area while the area still takes it back.
    while (!Controls().empty())
        Controls().back()->SetParent(nullptr);
}

void TScrollBox::ColorChanged()
{
    // The frame and the view inside it, where the child scrolls.
    auto* area = static_cast<QScrollArea*>(Widget());
    const QColor color = ToQColor(Color());
    SetWidgetColor(area, color);
    area->viewport()->setBackgroundRole(QPalette::Window);
    area->viewport()->setAutoFillBackground(true);
    SetWidgetColor(area->viewport(), color);
}

QWidget* TScrollBox::ClientWidget() const { return static_cast<QScrollArea*>(Widget())->viewport(); }

void TScrollBox::AdoptChildWidget(QWidget* child)
{
    // The scroll area scrolls one widget; it must keep the size the control
    // is given, and not paint a background of its own.
    const QSize size = child->size();
    static_cast<QScrollArea*>(Widget())->setWidget(child);
    child->setAutoFillBackground(false);
    child->resize(size);
}

void TScrollBox::ReleaseChildWidget(QWidget* child)
{
    auto* area = static_cast<QScrollArea*>(Widget());
    if (area->widget() == child)
        area->takeWidget();
    child->setParent(nullptr);
}

void TScrollBox::SetHorzScrollBarVisible(bool v)
{
    auto* area = static_cast<QScrollArea*>(Widget());
    area->setHorizontalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (!v)
        area->horizontalScrollBar()->setRange(0, 0);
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
    SetWidget(button, Press::Native);
    ConnectClick(button, this);
}

void TButton::TextChanged() { static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(Caption())); }

// ---------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* Owner)
    : TWinControl(Owner)
{
    auto* box = new QCheckBox;
    box->setFocusPolicy(Qt::StrongFocus);
    SetWidget(box, Press::Native);
    ConnectClick(box, this);
    // Only the program greys the box; a click on a greyed box checks it, and
    // from then on clicks toggle between checked and unchecked.
    QObject::connect(box, &QCheckBox::stateChanged, box, [box](int state) {
        if (state != Qt::PartiallyChecked)
            box->setTristate(false);
    });
}

void TCheckBox::TextChanged() { static_cast<QCheckBox*>(Widget())->setText(QString::fromStdString(Caption())); }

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

void TLabel::FontChanged()
{
    TControl::FontChanged();
    static_cast<LabelWidget*>(Widget())->FitText();
}

void TLabel::TextChanged()
{
    auto* label = static_cast<LabelWidget*>(Widget());
    label->setText(QString::fromStdString(Caption()));
    label->FitText();
}
