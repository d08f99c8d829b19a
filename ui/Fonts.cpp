#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace ui {

namespace {

/// The stand-in: DejaVu Sans, a wide sans serif close to Verdana in metrics, where Linux has it
/// (Wine lists the Linux fonts too); else Tahoma, Verdana's narrower sibling on every Windows.
const QString& standInFamily() {
    static const QString family = [] {
        for (const QString& f : {QStringLiteral("DejaVu Sans"), QStringLiteral("Tahoma")}) {
            if (QFontDatabase::hasFamily(f))
                return f;
        }
        return QStringLiteral("DejaVu Sans");
    }();
    return family;
}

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
