#include "ui/ProgramIcon.h"

#include "ui/PixelArt.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace ui {

namespace {

#include "ui/ProgramIcon.xpm"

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

QIcon ProgramIcon() {
    // Built once and shared by every window.
    static const QIcon icon = [] {
        const QImage art = pixelArt(program_icon_xpm);
        QIcon built;
        for (int scale = 1; scale <= 4; ++scale)
            built.addPixmap(QPixmap::fromImage(enlarge(art, scale)));
        return built;
    }();
    return icon;
}

QImage ProgramIconImage(int size) {
    const QImage art(program_icon_xpm);
    if (size < art.width()) {
        // Too small for whole pixels: each pixel of the picture averages a block of the art.
        return art.convertToFormat(QImage::Format_ARGB32)
            .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const int scale = std::max(1, size / art.width());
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
