// What the program says to a screen reader unasked, and the cues a keyboard user sees: the words
// for each card, for the results and for a new test, when each is said and in which window; the
// objects that carry them to the accessibility bus; the menu bar by Alt and F10; a hint that
// follows its label. Orca's own speech is judged end to end (tests/e2e/orca_tests.py).
#include "quotes/Unit6.h"
#include "results/Unit2.h"
#include "shell/Announcer.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/Typing.h"

#include <QAccessible>
#include <QMenuBar>
#include <QToolTip>
#include <QtTest>

class SpokenTest : public ProgramTest {
    Q_OBJECT
public:
    SpokenTest()
        : ProgramTest(2718) {}

private slots:
    void wordsForAFinishedTest_data();
    void wordsForAFinishedTest();
    void eachCardIsSaidAsItOpens_data();
    void eachCardIsSaidAsItOpens();
    void theLastCardIsSaidWithTheResultsInTheirWindow();
    void startingAgainSaysSoInTheMainWindow();
    void theNoticeIsSaidOnceWhenItAppears();
    void aQuotationIsSaidWhenItsWindowKeepsTheKeyboard();
    void messagesAreNotificationsInAStatusBarOfNoSize();
    void f10AndAltTakeTheKeyboardToTheFirstMenuTitle_data();
    void f10AndAltTakeTheKeyboardToTheFirstMenuTitle();
    void aShowingHintFollowsItsLabel();

private:
    shell::Announcer& announcer() const { return program->Announcer(); }
};

void SpokenTest::wordsForAFinishedTest_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("words");
    QTest::newRow("20 of 30") << int(trials::Test30) << 20
                              << "Проверка окончена: 20 из 30, 66.66%. Уровень интуиции: Средний!";
    QTest::newRow("15 of 30, not inverted")
        << int(trials::Test30) << 15
        << "Проверка окончена: 15 из 30, 50.00%. Уровень интуиции: Низкий.";
    QTest::newRow("14 of 30, inverted") << int(trials::Test30) << 14
                                        << "Проверка окончена: 14 из 30, 46.66%. Уровень интуиции: "
                                           "Низкий. Счёт в перевёрнутом виде.";
    QTest::newRow("0 of 30") << int(trials::Test30) << 0
                             << "Проверка окончена: 0 из 30, 0.00%. Уровень интуиции: Высокий!!! "
                                "Счёт в перевёрнутом виде.";
    QTest::newRow("90 of 100") << int(trials::Test100) << 90
                               << "Проверка окончена: 90 из 100, 90.00%. Уровень интуиции: Выше "
                                  "среднего!!";
}

void SpokenTest::wordsForAFinishedTest() {
    QFETCH(int, mode);
    QFETCH(int, right);
    trials::PracticeState state;
    state.Mode = mode;
    state.CardCount = trials::TestLength(trials::Mode(mode));
    state.RightCount = right;
    state.WrongCount = state.CardCount - right;
    QTEST(shell::ResultsWords(state), "words");
}

void SpokenTest::eachCardIsSaidAsItOpens_data() {
    QTest::addColumn<bool>("white");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("words");
    QTest::newRow("white, right") << true << true << "Белая. Угадали.";
    QTest::newRow("white, wrong") << false << false << "Белая. Не угадали.";
    QTest::newRow("black, right") << false << true << "Чёрная. Угадали.";
    QTest::newRow("black, wrong") << true << false << "Чёрная. Не угадали.";
}

void SpokenTest::eachCardIsSaidAsItOpens() {
    QFETCH(bool, white);
    QFETCH(bool, right);
    // `white` is the choice; the pinned draw is made to give the row's result.
    for (int tries = 0; program->NextCardIsWhite() != (white == right); ++tries) {
        QVERIFY(tries < 64);
        PlayTrial(*form1, form1->Button1);
        form1->Button7->click(); // zero the counts again
    }
    QCoreApplication::processEvents(); // what those cards had to say
    const QString before = announcer().LastSaidInMain();
    typeKeyInto(form1, white ? Qt::Key_4 : Qt::Key_6, white ? "4" : "6");
    QCoreApplication::processEvents();
    QCOMPARE(announcer().LastSaidInMain(), before); // nothing before the card opens
    form1->Timer1->fire();
    QFETCH(QString, words);
    QTRY_COMPARE(announcer().LastSaidInMain(), words);
    // Covering it says nothing more.
    form1->Timer2->fire();
    QCoreApplication::processEvents();
    QCOMPARE(announcer().LastSaidInMain(), words);
}

void SpokenTest::theLastCardIsSaidWithTheResultsInTheirWindow() {
    const int length = trials::TestLength(program->Practice().State().CurrentMode());
    for (int card = 1; card < length; ++card)
        PlayTrial(*form1, form1->Button1);
    const QString beforeLast = announcer().LastSaidInMain();
    const bool white = program->NextCardIsWhite();
    ChooseAndOpen(*form1, form1->Button1);
    // Hiding the main window would cut these words off: they wait for the results.
    QCOMPARE(announcer().LastSaidInMain(), beforeLast);
    form1->Timer2->fire();
    QVERIFY(QTest::qWaitForWindowActive(form2));
    const QString card =
        white ? QStringLiteral("Белая. Угадали.") : QStringLiteral("Белая. Не угадали.");
    QCOMPARE(announcer().LastSaidInResults(),
             card + QLatin1Char(' ') + shell::ResultsWords(program->Practice().State()));
}

void SpokenTest::startingAgainSaysSoInTheMainWindow() {
    PlayTest(*program, 20);
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QTest::keyClick(form2->Button1, Qt::Key_Space);
    QVERIFY(QTest::qWaitForWindowActive(form1));
    QTRY_COMPARE(announcer().LastSaidInMain(), QStringLiteral("Новая проверка: 30 карт."));
}

void SpokenTest::theNoticeIsSaidOnceWhenItAppears() {
    const QString notice = QStringLiteral("30 минут прошли. На сегодня всё.");
    for (int minute = 0; minute <= 30; ++minute) {
        QVERIFY(announcer().LastSaidInMain() != notice);
        form6->Timer1->fire();
    }
    QCOMPARE(announcer().LastSaidInMain(), notice);
    // Said once: a test that hides and shows the main window again does not repeat it.
    PlayTest(*program, 20);
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QTest::keyClick(form2->Button1, Qt::Key_Space);
    QVERIFY(QTest::qWaitForWindowActive(form1));
    QTRY_COMPARE(announcer().LastSaidInMain(), QStringLiteral("Новая проверка: 30 карт."));
}

void SpokenTest::aQuotationIsSaidWhenItsWindowKeepsTheKeyboard() {
    form6->Timer1->fire(); // the first tick shows the window and draws a quotation
    form6->Timer1->fire();
    QVERIFY(announcer().LastSaidInQuotes().isEmpty()); // not at a tick
    form6->showInFront();
    QVERIFY(QTest::qWaitForWindowActive(form6));
    QTRY_COMPARE(announcer().LastSaidInQuotes(), form6->Label1->text());
}

void SpokenTest::messagesAreNotificationsInAStatusBarOfNoSize() {
    ChooseAndOpen(*form1, form1->Button1);
    QTRY_VERIFY(!announcer().LastSaidInMain().isEmpty());
    const QString said = announcer().LastSaidInMain();
    QWidget* shown = nullptr;
    for (QWidget* w : form1->findChildren<QWidget*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (iface && iface->role() == QAccessible::Notification && w->isVisible())
            shown = w;
    }
    QVERIFY(shown);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(shown);
    QCOMPARE(iface->text(QAccessible::Name), said);
    // A status bar's notification is read without the name of its role.
    QCOMPARE(iface->parent()->role(), QAccessible::StatusBar);
    for (QWidget* w = shown; w != form1; w = w->parentWidget()) {
        QVERIFY(w->size().isEmpty());
        QVERIFY(w->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }
}

void SpokenTest::f10AndAltTakeTheKeyboardToTheFirstMenuTitle_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("F10") << int(Qt::Key_F10);
    QTest::newRow("Alt") << int(Qt::Key_Alt);
}

void SpokenTest::f10AndAltTakeTheKeyboardToTheFirstMenuTitle() {
    QFETCH(int, key);
    QMenuBar* bar = form1->menuBar();
    const QImage before = bar->grab().toImage();
    auto press = [&] {
        typeKeyInto(form1, Qt::Key(key), {}, key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier);
    };
    press();
    QTRY_VERIFY(bar->hasFocus());
    QCOMPARE(bar->activeAction(), form1->N1->menuAction());
    // The title the keyboard is on is marked: the bar looks different from before.
    QVERIFY(bar->grab().toImage() != before);
    // The same key again, or Esc, gives "+" the keyboard back and the bar its look.
    if (key == Qt::Key_F10)
        press();
    else
        typeKeyInto(form1, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), form1->Button1);
    QCOMPARE(bar->grab().toImage(), before);
    typeKeyInto(form1, Qt::Key_F10);
    QTRY_VERIFY(bar->hasFocus());
    typeKeyInto(form1, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), form1->Button1);
}

void SpokenTest::aShowingHintFollowsItsLabel() {
    PlayTrial(*form1, form1->Button1);
    ui::Label* percent = form1->Label8;
    const QString before = percent->toolTip();
    QTest::mouseMove(percent, percent->rect().center());
    QTRY_VERIFY(percent->underMouse());
    QToolTip::showText(percent->mapToGlobal(percent->rect().center()), before, percent);
    QTRY_VERIFY(QToolTip::isVisible());
    // By key: a click would take the pointer off the label.
    typeKeyInto(form1, Qt::Key_4, "4");
    TickTrialTimers(*form1);
    QVERIFY(percent->toolTip() != before);
    QCOMPARE(QToolTip::text(), percent->toolTip());
    QVERIFY(percent->accessibleDescription().endsWith(percent->toolTip()));
}

QTEST_MAIN(SpokenTest)
#include "SpokenTest.moc"
