/*
 * Decodes XPM text in two passes: colour lines fill a table indexed by their key character, then
 * each pixel is looked up there.
 */
#include "ui/PixelArt.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace ui {

QImage pixelArt(const char* const xpm[]) {
    int width = 0;
    int height = 0;
    int colours = 0;
    int perPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
        perPixel != 1 || width <= 0 || height <= 0 || colours <= 0 || colours > 256)
        return {};
    std::array<QRgb, 256> table{};
    // Tells a key defined as None, whose colour is 0 as well, from one never defined.
    std::array<bool, 256> known{};
    for (int i = 1; i <= colours; ++i) {
        const char* line = xpm[i];
        const auto key = static_cast<unsigned char>(line[0]);
        const char* value = std::strstr(line + 1, " c ");
        if (value == nullptr)
            return {};
        value += 3;
        unsigned int rgb = 0;
        // Alpha is either 0 or 255, so the values are premultiplied as they stand: "#FF8000" gives
        // 0xffff8000.
        if (std::strncmp(value, "None", 4) == 0)
            table[key] = 0;
        else if (std::sscanf(value, "#%6x", &rgb) == 1)
            table[key] = 0xff000000u | rgb;
        else
            return {};
        known[key] = true;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        // With 5 colours, row 0 is xpm[6].
        const char* row = xpm[1 + colours + y];
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto key = static_cast<unsigned char>(row[x]);
            // A zero key is the end of a row shorter than width; stopping here keeps the loop from
            // reading past it.
            if (key == 0 || !known[key])
                return {};
            out[x] = table[key];
        }
    }
    return image;
}

} // namespace ui
