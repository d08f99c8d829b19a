#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <optional>

namespace ui {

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
    /// as lies inside its screen's available area.
    void setOuterGeometry(const QRect& outer);
    /// Places the window's frame at `topLeft` and gives it a client area of `clientSize`
    /// that the user cannot resize; a screen too small for that place moves it as above.
    void setFixedClientGeometry(const QPoint& topLeft, const QSize& clientSize);
    /// A dialog border: fixed size, title and close button, no minimise or maximise.
    void setDialogBorder();
    /// The window this one belongs to: when this one hides while it has the keyboard, the
    /// keyboard goes back to the owner, wherever the window manager would have put it.
    void setOwner(Form& owner) { owner_ = &owner; }

    /// Whether showing a window hands it the keyboard.
    enum class Activation { Take, Keep };

    /// Shows the window without blocking any other, restored if it was minimised; one already
    /// open only comes to the front. With Activation::Keep the window that has the keyboard
    /// keeps it, even where the window manager activates a newly mapped window.
    void present(Activation activation);
    void showInFront() { present(Activation::Take); }

    /// Frame widths as the window system reports them now; zero before it decorates the window.
    QMargins frameMargins() const;

protected:
    bool event(QEvent* event) override;

private:
    void applyGeometry();

    QWidget* client_;
    QRect outer_;
    QSize fixedClient_;
    QMargins applied_;
    bool placed_ = false;
    bool fixedSize_ = false;
    // Where the window's frame stood when the program last hid it.
    std::optional<QPoint> hiddenAt_;
    Form* owner_ = nullptr;
};

} // namespace ui
