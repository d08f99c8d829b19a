#include "ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace ui {

namespace {
#include "ProgramIcon.xpm"
} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int scale = 1; scale <= 4; ++scale)
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(32 * scale)));
    return icon;
}

QImage ProgramIconImage(int size) {
    const QImage art = QImage(program_icon_xpm).convertToFormat(QImage::Format_ARGB32);
    // Whole multiples only, each pixel becoming a square block: smooth scaling would blur the art.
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
