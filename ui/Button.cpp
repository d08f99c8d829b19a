#include "Button.h"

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
    emit entered();
}

} // namespace ui
