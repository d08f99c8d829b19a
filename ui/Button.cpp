#include "ui/Button.h"

#include <QFocusEvent>
#include <QPointer>
#include <QVariant>

namespace ui {

namespace {

// The window's button that last received the focus, kept on the window; it clears itself when
// that button goes, so that a new one made in its place is not taken for it.
const char* const CurrentControl = "ui_currentControl";

} // namespace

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
    // The reason alone cannot tell: a focus set while the window was inactive arrives with the
    // activation's reason, and the menu bar gives the keyboard back with a reason of its own.
    QWidget* w = window();
    if (w->property(CurrentControl).value<QPointer<Button>>() == this)
        return;
    w->setProperty(CurrentControl, QVariant::fromValue(QPointer<Button>(this)));
    emit entered();
}

} // namespace ui
