#include "ui/Button.h"

#include <QFocusEvent>
#include <QVariant>

namespace ui {

namespace {

// The window's control that last received the focus, kept on the window. It is only compared
// with a button, never used, so a control gone since then does no harm.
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
    const auto* current = reinterpret_cast<const void*>(w->property(CurrentControl).toULongLong());
    if (current == this)
        return;
    w->setProperty(CurrentControl, QVariant::fromValue(reinterpret_cast<qulonglong>(this)));
    emit entered();
}

} // namespace ui
