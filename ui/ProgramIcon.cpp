#include "ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace ui {

namespace {
#include "ProgramIcon.xpm"
} // namespace

QIcon ProgramIcon() {
    const QImage art(program_icon_xpm);
    QIcon icon;
    // Whole multiples only, each pixel becoming a square block: smooth scaling would blur the art.
    for (int scale = 1; scale <= 4; ++scale) {
        icon.addPixmap(QPixmap::fromImage(
            art.scaled(art.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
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
