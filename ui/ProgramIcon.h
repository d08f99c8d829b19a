#pragma once

#include <QIcon>
#include <QImage>

namespace ui {

/// The program's icon, pixel art drawn at 16, 32 and 48 pixels. It also holds the 32 × 32 art
/// enlarged two, three and four times pixel by pixel, so screens of high density show it sharp.
/// Built once, on the first call, which needs a QGuiApplication.
QIcon programIcon();

/// The icon as a `size` × `size` picture: the largest art of which `size` is a whole multiple,
/// enlarged pixel by pixel; else the largest art that fits, enlarged by the largest whole factor
/// that fits and centred on transparency. Below 16 the 16 px art is scaled down smoothly.
QImage programIconImage(int size);

} // namespace ui
