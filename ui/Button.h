#pragma once

#include <QPushButton>

namespace ui {

/// A push button that Space and Enter press while it has the focus, and that reports when it
/// becomes its window's current control, however the focus reaches it: moved from another
/// control now, or set while the window was inactive and delivered with its activation. The
/// focus coming back to it while it already was the current control (the window activated
/// again, a menu or the menu bar let go of the keyboard) reports nothing.
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption);

signals:
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace ui
