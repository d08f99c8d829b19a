/*
 * Drives the whole program through its windows and checks the one that shows the results of a
 * test. The first tests compare its labels, shapes, painting order and focus with the design; the
 * later ones choose a mode, play a test to its end and read the score, level, bar and hints off
 * the window that then appears. The rest follow the way back to the main window, a second test in
 * a row, and training, which must leave the results alone. The windows and the program come from
 * the ProgramTest base, and checks on the shown window wait until it is active.
 */
#include "results/Unit2.h"
#include "tests/support/Hints.h"
#include "tests/support/LayoutRows.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"
#include "ui/Fonts.h"

#include <QAbstractScrollArea>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {

const QColor Transparent; // no background of its own

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row; renaming one without the other cuts that link.
class ResultsWindowTest : public ProgramTest {
    Q_OBJECT
public:
    ResultsWindowTest()
        : ProgramTest(2026) {}

private slots:
    void windowStartsHiddenAsDesigned();
    void labelsFollowTheLayoutTable_data();
    void labelsFollowTheLayoutTable();
    void shapesFollowTheLayoutTable_data();
    void shapesFollowTheLayoutTable();
    void elementsArePaintedInTheirOrder();
    void onlyTheButtonTakesTheFocus();
    void aFinishedTestShowsItsAssessment_data();
    void aFinishedTestShowsItsAssessment();
    void theScoreAndLevelHintTheChanceOfTheScore_data();
    void theScoreAndLevelHintTheChanceOfTheScore();
    void hoveringTheScoreShowsItsChance();
    void startingAgainReturnsToAZeroedMainWindow_data();
    void startingAgainReturnsToAZeroedMainWindow();
    void everyShowingAssessesAfresh();
    void showingOutsideATestChangesNothing();
    void trainingNeverShowsTheResults();
};

// The design is checked before anything is played, while the window still holds its designed
// state. Only then is a test finished to bring it up, since its place on the screen can be
// measured only once it is shown.
void ResultsWindowTest::windowStartsHiddenAsDesigned() {
    QVERIFY(!form2->isVisible());
    checkWindowDesign(*form2, "Form2", QStringLiteral("Lumivex - результаты тестирования"));
    QVERIFY(form2->findChildren<QAbstractScrollArea*>().isEmpty());
    PlayTest(*program, 20);
    QVERIFY(QTest::qWaitForWindowActive(form2));
    // The outer frame may settle a little after the window becomes active, so the comparison is
    // retried until it holds or times out.
    QTRY_COMPARE(form2->frameGeometry(), QRect(206, 47, 464, 381));
    checkPlacement(*form2, QStringLiteral("Button1"), QRect(128, 320, 217, 25));
    checkButton(*form2->Button1, QStringLiteral("Начать заново"));
}

// These are the texts the window holds before its first assessment. Label13 reads 66.67 here,
// whereas an assessed 20 of 30 reads 66.66, so the row must not be aligned with the computed text.
// The four caption labels carry the colour of the band they lie on: Label2 has the 240 grey of
// Shape4, Label5 the green tint of Shape1. The limits split 50 to 90% into thirds of 13.33, and
// the lines below them give the same bands mirrored about 50%.
void ResultsWindowTest::labelsFollowTheLayoutTable_data() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    addLabelRows({
        {.name = "Label12",
         .geometry = QRect(295, 0, 66, 28),
         .text = QStringLiteral("* в перевёр- нутом виде"),
         .pixelSize = 9,
         .colour = Qt::red,
         .alignment = right,
         .wrapped = true,
         .visible = false},
        {.name = "Label1",
         .geometry = QRect(8, 8, 153, 25),
         .text = QStringLiteral("Уровень интуиции:"),
         .pixelSize = 14},
        {.name = "Label2",
         .geometry = QRect(24, 248, 193, 25),
         .text = QStringLiteral("Низкий"),
         .pixelSize = 14,
         .bold = true,
         .background = QColor(240, 240, 240)},
        {.name = "Label3",
         .geometry = QRect(24, 168, 193, 25),
         .text = QStringLiteral("Средний"),
         .pixelSize = 14,
         .bold = true,
         .background = QColor(255, 250, 250)},
        {.name = "Label4",
         .geometry = QRect(24, 96, 193, 25),
         .text = QStringLiteral("Выше среднего"),
         .pixelSize = 14,
         .bold = true,
         .background = QColor(250, 250, 255)},
        {.name = "Label5",
         .geometry = QRect(24, 40, 193, 25),
         .text = QStringLiteral("Высокий"),
         .pixelSize = 14,
         .bold = true,
         .background = QColor(250, 255, 250)},
        {.name = "Label6",
         .geometry = QRect(160, 8, 145, 20),
         .text = QStringLiteral("Выше среднего!!"),
         .pixelSize = 14,
         .bold = true},
        {.name = "Label7",
         .geometry = QRect(384, 1, 67, 16),
         .text = QStringLiteral("(20/30)"),
         .alignment = right},
        {.name = "Label8",
         .geometry = QRect(24, 266, 193, 17),
         .text = QStringLiteral("(50 - 63.33%)"),
         .bold = true},
        {.name = "Label9",
         .geometry = QRect(24, 186, 193, 17),
         .text = QStringLiteral("(63.33 - 76.67%)"),
         .bold = true},
        {.name = "Label10",
         .geometry = QRect(24, 114, 193, 17),
         .text = QStringLiteral("(76.67 - 90%)"),
         .bold = true},
        {.name = "Label11",
         .geometry = QRect(24, 58, 193, 17),
         .text = QStringLiteral("(90 - 100%)"),
         .bold = true},
        {.name = "Label13",
         .geometry = QRect(376, 15, 75, 16),
         .text = QStringLiteral("[ 66.67% ]"),
         .bold = true,
         .colour = Qt::blue,
         .alignment = right},
        {.name = "Label14",
         .geometry = QRect(24, 282, 193, 17),
         .text = QStringLiteral("или (36.67 - 50%)")},
        {.name = "Label15",
         .geometry = QRect(24, 202, 193, 17),
         .text = QStringLiteral("или (23.33 - 36.67%)")},
        {.name = "Label16",
         .geometry = QRect(24, 130, 193, 17),
         .text = QStringLiteral("или (10 - 23.33%)")},
        {.name = "Label17",
         .geometry = QRect(24, 71, 193, 17),
         .text = QStringLiteral("или (0 - 10%)")},
    });
}

void ResultsWindowTest::labelsFollowTheLayoutTable() {
    checkLabelRow(*form2);
}

void ResultsWindowTest::shapesFollowTheLayoutTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<int>("penWidth");
    // The pen is one pixel wide unless a row says otherwise; only the frame does.
    auto row = [](const char* name, QRect g, const QColor& fill, int penWidth = 1) {
        QTest::newRow(name) << QString::fromLatin1(name) << g << fill << penWidth;
    };
    // Each band begins on the last pixel row of the one above: Shape1 ends at 32 + 55 = 87 and
    // Shape2 starts at 86. The last band and the frame both end at 312, the line the bar stands
    // on. Changing one height means moving the bands below it. The negative left edges keep the
    // left outlines out of sight.
    row("Shape1", {-10, 32, 470, 55}, QColor(250, 255, 250));
    row("Shape2", {-10, 86, 470, 73}, QColor(250, 250, 255));
    row("Shape3", {-2, 158, 470, 72}, QColor(255, 250, 250));
    row("Shape4", {-10, 229, 470, 83}, QColor(240, 240, 240));
    row("Shape5", {320, 32, 25, 280}, Qt::white, 2);
    row("Shape6", {320, 64, 25, 248}, QColor(154, 255, 154));
}

void ResultsWindowTest::shapesFollowTheLayoutTable() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    checkPlacement(*form2, name, geometry);
    auto* shape = form2->findChild<ui::Shape*>(name);
    // Leaves the test at once when the shape is not found, before the pointer is used below.
    QVERIFY(shape);
    QVERIFY(shape->filled());
    QTEST(shape->fill(), "fill");
    // The bands meet on shared one-pixel outlines; the frame's is twice as wide.
    QCOMPARE(shape->penColour(), QColor(Qt::black));
    // QTEST compares with the named column of the current row, so the value needs no QFETCH of its
    // own.
    QTEST(shape->penWidth(), "penWidth");
}

// Sibling widgets are painted in the order of this list, later ones on top. The white frame Shape5
// has to follow the bands and the bar Shape6 has to follow the frame, or the filled shape above
// would hide the one below. The band captions come after the shapes for the same reason.
void ResultsWindowTest::elementsArePaintedInTheirOrder() {
    QStringList order;
    for (QObject* child : form2->client()->children())
        order << child->objectName();
    const QStringList expected{"Label12", "Label1",  "Shape1",  "Shape2",  "Shape3",  "Shape4",
                               "Shape5",  "Shape6",  "Label2",  "Label3",  "Label4",  "Label5",
                               "Label6",  "Label7",  "Label8",  "Label9",  "Label10", "Label11",
                               "Label13", "Label14", "Label15", "Label16", "Label17", "Button1"};
    QCOMPARE(order, expected);
}

void ResultsWindowTest::onlyTheButtonTakesTheFocus() {
    PlayTest(*program, 20);
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QCOMPARE(QApplication::focusWidget(), form2->Button1);
    // NoFocus rules out clicks as well as Tab, so the button keeps the keyboard whatever else is
    // pressed with the mouse.
    for (QWidget* w : form2->client()->findChildren<QWidget*>()) {
        if (w != form2->Button1)
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }
    // Tab has nowhere else to go.
    QTest::keyClick(form2->Button1, Qt::Key_Tab);
    // With a single widget in the focus chain, Tab comes round to that same widget.
    QCOMPARE(QApplication::focusWidget(), form2->Button1);
}

// Mode 1 is the test of 30 cards and mode 2 the test of 100. The rows lie on band limits and on
// both sides of half, and the bar figures follow from the effective score, not from the right
// guesses.
void ResultsWindowTest::aFinishedTestShowsItsAssessment_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("rights");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QColor>("bar");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("inverted");
    const QColor grey(160, 160, 160), pink(255, 154, 154), lilac(154, 154, 255),
        green(154, 255, 154);
    QTest::newRow("20 of 30 is medium") << 1 << 20 << "(20/30)"
                                        << "[ 66.66% ]"
                                        << "Средний!" << pink << 217 << 95 << false;
    QTest::newRow("15 of 30 is low with the shortest bar") << 1 << 15 << "(15/30)"
                                                           << "[ 50.00% ]"
                                                           << "Низкий" << grey << 307 << 5 << false;
    QTest::newRow("14 of 30 is low and inverted") << 1 << 14 << "(14/30)"
                                                  << "[ 46.66% ]"
                                                  << "Низкий" << grey << 289 << 23 << true;
    QTest::newRow("0 of 30 is high, inverted, with a full bar")
        << 1 << 0 << "(0/30)"
        << "[ 0.00% ]"
        << "Высокий!!!" << green << 37 << 275 << true;
    // 27 right is 90%, still above average. The bar starts at 37 + 18 · 3 = 91 and is 18 · 12 + 5
    // = 221 high.
    QTest::newRow("27 of 30 is above average") << 1 << 27 << "(27/30)"
                                               << "[ 90.00% ]"
                                               << "Выше среднего!!" << lilac << 91 << 221 << false;
    QTest::newRow("30 of 30 is high with a full bar")
        << 1 << 30 << "(30/30)"
        << "[ 100.00% ]"
        << "Высокий!!!" << green << 37 << 275 << false;
    // The first score over 90%. The top is 37 + 48 and the height 221 + 5, cut from 48.6 and
    // 221.4, so this bar ends at 311, one pixel above the line.
    QTest::newRow("91 of 100 is high") << 2 << 91 << "(91/100)"
                                       << "[ 91.00% ]"
                                       << "Высокий!!!" << green << 85 << 226 << false;
    QTest::newRow("90 of 100 is above average") << 2 << 90 << "(90/100)"
                                                << "[ 90.00% ]"
                                                << "Выше среднего!!" << lilac << 91 << 221 << false;
    QTest::newRow("50 of 100 is low with the shortest bar")
        << 2 << 50 << "(50/100)"
        << "[ 50.00% ]"
        << "Низкий" << grey << 307 << 5 << false;
    QTest::newRow("49 of 100 is low and inverted") << 2 << 49 << "(49/100)"
                                                   << "[ 49.00% ]"
                                                   << "Низкий" << grey << 301 << 10 << true;
    // 30 right inverts to 70: the top is 37 + 54 · 30 / 10 = 199 and the height 54 · 20 / 10 + 5 =
    // 113.
    QTest::newRow("30 of 100 is medium and inverted") << 2 << 30 << "(30/100)"
                                                      << "[ 30.00% ]"
                                                      << "Средний!" << pink << 199 << 113 << true;
}

// The mode has to be chosen before playing, as it sets how many cards end the test. Finishing the
// last card hides the main window and brings up this one, with nothing further called from here.
void ResultsWindowTest::aFinishedTestShowsItsAssessment() {
    QFETCH(int, mode);
    QFETCH(int, rights);
    QFETCH(int, top);
    QFETCH(int, height);
    SelectMode(*program, trials::Mode(mode));
    PlayTest(*program, rights);
    // Confirms that the helper really reached the wanted score, so that a later mismatch points to
    // the window.
    QCOMPARE(program->Practice().State().RightCount, rights);
    QVERIFY(!form1->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QTEST(form2->Label7->text(), "score");
    QTEST(form2->Label13->text(), "percent");
    QTEST(form2->Label6->text(), "level");
    QTEST(form2->Shape6->fill(), "bar");
    QCOMPARE(form2->Shape6->geometry(), QRect(320, top, 25, height));
    // isVisible() is true only while the window itself is shown, so this must follow the wait
    // above.
    QTEST(form2->Label12->isVisible(), "inverted");
    // The bar is drawn where it stands: its colour fills the frame from its top down to 312.
    const QImage image = form2->client()->grab().toImage();
    QFETCH(QColor, bar);
    // Column 332 runs down the middle of the frame, which spans 320 to 345. Half the height down
    // keeps the sample off the bar's outline even for the shortest bar: 307 + 2 = 309 in a bar of
    // 5 px.
    QCOMPARE(image.pixelColor(332, top + height / 2), bar);
    if (top > 40)
        QCOMPARE(image.pixelColor(332, top - 3), QColor(Qt::white));
}

// The hint speaks of the right guesses as made, even for an inverted score: 3 of 30 asks for three
// or fewer, not for 27 or more. Exactly half takes the upper side. 49 of 100 is likelier than one
// in three, so its text has no odds.
void ResultsWindowTest::theScoreAndLevelHintTheChanceOfTheScore_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("rights");
    QTest::addColumn<QString>("hint");
    QTest::newRow("15 of 30, exactly half") << 1 << 15 << AtLeast + "57.22%";
    QTest::newRow("20 of 30") << 1 << 20 << AtLeast + "4.94% (примерно 1 из 20)";
    QTest::newRow("30 of 30") << 1 << 30 << AtLeast + "менее 0.01% (примерно 1 из 1.1 млрд)";
    QTest::newRow("3 of 30, inverted") << 1 << 3 << AtMost + "менее 0.01% (примерно 1 из 240000)";
    QTest::newRow("60 of 100") << 2 << 60 << AtLeast + "2.84% (примерно 1 из 35)";
    QTest::newRow("49 of 100, inverted") << 2 << 49 << AtMost + "46.02%";
    QTest::newRow("100 of 100") << 2 << 100 << AtLeast + "менее 0.01% (менее 1 из триллиона)";
}

// The score, level and percentage labels must all carry the same sentence, and the loop at the end
// makes sure that no other widget in the window has a hint.
void ResultsWindowTest::theScoreAndLevelHintTheChanceOfTheScore() {
    QFETCH(int, mode);
    QFETCH(int, rights);
    QFETCH(QString, hint);
    SelectMode(*program, trials::Mode(mode));
    PlayTest(*program, rights);
    QVERIFY(QTest::qWaitForWindowActive(form2));
    for (const char* name : {"Label7", "Label6", "Label13"})
        QCOMPARE(form2->findChild<QLabel*>(QString::fromLatin1(name))->toolTip(), hint);
    // The rest of the window carries no hint of it.
    for (QWidget* w : form2->client()->findChildren<QWidget*>()) {
        if (w != form2->Label7 && w != form2->Label6 && w != form2->Label13)
            QVERIFY2(w->toolTip().isEmpty(), qPrintable(w->objectName()));
    }
}

// No mode is selected first, so this also relies on the program starting in the 30-card test: the
// expected odds are those of 20 of 30.
void ResultsWindowTest::hoveringTheScoreShowsItsChance() {
    PlayTest(*program, 20);
    QVERIFY(QTest::qWaitForWindowActive(form2));
    // Through the tool-tip machinery, which finds the label under the pointer.
    for (ui::Label* label : {form2->Label7, form2->Label6, form2->Label13}) {
        // The three labels share one text, so the old hint must be gone before the pointer moves
        // on. Otherwise the next round could find the previous label's hint still showing and pass
        // without a new one. Hiding may be delayed, hence the retried check.
        Hover(label);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), AtLeast + "4.94% (примерно 1 из 20)");
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
    }
}

// Both lengths are crossed with both ways out, the button and the window's own close, which must
// lead to the same state.
void ResultsWindowTest::startingAgainReturnsToAZeroedMainWindow_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("byClosing");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Начать заново after 30 cards") << 1 << false << "Проверка (30 карт)";
    QTest::newRow("closing the window after 30 cards") << 1 << true << "Проверка (30 карт)";
    QTest::newRow("Начать заново after 100 cards") << 2 << false << "Проверка (100 карт)";
    QTest::newRow("closing the window after 100 cards") << 2 << true << "Проверка (100 карт)";
}

// The counters and the practice state go back to zero, but the mode and its caption stay, so the
// same test can be taken again straight away.
void ResultsWindowTest::startingAgainReturnsToAZeroedMainWindow() {
    QFETCH(int, mode);
    QFETCH(bool, byClosing);
    SelectMode(*program, trials::Mode(mode));
    PlayTest(*program, 17);
    QVERIFY(QTest::qWaitForWindowActive(form2));
    if (byClosing)
        form2->close();
    else
        QTest::mouseClick(form2->Button1, Qt::LeftButton);
    QVERIFY(!form2->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(form1));
    QCOMPARE(mainText("Label6"), QStringLiteral("0"));
    QCOMPARE(mainText("Label5"), QStringLiteral("0"));
    QCOMPARE(mainText("Label4"), QStringLiteral("0"));
    QCOMPARE(mainText("Label8"), QStringLiteral("[ 0% ]"));
    QCOMPARE(program->Practice().State().CardCount, 0);
    QCOMPARE(program->Practice().State().Mode, mode);
    QTEST(mainText("Label11"), "caption");
    // The key press below is sent to this button directly, so the focus has to be checked
    // separately to show that a user's key would arrive there too.
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    // The keys work at once.
    QTest::keyClick(form1->Button1, Qt::Key_4, Qt::NoModifier);
    // A single key must both start the trial's timer and record the choice of white.
    QVERIFY(form1->Timer1->isEnabled());
    QCOMPARE(program->Practice().State().ChoseWhite, 1);
}

// The first test is inverted and the second is not, so anything left over from the first would
// show: the note in Label12 has to disappear, and the texts, bar and hint have to change.
void ResultsWindowTest::everyShowingAssessesAfresh() {
    // The spy counts from its creation, so it must exist before the first test is played.
    QSignalSpy ended(form1, &TForm1::testEnded);
    PlayTest(*program, 3);
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QVERIFY(form2->Label12->isVisible());
    QTest::keyClick(form2->Button1, Qt::Key_Space);
    QVERIFY(QTest::qWaitForWindowActive(form1));
    PlayTest(*program, 22);
    // One signal per finished test; a repeated one would make the count exceed two.
    QCOMPARE(ended.count(), 2);
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QCOMPARE(form2->Label7->text(), QStringLiteral("(22/30)"));
    QCOMPARE(form2->Label6->text(), QStringLiteral("Средний!"));
    QVERIFY(!form2->Label12->isVisible());
    // 22 of 30 gives a top of 37 + 18 · 8 = 181 and a height of 18 · 7 + 5 = 131.
    QCOMPARE(form2->Shape6->geometry(), QRect(320, 181, 25, 131));
    QCOMPARE(form2->Label7->toolTip(), AtLeast + "0.81% (примерно 1 из 120)");
}

// In training there is no assessment, so a window shown by hand must keep what the last test left
// in it.
void ResultsWindowTest::showingOutsideATestChangesNothing() {
    PlayTest(*program, 25);
    QVERIFY(QTest::qWaitForWindowActive(form2));
    QTest::mouseClick(form2->Button1, Qt::LeftButton);
    SelectMode(*program, trials::Training);
    // One played card gives training a score of its own, which would replace 25 of 30 if the
    // window took it up.
    PlayTrial(*form1, form1->Button2);
    // Taken while the window is hidden; grab() renders it all the same. Comparing whole pictures
    // also catches changes in elements not named here.
    const QImage before = form2->client()->grab().toImage();
    form2->show();
    QCOMPARE(form2->Label7->text(), QStringLiteral("(25/30)"));
    QCOMPARE(form2->client()->grab().toImage(), before);
}

void ResultsWindowTest::trainingNeverShowsTheResults() {
    QSignalSpy ended(form1, &TForm1::testEnded);
    SelectMode(*program, trials::Training);
    // 150 cards go past both test lengths, so an end at 30 or at 100 would show up on the way. The
    // window is checked after each card, as one that opened and closed again could escape a check
    // at the end.
    for (int card = 0; card < 150; ++card) {
        // Even cards are answered with the button and odd ones with the shape. The cast gives both
        // branches of the conditional a common pointer type.
        PlayTrial(*form1, card % 2 ? static_cast<QWidget*>(form1->Shape2) : form1->Button2);
        QVERIFY(!form2->isVisible());
    }
    QCOMPARE(program->Practice().State().CardCount, 150);
    QCOMPARE(mainText("Label6"), QStringLiteral("150"));
    QVERIFY(form1->isVisible());
    QCOMPARE(ended.count(), 0);
}

// Supplies main() with a QApplication and runs the slots. The moc output is included below because
// the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(ResultsWindowTest)
#include "ResultsWindowTest.moc"
