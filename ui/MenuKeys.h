#pragma once

class QMainWindow;

namespace ui {

/// Makes F10 take the keyboard to the menu bar of `window` and give it back, as Alt does: the
/// key that opens the menu bar on most desktops.
void openMenuBarWithF10(QMainWindow& window);

} // namespace ui
