#pragma once

#include <QIcon>
#include <QImage>

namespace ui {

/// The program's icon, 32 × 32 pixel art. It also holds the art enlarged two, three and four
/// times pixel by pixel, so screens of high density show it sharp. Built once, on the first
/// call, which needs a QGuiApplication.
QIcon ProgramIcon();

/// The icon's art as a `size` × `size` picture: enlarged pixel by pixel by the largest whole
/// factor that fits, centred on transparency where `size` is no multiple of 32. Below 32 the
/// art is scaled down smoothly.
QImage ProgramIconImage(int size);

} // namespace ui
