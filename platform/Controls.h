#pragma once

#include "platform/Graphics.h"
#include "platform/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// Owns the components created with it as their Owner and destroys them with itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return m_owner; }
    std::string Name;

protected:
    // Destroys the owned components now, newest first. Destructors of classes
    // whose parts the owned components still use call it before those parts go.
    void DestroyComponents();

private:
    TComponent* m_owner;
    std::vector<TComponent*> m_owned;
};

class ControlBridge;
class TApplication;
class TWinControl;

// A control: a rectangle inside its parent's client area. Positions are
// relative to the parent's client area; in a scroll box they are in the
// scrolled coordinates (Top is negative when scrolled down).
class TControl : public TComponent {
public:
    explicit TControl(TComponent* Owner);
    ~TControl() override;

    TWinControl* Parent() const { return m_parent; }
    void SetParent(TWinControl* parent);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const;
    void SetBoundsRect(const TRect& r);
    int ClientWidth() const;
    int ClientHeight() const;

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    // The control's own font; ParentFont controls follow their parent's.
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    bool ParentFont() const { return m_parent_font; }
    void SetParentFont(bool v);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

    bool Visible() const;
    void SetVisible(bool v);

    // Marks the control's rectangle for repainting with the background erased;
    // the repaint comes from the message loop, and several marks give one.
    virtual void Invalidate();

    TMouseEvent OnMouseDown;
    TNotifyEvent OnClick;

protected:
    // The widget behind the control; the rest of the layer and its tests
    // reach it through WidgetOf (platform/internal/QtAccess.h).
    QWidget* Widget() const { return m_widget; }
    // Who handles a press on the widget: the bridge, which runs OnMouseDown,
    // or the widget itself (a native button or check box).
    enum class Press { Bridged,
        Native };
    // The platform's controls hand over their widget here.
    void SetWidget(QWidget* widget, Press press = Press::Bridged);
    // The widget whose size is the client area: the control's own, or the
    // view inside its frame.
    virtual QWidget* ClientWidget() const { return m_widget; }
    virtual void FontChanged();
    virtual void ColorChanged();
    // After the caption has changed (the widget exists).
    virtual void TextChanged();
    // After the control's size or place has changed.
    virtual void BoundsChanged() { }
    // After a window control has come or gone, or its tab order changed:
    // passed up to the window, which puts its tab chain in order again.
    virtual void TabChainChanged();

private:
    // A window control adds itself to its parent's tab chain here.
    virtual void JoinTabChain(std::vector<TWinControl*>&) { }

    QWidget* m_widget = nullptr;
    TWinControl* m_parent = nullptr;
    TAlign m_align = alNone;
    TColor m_color = clBtnFace;
    TFont m_font;
    bool m_parent_font = true;
    bool m_visible = true;
    std::string m_caption;
    friend class ControlBridge;
    friend class TWinControl;
    friend QWidget* WidgetOf(const TControl& control);
};

// A control that can hold other controls and take the keyboard focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* Owner);
    ~TWinControl() override;

    const std::vector<TControl*>& Controls() const { return m_controls; }

    int TabOrder() const { return m_tab_order; }
    void SetTabOrder(int order);
    bool TabStop() const;
    void SetTabStop(bool v);
    bool Focused() const;
    void SetFocus();

    // Lays out the aligned children in the client area again.
    void Realign();

protected:
    void FontChanged() override;
    void BoundsChanged() override;
    // The window controls inside this one, depth first, siblings by tab
    // order: the order in which the Tab key visits them.
    std::vector<TWinControl*> TabChain() const;
    // A child control's widget comes into this control, keeping its bounds,
    // or leaves it.
    virtual void AdoptChildWidget(QWidget* child);
    virtual void ReleaseChildWidget(QWidget* child);

private:
    void JoinTabChain(std::vector<TWinControl*>& siblings) override;
    void CollectTabChain(std::vector<TWinControl*>& chain) const;
    std::vector<TControl*> m_controls;
    int m_tab_order = -1;
    bool m_aligning = false;
    friend class TControl;
};

// A window's frame: sizeable, the one style there is.
enum TFormBorderStyle { bsSizeable };

using TBorderIcons = unsigned;
inline constexpr TBorderIcons biSystemMenu = 1u << 0;
inline constexpr TBorderIcons biMinimize = 1u << 1;
inline constexpr TBorderIcons biMaximize = 1u << 2;

// A top-level window. Left and Top place its outer frame on the screen (with
// no window manager there is no frame: they place the client area).
// OnPaint runs on every repaint of the window, after the background (Color)
// is erased and before the child controls paint.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* Owner);
    ~TForm() override;

    void SetClientSize(int width, int height);
    void SetBorderStyle(TFormBorderStyle style);
    void SetBorderIcons(TBorderIcons icons);
    // Scroll bars of the window itself; off means it never shows them.
    void SetAutoScroll(bool v);
    // Whether the layout is rescaled on other dot densities.
    void SetScaled(bool v);
    // Loads the window's and the application's icon from the program's
    // resources by name, e.g. "MAINICON".
    void SetIcon(const std::string& resource_name);
    // The control that gets the focus when the window is shown.
    void SetActiveControl(TWinControl* control);

    void Show();

    TNotifyEvent OnCreate;
    TNotifyEvent OnPaint;

    // Runs OnCreate the way window creation does: an exception that escapes it
    // is shown in the application's error box and creation goes on.
    void DoCreate();

protected:
    void TabChainChanged() override;

private:
    // The application makes its first window the main one: closing it ends
    // the program.
    friend class TApplication;
    void BecomeMainForm();
    TWinControl* FirstTabStop() const;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A plain area in a colour (clBtnFace unless set), holding other controls.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* Owner);
    enum TBevelCut { bvNone,
        bvRaised };
    void SetBevelOuter(TBevelCut cut);
};

// Shows its picture at its own top-left corner, at the picture's size: not
// stretched, not centred; beyond the picture the parent shows through.
class TImage : public TControl {
public:
    explicit TImage(TComponent* Owner);
    ~TImage() override;

    // Loading a file into it keeps only the part the control shows: its
    // top-left corner of the control's size at the time of the load.
    TPicture* Picture() { return m_picture.get(); }
    // The picture's canvas. On an empty picture it first makes a white bitmap
    // of the control's size. Drawing on it reaches the screen at the next repaint.
    TCanvas* Canvas();

private:
    std::unique_ptr<TPicture> m_picture;
};

// A transparent control with no background of its own. Its Canvas draws on
// the parent window's surface while that window paints (clipped to the box);
// outside a paint, drawing on it goes nowhere.
class TPaintBox : public TControl {
public:
    explicit TPaintBox(TComponent* Owner);
    TCanvas* Canvas();
    void Invalidate() override;

private:
    std::unique_ptr<TCanvas> m_canvas;
};

// A lowered box frame (dark top-left edge, light bottom-right edge).
class TBevel : public TControl {
public:
    explicit TBevel(TComponent* Owner);
};

// A scrolling area with a single sunken border. Its one child control is
// scrolled: the scroll range follows the child's height, and scrolling down
// by P gives the child the Top -P.
class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* Owner);
    ~TScrollBox() override;
    // Hidden, the horizontal bar takes the sideways scrolling with it: the
    // child's Left stays 0 whatever wheel or gesture comes.
    void SetHorzScrollBarVisible(bool v);
    int VertScrollPosition() const;
    void SetVertScrollPosition(int position);

protected:
    void ColorChanged() override;
    QWidget* ClientWidget() const override;
    // The area scrolls its one child widget.
    void AdoptChildWidget(QWidget* child) override;
    void ReleaseChildWidget(QWidget* child) override;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* Owner);

protected:
    void TextChanged() override;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* Owner);
    bool Checked() const; // a greyed box is not checked
    void SetChecked(bool v);
    TCheckBoxState State() const;
    void SetState(TCheckBoxState state);

protected:
    void TextChanged() override;
};

// A line of text in its parent's colour; with AutoSize it sizes itself to the text.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* Owner);
    void SetAutoSize(bool v);

protected:
    void FontChanged() override;
    void TextChanged() override;
};
