#include "platform/Controls.h"

#include <QWidget>
#include <algorithm>
#include <climits>

TWinControl::TWinControl(TComponent* Owner)
    : TControl(Owner)
{
}

TWinControl::~TWinControl()
{
    // Owned components go first; the loop after this ends only because SetParent(nullptr) takes
    // the child out of m_controls.
    DestroyComponents();
    // Children owned elsewhere outlive this window: their widgets leave ours
    // before ours is destroyed.
    while (!m_controls.empty())
        m_controls.back()->SetParent(nullptr);
}

void TWinControl::SetTabOrder(int order)
{
    m_tab_order = order;
    TabChainChanged();
}

void TWinControl::AdoptChildWidget(QWidget* child)
{
    const QRect bounds = child->geometry();
    child->setParent(Widget());
    child->setGeometry(bounds);
}

void TWinControl::ReleaseChildWidget(QWidget* child) { child->setParent(nullptr); }

void TWinControl::JoinTabChain(std::vector<TWinControl*>& siblings) { siblings.push_back(this); }

std::vector<TWinControl*> TWinControl::TabChain() const
{
    std::vector<TWinControl*> chain;
    CollectTabChain(chain);
    return chain;
}

void TWinControl::CollectTabChain(std::vector<TWinControl*>& chain) const
{
    // Depth first, siblings by tab order (the ones without one last).
    std::vector<TWinControl*> children;
    for (TControl* child : m_controls)
        child->JoinTabChain(children);
    // A negative order counts as INT_MAX, so orders 2, -1, 0 come out as 0, 2, -1; equal orders
    // keep their m_controls order.
    std::stable_sort(children.begin(), children.end(), [](const TWinControl* a, const TWinControl* b) {
        const int ka = a->TabOrder() < 0 ? INT_MAX : a->TabOrder();
        const int kb = b->TabOrder() < 0 ? INT_MAX : b->TabOrder();
        return ka < kb;
    });
    for (TWinControl* child : children) {
        chain.push_back(child);
        child->CollectTabChain(chain);
    }
}

bool TWinControl::TabStop() const { return Widget() && Widget()->focusPolicy() != Qt::NoFocus; }

void TWinControl::SetTabStop(bool v)
{
    // The widget's focus policy is the only store for this setting, so without a widget the call
    // changes nothing.
    if (Widget())
        Widget()->setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (TControl* child : m_controls) {
        // A child with its own font is skipped, and so is everything below it.
        if (child->m_parent_font) {
            child->m_font = Font();
            child->FontChanged();
        }
    }
}

void TWinControl::BoundsChanged() { Realign(); }

bool TWinControl::Focused() const { return Widget() && Widget()->hasFocus(); }

void TWinControl::SetFocus()
{
    if (Widget())
        Widget()->setFocus(Qt::OtherFocusReason);
}

// alTop controls stack from the top at their own heights and take the full
// width; an alClient control fills what is left below them.
void TWinControl::Realign()
{
    // The flag stops a nested pass if moving a child leads back here.
    if (m_aligning || !Widget())
        return;
    m_aligning = true;
    const int width = ClientWidth();
    const int height = ClientHeight();
    int top = 0;
    auto aligned = [this](TAlign align) {
        std::vector<TControl*> list;
        for (TControl* c : m_controls)
            if (c->m_align == align && c->m_visible && c->Widget())
                list.push_back(c);
        return list;
    };
    auto by_top = [](const TControl* a, const TControl* b) { return a->Top() < b->Top(); };
    auto place = [](TControl* c, int x, int y, int w, int h) {
        c->Widget()->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
    };

    auto tops = aligned(alTop);
    std::stable_sort(tops.begin(), tops.end(), by_top);
    for (TControl* c : tops) {
        const int h = c->Height();
        place(c, 0, top, width, h);
        top += h;
    }
    // With tops of 30 and 20 in a client height of 40, top is 50 and the height of -10 is clamped
    // to 0.
    for (TControl* c : aligned(alClient))
        place(c, 0, top, width, height - top);
    m_aligning = false;
}
