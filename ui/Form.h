#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>

namespace ui {

/// The cream background every window of the program has.
inline const QColor Cream(255, 251, 240);

/// A top-level window placed by its outer rectangle, frame included wherever the window system
/// reports a frame. Child elements go on client(), whose coordinates start under the menu bar.
class Form : public QMainWindow {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);

    QWidget* client() const { return client_; }

    /// Places the window so that its outer rectangle, frame included, is `outer`.
    void setOuterGeometry(const QRect& outer);
    /// Places the window's frame at `topLeft` and gives it a client area of `clientSize`
    /// that the user cannot resize.
    void setFixedClientGeometry(const QPoint& topLeft, const QSize& clientSize);
    /// A dialog border: fixed size, title and close button, no minimise or maximise.
    void setDialogBorder();

    void setBackground(const QColor& colour);

    /// Shows the window without blocking any other, restored if it was minimised; one already
    /// open only comes to the front.
    void showInFront();

    /// Frame widths as the window system reports them now; zero before it decorates the window.
    QMargins frameMargins() const;

    /// Fits the labels that wait for the window to be shown (ui::Label), as showing does; for
    /// whoever needs their sizes before.
    void layOutText();

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;

private:
    void applyGeometry();

    QWidget* client_;
    QRect outer_;
    QSize fixedClient_;
    QMargins applied_;
    bool placed_ = false;
};

} // namespace ui
