#pragma once

#include <QIcon>

namespace ui {

/// The program's icon, 32 × 32 pixel art. It also holds the art enlarged two, three and four
/// times pixel by pixel, so screens of high density show it sharp. Needs a QGuiApplication.
QIcon ProgramIcon();

} // namespace ui
