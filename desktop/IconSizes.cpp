// Writes the program's icon into an icon theme folder at every size given, sharp at each:
//   lumivex_icon_sizes THEME_DIR ICON_NAME SIZE...
// puts THEME_DIR/SIZExSIZE/apps/ICON_NAME.png for every SIZE.

#include "ProgramIcon.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s THEME_DIR ICON_NAME SIZE...\n", argv[0]);
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        if (!ok || size < 32) {
            std::fprintf(stderr, "%s: not a size of 32 or more: %s\n", argv[0], argv[i]);
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
        if (!QDir().mkpath(folder) || !ui::ProgramIconImage(size)
                                           .convertToFormat(QImage::Format_ARGB32)
                                           .save(file, "PNG", 0)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
