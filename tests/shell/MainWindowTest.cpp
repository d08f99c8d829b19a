/*
 * Checks the main window against its design and then plays it with mouse, keys and menu. A choice
 * arms Timer1, which opens and counts a card, and Timer2 covers it and, after a test's last card,
 * ends the test; the tests fire both timers by hand to control the order. After each step they
 * compare the widgets with the state held by the practice object, so a label that lags behind the
 * counts is noticed. Table-driven slots take their rows from the slot with the _data suffix.
 */
#include "shell/MainWindowLink.h"
#include "shell/Program.h"
#include "shell/Unit1.h"
#include "shell/Version.h"
#include "tests/support/Hints.h"
#include "tests/support/LayoutRows.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"
#include "trials/PracticeTexts.h"
#include "ui/Fonts.h"

#include <QActionGroup>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {

// The fill of a covered card, and also the colour of the mode label.
const QColor Silver(192, 192, 192);
const QColor SkyBlue(166, 202, 240);
const QRect Fits(-1, -1, -1, -1);
// One hint shared by the three labels about the start time and the minutes passed.
const QString H = QStringLiteral(
    "Если с того времени прошло 30 минут, то можно завершать сегодняшние занятия... :)))");

} // namespace

// The tests count from an untouched program: no cards played, the test of 30 selected, the delay
// on, the focus on "+" and the frame at 200. Qt Test runs the slots in the order they are
// declared, which is what keeps the event loop test last.
class MainWindowTest : public ProgramTest {
    Q_OBJECT
public:
    MainWindowTest()
        : ProgramTest(20261222) {}

private slots:
    void windowOpensAsDesigned();
    void labelsFollowTheLayoutTable_data();
    void labelsFollowTheLayoutTable();
    void shapesAndButtonsFollowTheLayoutTable_data();
    void shapesAndButtonsFollowTheLayoutTable();
    void menuFollowsItsTable();
    void anyMouseButtonOnATargetChooses_data();
    void anyMouseButtonOnATargetChooses();
    void plusAndMinusChoose();
    void spaceAndEnterPressTheFocusedButton_data();
    void spaceAndEnterPressTheFocusedButton();
    void aTrialOpensAndCoversTheCard();
    void clicksWhileACardIsOpenAreRefused();
    void tabbingMovesTheFrameWithoutChoosing();
    void theFrameKeepsTheLastChoiceWhenTheWindowIsActivatedAgain();
    void modeItemsMoveTheMarkOnlyWhenAccepted();
    void delayItemFlipsItsMarkAndTheOption();
    void groupTogglesKeepValuesCurrent_data();
    void groupTogglesKeepValuesCurrent();
    void everyRestartZeroesTheRun_data();
    void everyRestartZeroesTheRun();
    void thePercentageHintsTheChanceOfTheRunSoFar();
    void aWholeTestWithTheMouseHidesTheWindowOnce();
    void anyInputInAnyOrderKeepsTheCountsAndTextsRight();
    void closingTheWindowEndsTheProgram_data();
    void closingTheWindowEndsTheProgram();
    // Ends the event loop for good, so it runs last.
    void closingTheMainWindowEndsTheEventLoop();
};

void MainWindowTest::windowOpensAsDesigned() {
    checkWindowDesign(*form1, "Form1", QStringLiteral("Lumivex %1").arg(shell::Version));
    // The window system may place the window a little after it is shown, so the geometry is
    // retried.
    QTRY_COMPARE(form1->frameGeometry(), QRect(194, 107, 483, 320));
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    // The focus starts on "+", so the frame starts on the white side.
    QCOMPARE(form1->Shape4->x(), 200);
    // Timer2 runs from start-up for the first cover, while Timer1 waits for a choice.
    QVERIFY(form1->Timer2->isEnabled());
    QVERIFY(!form1->Timer1->isEnabled());
    QCOMPARE(form1->Timer1->interval(), 1);
    QCOMPARE(form1->Timer2->interval(), 500);
    QVERIFY(!form1->Label13->text().isEmpty());
    // Mode 1 is the test of 30 cards, as the mode label and the checked menu item in the tables
    // below also show.
    QCOMPARE(program->Practice().State().Mode, 1);
    // The first cover, half a second after start-up, changes nothing visible.
    const QImage before = form1->grab().toImage();
    form1->Timer2->fire();
    QCOMPARE(form1->grab().toImage(), before);
}

void MainWindowTest::labelsFollowTheLayoutTable_data() {
    // Fields a row leaves out keep the defaults of the row type. Three labels start hidden: the
    // message that 30 minutes have passed, and the pair that shows the streak.
    addLabelRows({
        {.name = "Label16",
         .geometry = QRect(8, 0, 129, 33),
         .text = QStringLiteral("30 минут прошли. На сегодня всё :)))"),
         .bold = true,
         .colour = Qt::red,
         .wrapped = true,
         .visible = false},
        {.name = "Label1",
         .geometry = QRect(208, 32, -1, -1),
         .text = QStringLiteral("Правильных:")},
        {.name = "Label2",
         .geometry = QRect(208, 16, -1, -1),
         .text = QStringLiteral("Неправильных:")},
        {.name = "Label3", .geometry = QRect(208, 48, -1, -1), .text = QStringLiteral("Всего:")},
        {.name = "Label5", .geometry = QRect(312, 32, 41, 17), .text = QStringLiteral("0")},
        {.name = "Label4", .geometry = QRect(312, 16, 41, 17), .text = QStringLiteral("0")},
        {.name = "Label6",
         .geometry = QRect(312, 48, 145, 17),
         .text = QStringLiteral("0   (осталось 30)")},
        {.name = "Label8", .geometry = QRect(352, 32, 73, 17), .text = QStringLiteral("[ 0% ]")},
        {.name = "Label7",
         .geometry = QRect(208, 64, -1, -1),
         .text = QStringLiteral("Подряд:"),
         .colour = Qt::red,
         .visible = false},
        {.name = "Label9",
         .geometry = QRect(312, 64, 41, 17),
         .text = QStringLiteral("0"),
         .colour = Qt::red,
         .visible = false},
        {.name = "Label11",
         .geometry = QRect(344, 242, 125, 26),
         .text = QStringLiteral("Проверка (30 карт)"),
         .colour = Silver,
         .alignment = Qt::AlignRight | Qt::AlignBottom,
         .wrapped = true},
        {.name = "Label12",
         .geometry = QRect(8, 8, -1, -1),
         .text = QStringLiteral("Начало:"),
         .hint = H},
        {.name = "Label14",
         .geometry = QRect(96, 8, -1, -1),
         .text = QStringLiteral("Прошло минут:"),
         .hint = H},
        {.name = "Label15",
         .geometry = QRect(186, 8, 23, 13),
         .text = QStringLiteral("0"),
         .colour = Qt::blue,
         .hint = H},
    });
}

void MainWindowTest::labelsFollowTheLayoutTable() {
    checkLabelRow(*form1);
}

void MainWindowTest::shapesAndButtonsFollowTheLayoutTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    auto row = [](const char* name, QRect g, const QString& text, const QString& hint = QString()) {
        QTest::newRow(name) << QString::fromLatin1(name) << g << text << hint;
    };
    // The frame surrounds a target with 8 pixels on each side: 208 - 8 = 200 and 89 + 16 = 105
    // across, 104 - 8 = 96 and 129 + 16 = 145 down. Around the black target at 328 its left edge
    // is 320, the other position these tests expect.
    row("Shape4", {200, 96, 105, 145}, QString());
    row("Shape1", {24, 32, 137, 201}, QString(),
        QStringLiteral("Необходимо с помощью интуиции определить цвет этой карты (белый или "
                       "чёрный), и после этого нажать на белый или чёрный прямоугольник справа."));
    row("Shape2", {208, 104, 89, 129}, QString());
    row("Shape3", {328, 104, 89, 129}, QString());
    row("Button1", {216, 208, 73, 17}, QStringLiteral("+"));
    row("Button2", {336, 208, 73, 17}, QStringLiteral("-"));
    row("Button3", {440, 24, 25, 17}, QStringLiteral("-"),
        QStringLiteral("Убрать промежуточные результаты"));
    row("Button4", {440, 48, 25, 17}, QStringLiteral("-"),
        QStringLiteral("Убрать количество пройденных и оставшихся карт"));
    row("Button5", {128, 248, 97, 17}, QStringLiteral("Цитаты"));
    row("Button6", {232, 248, 97, 17}, QStringLiteral("Клавиши"),
        QStringLiteral("Изменить клавиши выбора карты"));
    row("Button7", {8, 248, 113, 17}, QStringLiteral("Начать сначала"));
    row("Button8", {440, 4, 25, 17}, QStringLiteral("0"), QStringLiteral("Обнулить"));
}

void MainWindowTest::shapesAndButtonsFollowTheLayoutTable() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    checkPlacement(*form1, name, geometry);
    QWidget* w = form1->findChild<QWidget*>(name);
    QTEST(w->toolTip(), "hint");
    // Shapes are not push buttons, so the cast gives null for them and their empty text is not
    // compared.
    if (auto* button = qobject_cast<QPushButton*>(w))
        checkButton(*button, text);
}

void MainWindowTest::menuFollowsItsTable() {
    QMenuBar* bar = form1->menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
    const QList<QAction*> top = bar->actions();
    QCOMPARE(top.size(), 3);
    QCOMPARE(top[0]->text(), QStringLiteral("Файл"));
    QCOMPARE(top[1]->text(), QStringLiteral("Настройки"));
    // The third entry is an action with no menu under it. The cast lets the comparison see two
    // pointers of the same type.
    QCOMPARE(top[2], static_cast<QAction*>(form1->N5));
    QCOMPARE(form1->N5->text(), QStringLiteral("О программе"));

    const QList<QAction*> file = form1->N1->actions();
    QCOMPARE(file.size(), 3);
    QCOMPARE(file[0]->text(), QStringLiteral("Начать сначала"));
    QVERIFY(file[1]->isSeparator());
    QCOMPARE(file[2]->text(), QStringLiteral("Выход"));

    const QList<QAction*> settings = form1->N7->actions();
    QCOMPARE(settings.size(), 6);
    const QStringList captions{QStringLiteral("Режим тренировки (неограниченное количество карт)"),
                               QStringLiteral("Режим тестирования (30 карт)"),
                               QStringLiteral("Режим тестирования (100 карт)"),
                               QString(),
                               QStringLiteral("Показывать цитаты"),
                               QStringLiteral("Задержка после выбора")};
    // In menu order: the test of 30 is the marked mode, and both the quotations and the delay
    // start switched on. The separator counts as unchecked.
    const QList<bool> checked{false, true, false, false, true, true};
    for (int i = 0; i < settings.size(); ++i) {
        QCOMPARE(settings[i]->text(), captions[i]);
        QCOMPARE(settings[i]->isChecked(), checked[i]);
    }
    QVERIFY(settings[3]->isSeparator());
    // The three mode items exclude one another, while the quotations item below them must switch
    // on its own.
    for (int i = 0; i < 3; ++i) {
        QVERIFY(settings[i]->actionGroup());
        QVERIFY(settings[i]->actionGroup()->isExclusive());
    }
    QVERIFY(!form1->N10->actionGroup());
}

void MainWindowTest::anyMouseButtonOnATargetChooses_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("choseWhite");
    QTest::newRow("left button on the white target") << "Shape2" << Qt::LeftButton << 200 << 1;
    QTest::newRow("right button on the black target") << "Shape3" << Qt::RightButton << 320 << 0;
    QTest::newRow("middle button on the black target") << "Shape3" << Qt::MiddleButton << 320 << 0;
    QTest::newRow("right button on the white target") << "Shape2" << Qt::RightButton << 200 << 1;
}

void MainWindowTest::anyMouseButtonOnATargetChooses() {
    QFETCH(QString, target);
    QFETCH(Qt::MouseButton, button);
    // Puts the frame midway between its two positions, (200 + 320) / 2 = 260. Without this the
    // rows expecting 200 would pass even if the click moved nothing.
    form1->Shape4->move(260, 96);
    QTest::mouseClick(form1->findChild<QWidget*>(target), button);
    QTEST(form1->Shape4->x(), "frame");
    QTEST(program->Practice().State().ChoseWhite, "choseWhite");
    QVERIFY(form1->Timer1->isEnabled());
    form1->Timer1->fire();
    // A choice alone counts nothing; the card is counted when Timer1 opens it.
    QCOMPARE(program->Practice().State().CardCount, 1);
}

void MainWindowTest::plusAndMinusChoose() {
    QTest::mouseClick(form1->Button2, Qt::LeftButton);
    QCOMPARE(form1->Shape4->x(), 320);
    QCOMPARE(program->Practice().State().ChoseWhite, 0);
    // A second choice before the card opens replaces the first. Timer1 then opens one card for the
    // two clicks, and the count is 1.
    QTest::mouseClick(form1->Button1, Qt::LeftButton);
    QCOMPARE(form1->Shape4->x(), 200);
    QCOMPARE(program->Practice().State().ChoseWhite, 1);
    form1->Timer1->fire();
    QCOMPARE(program->Practice().State().CardCount, 1);
}

void MainWindowTest::spaceAndEnterPressTheFocusedButton_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Enter") << Qt::Key_Return;
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so each needs its
    // own row.
    QTest::newRow("Enter on the keypad") << Qt::Key_Enter;
}

void MainWindowTest::spaceAndEnterPressTheFocusedButton() {
    QFETCH(Qt::Key, key);
    form1->Button2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form1->Button2, key);
    QVERIFY(form1->Timer1->isEnabled());
    QCOMPARE(program->Practice().State().ChoseWhite, 0);
    // Finishes the first trial, so that input is unlocked for the choice at the end.
    TickTrialTimers(*form1);
    form1->Button3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form1->Button3, key);
    QCOMPARE(form1->Button3->text(), QStringLiteral("+"));
    // Using the toggle hands the focus back to "+", so the same key pressed again chooses white
    // instead of toggling the labels back.
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    QTest::keyClick(form1->Button1, key);
    QCOMPARE(program->Practice().State().ChoseWhite, 1);
}

void MainWindowTest::aTrialOpensAndCoversTheCard() {
    QTest::mouseClick(form1->Shape2, Qt::LeftButton);
    // The click leaves the card covered; its colour appears when Timer1 fires.
    QCOMPARE(form1->Shape1->fill(), Silver);
    form1->Timer1->fire();
    // The expected colour is read from the state, so the test holds whichever card was drawn.
    const QColor card =
        program->Practice().State().CardIsBlack ? QColor(Qt::black) : QColor(Qt::white);
    QCOMPARE(form1->Shape1->fill(), card);
    QCOMPARE(form1->Shape4->penWidth(), 2);
    const QImage open = form1->client()->grab().toImage();
    // The point lies well inside the card, which spans 24 to 160 across and 32 to 232 down.
    QCOMPARE(open.pixelColor(90, 130), card);
    // The frame starts at 200, so pixel 201 is red only while the pen is 2 wide, which marks an
    // open card.
    QCOMPARE(open.pixelColor(201, 130), QColor(Qt::red));
    QCOMPARE(mainText("Label6"), QStringLiteral("1   (осталось 29)"));
    // Whether the guess was right depends on the card, so only the sum of the two counts is fixed.
    QCOMPARE(mainText("Label5").toInt() + mainText("Label4").toInt(), 1);
    QVERIFY(!form1->Timer1->isEnabled());
    QVERIFY(form1->Timer2->isEnabled());
    form1->Timer2->fire();
    QCOMPARE(form1->Shape1->fill(), Silver);
    QCOMPARE(form1->Shape4->penWidth(), 1);
    QCOMPARE(form1->client()->grab().toImage().pixelColor(90, 130), Silver);
    QCOMPARE(program->Practice().State().InputLocked, 0);
}

void MainWindowTest::clicksWhileACardIsOpenAreRefused() {
    ChooseAndOpen(*form1, form1->Shape2);
    // Single and double clicks with different buttons, as an impatient user would make them while
    // input is locked.
    for (int i = 0; i < 20; ++i) {
        QTest::mouseClick(form1->Shape3, Qt::LeftButton);
        QTest::mouseDClick(form1->Shape3, Qt::RightButton);
    }
    QCOMPARE(form1->Shape4->x(), 200);
    // The "-" button takes the focus, which moves the frame, but its click chooses nothing.
    QTest::mouseClick(form1->Button2, Qt::LeftButton);
    QCOMPARE(form1->Shape4->x(), 320);
    // The choice made before the card opened must survive all the refused clicks.
    QCOMPARE(program->Practice().State().ChoseWhite, 1);
    QVERIFY(!form1->Timer1->isEnabled());
    form1->Timer2->fire();
    QCOMPARE(program->Practice().State().CardCount, 1);
    // With the delay off and the card covered again, clicks are accepted again.
    form1->N11->trigger();
    // Two clicks on the black target before Timer1 fires make one more card, so the count goes
    // from 1 to 2 and not to 3.
    QTest::mouseClick(form1->Shape3, Qt::LeftButton);
    ChooseAndOpen(*form1, form1->Shape3);
    QCOMPARE(program->Practice().State().CardCount, 2);
}

void MainWindowTest::tabbingMovesTheFrameWithoutChoosing() {
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    QTest::keyClick(form1->Button1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form1->Button2);
    QCOMPARE(form1->Shape4->x(), 320);
    QVERIFY(!form1->Timer1->isEnabled());
    // The rest of the tab order after "+" and "-". From the last button Tab wraps round to "+",
    // and Backtab from "+" goes back to the last.
    const QList<QWidget*> order{form1->Button3, form1->Button4, form1->Button5,
                                form1->Button6, form1->Button7, form1->Button8};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Buttons other than "+" and "-" leave the frame where it was, so it still stands on the black
    // side after six more tabs.
    QCOMPARE(form1->Shape4->x(), 320);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    QCOMPARE(form1->Shape4->x(), 200);
    QTest::keyClick(form1->Button1, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form1->Button8);
    QCOMPARE(program->Practice().State().CardCount, 0);
}

void MainWindowTest::theFrameKeepsTheLastChoiceWhenTheWindowIsActivatedAgain() {
    QTest::mouseClick(form1->Shape3, Qt::LeftButton);
    // The click moved the frame to the black side but left the focus on "+". Activating the window
    // again gives "+" the focus once more, and that must not pull the frame back to 200.
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    QCOMPARE(form1->Shape4->x(), 320);
}

void MainWindowTest::modeItemsMoveTheMarkOnlyWhenAccepted() {
    auto marks = [this] {
        return QList<bool>{form1->N8->isChecked(), form1->N9->isChecked(), form1->N91->isChecked()};
    };
    form1->N8->trigger();
    QCOMPARE(marks(), (QList<bool>{true, false, false}));
    QCOMPARE(mainText("Label11"), QStringLiteral("Тренировка (неогр. кол-во карт)"));
    QCOMPARE(mainText("Label6"), QStringLiteral("0"));
    form1->N11->trigger(); // no delay, to play quickly
    // 45 lies between the two test lengths: too many cards for the test of 30, but few enough for
    // the test of 100.
    for (int i = 0; i < 45; ++i)
        PlayTrial(*form1, form1->Shape2);
    QCOMPARE(mainText("Label6"), QStringLiteral("45"));
    form1->N9->trigger();
    // Triggering an item of an exclusive group would by itself move the mark. The refused mode
    // must leave the mark, the mode and both labels as they were.
    QCOMPARE(marks(), (QList<bool>{true, false, false}));
    QCOMPARE(program->Practice().State().Mode, 0);
    QCOMPARE(mainText("Label11"), QStringLiteral("Тренировка (неогр. кол-во карт)"));
    QCOMPARE(mainText("Label6"), QStringLiteral("45"));
    form1->N8->trigger();
    QCOMPARE(marks(), (QList<bool>{true, false, false}));
    form1->N91->trigger();
    QCOMPARE(marks(), (QList<bool>{false, false, true}));
    // The accepted switch keeps the cards already played: 45 done and 100 - 45 = 55 left.
    QCOMPARE(mainText("Label6"), QStringLiteral("45   (осталось 55)"));
    QCOMPARE(mainText("Label11"), QStringLiteral("Проверка (100 карт)"));
    // A mode outside the three has no item: the mark stays where it is.
    for (std::int32_t mode : {-1, 3, INT32_MAX})
        program->Form1Link().CheckModeItem(trials::Mode(mode));
    QCOMPARE(marks(), (QList<bool>{false, false, true}));
}

void MainWindowTest::delayItemFlipsItsMarkAndTheOption() {
    form1->N11->trigger();
    QVERIFY(!form1->N11->isChecked());
    QVERIFY(!program->Practice().DelayAfterChoice());
    // With the delay off, opening a card does not lock input. That is why the second choice below
    // is accepted although Timer2 has not been fired in between.
    ChooseAndOpen(*form1, form1->Shape2);
    QCOMPARE(program->Practice().State().InputLocked, 0);
    form1->N11->trigger();
    QVERIFY(form1->N11->isChecked());
    QVERIFY(program->Practice().DelayAfterChoice());
    ChooseAndOpen(*form1, form1->Shape2);
    QCOMPARE(program->Practice().State().InputLocked, 1);
}

void MainWindowTest::groupTogglesKeepValuesCurrent_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("group");
    QTest::newRow("the detail group")
        << "Button3" << QStringList{"Label1", "Label2", "Label4", "Label5", "Label8"};
    QTest::newRow("the total group") << "Button4" << QStringList{"Label3", "Label6"};
}

void MainWindowTest::groupTogglesKeepValuesCurrent() {
    QFETCH(QString, button);
    QFETCH(QStringList, group);
    auto* toggle = form1->findChild<QPushButton*>(button);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("+"));
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    for (const QString& name : group)
        QVERIFY(!form1->findChild<QWidget*>(name)->isVisible());
    // Played while the group is hidden: the labels must show current values when they return, not
    // those from when they were hidden.
    for (int i = 0; i < 3; ++i)
        PlayTrial(*form1, form1->Shape3);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(toggle->text(), QStringLiteral("-"));
    for (const QString& name : group)
        QVERIFY(form1->findChild<QWidget*>(name)->isVisible());
    const auto& s = program->Practice().State();
    QCOMPARE(mainText("Label6"), QStringLiteral("3   (осталось 27)"));
    QCOMPARE(mainText("Label5"), QString::number(s.RightCount));
    QCOMPARE(mainText("Label4"), QString::number(s.WrongCount));
    // The expected text is built from the stored percentage with the program's own formatter, so
    // it holds for any mix of right and wrong guesses.
    QCOMPARE(mainText("Label8"),
             QString::fromStdString(trials::FormatPercent(s.PercentX100).str()));
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
}

void MainWindowTest::everyRestartZeroesTheRun_data() {
    QTest::addColumn<QString>("how");
    // The second column is the object name that the test looks up, either a push button or an
    // action.
    QTest::newRow("the Начать сначала button") << "Button7";
    QTest::newRow("the 0 button") << "Button8";
    QTest::newRow("the Начать сначала menu item") << "N2";
}

void MainWindowTest::everyRestartZeroesTheRun() {
    QFETCH(QString, how);
    // Selects a mode other than the starting one, to show that a restart keeps the mode.
    form1->N91->trigger();
    for (int i = 0; i < 6; ++i)
        PlayTrial(*form1, form1->Shape2);
    const QString startTime = mainText("Label13");
    // The lookup among push buttons finds nothing for the menu row, which then goes to the action
    // branch.
    if (auto* button = form1->findChild<QPushButton*>(how))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        form1->findChild<QAction*>(how)->trigger();
    // A restart shows a bare 0 without the cards left; they return with the next card, as 100 - 1
    // = 99.
    QCOMPARE(mainText("Label6"), QStringLiteral("0"));
    QCOMPARE(mainText("Label5"), QStringLiteral("0"));
    QCOMPARE(mainText("Label4"), QStringLiteral("0"));
    QCOMPARE(mainText("Label8"), QStringLiteral("[ 0% ]"));
    QVERIFY(!form1->Label7->isVisible());
    QVERIFY(!form1->Label9->isVisible());
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    // A restart clears the run but not the time the session began.
    QCOMPARE(mainText("Label13"), startTime);
    QCOMPARE(mainText("Label11"), QStringLiteral("Проверка (100 карт)"));
    QVERIFY(form1->N91->isChecked());
    PlayTrial(*form1, form1->Shape2);
    QCOMPARE(mainText("Label6"), QStringLiteral("1   (осталось 99)"));
}

void MainWindowTest::thePercentageHintsTheChanceOfTheRunSoFar() {
    auto* label = mainChild<ui::Label>("Label8");
    // A guess that comes out as asked, its card left open.
    auto reveal = [&](bool right) {
        // Reads the coming card and picks the button to match. For a white card, right gives "+"
        // and wrong gives "-"; for a black card the equality turns over, so right gives "-" and
        // wrong gives "+".
        QTest::mouseClick(program->NextCardIsWhite() == right ? form1->Button1 : form1->Button2,
                          Qt::LeftButton);
        form1->Timer1->fire();
    };
    QCOMPARE(label->toolTip(), QString());
    reveal(false);
    // With fair guesses, none right out of one has a chance of 1/2.
    QCOMPARE(label->toolTip(), AtMost + "50.00%");
    form1->Timer2->fire();
    reveal(true);
    // One or more right out of two: 3 of the 4 outcomes, 75%.
    QCOMPARE(label->toolTip(), AtLeast + "75.00%");
    form1->Timer2->fire();
    reveal(true);
    // Two or more right out of three: 3 + 1 = 4 of the 8 outcomes, 50%.
    QCOMPARE(label->toolTip(), AtLeast + "50.00%");
    QTest::mouseClick(form1->Button7, Qt::LeftButton);
    QCOMPARE(label->toolTip(), QString());
    // The restart came while a card was open; covering it ends that trial before training begins.
    form1->Timer2->fire();

    // Training, past a test's length and past what is summed exactly.
    form1->N8->trigger();
    QCOMPARE(label->toolTip(), QString());
    for (int card = 1; card <= 128; ++card) {
        // The first 70 guesses are right and the other 58 wrong, which makes 70 of 128.
        reveal(card <= 70);
        if (card == 30)
            QCOMPARE(label->toolTip(), AtLeast + "менее 0.01% (примерно 1 из 1.1 млрд)");
        if (card == 70)
            QCOMPARE(label->toolTip(), AtLeast + "менее 0.01% (менее 1 из триллиона)");
        form1->Timer2->fire();
    }
    QVERIFY(form1->isVisible());
    // The chance of 70 or more right out of 128; 1 / 0.1655 is about 6.
    const QString hint = AtLeast + "16.55% (примерно 1 из 6)";
    QCOMPARE(label->toolTip(), hint);
    // 70 / 128 is 54.6875%, and the label cuts off the further digits instead of rounding up to
    // 54.69.
    QCOMPARE(mainText("Label8"), QStringLiteral("[ 54.68% ]"));
    Hover(label);
    // Qt shows a tool tip some time after the pointer comes to rest, so its appearance is awaited.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
}

void MainWindowTest::aWholeTestWithTheMouseHidesTheWindowOnce() {
    QSignalSpy ended(form1, &TForm1::testEnded);
    for (int i = 0; i < 29; ++i)
        PlayTrial(*form1, i % 2 ? form1->Shape2 : form1->Shape3);
    QVERIFY(form1->isVisible());
    // The thirtieth card is opened but not covered, to show that the window stays and testEnded is
    // held back until the cover.
    ChooseAndOpen(*form1, form1->Button1);
    QCOMPARE(mainText("Label6"), QStringLiteral("30   (осталось 0)"));
    QTest::mouseClick(form1->Shape3, Qt::LeftButton);
    QVERIFY(!form1->Timer1->isEnabled());
    QCOMPARE(ended.count(), 0);
    form1->Timer2->fire();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!form1->isVisible());
    const auto& s = program->Practice().State();
    QCOMPARE(s.CardCount, 30);
    QCOMPARE(s.RightCount + s.WrongCount, 30);
    QCOMPARE(mainText("Label5"), QString::number(s.RightCount));
}

void MainWindowTest::anyInputInAnyOrderKeepsTheCountsAndTextsRight() {
    // A fixed seed makes the sequence of actions the same in every run, so a failure can be
    // repeated.
    QRandomGenerator rng(4711);
    QSignalSpy ended(form1, &TForm1::testEnded);
    int expectedEnds = 0;
    // Mostly choices and ticks, so that tests run to their end; now and then anything else.
    const QList<QWidget*> choices{form1->Shape2, form1->Shape3, form1->Button1, form1->Button2};
    const QList<QWidget*> others{form1->Button3, form1->Button4, form1->Button7, form1->Button8};
    const QList<ui::MenuItem*> items{form1->N8, form1->N9, form1->N91, form1->N11};
    for (int step = 0; step < 10000; ++step) {
        const int before = program->Practice().State().CardCount;
        const int length = trials::TestLength(program->Practice().State().CurrentMode());
        // Worked out before the action, which changes what it depends on. A cover ends a test if
        // Timer2 is armed, the mode has a length and the count has reached it; training has length
        // 0 and does not end.
        const bool endsAtCover = form1->Timer2->isEnabled() && length != 0 && before >= length;
        const int action = rng.bounded(100);
        const auto button = rng.bounded(2) ? Qt::LeftButton : Qt::RightButton;
        // Out of 100 draws, 50 choose, 20 fire Timer1, 26 fire Timer2 and 2 trigger a mode or
        // delay item. The last two are shared: 98 toggles a label group, while 99 toggles or
        // restarts with equal chance.
        if (action < 50) {
            QTest::mouseClick(choices[rng.bounded(choices.size())], button);
        } else if (action < 70) {
            form1->Timer1->fire();
        } else if (action < 96) {
            form1->Timer2->fire();
            if (endsAtCover)
                ++expectedEnds;
        } else if (action < 98) {
            items[rng.bounded(items.size())]->trigger();
        } else if (action < 99 || rng.bounded(2)) {
            // The first two entries of the list toggle the label groups; the restart buttons are
            // entries 2 and 3, reached below by adding 2 to the index.
            QTest::mouseClick(others[rng.bounded(2)], button);
        } else {
            rng.bounded(2) ? form1->N2->trigger()
                           : QTest::mouseClick(others[2 + rng.bounded(2)], button);
        }
        // A finished test leaves the window hidden, and the clicks that follow need it visible and
        // the run back at zero.
        if (!form1->isVisible()) { // what "Начать заново" of the results window does
            form1->show();
            form1->Button7Click();
        }

        const auto& s = program->Practice().State();
        QCOMPARE(s.CardCount, s.RightCount + s.WrongCount);
        // A step adds at most one card, and the count never falls except to 0 on a restart.
        QVERIFY(s.CardCount >= before || s.CardCount == 0);
        QVERIFY(s.CardCount - before <= 1);
        if (const int limit = trials::TestLength(s.CurrentMode()))
            QVERIFY(s.CardCount <= limit);
        // The bools add up as integers, so a sum of 1 means exactly one mode is marked; the next
        // check makes sure it is the current one, even after a refused switch.
        QCOMPARE(int(form1->N8->isChecked()) + form1->N9->isChecked() + form1->N91->isChecked(), 1);
        QVERIFY(form1->ModeItem(s.CurrentMode())->isChecked());
        QCOMPARE(mainText("Label5"), QString::number(s.RightCount));
        QCOMPARE(mainText("Label4"), QString::number(s.WrongCount));
        // At zero the label has two valid forms, with the cards left at start-up and a bare 0
        // after a restart, so it is compared from the first card on.
        if (s.CardCount > 0)
            QCOMPARE(
                mainText("Label6"),
                QString::fromStdString(trials::FormatTotal(s.CurrentMode(), s.CardCount).str()));
        // The streak value appears from three in a row.
        QCOMPARE(form1->Label9->isVisible(), s.StreakLength >= 3);
        QCOMPARE(form1->N11->isChecked(), program->Practice().DelayAfterChoice());
    }
    QCOMPARE(ended.count(), expectedEnds);
    // Guards the test itself: if few tests were finished, the comparison of ended tests would
    // prove little.
    QVERIFY2(expectedEnds > 3, "the sequence should finish several tests");
}

void MainWindowTest::closingTheWindowEndsTheProgram_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("through the title bar") << false;
    QTest::newRow("through Выход") << true;
}

void MainWindowTest::closingTheWindowEndsTheProgram() {
    QFETCH(bool, byMenu);
    QSignalSpy closed(form1, &TForm1::closed);
    // close() returns a bool and trigger() returns nothing; the cast to void lets both stand in
    // one conditional.
    byMenu ? form1->N4->trigger() : (void)form1->close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!form1->isVisible());
}

void MainWindowTest::closingTheMainWindowEndsTheEventLoop() {
    // Destroys the fixture's program before a second one is built. The local variable then hides
    // the member of the same name for the rest of the function.
    program.reset();
    shell::Program program;
    program.Show();
    QWidget other; // another window left open must not keep the program alive
    other.show();
    bool timedOut = false;
    QEventLoop loop;
    // A zero timer fires once the loop is running, so the window is closed from inside loop.exec()
    // and not before it.
    QTimer::singleShot(0, &program.Form1(), [&] { program.Form1().close(); });
    // Keeps a failure from hanging the run: after five seconds the loop is left anyway, and the
    // flag tells this exit from the expected one.
    QTimer::singleShot(5000, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    loop.exec();
    QVERIFY(!timedOut);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
