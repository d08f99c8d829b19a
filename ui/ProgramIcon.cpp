#include "ProgramIcon.h"

#include <QImage>
#include <QPixmap>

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

} // namespace ui
