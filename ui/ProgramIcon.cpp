#include "ui/ProgramIcon.h"

#include "ui/PixelArt.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace ui {

namespace {

#include "ui/ProgramIcon.xpm"
#include "ui/ProgramIcon16.xpm"
#include "ui/ProgramIcon48.xpm"

/// The sizes drawn as pixel art of their own, the smallest first.
struct Art {
    int side;
    const char* const* xpm;
};
constexpr Art Arts[] = {
    {16, program_icon_16_xpm}, {32, program_icon_xpm}, {48, program_icon_48_xpm}};

/// The art enlarged `scale` times, each pixel becoming a square block: smooth scaling would
/// blur it. Copied by hand, a quarter of what QImage::scaled spends on it.
QImage enlarge(const QImage& source, int scale) {
    QImage out(source.size() * scale, source.format());
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y * scale));
        for (int x = 0; x < source.width(); ++x)
            std::fill_n(to + x * scale, scale, from[x]);
        for (int copy = 1; copy < scale; ++copy)
            std::copy_n(to, out.width(), reinterpret_cast<QRgb*>(out.scanLine(y * scale + copy)));
    }
    return out;
}

} // namespace

QIcon programIcon() {
    // Built once and shared by every window.
    static const QIcon icon = [] {
        QIcon built;
        // Where a small icon is asked for (a title bar, a task bar at 16 px), the art drawn for it.
        built.addPixmap(QPixmap::fromImage(pixelArt(program_icon_16_xpm)));
        const QImage art = pixelArt(program_icon_xpm);
        for (int scale = 1; scale <= 4; ++scale)
            built.addPixmap(QPixmap::fromImage(enlarge(art, scale)));
        built.addPixmap(QPixmap::fromImage(pixelArt(program_icon_48_xpm)));
        return built;
    }();
    return icon;
}

QImage programIconImage(int size) {
    // The largest art that the size is a whole multiple of; else the largest that fits, on a
    // margin.
    const Art* chosen = nullptr;
    for (const Art& art : Arts)
        if (size % art.side == 0)
            chosen = &art;
    if (!chosen) {
        for (const Art& art : Arts)
            if (art.side <= size)
                chosen = &art;
    }
    if (!chosen) {
        // Too small for whole pixels: each pixel of the picture averages a block of the art.
        return QImage(Arts[0].xpm)
            .convertToFormat(QImage::Format_ARGB32)
            .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QImage art(chosen->xpm);
    const int scale = size / art.width();
    const QImage enlarged =
        art.scaled(art.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (enlarged.width() == size)
        return enlarged;
    QImage framed(size, size, QImage::Format_ARGB32);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int margin = (size - enlarged.width()) / 2;
    painter.drawImage(margin, margin, enlarged);
    return framed;
}

} // namespace ui
