#include "Button.h"

#include <QKeyEvent>

namespace ui {

Button::Button(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption)
    : QPushButton(caption, parent) {
    setObjectName(name);
    setGeometry(geometry);
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void Button::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    emit entered();
}

void Button::keyPressEvent(QKeyEvent* event) {
    // Qt presses only default buttons with Enter; here the focused button is the one pressed.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace ui
