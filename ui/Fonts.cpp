#include "Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace ui {

namespace {

const QString StandInFamily = QStringLiteral("DejaVu Sans");

/// The family to ask for: `family` where this machine has it, else the stand-in. Asking for a
/// missing family and letting a substitution answer costs fontconfig a fallback search for
/// every new font, a fifth of the start-up.
const QString& asked(const QString& family) {
    // Checked once against the list of installed families: QFontDatabase::hasFamily would ask
    // fontconfig to substitute each name first, ten times the cost of the list.
    static const QStringList installed = QFontDatabase::families();
    static const bool hasVerdana = installed.contains(Verdana, Qt::CaseInsensitive);
    static const bool hasMsSansSerif = installed.contains(MsSansSerif, Qt::CaseInsensitive);
    if ((family == Verdana && !hasVerdana) || (family == MsSansSerif && !hasMsSansSerif))
        return StandInFamily;
    return family;
}

} // namespace

QString standIn(const QString& family) {
    return QFontInfo(QFont(asked(family))).family();
}

QFont font(const QString& family, int pixelSize, bool bold, bool italic) {
    QFont f(asked(family));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace ui
