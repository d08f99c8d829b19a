// Ten thousand training trials through the real main window, by mouse, buttons and keys, with
// the window painting as it goes: the process keeps the memory it had.
#include "quotes/Unit6.h"
#include "shell/Unit1.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/ResidentMemory.h"

#include <QtTest>

class MainWindowSoakTest : public ProgramTest {
    Q_OBJECT
public:
    MainWindowSoakTest()
        : ProgramTest(10000) {}

private slots:
    void tenThousandRevealsKeepTheProcessMemoryFlat();
};

void MainWindowSoakTest::tenThousandRevealsKeepTheProcessMemoryFlat() {
    constexpr int WarmUp = 1000;
    constexpr int Reveals = 10000;
    // Resident pages come and go, so its margin is generous. The heap is counted to the byte:
    // one block of the smallest size kept per reveal would be twice its margin.
    constexpr long ResidentMargin = 4L << 20;
    constexpr long HeapMargin = 160L << 10;

    form1->N8->trigger();
    QCOMPARE(program->Practice().State().Mode, trials::Training);

    int trials = 0;
    auto trial = [&] {
        switch (trials++ % 6) {
        case 0:
            QTest::mouseClick(form1->Shape2, Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(form1->Shape3, Qt::RightButton);
            break;
        case 2:
            QTest::mouseClick(form1->Button1, Qt::LeftButton);
            break;
        case 3:
            QTest::mouseClick(form1->Button2, Qt::LeftButton);
            break;
        case 4:
            QTest::keyClick(form1, Qt::Key_4, Qt::NoModifier);
            break;
        default:
            QTest::keyClick(form1, Qt::Key_6, Qt::NoModifier);
            break;
        }
        TickTrialTimers(*form1);
        if (trials % 10 == 0)
            QCoreApplication::processEvents(); // paint what changed
        if (trials % 1000 == 0)
            form6->Timer1->fire(); // a minute passes: a new quotation
    };
    for (int i = 0; i < WarmUp; ++i)
        trial();
    form1->Button7->click();
    QCoreApplication::processEvents();
    const memory::Snapshot before;

    for (int i = 0; i < Reveals; ++i)
        trial();
    QCoreApplication::processEvents();
    const memory::Snapshot after;

    const auto& s = program->Practice().State();
    QCOMPARE(s.CardCount, Reveals);
    QCOMPARE(s.RightCount + s.WrongCount, Reveals);
    QCOMPARE(form1->Label6->text(), QString::number(Reveals));
    QCOMPARE(form1->Label5->text(), QString::number(s.RightCount));
    QCOMPARE(form1->Label4->text(), QString::number(s.WrongCount));
    QCOMPARE(form1->Label8->text(),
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
