// Ten thousand training trials through the real main window, by mouse, buttons and keys, with
// the window painting as it goes: the process keeps the memory it had.
#include "ResidentMemory.h"
#include "StartedProgram.h"

#include <QtTest>

class MainWindowSoakTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tenThousandRevealsKeepTheProcessMemoryFlat();
};

void MainWindowSoakTest::initTestCase() {
    shell::ConfigureApplication();
}

void MainWindowSoakTest::tenThousandRevealsKeepTheProcessMemoryFlat() {
    constexpr int WarmUp = 1000;
    constexpr int Reveals = 10000;
    // Resident pages come and go, so its margin is generous. The heap is counted to the byte:
    // one block of the smallest size kept per reveal would be twice its margin.
    constexpr long ResidentMargin = 4L << 20;
    constexpr long HeapMargin = 160L << 10;

    auto program = StartProgram(10000);
    TForm1& form = program->Form1();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.N8->trigger();
    QCOMPARE(form.State().Mode, trials::Training);

    int trials = 0;
    auto trial = [&] {
        switch (trials++ % 6) {
        case 0:
            QTest::mouseClick(form.Shape2, Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(form.Shape3, Qt::RightButton);
            break;
        case 2:
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            break;
        case 3:
            QTest::mouseClick(form.Button2, Qt::LeftButton);
            break;
        case 4:
            QTest::keyClick(&form, Qt::Key_4, Qt::NoModifier);
            break;
        default:
            QTest::keyClick(&form, Qt::Key_6, Qt::NoModifier);
            break;
        }
        form.Timer1->fire();
        form.Timer2->fire();
        if (trials % 10 == 0)
            QCoreApplication::processEvents(); // paint what changed
        if (trials % 1000 == 0)
            program->Form6().Timer1->fire(); // a minute passes: a new quotation
    };
    for (int i = 0; i < WarmUp; ++i)
        trial();
    form.Button7->click();
    QCoreApplication::processEvents();
    const memory::Snapshot before;

    for (int i = 0; i < Reveals; ++i)
        trial();
    QCoreApplication::processEvents();
    const memory::Snapshot after;

    const auto& s = form.State();
    QCOMPARE(s.CardCount, Reveals);
    QCOMPARE(s.RightCount + s.WrongCount, Reveals);
    QCOMPARE(form.Label6->text(), QString::number(Reveals));
    QCOMPARE(form.Label5->text(), QString::number(s.RightCount));
    QCOMPARE(form.Label4->text(), QString::number(s.WrongCount));
    QCOMPARE(form.Label8->text(),
             QStringLiteral("[ %1.%2% ]")
                 .arg(s.RightCount * 10000 / Reveals / 100)
                 .arg(s.RightCount * 10000 / Reveals % 100, 2, 10, QLatin1Char('0')));
    qInfo("%d reveals through the main window: resident %ld -> %ld bytes, heap in use %ld -> %ld "
          "bytes",
          Reveals, before.resident, after.resident, before.heap, after.heap);
    QVERIFY(before.resident > 0);
    if (memory::ResidentSizeFollowsTheProgram())
        QVERIFY2(after.resident - before.resident < ResidentMargin,
                 qPrintable(QString::number(after.resident - before.resident)));
    if (before.heap >= 0)
        QVERIFY2(after.heap - before.heap < HeapMargin,
                 qPrintable(QString::number(after.heap - before.heap)));
}

QTEST_MAIN(MainWindowSoakTest)
#include "MainWindowSoakTest.moc"
