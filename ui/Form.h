#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <optional>

namespace ui {

class FocusOffers;

/// The cream background every window of the program has.
inline const QColor Cream(255, 251, 240);

/// Where `window` goes to lie inside `area`: moved just enough, or not at all when it fits. One
/// larger than the area keeps its top-left corner, title bar and all, on it.
QRect placedInside(const QRect& window, const QRect& area);

/// A top-level window placed by its outer rectangle, frame included wherever the window system
/// reports a frame. Child elements go on client(), whose coordinates start under the menu bar.
class Form : public QMainWindow {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);

    QWidget* client() const { return client_; }

    /// Places the window so that its outer rectangle, frame included, is `outer`, or as near
    /// as lies inside its screen's available area. Where the window manager's frame leaves
    /// less room than the content needs, the client area keeps the content's size and the
    /// frame adds to it, its top-left corner still at the place given.
    void setOuterGeometry(const QRect& outer);
    /// Places the window's frame at `topLeft` and gives it a client area of `clientSize`
    /// that the user cannot resize; a screen too small for that place moves it as above.
    void setFixedClientGeometry(const QPoint& topLeft, const QSize& clientSize);
    /// A dialog border: fixed size, title and close button, no minimise or maximise.
    void setDialogBorder();
    /// The window this one belongs to: when this one hides while it has the keyboard, the
    /// keyboard goes back to the owner, wherever the window manager would have put it.
    void setOwner(Form& owner) { owner_ = &owner; }
    /// On Windows, the window never takes the activation, nor the keyboard with it: not when it
    /// is shown, nor when it is clicked, nor when a window manager under Wine offers it the focus.
    /// On X, it takes the keyboard only as the user or the program asks (a click on it or its
    /// frame, the window manager's switching between windows, present() with Activation::Take),
    /// never by the window manager's own choice as it appears or as another window goes.
    void refuseActivation();
    /// Whether the window has an entry of its own in the task bar (ui::TaskBar).
    void setTaskBarEntry(bool entry) { taskBarEntry_ = entry; }
    /// The window this one is designed to lie just below: where a thick frame makes that one
    /// taller than designed, this one's place moves down as far as it must not to cover it.
    void setBelow(Form& above);

    /// Whether showing a window hands it the keyboard.
    enum class Activation { Take, Keep };

    /// Shows the window without blocking any other, restored if it was minimised; one already
    /// open only comes to the front. With Activation::Keep the window that has the keyboard
    /// keeps it, even where the window manager activates a newly mapped window.
    void present(Activation activation);
    void showInFront() { present(Activation::Take); }

    /// Frame widths as the window system reports them (on X, `_NET_FRAME_EXTENTS`, or the
    /// window manager's frame window where it publishes none); zero before it decorates the
    /// window. While the window is hidden, the frame it last had.
    QMargins frameMargins() const;

    /// The client area the content needs: every child of client(), hidden ones too, with the
    /// menu bar above them. A child that already runs off the left or top edge (a band cut on
    /// purpose) counts only along the other axis.
    QSize contentSize() const;

    /// Applies the small-screen rule again for an available area that changed: a shown window
    /// that the area would leave partly outside moves just enough to lie inside.
    void keepInside(const QRect& area);

    void setVisible(bool visible) override;

    /// Withdraws a hidden window from the window manager once more, as hiding does on X: for a
    /// window manager that mapped it after the program had hidden it, handling a request to show
    /// it that the hiding had overtaken. Nothing elsewhere.
    void withdrawAgain();
    /// Whether the window manager has given the window up, as it does on a withdrawal: on X, a
    /// window it has taken out of its frame with its WM_STATE gone or withdrawn. A window it
    /// only hides (on another desktop, say) stays its own; false elsewhere.
    bool givenUpByWindowManager() const;

signals:
    /// The outer rectangle the window was placed by, frame included, before a small screen
    /// moved it.
    void outerPlaced(const QRect& outer);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyGeometry();
    void placeFrameAt(const QPoint& topLeft);
    void frameMayHaveChanged(bool fromWindowSystem);
    void dropGroupTransience();
    void adjustHints();

    QWidget* client_;
    QRect outer_;
    QSize fixedClient_;
    QMargins applied_;
    // The frame as last read while the window was mapped: a hidden window's frame window is
    // gone, or no longer its parent, and reads as none.
    mutable std::optional<QMargins> frame_;
    // The client size last asked of the window system, and whether the window manager holds
    // the window at another.
    QSize asked_;
    bool sizeImposed_ = false;
    bool placed_ = false;
    bool fixedSize_ = false;
    bool watchingExposure_ = false;
    // Where the window's frame stood when the program last hid it.
    std::optional<QPoint> hiddenAt_;
    Form* owner_ = nullptr;
    bool taskBarEntry_ = true;
    // Where the window refuses the activation that nobody asked for.
    FocusOffers* focusOffers_ = nullptr;
    // The outer rectangle of the window this one lies below, as it was last placed.
    QRect above_;
};

} // namespace ui
