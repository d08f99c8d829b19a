// Checks an installed tree, as `cmake --install` or the Debian package lays it out. The tree's
// prefix, the folder holding bin/ and share/, comes in LUMIVEX_INSTALL_ROOT.

#include "shell/Program.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
#include "ui/ProgramIcon.xpm"
#include "ui/ProgramIcon16.xpm"
#include "ui/ProgramIcon48.xpm"

// The build passes the identifier as a string literal, which QStringLiteral requires. The icon,
// menu entry and metadata file names are all built from it.
const QString AppId = QStringLiteral(LUMIVEX_APP_ID);

// The first arg fills both places marked %1 and the second fills %2, so 48 gives
// share/icons/hicolor/48x48/apps/ followed by the identifier and .png.
QString iconPath(int size) {
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId);
}

// This constant and the next must stay below AppId: globals of one source file are initialised in
// order of definition, and both read it.
const QString DesktopEntryPath = QStringLiteral("share/applications/") + AppId + ".desktop";
const QString MetainfoPath = QStringLiteral("share/metainfo/") + AppId + ".metainfo.xml";

// Three Cyrillic letters in a row are enough, so a stray letter in a Latin text does not count,
// nor does a text made only of shorter Cyrillic words.
bool isRussian(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}{3}"));
    return text.contains(cyrillic);
}

/// The keys and values of a desktop entry's [Desktop Entry] group.
QMap<QString, QString> readDesktopEntry(const QString& path) {
    // A key that occurs twice keeps its last value.
    QMap<QString, QString> entry;
    QFile file(path);
    // An unreadable file gives the same empty map as a file without the group, so one isEmpty
    // check in a caller covers both.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // The brackets stay in the stored name, as the comparison below expects. Keys of other
            // groups, such as those of extra actions, are passed over.
            group = line;
            continue;
        }
        // Only the first equals sign splits the line, so "Exec=lumivex --a=b" gives the value
        // "lumivex --a=b". A position of -1 (no sign) or 0 (no key) is skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (group == QLatin1String("[Desktop Entry]") && equals > 0)
            entry.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return entry;
}

/// What the tests read from the AppStream metadata.
struct Metainfo {
    QString id;
    QMap<QString, QString> summaries; // by language, "" for the untranslated one
    // Holds only launchables of the type desktop-id.
    QStringList launchables;
    QStringList binaries;
    // Versions in the order of the file, on which the check of the newest release relies.
    QStringList releases;
    QStringList screenshots;
    // Empty after a complete read. When it is set, the other fields may hold what was read before
    // the failure, so callers check it first.
    QString error;
};

// Reads the file in one pass, keeping the names of the open elements so that an element can be
// judged by its parent: an id counts directly under component, but not elsewhere.
Metainfo readMetainfo(const QString& path) {
    Metainfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        info.error = file.errorString();
        return info;
    }
    QXmlStreamReader xml(&file);
    // Works as a stack: the outermost element comes first and the innermost last.
    QStringList open;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        // Taken before the element's own name is added, otherwise each element would appear to be
        // its own parent. The root has an empty parent.
        const QString parent = open.isEmpty() ? QString() : open.last();
        const auto attributes = xml.attributes();
        open << name;
        if (name == QLatin1String("release")) {
            info.releases << attributes.value(QLatin1String("version")).toString();
        } else if (parent == QLatin1String("component") && name == QLatin1String("id")) {
            info.id = xml.readElementText();
            // readElementText has already consumed the end tag, so the loop will not see it and
            // the name must be removed here. Left in place, "id" would pass for the parent of the
            // summary that follows, and that summary would be missed. The other branches that read
            // text do the same.
            open.removeLast();
        } else if (parent == QLatin1String("component") && name == QLatin1String("summary")) {
            // Without the attribute this is an empty string, the key under which the untranslated
            // summary is later looked up.
            const QString lang = attributes.value(QLatin1String("xml:lang")).toString();
            info.summaries.insert(lang, xml.readElementText());
            open.removeLast();
        } else if (name == QLatin1String("launchable") &&
                   attributes.value(QLatin1String("type")) == QLatin1String("desktop-id")) {
            info.launchables << xml.readElementText();
            open.removeLast();
        } else if (parent == QLatin1String("provides") && name == QLatin1String("binary")) {
            info.binaries << xml.readElementText();
            open.removeLast();
        } else if (parent == QLatin1String("screenshot") && name == QLatin1String("image")) {
            // Trimmed because an address may stand on a line of its own between the tags.
            info.screenshots << xml.readElementText().trimmed();
            open.removeLast();
        }
    }
    // An error also makes atEnd true, so the loop stops at malformed XML and the reason is picked
    // up here.
    if (xml.hasError())
        info.error = xml.errorString();
    return info;
}

} // namespace

// Qt Test runs initTestCase before the other slots and skips them if it fails, so each test can
// rely on root naming an existing folder.
class InstalledFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installsItsFilesAndNothingElse();
    void programIsExecutable();
    void iconIsSharpAtEverySize_data();
    void iconIsSharpAtEverySize();
    void menuEntryStartsTheInstalledProgramWithItsIcon();
    void metadataNamesTheInstalledEntryAndThisRelease();
    void metadataPointsOnlyAtWhatExists();
    void programNamesItsInstalledMenuEntry();

private:
    QString installed(const QString& relative) const { return root.filePath(relative); }

    QDir root;
};

void InstalledFilesTest::initTestCase() {
    const QString path = qEnvironmentVariable("LUMIVEX_INSTALL_ROOT");
    // A failed check returns at once. This matters because QDir treats an empty path as the
    // current directory, and the tests would then examine the wrong tree.
    QVERIFY2(!path.isEmpty(), "LUMIVEX_INSTALL_ROOT names no installed tree");
    root = QDir(path);
    QVERIFY2(root.exists(), qPrintable(path + " does not exist"));
}

// Compares complete lists, so a surplus file fails the test just as a missing one does. Only files
// are listed, so an extra empty folder goes unnoticed.
void InstalledFilesTest::installsItsFilesAndNothingElse() {
    QStringList expected{QStringLiteral("bin/lumivex"),
                         DesktopEntryPath,
                         MetainfoPath,
                         QStringLiteral("share/doc/lumivex/copyright"),
                         QStringLiteral("share/doc/lumivex/changelog.gz"),
                         QStringLiteral("share/man/man1/lumivex.1.gz")};
    for (int size : {16, 32, 48, 64, 96, 128, 256})
        expected << iconPath(size);
    // Both lists are sorted because the directory iterator promises no order.
    expected.sort();

    QStringList found;
    // Hidden and System bring in dot files and special files, which the default listing would
    // leave out.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << root.relativeFilePath(it.next());
    found.sort();
    QCOMPARE(found, expected);
    for (const QString& file : expected)
        QVERIFY2(QFileInfo(installed(file)).size() > 0, qPrintable(file + " is empty"));
}

void InstalledFilesTest::programIsExecutable() {
    const QFileInfo program(installed(QStringLiteral("bin/lumivex")));
    QVERIFY(program.isFile());
    QVERIFY(program.isExecutable());
    // isExecutable answers for the user who runs the test. This asks about all other users: mode
    // 755 passes, 700 does not.
    QVERIFY(program.permission(QFileDevice::ExeOther));
}

// Each row pairs an icon size with the art it is made from, and size equals art width times scale
// plus twice the margin: 48 * 2 + 0 = 96.
void InstalledFilesTest::iconIsSharpAtEverySize_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<const char* const*>("xpm");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("margin");
    using Xpm = const char* const*;
    // Qt Test wants a value of exactly the column's type, hence the cast of the array to Xpm here
    // and in the other rows.
    QTest::newRow("at 16 px the icon is the art drawn for it")
        << 16 << Xpm(program_icon_16_xpm) << 1 << 0;
    QTest::newRow("at 32 px the icon is the art itself") << 32 << Xpm(program_icon_xpm) << 1 << 0;
    QTest::newRow("at 48 px the icon is the art drawn for it")
        << 48 << Xpm(program_icon_48_xpm) << 1 << 0;
    QTest::newRow("at 64 px every pixel of the 32 px art is a block of 2 by 2")
        << 64 << Xpm(program_icon_xpm) << 2 << 0;
    QTest::newRow("at 96 px every pixel of the 48 px art is a block of 2 by 2")
        << 96 << Xpm(program_icon_48_xpm) << 2 << 0;
    QTest::newRow("at 128 px every pixel of the 32 px art is a block of 4 by 4")
        << 128 << Xpm(program_icon_xpm) << 4 << 0;
    QTest::newRow("at 256 px every pixel of the 32 px art is a block of 8 by 8")
        << 256 << Xpm(program_icon_xpm) << 8 << 0;
}

void InstalledFilesTest::iconIsSharpAtEverySize() {
    QFETCH(int, size);
    QFETCH(const char* const*, xpm);
    QFETCH(int, scale);
    QFETCH(int, margin);
    const QImage art = QImage(xpm).convertToFormat(QImage::Format_ARGB32);
    QImage icon(installed(iconPath(size)), "PNG");
    QVERIFY2(!icon.isNull(), qPrintable(iconPath(size) + " is no PNG picture"));
    QCOMPARE(icon.size(), QSize(size, size));
    // Has to come before the conversion below, since an ARGB32 image has an alpha channel whatever
    // the file held.
    QVERIFY(icon.hasAlphaChannel());
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    // The area the enlarged art covers. With a margin of 0 and matching sizes it is the whole
    // icon.
    const QRect drawn(margin, margin, art.width() * scale, art.height() * scale);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb shown = icon.pixel(x, y);
            // Integer division maps a block of icon pixels to one art pixel: at scale 4, x from 4
            // to 7 gives column 1. Colours must match exactly, so an icon scaled with smoothing
            // fails at the blended edges. Outside the art a transparent pixel is wanted.
            const QRgb wanted = drawn.contains(x, y)
                                    ? art.pixel((x - margin) / scale, (y - margin) / scale)
                                    : qRgba(0, 0, 0, 0);
            // Fully transparent pixels may carry any colour.
            if (shown != wanted && (qAlpha(shown) != 0 || qAlpha(wanted) != 0))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is #%3, the art has #%4 there")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shown, 8, 16, QLatin1Char('0'))
                                     .arg(wanted, 8, 16, QLatin1Char('0'))));
        }
    }
}

void InstalledFilesTest::menuEntryStartsTheInstalledProgramWithItsIcon() {
    const auto entry = readDesktopEntry(installed(DesktopEntryPath));
    QVERIFY2(!entry.isEmpty(), "the menu entry has no [Desktop Entry] group");
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Lumivex"));

    // Keeps the first word only, so "lumivex %U" gives "lumivex" and arguments do not disturb the
    // file lookup.
    const QString command = entry.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    QVERIFY2(!command.contains(QLatin1Char('/')), "the entry should find the program on the PATH");
    QVERIFY2(QFileInfo(installed(QStringLiteral("bin/") + command)).isExecutable(),
             qPrintable(command + " is not installed in bin"));
    // The theme finds the icon by the name of its files.
    const QString icon = entry.value(QStringLiteral("Icon"));
    // completeBaseName cuts only the last suffix, which keeps an identifier that itself contains
    // dots whole.
    QCOMPARE(icon, QFileInfo(iconPath(32)).completeBaseName());
    QVERIFY(QFileInfo::exists(installed(iconPath(48))));

    QVERIFY(!entry.value(QStringLiteral("Comment")).isEmpty());
    QVERIFY2(isRussian(entry.value(QStringLiteral("Comment[ru]"))), "no Russian comment");
    // Such a list usually ends in a semicolon, and the empty part after it is dropped.
    const QStringList categories =
        entry.value(QStringLiteral("Categories")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVERIFY(categories.contains(QStringLiteral("Education")));
}

void InstalledFilesTest::metadataNamesTheInstalledEntryAndThisRelease() {
    const Metainfo info = readMetainfo(installed(MetainfoPath));
    QVERIFY2(info.error.isEmpty(), qPrintable(info.error));
    QCOMPARE(info.id, AppId);
    // Whole lists are compared, so a second launchable or binary would fail as well.
    QCOMPARE(info.launchables, QStringList{QFileInfo(DesktopEntryPath).fileName()});
    QCOMPARE(info.binaries, QStringList{QStringLiteral("lumivex")});
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/lumivex"))).isExecutable());

    QVERIFY(!info.summaries.value(QString()).isEmpty());
    QVERIFY(!isRussian(info.summaries.value(QString())));
    QVERIFY2(isRussian(info.summaries.value(QStringLiteral("ru"))), "no Russian summary");

    // The newest release comes first and is the version that is built.
    QVERIFY(!info.releases.isEmpty());
    QCOMPARE(info.releases.first(), QStringLiteral(LUMIVEX_VERSION));
}

void InstalledFilesTest::metadataPointsOnlyAtWhatExists() {
    const Metainfo info = readMetainfo(installed(MetainfoPath));
    QVERIFY2(info.error.isEmpty(), qPrintable(info.error));
    // A software centre shows a placeholder as a broken link or picture.
    QFile file(installed(MetainfoPath));
    // Searches the raw bytes, which also covers comments, attributes and elements that
    // readMetainfo passes over.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(!file.readAll().contains("example."), "a placeholder address in the metadata");
    const QDir gallery(QStringLiteral(LUMIVEX_GALLERY_DIR));
    for (const QString& address : info.screenshots) {
        const QUrl url(address);
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        // Only the last segment of the address is used, to find the picture in the build's gallery
        // folder, so the test needs no network. It does not show that the address itself answers.
        const QString picture = gallery.filePath(url.fileName());
        QVERIFY2(!QImage(picture, "PNG").isNull(),
                 qPrintable(address + " has no picture in the gallery"));
    }
}

void InstalledFilesTest::programNamesItsInstalledMenuEntry() {
    // QTEST_MAIN creates the application without the program's own set-up, so that has to run
    // before the names are read.
    shell::ConfigureApplication();
    const auto entry = readDesktopEntry(installed(DesktopEntryPath));
    // Wayland matches windows to the entry by its file name, X11 task bars by the window class.
    QCOMPARE(QGuiApplication::desktopFileName() + ".desktop",
             QFileInfo(DesktopEntryPath).fileName());
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), QCoreApplication::applicationName());
}

// Supplies main with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(InstalledFilesTest)
#include "InstalledFilesTest.moc"
