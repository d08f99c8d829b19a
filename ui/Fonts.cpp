#include "Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace ui {

namespace {

const QString StandInFamily = QStringLiteral("DejaVu Sans");

void installStandIns() {
    static const bool installed = [] {
        for (const QString& family : {Verdana, MsSansSerif}) {
            if (!QFontDatabase::hasFamily(family))
                QFont::insertSubstitution(family, StandInFamily);
        }
        return true;
    }();
    (void)installed;
}

} // namespace

QString standIn(const QString& family) {
    installStandIns();
    return QFontInfo(QFont(family)).family();
}

QFont font(const QString& family, int pixelSize, bool bold, bool italic) {
    installStandIns();
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace ui
