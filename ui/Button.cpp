#include "Button.h"

#include <QFocusEvent>

namespace ui {

Button::Button(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption)
    : QPushButton(caption, parent) {
    setObjectName(name);
    setGeometry(geometry);
    // Enter presses the focused button, as Space does, in every window.
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
}

void Button::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    // Only a move of the focus between controls counts; getting it back with the window's
    // activation or after a menu closes does not.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        emit entered();
}

} // namespace ui
