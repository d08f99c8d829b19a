/*
 * Checks the look of the keys window against its layout table, then how keys are assigned in it
 * and how the assigned keys choose a side in the main window. Most behaviour is written as lists
 * of short text steps, which run() turns into clicks, typed characters and changes of window.
 * Assigned keys live in the keys window and are read back through its labels or its key getters. A
 * choice in the main window shows as Timer1 being enabled, and the tests fire that timer by hand
 * to turn it into a card. The keys window closes when the main window is activated, so the order
 * of these steps matters.
 */
#include "keys/Unit4.h"
#include "results/Unit2.h"
#include "tests/keys/KeysTesting.h"
#include "tests/support/KeyTexts.h"
#include "tests/support/LayoutRows.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"
#include "ui/Fonts.h"

#include <QSignalSpy>
#include <QtTest>

class KeysWindowTest : public ProgramTest {
    Q_OBJECT
public:
    KeysWindowTest()
        : ProgramTest(4046) {}

private slots:
    void keysWindowOpensAsDesigned();
    void keysWindowLabelsFollowTheLayoutTable_data();
    void keysWindowLabelsFollowTheLayoutTable();
    void keysWindowButtonsAndPicturesFollowTheLayoutTable_data();
    void keysWindowButtonsAndPicturesFollowTheLayoutTable();
    void keysWindowEdgeCases_data();
    void keysWindowEdgeCases();
    void typedCharactersChoose_data();
    void typedCharactersChoose();
    void aKeyChoiceIsRefusedWhileInputIsLocked();
    void keysWindowDoesNotBlockTheMainWindow();
    void aWholeTestWithTheKeyboardAlone();

private:
    // A step is a verb, and for some verbs a space and an argument, such as "click Button2" or
    // "type x".
    void run(const QStringList& steps);
    void assignKeys(const QString& white, const QString& black);
};

// Covers the first opening: place, size, focus and Tab order. The window is not modal, since the
// main window has to stay usable beside it.
void KeysWindowTest::keysWindowOpensAsDesigned() {
    QVERIFY(!form4->isVisible());
    checkWindowDesign(*form4, "Form4", QStringLiteral("Lumivex"));
    openKeysWindow(*form1, *form4);
    // Retried for a while, because a window can reach its final frame some time after it is shown.
    QTRY_COMPARE(form4->frameGeometry(), QRect(321, 152, 224, 228));
    QVERIFY(!form4->isModal());
    QCOMPARE(QApplication::focusWidget(), form4->Button1);
    // Starting on OK, three Tabs visit both key buttons and come back to OK, so the order closes
    // into a ring. Other rows and tests count their Tabs by it.
    const QList<QWidget*> order{form4->Button2, form4->Button3, form4->Button1};
    for (QWidget* next : order) {
        press("Tab");
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// Label4 and Label5 show the keys themselves, so their expected texts are the defaults 4 and 6.
void KeysWindowTest::keysWindowLabelsFollowTheLayoutTable_data() {
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    addLabelRows({
        {.name = "Label2",
         .geometry = QRect(8, 8, 202, 33),
         .text = QStringLiteral("Настройка используемых клавиш:"),
         .pixelSize = 13,
         .bold = true,
         .wrapped = true},
        {.name = "Label1",
         .geometry = QRect(8, 104, 89, 17),
         .text = QStringLiteral("Белая карта"),
         .alignment = centred},
        {.name = "Label3",
         .geometry = QRect(120, 104, 89, 17),
         .text = QStringLiteral("Чёрная карта"),
         .alignment = centred},
        {.name = "Label4",
         .geometry = QRect(8, 120, 97, 33),
         .text = QStringLiteral("4"),
         .colour = Qt::blue,
         .alignment = centred,
         .wrapped = true},
        {.name = "Label5",
         .geometry = QRect(112, 120, 97, 33),
         .text = QStringLiteral("6"),
         .colour = Qt::blue,
         .alignment = centred,
         .wrapped = true},
    });
}

void KeysWindowTest::keysWindowLabelsFollowTheLayoutTable() {
    checkLabelRow(*form4);
}

void KeysWindowTest::keysWindowButtonsAndPicturesFollowTheLayoutTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pointsLeft");
    // Only Image1 points left. The flag has no meaning for the button rows, which rely on the
    // default value.
    auto row = [](const char* name, QRect g, const QString& text, bool pointsLeft = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << g << text << pointsLeft;
    };
    row("Image1", {32, 64, 41, 33}, QString(), true);
    row("Image2", {144, 64, 41, 33}, QString(), false);
    row("Button1", {64, 178, 81, 17}, "OK");
    row("Button2", {8, 152, 89, 17}, "Изменить");
    row("Button3", {120, 152, 89, 17}, "Изменить");
}

void KeysWindowTest::keysWindowButtonsAndPicturesFollowTheLayoutTable() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, pointsLeft);
    checkPlacement(*form4, name, geometry);
    QWidget* w = form4->findChild<QWidget*>(name);
    // The table mixes buttons and pictures, so the kind of widget decides which checks apply, and
    // a button is finished here.
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        checkButton(*button, text);
        return;
    }
    auto* image = qobject_cast<QLabel*>(w);
    QVERIFY(image);
    // The picture is 32 by 32 in a label of 41 by 33, so the alignment decides where it sits.
    QCOMPARE(int(image->alignment()), int(Qt::AlignLeft | Qt::AlignTop));
    // A fixed format with an alpha channel makes the pixel values comparable, however the picture
    // is stored.
    const QImage picture = image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(32, 32));
    QSet<QRgb> colours;
    // Both start outside the picture, so the first pixel that is not fully transparent sets them.
    // A wholly transparent picture leaves 32 and -1, and the edge check below then fails for
    // either direction.
    int leftmost = 32;
    int rightmost = -1;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Added before transparent pixels are skipped, so transparency counts as one of the 16
            // colours allowed.
            colours.insert(pixel);
            if (qAlpha(pixel) == 0)
                continue;
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    }
    QVERIFY(colours.size() <= 16);
    QVERIFY(colours.contains(qRgb(255, 255, 255)));
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(picture.pixel(31, 31)), 0);
    // The fingertip reaches the edge it points to; the cuff stays clear of the other.
    QCOMPARE(pointsLeft ? leftmost : 31 - rightmost, 0);
    QVERIFY((pointsLeft ? 31 - rightmost : leftmost) > 0);
}

// Runs the steps in order against the keys window and, for "main", the main window. An unknown
// verb fails the test, but QFAIL returns only from this helper, so the caller carries on with its
// own checks.
void KeysWindowTest::run(const QStringList& steps) {
    for (const QString& step : steps) {
        const QString what = step.section(' ', 0, 0);
        // Takes everything after the first space, so an argument may hold spaces itself. For a
        // verb alone it is empty.
        const QString arg = step.section(' ', 1);
        if (what == "open") {
            openKeysWindow(*form1, *form4);
        } else if (what == "click") {
            QTest::mouseClick(form4->findChild<QWidget*>(arg), Qt::LeftButton);
        } else if (what == "focus") {
            form4->findChild<QWidget*>(arg)->setFocus(Qt::TabFocusReason);
        } else if (what == "type") {
            type(arg);
        } else if (what == "compose") {
            compose(arg);
        } else if (what == "press") {
            press(arg);
        } else if (what == "main") {
            activateMainWindow(*form1);
        } else if (what == "close") {
            form4->close();
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

// Assigns both keys the way a user would and goes back to the main window. Two empty strings mean
// the defaults, and the keys window is then not opened at all.
void KeysWindowTest::assignKeys(const QString& white, const QString& black) {
    if (white.isEmpty() && black.isEmpty())
        return;
    // The characters are typed on the focused buttons without pressing them, so neither side
    // passes through the prompt. OK closes the window at the end.
    run({"open", "focus Button2", "type " + white, "focus Button3", "type " + black,
         "click Button1"});
    QCOMPARE(form4->WhiteKey(), white);
    QCOMPARE(form4->BlackKey(), black);
    // Typing below is meant for the main window, which does not get the activation back by itself
    // on the offscreen platform.
    activateMainWindow(*form1);
}

// Each row gives the steps, the text both key labels must then show and whether the window is
// still open. The prompt is expected only in rows that end with the window open.
void KeysWindowTest::keysWindowEdgeCases_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("white");
    QTest::addColumn<QString>("black");
    QTest::addColumn<bool>("stillOpen");
    auto row = [](const char* name, const QStringList& steps, const QString& white,
                  const QString& black, bool stillOpen) {
        QTest::newRow(name) << steps << white << black << stillOpen;
    };
    row("the first Изменить makes white wait for its key", {"open", "click Button2"}, Prompt, "6",
        true);
    row("the second Изменить makes black wait for its key", {"open", "click Button3"}, "4", Prompt,
        true);
    // Leaving the window without a new key restores the default. The rows after it reach the same
    // result through lost activation and through closing.
    row("Изменить for white then OK without typing gives white 4 again",
        {"open", "click Button2", "click Button1"}, "4", "6", false);
    row("both sides waiting then OK gives both their defaults",
        {"open", "click Button2", "click Button3", "click Button1"}, "4", "6", false);
    row("Изменить for white then a click into the main window closes with white 4 again",
        {"open", "click Button2", "main"}, "4", "6", false);
    row("Изменить for black then closing the window gives black 6 again",
        {"open", "click Button3", "close"}, "4", "6", false);
    // Focus is enough to assign a key; pressing the button first only shows the prompt. Typing on
    // OK, by contrast, changes nothing.
    row("a character typed on the first Изменить without pressing it is the white key at once",
        {"open", "focus Button2", "type x"}, "x", "6", true);
    row("a character typed on the second Изменить without pressing it is the black key at once",
        {"open", "focus Button3", "type x"}, "4", "x", true);
    row("a character typed after pressing Изменить is the key", {"open", "click Button2", "type w"},
        "w", "6", true);
    // Three characters in a row leave the last one, with its case kept, rather than a key of three
    // characters.
    row("each further character replaces the key",
        {"open", "focus Button2", "type a", "type b", "type B"}, "B", "6", true);
    row("a character typed on OK changes no key", {"open", "type x"}, "4", "6", true);
    row("a Cyrillic key can be assigned", {"open", "focus Button3", "type Ж"}, "4", "Ж", true);
    row("a character outside the basic plane can be assigned", {"open", "focus Button2", "type 𝄞"},
        "𝄞", "6", true);
    // The composed character arrives as one text from two key strokes, and the dead key alone must
    // not be taken for the key.
    row("a character composed with a dead key is one key", {"open", "focus Button2", "compose á"},
        "á", "6", true);
    row("a dead key then Space is the dead key's own character",
        {"open", "click Button3", "compose ^"}, "4", "^", true);
    row("a key typed then OK stays", {"open", "focus Button2", "type q", "click Button1"}, "q", "6",
        false);
    row("a key typed then a click into the main window stays",
        {"open", "focus Button3", "type q", "main"}, "4", "q", false);
    row("arrows assign nothing", {"open", "click Button2", "press Right", "press Left"}, Prompt,
        "6", true);
    row("function keys and Shift assign nothing",
        {"open", "click Button2", "press F5", "press F12", "press Shift"}, Prompt, "6", true);
    row("Escape and Backspace assign nothing",
        {"open", "click Button3", "press Escape", "press Backspace"}, "4", Prompt, true);
    row("arrows then OK leave no side without a key",
        {"open", "click Button2", "press Right", "click Button1"}, "4", "6", false);
    row("Tab moves the focus from OK to the first Изменить", {"open", "press Tab", "type t"}, "t",
        "6", true);
    row("Space presses the focused Изменить", {"open", "focus Button2", "press Space"}, Prompt, "6",
        true);
    row("Enter presses the focused Изменить", {"open", "focus Button3", "press Enter"}, "4", Prompt,
        true);
    // The click leaves the focus on the first button, so two Tabs pass the second one and reach
    // OK, where Enter closes the window.
    row("Enter presses the focused OK",
        {"open", "click Button2", "press Tab", "press Tab", "press Enter"}, "4", "6", false);
    // The key is kept by the window between openings, so the second opening shows k and not the
    // default.
    row("the keys stay as they were when the window opens again",
        {"open", "focus Button2", "type k", "click Button1", "open"}, "k", "6", true);
}

// The labels are compared and not the getters, so the rows check what the user sees.
void KeysWindowTest::keysWindowEdgeCases() {
    QFETCH(QStringList, steps);
    run(steps);
    QTEST(form4->Label4->text(), "white");
    QTEST(form4->Label5->text(), "black");
    QTEST(form4->isVisible(), "stillOpen");
    // Whatever is typed in the keys window chooses nothing in the main window.
    QVERIFY(!form1->Timer1->isEnabled());
    QCOMPARE(program->Practice().State().CardCount, 0);
}

// The focus column names a widget of the main window, and an empty name means that nothing has the
// focus. Empty keys keep the defaults.
void KeysWindowTest::typedCharactersChoose_data() {
    QTest::addColumn<QString>("white");
    QTest::addColumn<QString>("black");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("side"); // 1 white, 0 black, -1 nothing chosen
    const int white = 1;
    const int black = 0;
    const int nothing = -1;
    auto row = [](const QString& name, const QString& whiteKey, const QString& blackKey,
                  const QString& focus, const QString& typed, int side) {
        QTest::newRow(qPrintable(name)) << whiteKey << blackKey << focus << typed << side;
    };
    row("with the defaults 6 chooses black", "", "", "Button1", "6", black);
    row("with the defaults 4 chooses white", "", "", "Button2", "4", white);
    row("with the defaults 5 does nothing", "", "", "Button1", "5", nothing);
    // With the same key on both sides only one can win, and that is black.
    row("a key both sides share chooses black", "x", "x", "Button1", "x", black);
    row("upper case is another key than lower case", "x", "x", "Button1", "X", nothing);
    row("a Cyrillic key chooses its side", "ё", "Ё", "Button1", "ё", white);
    row("a Cyrillic capital chooses its own side", "ё", "Ё", "Button1", "Ё", black);
    row("a character outside the basic plane chooses its side", "𝄞", "6", "Button2", "𝄞", white);
    // The prefix makes the test compose the character from a dead key instead of typing it as one
    // stroke.
    row("a composed key chooses its side", "á", "ê", "Button1", "compose á", white);
    row("the letter of a composed key is another key", "á", "ê", "Button1", "a", nothing);
    row("a composed key chooses with the focus on no button", "á", "ê", "", "compose ê", black);
    row("a key no longer chooses once it has been replaced", "a", "b", "Button1", "4", nothing);
    row("the arrow keys choose nothing", "", "", "Button3", "Left", nothing);
    row("the function keys choose nothing", "", "", "Button1", "F5", nothing);
    row("Escape and Backspace choose nothing", "", "", "Button1", "Escape", nothing);
    // Enter and Space act on the focused button, so the side follows from the button and not from
    // the assigned keys: + is white and - is black.
    row("Enter presses the focused + instead of typing", "", "", "Button1", "Enter", white);
    row("Space presses the focused - instead of typing", "", "", "Button2", "Space", black);
    // A focused button could keep the key for itself, so all eight are tried with the same
    // character.
    for (int i = 1; i <= 8; ++i) {
        const QString button = QStringLiteral("Button%1").arg(i);
        row("a key typed with the focus on " + button + " chooses", "", "", button, "6", black);
    }
    row("a key typed with the focus on no button chooses", "", "", "", "6", black);
}

// Assigns the keys, sets the focus, types once and then reads the chosen side from the state and
// from the place of Shape4.
void KeysWindowTest::typedCharactersChoose() {
    QFETCH(QString, white);
    QFETCH(QString, black);
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    QFETCH(int, side);
    assignKeys(white, black);
    if (QWidget* w = mainChild(focus))
        w->setFocus(Qt::OtherFocusReason);
    else
        QApplication::focusWidget()->clearFocus();
    // For an empty name both sides must be null, which proves that no widget kept the focus.
    QCOMPARE(QApplication::focusWidget(), mainChild(focus));
    // Puts the shape halfway between its two possible places, 200 and 320, so either choice has to
    // move it and an old position cannot pass.
    form1->Shape4->move(260, 96);
    if (NamedKeys.contains(typed))
        press(typed);
    else if (typed.startsWith("compose "))
        compose(typed.section(' ', 1));
    else
        type(typed);
    QCOMPARE(form1->Timer1->isEnabled(), side >= 0);
    // With nothing chosen, the state and the shape have nothing to show, so the rest applies to
    // real choices only.
    if (side < 0)
        return;
    QCOMPARE(program->Practice().State().ChoseWhite, side);
    QCOMPARE(form1->Shape4->x(), side == 1 ? 200 : 320);
    form1->Timer1->fire();
    QCOMPARE(program->Practice().State().CardCount, 1);
}

// The lock lasts from the reveal until Timer2 fires. A key typed in between must change nothing,
// neither the side nor the place of the shape, and must not be remembered for later.
void KeysWindowTest::aKeyChoiceIsRefusedWhileInputIsLocked() {
    type("4");
    form1->Timer1->fire();
    QCOMPARE(program->Practice().State().InputLocked, 1);
    type("6");
    QVERIFY(!form1->Timer1->isEnabled());
    QCOMPARE(program->Practice().State().ChoseWhite, 1);
    QCOMPARE(form1->Shape4->x(), 200);
    form1->Timer2->fire();
    QCOMPARE(program->Practice().State().InputLocked, 0);
    // The same key is taken once the lock is gone, which shows that the refusal came from the lock
    // and not from the key.
    type("6");
    QVERIFY(form1->Timer1->isEnabled());
    QCOMPARE(program->Practice().State().ChoseWhite, 0);
}

// Sends input to the main window without activating it, because activation would close the keys
// window and there would be nothing left to check.
void KeysWindowTest::keysWindowDoesNotBlockTheMainWindow() {
    openKeysWindow(*form1, *form4);
    QVERIFY(!QApplication::activeModalWidget());
    // Typed into the main window while the keys window stays open behind the pointer.
    typeKeyInto(form1, Qt::Key_6, "6");
    QVERIFY(form1->Timer1->isEnabled());
    QCOMPARE(program->Practice().State().ChoseWhite, 0);
    // A click on white replaces the pending black choice, so the mouse works beside the open keys
    // window too.
    QTest::mouseClick(form1->Shape2, Qt::LeftButton);
    QCOMPARE(program->Practice().State().ChoseWhite, 1);
    QVERIFY(form4->isVisible());
}

// Assigns two keys, plays a test of 30 cards and starts the next one without touching the mouse.
// Each step depends on the focus the one before it left.
void KeysWindowTest::aWholeTestWithTheKeyboardAlone() {
    QSignalSpy ended(form1, &TForm1::testEnded);
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    // From "+" to "Клавиши", which Space presses.
    for (int i = 0; i < 5; ++i)
        press("Tab");
    QCOMPARE(QApplication::focusWidget(), form1->Button6);
    press("Space");
    QVERIFY(QTest::qWaitForWindowActive(form4));
    // From OK, Tab reaches the first key button and Space presses it, which puts white into
    // waiting.
    press("Tab");
    press("Space");
    QCOMPARE(form4->WhiteKey(), Prompt);
    type("ф");
    press("Tab");
    // Black is assigned without pressing its button, so both ways of assigning are used in one
    // visit.
    type("Z");
    press("Tab");
    press("Enter");
    QVERIFY(!form4->isVisible());
    QCOMPARE(form4->WhiteKey(), QStringLiteral("ф"));
    QCOMPARE(form4->BlackKey(), QStringLiteral("Z"));
    // A window manager gives the activation back to the main window; offscreen gives it to none.
    activateMainWindow(*form1);
    // The old defaults must have lost their effect on both sides, or the cards below could be
    // chosen by either pair.
    type("4");
    type("6");
    QVERIFY(!form1->Timer1->isEnabled());
    // Every third card, from the first on, is black: 10 with Z and 20 with ф.
    for (int i = 0; i < 30; ++i) {
        type(i % 3 ? QStringLiteral("ф") : QStringLiteral("Z"));
        QVERIFY(form1->Timer1->isEnabled());
        QCOMPARE(program->Practice().State().ChoseWhite, i % 3 ? 1 : 0);
        // The whole trial has to run out here, since the lock would otherwise refuse the key of
        // the next turn.
        TickTrialTimers(*form1);
    }
    QCOMPARE(ended.count(), 1);
    QCOMPARE(program->Practice().State().CardCount, 30);
    QVERIFY(!form1->isVisible());
    // The results take the keyboard, and Enter starts the next test.
    QVERIFY(QTest::qWaitForWindowActive(form2));
    press("Enter");
    QVERIFY(!form2->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(form1));
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    // The assigned keys outlast the test: ф still chooses white after the results have been
    // closed.
    type("ф");
    QCOMPARE(program->Practice().State().ChoseWhite, 1);
}

QTEST_MAIN(KeysWindowTest)
#include "KeysWindowTest.moc"
