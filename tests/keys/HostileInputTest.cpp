// Hostile input for the keys window and the main window: every Unicode general category typed as
// a key, key auto-repeat bursts, clicks and keys while a card waits, is shown or is covered, and
// the windows closed in any order. No crash, no count lost or doubled, and the keys always valid
// once the keys window is left.
#include "keys/Unit4.h"
#include "results/Unit2.h"
#include "shell/Unit3.h"
#include "tests/keys/KeysTesting.h"
#include "tests/support/KeyTexts.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>

// Each test drives the whole program through simulated mouse and key events and fires the timers
// by hand, so no test waits for real time to pass. A pending choice is seen as Timer1 being
// enabled, and the practice state and the labels then show what was counted.
class HostileInputTest : public ProgramTest {
    Q_OBJECT
public:
    HostileInputTest()
        : ProgramTest(8080) {}

private slots:
    void everyGeneralCategoryTypedAsAKey_data();
    void everyGeneralCategoryTypedAsAKey();
    void autoRepeatBursts_data();
    void autoRepeatBursts();
    void inputWhileACardWaitsIsShownOrIsCovered_data();
    void inputWhileACardWaitsIsShownOrIsCovered();
    void windowsClosedInAnyOrder_data();
    void windowsClosedInAnyOrder();
    void windowsClosedInAnyOrderAtTheEndOfATest_data();
    void windowsClosedInAnyOrderAtTheEndOfATest();
    void aLongHostileMixInTheKeysWindowLeavesValidKeys();

private:
    // The practice state must agree with itself and with both labels, so a card counted twice or
    // shown but not counted is caught. A failing QCOMPARE returns only from this helper, not from
    // the test that called it, so the tests call it as their last step.
    void checkCounts() {
        const auto& s = program->Practice().State();
        QCOMPARE(s.RightCount + s.WrongCount, s.CardCount);
        QCOMPARE(form1->Label5->text(), QString::number(s.RightCount));
        QCOMPARE(form1->Label4->text(), QString::number(s.WrongCount));
    }
};

// One row for each general category, with several where a category has members in different
// ranges, such as the control characters on both sides of ASCII. Marks, numbers, letters,
// punctuation and symbols are expected to become keys; separators and the "Other" categories are
// not.
void HostileInputTest::everyGeneralCategoryTypedAsAKey_data() {
    QTest::addColumn<uint>("cp");
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("assigned");
    // The category is stored as an int because the type streamed into a row has to match the type
    // the column was declared with.
    auto row = [](const char* name, uint cp, QChar::Category category, bool assigned) {
        QTest::newRow(name) << cp << int(category) << assigned;
    };
    row("Mn, a combining accent alone, becomes the key", 0x0301, QChar::Mark_NonSpacing, true);
    row("Mc, a spacing musical stem, becomes the key", 0x1d165, QChar::Mark_SpacingCombining, true);
    row("Me, an enclosing circle, becomes the key", 0x20dd, QChar::Mark_Enclosing, true);
    row("Nd, an Arabic-Indic digit, becomes the key", 0x0663, QChar::Number_DecimalDigit, true);
    row("Nl, a Roman numeral, becomes the key", 0x2160, QChar::Number_Letter, true);
    row("No, a superscript two, becomes the key", 0x00b2, QChar::Number_Other, true);
    row("Zs, an ideographic space, is no key", 0x3000, QChar::Separator_Space, false);
    row("Zl, the line separator, is no key", 0x2028, QChar::Separator_Line, false);
    row("Zp, the paragraph separator, is no key", 0x2029, QChar::Separator_Paragraph, false);
    row("Cc, the bell, is no key", 0x0007, QChar::Other_Control, false);
    row("Cc, Delete, is no key", 0x007f, QChar::Other_Control, false);
    row("Cc, next line, is no key", 0x0085, QChar::Other_Control, false);
    row("Cf, a zero-width space, is no key", 0x200b, QChar::Other_Format, false);
    row("Cf, the byte order mark, is no key", 0xfeff, QChar::Other_Format, false);
    row("Cf, a language tag outside the basic plane, is no key", 0xe0001, QChar::Other_Format,
        false);
    // A surrogate code point is no character by itself. It reaches the window as a string of one
    // unpaired UTF-16 unit, unlike the emoji row below, whose text is a valid pair.
    row("Cs, a lone high surrogate, is no key", 0xd800, QChar::Other_Surrogate, false);
    row("Cs, a lone low surrogate, is no key", 0xdfff, QChar::Other_Surrogate, false);
    row("Co, a private-use character, is no key", 0xe000, QChar::Other_PrivateUse, false);
    row("Co, a private-use character outside the basic plane, is no key", 0x10fffd,
        QChar::Other_PrivateUse, false);
    row("Cn, an unassigned code point, is no key", 0x0378, QChar::Other_NotAssigned, false);
    row("Cn, the noncharacter U+FFFF, is no key", 0xffff, QChar::Other_NotAssigned, false);
    row("Cn, the last code point, is no key", 0x10ffff, QChar::Other_NotAssigned, false);
    row("Lu, a Cyrillic capital, becomes the key", 0x0416, QChar::Letter_Uppercase, true);
    row("Ll, sharp s, becomes the key", 0x00df, QChar::Letter_Lowercase, true);
    row("Lt, a title-case digraph, becomes the key", 0x01c5, QChar::Letter_Titlecase, true);
    row("Lm, a modifier letter, becomes the key", 0x02b0, QChar::Letter_Modifier, true);
    row("Lo, a Hebrew letter, becomes the key", 0x05d0, QChar::Letter_Other, true);
    row("Lo, an ideograph outside the basic plane, becomes the key", 0x20000, QChar::Letter_Other,
        true);
    row("Pc, the low line, becomes the key", 0x005f, QChar::Punctuation_Connector, true);
    row("Pd, an em dash, becomes the key", 0x2014, QChar::Punctuation_Dash, true);
    row("Ps, an opening bracket, becomes the key", 0x0028, QChar::Punctuation_Open, true);
    row("Pe, a closing bracket, becomes the key", 0x0029, QChar::Punctuation_Close, true);
    row("Pi, an opening guillemet, becomes the key", 0x00ab, QChar::Punctuation_InitialQuote, true);
    row("Pf, a closing guillemet, becomes the key", 0x00bb, QChar::Punctuation_FinalQuote, true);
    row("Po, the exclamation mark, becomes the key", 0x0021, QChar::Punctuation_Other, true);
    row("Sm, infinity, becomes the key", 0x221e, QChar::Symbol_Math, true);
    row("Sc, the rouble sign, becomes the key", 0x20bd, QChar::Symbol_Currency, true);
    row("Sk, the circumflex, becomes the key", 0x005e, QChar::Symbol_Modifier, true);
    row("So, an emoji outside the basic plane, becomes the key", 0x1f600, QChar::Symbol_Other,
        true);
    // U+FFFD often stands in for broken text, yet it is an assigned symbol, so it is accepted like
    // any other. Refusing it would confuse it with the lone surrogates above.
    row("So, the replacement character, becomes the key", 0xfffd, QChar::Symbol_Other, true);
}

// Sends one character through both windows: first as the new white key, then as a choice in the
// main window. The white side is put into waiting beforehand, so a refused character is visible as
// a prompt that stays.
void HostileInputTest::everyGeneralCategoryTypedAsAKey() {
    QFETCH(uint, cp);
    QFETCH(int, category);
    QFETCH(bool, assigned);
    // Checks the row against Qt's own Unicode tables first. Should Qt class a code point
    // differently, the test stops here and not at a misleading failure in the keys window.
    QCOMPARE(int(QChar::category(char32_t(cp))), category);
    const QString text = textOf(cp);

    openKeysWindow(*form1, *form4);
    QTest::mouseClick(form4->Button2, Qt::LeftButton);
    type(text);
    // While the window is open a refused character leaves the prompt standing. The default comes
    // back only when the window is left, which the checks after OK cover.
    QCOMPARE(form4->WhiteKey(), assigned ? text : Prompt);
    QTest::mouseClick(form4->Button1, Qt::LeftButton);
    QVERIFY(!form4->isVisible());
    // For the bell, U+0007, the prompt has turned back into 4 here; for U+0416 the key is that
    // letter. Black was never touched and must still be 6.
    QCOMPARE(form4->WhiteKey(), assigned ? text : QStringLiteral("4"));
    QVERIFY(isValidKey(form4->WhiteKey()));
    QCOMPARE(form4->BlackKey(), QStringLiteral("6"));

    // Typed in the main window, the character chooses white exactly when it is the white key.
    activateMainWindow(*form1);
    // A refused character is typed here as well. White is 4 again by then and black is 6, so the
    // character matches neither side and no choice may start.
    type(text);
    QCOMPARE(form1->Timer1->isEnabled(), assigned);
    PlayOut(*form1);
    // One accepted key makes exactly one card, and a refused one must leave the count at zero even
    // after the timers have been played out.
    QCOMPARE(program->Practice().State().CardCount, assigned ? 1 : 0);
    checkCounts();
}

// Each row describes a held key by its target, its text and key code, and by how far the trial
// timers run between repeats. The expected counts follow from the 1000 presses the test sends, the
// length of the test and whether the delay locks input.
void HostileInputTest::autoRepeatBursts_data() {
    QTest::addColumn<QString>("target"); // the main window, or the "Изменить" button pressed
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("delay");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ticks"); // after each press: 0 none, 1 the reveal, 2 reveal and hide
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("ends");
    QTest::addColumn<QString>("white");
    QTest::addColumn<QString>("black");
    const int training = trials::Training;
    const int test30 = trials::Test30;
    const int test100 = trials::Test100;
    // The default arguments for the two keys suit the rows that never open the keys window. Rows
    // that assign a key give both.
    auto row = [](const char* name, const char* target, const QString& text, int key, bool delay,
                  int mode, int ticks, int cards, int ends, const QString& white = "4",
                  const QString& black = "6") {
        QTest::newRow(name) << QString::fromLatin1(target) << text << key << delay << mode << ticks
                            << cards << ends << white << black;
    };
    // No timer fires between the presses, so all 1000 of them renew the same pending choice. It
    // becomes one card when the test is played out afterwards.
    row("holding 4 before the reveal counts one card", "main", "4", Qt::Key_4, true, test30, 0, 1,
        0);
    // The first reveal counts a card and locks input. Timer2 never fires inside the loop, so the
    // lock holds and the remaining 999 presses are refused.
    row("holding 6 with a reveal after each repeat counts one card while the delay holds", "main",
        "6", Qt::Key_6, true, test30, 1, 1, 0);
    // Without the delay every reveal leaves the input open, so press 30 completes the test. The
    // loop then stops, because the results have taken the place of the main window.
    row("holding 4 without the delay counts a card per reveal up to the end of the test", "main",
        "4", Qt::Key_4, false, test30, 1, 30, 1);
    row("holding 6 without the delay in training counts every repeat", "main", "6", Qt::Key_6,
        false, training, 1, 1000, 0);
    // Firing both timers after each press finishes the whole trial, lock included, so the delay
    // costs no presses and the test ends at the hundredth.
    row("holding 4 through whole trials ends a test of 100 once", "main", "4", Qt::Key_4, true,
        test100, 2, 100, 1);
    row("holding 4 through whole trials in training counts every repeat", "main", "4", Qt::Key_4,
        true, training, 2, 1000, 0);
    row("holding 5 chooses nothing", "main", "5", Qt::Key_5, false, training, 2, 0, 0);
    // A Qt push button ignores repeated Space presses and clicks on the real release. That release
    // comes after the loop, so the reveals fired inside it find no choice, and the single card is
    // made at the end.
    row("holding Space on + presses it once, on release", "main", " ", Qt::Key_Space, false,
        training, 1, 1, 0);
    // Enter, unlike Space, clicks a push button at every press, repeats included. Only the lock
    // after the first reveal keeps the count at one; the next row drops the delay and gets all
    // 1000.
    row("holding Enter on + presses it on every repeat but counts one card while the delay holds",
        "main", "\r", Qt::Key_Return, true, test30, 1, 1, 0);
    row("holding Enter on + without the delay in training counts every repeat", "main", "\r",
        Qt::Key_Return, false, training, 1, 1000, 0);
    row("holding an arrow chooses nothing", "main", "", Qt::Key_Right, false, training, 2, 0, 0);
    row("holding x on the first Изменить leaves x the white key", "Button2", "x", Qt::Key_X, true,
        test30, 0, 0, 0, "x", "6");
    // Qt gives a letter outside Latin-1 the code of its capital as key code, and for Ж that is
    // 0x416.
    row("holding Ж on the second Изменить leaves Ж the black key", "Button3", "Ж", 0x416, true,
        test30, 0, 0, 0, "4", "Ж");
    row("holding an emoji on the first Изменить leaves it the white key", "Button2", "😀",
        Qt::Key_unknown, true, test30, 0, 0, 0, "😀", "6");
    // An arrow carries no text, so the prompt stays in the label for all 1000 repeats and OK then
    // puts the default 4 back.
    row("holding an arrow on Изменить assigns nothing and OK gives the default back", "Button2", "",
        Qt::Key_Right, true, test30, 0, 0, 0, "4", "6");
    row("holding Escape on Изменить assigns nothing", "Button3", "\x1b", Qt::Key_Escape, true,
        test30, 0, 0, 0, "4", "6");
}

// Replays a held key against the chosen target, with the timers fired by hand between repeats. The
// label of the assigned side is read before OK, and the counts, the keys and the lock at the very
// end.
void HostileInputTest::autoRepeatBursts() {
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(bool, delay);
    QFETCH(int, mode);
    QFETCH(int, ticks);
    // The spy has to be connected before the first key, since a short test can end inside the
    // loop.
    QSignalSpy ended(form1, &TForm1::testEnded);
    // The program starts with the delay on, so it is switched only for the rows that ask for none.
    if (!delay)
        form1->N11->trigger();
    SelectMode(*program, trials::Mode(mode));
    if (target != "main") {
        openKeysWindow(*form1, *form4);
        // The click both puts the side into waiting and names the button that receives the held
        // key, so the rows with a target start from the prompt.
        QTest::mouseClick(form4->findChild<QWidget*>(target), Qt::LeftButton);
    }

    // As a held key arrives: a press, then pairs of repeated release and press, then a release.
    constexpr int Presses = 1000;
    // The first press is a real one. Each later turn sends a repeated release and a repeated
    // press, which makes 1000 presses with 999 repeated releases between them.
    for (int i = 0; i < Presses; ++i) {
        if (!QGuiApplication::focusWindow() || !form1->isVisible())
            break; // the results window has replaced the main window
        if (i > 0)
            sendKey(QEvent::KeyRelease, key, text, true);
        sendKey(QEvent::KeyPress, key, text, i > 0);
        if (ticks >= 1)
            form1->Timer1->fire();
        if (ticks >= 2)
            form1->Timer2->fire();
    }
    // The only release not marked as a repeat. It is what clicks + in the Space row, so it has to
    // come before the trial is played out.
    if (QGuiApplication::focusWindow())
        sendKey(QEvent::KeyRelease, key, text, false);
    PlayOut(*form1);

    if (target != "main") {
        // Read before OK is clicked, because leaving the window replaces a prompt with the
        // default. The arrow and Escape rows must still show the prompt; the others must show the
        // held text once, not repeated.
        QCOMPARE(form4->findChild<QLabel*>(target == "Button2" ? "Label4" : "Label5")->text(),
                 text.isEmpty() || text == "\x1b" ? Prompt : text);
        QTest::mouseClick(form4->Button1, Qt::LeftButton);
    }
    QTEST(program->Practice().State().CardCount, "cards");
    // The cast matches the int column, as QTEST compares values of the same type only.
    QTEST(int(ended.count()), "ends");
    QTEST(form4->WhiteKey(), "white");
    QTEST(form4->BlackKey(), "black");
    // Whatever the burst did, a lock left behind would make the main window refuse input from then
    // on.
    QCOMPARE(program->Practice().State().InputLocked, 0);
    checkCounts();
}

// Crosses five phases of a trial with eight ways to choose, which makes 40 rows. Whether input is
// taken depends on the phase alone, so each way in must obey the same rule.
void HostileInputTest::inputWhileACardWaitsIsShownOrIsCovered_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    // A pending choice may still be changed, so that phase takes input. A shown card refuses it
    // only with the delay on, or when it was the last of the test.
    const QList<QPair<QString, bool>> phases{{"the card is covered", true},
                                             {"a choice waits for its reveal", true},
                                             {"the card is shown with the delay", false},
                                             {"the card is shown without the delay", true},
                                             {"the last card of a test is shown", false}};
    const QStringList inputs{"a left click on the white target",
                             "a right click on the black target",
                             "a middle click on the white target",
                             "a click on +",
                             "a click on -",
                             "the white key",
                             "the black key",
                             "Enter on the focused +"};
    for (const auto& [phase, accepted] : phases) {
        for (const QString& input : inputs) {
            const QString name =
                input + " while " + phase + (accepted ? " is taken" : " is refused");
            QTest::newRow(qPrintable(name)) << phase << input << accepted;
        }
    }
}

// Brings the trial into the phase of the row, sends one input and compares what is pending before
// and after it. The trial is then played out to see that the number of cards agrees.
void HostileInputTest::inputWhileACardWaitsIsShownOrIsCovered() {
    QFETCH(QString, phase);
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    QSignalSpy ended(form1, &TForm1::testEnded);
    const bool lastCard = phase.contains("last card");
    // The last card is played without the delay as well. The delay would refuse input by itself,
    // and the row would not show that the end of the test does.
    if (phase.contains("without the delay") || lastCard)
        form1->N11->trigger();
    if (lastCard) {
        // Plays 29 of the 30 cards of the test, so the choice made below is the one that completes
        // it.
        for (int i = 0; i < 29; ++i) {
            ChooseAndOpen(*form1, form1->Shape2);
        }
        form1->Timer2->fire();
    }
    // Black is chosen first on purpose. A white input then has to change ChoseWhite from 0 to 1 if
    // taken and leave it at 0 if refused.
    if (phase != "the card is covered")
        QTest::mouseClick(form1->Shape3, Qt::LeftButton);
    if (phase.contains("shown"))
        form1->Timer1->fire();
    // The Enter input needs the focus on +, and the clicks made so far may have left it elsewhere.
    form1->Button1->setFocus(Qt::OtherFocusReason);
    // Taken after the phase is set up, so only the effect of the one input below is measured. In
    // the last-card phase this is already 30.
    const int before = program->Practice().State().CardCount;
    const int choseBefore = program->Practice().State().ChoseWhite;
    const bool pending = form1->Timer1->isEnabled();

    // White is assumed, and the inputs that aim at black set the side to 0.
    int side = 1;
    if (input == "a left click on the white target") {
        QTest::mouseClick(form1->Shape2, Qt::LeftButton);
    } else if (input == "a right click on the black target") {
        QTest::mouseClick(form1->Shape3, Qt::RightButton);
        side = 0;
    } else if (input == "a middle click on the white target") {
        QTest::mouseClick(form1->Shape2, Qt::MiddleButton);
    } else if (input == "a click on +") {
        QTest::mouseClick(form1->Button1, Qt::LeftButton);
    } else if (input == "a click on -") {
        QTest::mouseClick(form1->Button2, Qt::LeftButton);
        side = 0;
    } else if (input == "the white key") {
        type("4");
    } else if (input == "the black key") {
        type("6");
        side = 0;
    } else if (input == "Enter on the focused +") {
        press("Enter");
    } else {
        QFAIL("unknown input");
    }
    // A refused input must not start the reveal timer, and a second choice on a waiting card must
    // leave it running.
    QCOMPARE(form1->Timer1->isEnabled(), accepted || pending);
    QCOMPARE(program->Practice().State().ChoseWhite, accepted ? side : choseBefore);

    // Whatever came in, one pending choice makes one card and a refused one none.
    PlayOut(*form1);
    // With a choice already waiting, the count goes from 0 to 1 and not to 2, because the new
    // input replaces the old choice. After the last card it stays at 30.
    QCOMPARE(program->Practice().State().CardCount, before + (accepted || pending ? 1 : 0));
    QCOMPARE(int(ended.count()), lastCard ? 1 : 0);
    QCOMPARE(program->Practice().State().InputLocked, 0);
    checkCounts();
}

// std::next_permutation visits all orders only from a sorted start, so the names must stay in
// ascending order; a capital sorts before the small letters. The do loop includes that first
// order, and four names give 24 rows.
void HostileInputTest::windowsClosedInAnyOrder_data() {
    QTest::addColumn<QStringList>("order");
    QStringList windows{"About", "keys", "main", "quotations"};
    do {
        QTest::newRow(qPrintable("closing " + windows.join(", then "))) << windows;
    } while (std::next_permutation(windows.begin(), windows.end()));
}

// Leaves each window in the middle of something before closing: white waiting for a key, and a
// card open with input locked. Neither may depend on which window goes first.
void HostileInputTest::windowsClosedInAnyOrder() {
    QFETCH(QStringList, order);
    QSignalSpy closed(form1, &TForm1::closed);
    // Every window open at once, white waiting for its new key and a card shown.
    form1->N5->trigger();
    form6->Timer1->fire();
    openKeysWindow(*form1, *form4);
    QTest::mouseClick(form4->Button2, Qt::LeftButton);
    // The click goes straight to the main window's target without activating that window.
    // Activation would close the keys window and end the waiting too early.
    ChooseAndOpen(*form1, form1->Shape2);
    for (QWidget* w : QList<QWidget*>{form1, form3, form4, form6})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    // Without this check the later test for the white 4 would also pass if the prompt had never
    // been there.
    QCOMPARE(form4->WhiteKey(), Prompt);

    for (const QString& name : order) {
        QVERIFY(window(name)->close());
        QVERIFY(!window(name)->isVisible());
        // Closing a window can queue activation and other events. They are handled now, so each
        // closing starts from a settled state.
        QCoreApplication::processEvents();
    }
    // The main window reports its closing once, whether it went first, last or in between.
    QCOMPARE(closed.count(), 1);
    QCOMPARE(form4->WhiteKey(), QStringLiteral("4"));
    QCOMPARE(form4->BlackKey(), QStringLiteral("6"));

    // The timers go on behind the closed windows: the open card is covered and the lock cleared.
    form1->Timer2->fire();
    form6->Timer1->fire();
    QCoreApplication::processEvents();
    QCOMPARE(program->Practice().State().CardCount, 1);
    QCOMPARE(program->Practice().State().InputLocked, 0);
    QVERIFY(!form1->Timer1->isEnabled());
    QVERIFY(!form1->Timer2->isEnabled());
    checkCounts();
}

// Three names, again in ascending order, give six orders. The main window is not among them, since
// it is hidden while the results are shown and is closed last.
void HostileInputTest::windowsClosedInAnyOrderAtTheEndOfATest_data() {
    QTest::addColumn<QStringList>("order");
    // The keys window cannot stay open here: the results window takes the activation from it.
    QStringList windows{"About", "quotations", "results"};
    do {
        QTest::newRow(qPrintable("closing " + windows.join(", then ") + ", then the main window"))
            << windows;
    } while (std::next_permutation(windows.begin(), windows.end()));
}

// Finishes a test so that the results stand in for the main window, then closes the others in the
// given order. The results window has to bring the main window back, wherever it comes in that
// order.
void HostileInputTest::windowsClosedInAnyOrderAtTheEndOfATest() {
    QFETCH(QStringList, order);
    QSignalSpy closed(form1, &TForm1::closed);
    form1->N5->trigger();
    form6->Timer1->fire();
    PlayTest(*program, 20);
    QVERIFY(!form1->isVisible());
    for (QWidget* w : QList<QWidget*>{form2, form3, form6})
        QVERIFY2(w->isVisible(), qPrintable(w->objectName()));

    for (const QString& name : order) {
        QVERIFY(window(name)->close());
        QVERIFY(!window(name)->isVisible());
        QCoreApplication::processEvents();
    }
    // Closing the results window started a new test in the main window, which alone is left.
    QVERIFY(form1->isVisible());
    QCOMPARE(program->Practice().State().CardCount, 0);
    // Hiding the main window for the results is not a closing, so the signal may come only from
    // the close below.
    QCOMPARE(closed.count(), 0);
    QVERIFY(form1->close());
    QCOMPARE(closed.count(), 1);
    for (QWidget* w : QList<QWidget*>{form1, form2, form3, form4, form6})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    checkCounts();
}

// Throws 4000 random events at the keys window and checks the rules after each one. While the
// window is open a side may hold the prompt; once it is left by any route both keys must be valid.
void HostileInputTest::aLongHostileMixInTheKeysWindowLeavesValidKeys() {
    // The fixed seed gives the same events in every run, so a failing step can be repeated.
    QRandomGenerator rng(9091);
    const QList<QPair<int, QString>> named{
        {Qt::Key_Tab, "\t"},    {Qt::Key_Backtab, ""},    {Qt::Key_Space, " "},
        {Qt::Key_Return, "\r"}, {Qt::Key_Escape, "\x1b"}, {Qt::Key_Backspace, "\b"},
        {Qt::Key_Left, ""},     {Qt::Key_Right, ""},      {Qt::Key_F5, ""}};
    auto randomText = [&]() -> QString {
        switch (rng.bounded(6)) {
        case 0: // anywhere in the code space, surrogates standing alone
            // The upper bound of bounded() is exclusive, and the added 1 lets U+10FFFF itself be
            // drawn.
            return textOf(char32_t(rng.bounded(QChar::LastValidCodePoint + 1)));
        case 1:
            return textOf(char32_t(rng.bounded(0x10000)));
        case 2:
            // Covers 0xd800 to 0xdfff, high and low surrogates alike, which the wider draws would
            // hit too seldom.
            return textOf(char32_t(0xd800 + rng.bounded(0x800)));
        case 3:
            return textOf(char32_t(rng.bounded(0x20)));
        case 4:
            // Runs from the space to 0x7f, so Delete is drawn along with the printable ASCII
            // characters.
            return textOf(char32_t(0x20 + rng.bounded(0x60)));
        default: // two characters at once
            return textOf(char32_t(0x20 + rng.bounded(0x3000))) +
                   textOf(char32_t(0x20 + rng.bounded(0x3000)));
        }
    };
    int events = 0;
    int leftByOk = 0;
    for (int step = 0; step < 4000; ++step) {
        // The previous step may have closed the window through OK, Enter, lost activation or a
        // plain close, so it is opened again before the next event.
        if (!form4->isVisible()) {
            // A window manager gives the activation back to the main window; offscreen gives it
            // to none, and the keys window would then never learn that it lost it.
            activateMainWindow(*form1);
            openKeysWindow(*form1, *form4);
        }
        // The bounds are cumulative: 55 in 100 steps type random text, 15 press a named key, 18
        // click a key button, 6 click OK, 4 activate the main window and 2 close the window.
        const int action = rng.bounded(100);
        if (action < 55) {
            const QString text = randomText();
            const bool repeat = rng.bounded(4) == 0;
            sendKey(QEvent::KeyPress, keyFor(text), text, repeat);
            sendKey(QEvent::KeyRelease, keyFor(text), text, repeat);
        } else if (action < 70) {
            const auto& [key, text] = named[rng.bounded(named.size())];
            const bool repeat = rng.bounded(4) == 0;
            sendKey(QEvent::KeyPress, key, text, repeat);
            sendKey(QEvent::KeyRelease, key, text, repeat);
        } else if (action < 88) {
            // Either side is equally likely, and one click in three uses the right button, which
            // does not press a push button.
            QTest::mouseClick(rng.bounded(2) ? form4->Button2 : form4->Button3,
                              rng.bounded(3) ? Qt::LeftButton : Qt::RightButton);
        } else if (action < 94) {
            QTest::mouseClick(form4->Button1, Qt::LeftButton);
            // Counts the mouse clicks on OK alone; leaving by Enter or Space on the focused OK is
            // not included.
            ++leftByOk;
        } else if (action < 98) {
            activateMainWindow(*form1);
        } else {
            form4->close();
        }
        ++events;
        for (const QString& key : {form4->WhiteKey(), form4->BlackKey()}) {
            // Visibility is read after the event, so a step that closes the window is already held
            // to the stricter rule.
            if (form4->isVisible())
                QVERIFY2(key == Prompt || isValidKey(key), qPrintable(key));
            else
                QVERIFY2(isValidKey(key), qPrintable(key));
        }
        // Nothing typed into the keys window chooses a side.
        QVERIFY2(!form1->Timer1->isEnabled(), qPrintable(QString::number(step)));
    }
    qInfo("%d steps of hostile input in the keys window, left by OK %d times", events, leftByOk);
    // Choices are checked at every step, and this adds that none was counted in passing.
    QCOMPARE(program->Practice().State().CardCount, 0);
}

QTEST_MAIN(HostileInputTest)
#include "HostileInputTest.moc"
