#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace ui {

namespace {

/// The families installed here, read once: QFontDatabase::hasFamily would ask fontconfig to
/// substitute each name first, ten times the cost of the list.
bool installed(const QString& family) {
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

/// The stand-in: DejaVu Sans, a wide sans serif close to Verdana in metrics, where Linux has it
/// (Wine lists the Linux fonts too); else Tahoma, Verdana's narrower sibling on every Windows.
const QString& standInFamily() {
    static const QString family =
        installed(QStringLiteral("DejaVu Sans")) || !installed(QStringLiteral("Tahoma"))
            ? QStringLiteral("DejaVu Sans")
            : QStringLiteral("Tahoma");
    return family;
}

/// The family to ask for: `family` where this machine has it, else the stand-in. Asking for a
/// missing family and letting a substitution answer costs fontconfig a fallback search for
/// every new font, a fifth of the start-up.
const QString& asked(const QString& family) {
    static const bool hasVerdana = installed(Verdana);
    static const bool hasMsSansSerif = installed(MsSansSerif);
    if ((family == Verdana && !hasVerdana) || (family == MsSansSerif && !hasMsSansSerif))
        return standInFamily();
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
