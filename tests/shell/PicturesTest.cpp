// The program's pictures come without image-format plugins: loading those costs every start a
// few million instructions and half a megabyte, for formats the program never reads.
#include "keys/Unit4.h"
#include "quotes/Unit6.h"
#include "results/Unit2.h"
#include "shell/Unit1.h"
#include "shell/Unit3.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"

#include <QFile>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

/// The image-format plugins mapped into this process.
QStringList imagePluginsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    // A library is mapped in several segments, each with a line of its own, so a path already
    // found is left out.
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // A mapping without a file has no slash: indexOf gives -1, mid then keeps the whole line,
        // and the directory test below rejects it.
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (path.contains(QStringLiteral("/imageformats/")) && !found.contains(path))
            found << path;
    }
    return found;
}

} // namespace

class PicturesTest : public ProgramTest {
    Q_OBJECT
public:
    PicturesTest()
        : ProgramTest(3) {}

private slots:
    void everyWindowShowsWithoutImagePlugins();
    void menuOverflowButtonShowsQtsOwnPicture();
};

void PicturesTest::everyWindowShowsWithoutImagePlugins() {
    // The helper returns an empty list when the maps cannot be read, which would pass for "no
    // plugins", so the test is skipped first.
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("needs /proc to see the libraries loaded");
    // This tick shows form6; the next two lines open form3 and form4, so all the windows in the
    // loop are up.
    form6->Timer1->fire();
    form1->N5->trigger();
    QTest::mouseClick(form1->Button6, Qt::LeftButton);
    for (QWidget* w : std::initializer_list<QWidget*>{form1, form3, form4, form6}) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Grabbing paints the whole widget, so a picture it draws has been decoded before the maps
        // are read.
        w->grab();
    }
    // This comes after form1 has been grabbed, because the end of a test hides the main window and
    // shows the results.
    PlayTest(*program, 20);
    QVERIFY(QTest::qWaitForWindowExposed(form2));
    form2->grab();
    QCOMPARE(imagePluginsLoaded(), QStringList());
}

void PicturesTest::menuOverflowButtonShowsQtsOwnPicture() {
    auto* button =
        form1->menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    // The button is found by the object name Qt gives it internally, so a Qt that names it
    // otherwise fails here instead of crashing below.
    QVERIFY(button);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon qts = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    for (int size : {8, 16, 32}) {
        QCOMPARE(button->icon().actualSize(QSize(size, size)), qts.actualSize(QSize(size, size)));
        QCOMPARE(button->icon().pixmap(size).toImage(), qts.pixmap(size).toImage());
    }
}

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
