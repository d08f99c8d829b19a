#pragma once

#include <QWidget>
#include <functional>

namespace ui {

/// Calls `handOn` each time the window manager offers the keyboard to `window`, a window that
/// takes no input focus (Qt::WindowDoesNotAcceptFocus), other than for a click on it: on X, the
/// WM_TAKE_FOCUS that a window manager sends to such a window where it would otherwise have
/// focused it, on a dialog's closing for one. Without it the keyboard would stay with no window
/// at all. Nothing is called on other window systems.
void onFocusOffered(QWidget& window, std::function<void()> handOn);

/// Asks the window manager to activate `window` with a request dated now rather than at the
/// last input Qt saw, which a window manager that has moved the keyboard since refuses.
void activateNow(QWidget& window);

} // namespace ui
