// The program's pictures come without image-format plugins: loading those costs every start a
// few million instructions and half a megabyte, for formats the program never reads.
#include "PlayedTest.h"
#include "Program.h"
#include "StartedProgram.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit6.h"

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
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (path.contains(QStringLiteral("/imageformats/")) && !found.contains(path))
            found << path;
    }
    return found;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyWindowShowsWithoutImagePlugins();
    void menuOverflowButtonShowsQtsOwnPicture();
    void cleanupTestCase();

private:
    std::unique_ptr<shell::Program> program;
};

void PicturesTest::initTestCase() {
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("needs /proc to see the libraries loaded");
    shell::ConfigureApplication();
    program = StartProgram(3);
}

void PicturesTest::everyWindowShowsWithoutImagePlugins() {
    TForm1& main = program->Form1();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    program->Form6().Timer1->fire();
    main.N5->trigger();
    QTest::mouseClick(main.Button6, Qt::LeftButton);
    for (QWidget* w :
         {static_cast<QWidget*>(&main), static_cast<QWidget*>(&program->Form3()),
          static_cast<QWidget*>(&program->Form4()), static_cast<QWidget*>(&program->Form6())}) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->grab();
    }
    PlayTest(main, 20);
    QVERIFY(QTest::qWaitForWindowExposed(&program->Form2()));
    program->Form2().grab();
    QCOMPARE(imagePluginsLoaded(), QStringList());
}

void PicturesTest::menuOverflowButtonShowsQtsOwnPicture() {
    auto* button = program->Form1().menuBar()->findChild<QToolButton*>(
        QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(button);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon qts = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    for (int size : {8, 16, 32}) {
        QCOMPARE(button->icon().actualSize(QSize(size, size)), qts.actualSize(QSize(size, size)));
        QCOMPARE(button->icon().pixmap(size).toImage(), qts.pixmap(size).toImage());
    }
}

void PicturesTest::cleanupTestCase() {
    program.reset();
}

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
