// Writes the program's icon at every size given, sharp at each:
//   lumivex_icon_sizes THEME_DIR ICON_NAME SIZE...
// puts THEME_DIR/SIZExSIZE/apps/ICON_NAME.png for every SIZE into an icon theme folder;
//   lumivex_icon_sizes --ico FILE SIZE...
// writes one Windows icon file holding every SIZE (at most 256).

#include "ui/ProgramIcon.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstdio>

namespace {

QImage art(int size) {
    return ui::programIconImage(size).convertToFormat(QImage::Format_ARGB32);
}

bool writeTheme(const QString& theme, const QString& name, const QList<int>& sizes) {
    for (int size : sizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
        if (!QDir().mkpath(folder) || !art(size).save(file, "PNG", 0)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

template <typename T> void put(QByteArray& out, T value) {
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// An icon file of PNG-compressed pictures, which Windows reads since Vista: a 6-byte header,
// a 16-byte entry for each picture, then the pictures.
bool writeIco(const QString& file, const QList<int>& sizes) {
    QList<QByteArray> pngs;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!art(size).save(&buffer, "PNG", 0))
            return false;
        pngs.append(png);
    }
    QByteArray out;
    put<quint16>(out, 0); // reserved
    put<quint16>(out, 1); // an icon, not a cursor
    put<quint16>(out, quint16(sizes.size()));
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const auto side = quint8(sizes[i] == 256 ? 0 : sizes[i]); // 0 stands for 256
        put<quint8>(out, side);
        put<quint8>(out, side);
        put<quint8>(out, 0);   // no palette
        put<quint8>(out, 0);   // reserved
        put<quint16>(out, 1);  // colour planes
        put<quint16>(out, 32); // bits per pixel
        put<quint32>(out, quint32(pngs[i].size()));
        put<quint32>(out, offset);
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs)
        out.append(png);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s THEME_DIR ICON_NAME SIZE...\n       %s --ico FILE SIZE...\n",
                     argv[0], argv[0]);
        return 2;
    }
    const bool ico = QByteArray(argv[1]) == "--ico";
    const int minimum = ico ? 1 : 16; // a theme takes anything smaller from the larger ones
    const int maximum = ico ? 256 : 1024;
    QList<int> sizes;
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        if (!ok || size < minimum || size > maximum) {
            std::fprintf(stderr, "%s: not a size from %d to %d: %s\n", argv[0], minimum, maximum,
                         argv[i]);
            return 2;
        }
        sizes.append(size);
    }
    const QString target = QString::fromLocal8Bit(argv[2]);
    const bool written =
        ico ? writeIco(target, sizes) : writeTheme(QString::fromLocal8Bit(argv[1]), target, sizes);
    return written ? 0 : 1;
}
