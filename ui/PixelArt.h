#pragma once

#include <QImage>

namespace ui {

/// Decodes the program's own pixel art, compiled in as XPM (one character a pixel, colours as
/// "#RRGGBB" or "None"), straight into a premultiplied ARGB image. QImage's XPM reader would
/// spend eight times as long on the same 32 × 32 pictures at every start. Anything it cannot
/// read gives a null image.
QImage pixelArt(const char* const xpm[]);

} // namespace ui
