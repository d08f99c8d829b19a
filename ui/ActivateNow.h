#pragma once

#include <QWidget>

namespace ui {

/// Asks the window manager to activate `window` with a request dated now rather than at the
/// last input Qt saw, which a window manager that has moved the keyboard since refuses (xfwm4,
/// once a dialog has closed). Elsewhere than on X, the same as activateWindow().
void activateNow(QWidget& window);

} // namespace ui
