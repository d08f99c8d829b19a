// Where the keyboard goes in the whole program: every path that ends in the main window leaves it
// the keyboard, with the red frame on the focused button's side and the control a screen reader
// announces being that button; the menu used by keyboard, a character typed with Alt and keys
// that reach the main window once a test has hidden it choose nothing.
#include "keys/Unit4.h"
#include "quotes/Unit6.h"
#include "results/Unit2.h"
#include "shell/Unit3.h"
#include "tests/support/PlayedTest.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/Typing.h"

#include <QAccessible>
#include <QtTest>
#include <functional>

// Drives the real windows with synthesized keys and clicks and checks which window and button hold
// the keyboard afterwards. The tests step the trials by firing the timers by hand: a choice arms
// Timer1, Timer1 opens the card and Timer2 covers it. Slots ending in _data supply rows, and Qt
// Test runs the slot of the same name without the suffix once per row. The helpers at the end of
// the class play a trial, play a test down to its last card, and check the main window once a path
// has led back to it.
class KeyboardPathsTest : public ProgramTest {
    Q_OBJECT
public:
    KeyboardPathsTest()
        : ProgramTest(1414) {}

private slots:
    void everyPathBackToTheMainWindowGivesItTheKeyboard_data();
    void everyPathBackToTheMainWindowGivesItTheKeyboard();
    void theMenuByKeyboardLeavesTheFrameWhereItWas_data();
    void theMenuByKeyboardLeavesTheFrameWhereItWas();
    void startingAgainPutsTheFrameWithTheFocusOnPlus_data();
    void startingAgainPutsTheFrameWithTheFocusOnPlus();
    void aCharacterTypedWithAltIsNoKey_data();
    void aCharacterTypedWithAltIsNoKey();
    void keysQueuedAcrossTheEndOfATestCountNoCardMore_data();
    void keysQueuedAcrossTheEndOfATestCountNoCardMore();

private:
    /// A whole trial with the key of the given side typed into the main window.
    void trialByKey(bool white) {
        // 4 and 6 are the keys the program starts with; the Alt test below compares them with what
        // the keys window holds.
        typeKeyInto(form1, white ? Qt::Key_4 : Qt::Key_6, white ? "4" : "6");
        TickTrialTimers(*form1);
    }
    /// Plays the whole test, the last choice made with Tab and Space on "-".
    void playTestEndingOnMinus() {
        // The length comes from the current mode, and the loop stops one card short of it: in a
        // test of 30 it plays 29 trials and leaves the last for the "-" button.
        const int length = trials::TestLength(program->Practice().State().CurrentMode());
        for (int card = 1; card < length; ++card)
            trialByKey(true);
        // Tab moves the focus from "+" to "-", so the test ends with both the focus and the frame
        // on the black side.
        QTest::keyClick(form1->Button1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form1->Button2);
        QTest::keyClick(form1->Button2, Qt::Key_Space);
        TickTrialTimers(*form1);
        // Covering the last card hides the main window. The wait that follows lets the results
        // window become active, because callers go on to press its button or close it.
        QVERIFY(!form1->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(form2));
    }
    /// The main window has the keyboard, the frame stands on the side of the focused button if
    /// that is "+" or "-", the focused control is what a screen reader announces, and typing
    /// "4" opens a card.
    void checkKeyboardInMainWindow() {
        // The window system activates windows asynchronously, so this retries instead of reading
        // the active window once.
        QTRY_COMPARE(QApplication::activeWindow(), form1);
        auto* focused = qobject_cast<ui::Button*>(QApplication::focusWidget());
        QVERIFY(focused && focused->window() == form1);
        // Some paths may leave the focus on a button other than these two; the frame's side is
        // compared only for "+" and "-".
        if (focused == form1->Button1)
            QCOMPARE(form1->Shape4->x(), trials::WhiteFrameLeft);
        if (focused == form1->Button2)
            QCOMPARE(form1->Shape4->x(), trials::BlackFrameLeft);
        // Asks the accessibility tree for its focused child separately from Qt's focus widget,
        // since the two could disagree.
        QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(form1)->focusChild();
        QVERIFY(focus);
        QCOMPARE(focus->object(), focused);
        QVERIFY(focus->state().focused);
        QVERIFY(!focus->text(QAccessible::Name).isEmpty());
        // The count is compared with its value from before the key, so the check does not depend
        // on how many cards a path has played.
        const int cards = program->Practice().State().CardCount;
        // The key goes to whichever window is active, not to form1 by name, so a window that kept
        // the keyboard would swallow it and fail the next check.
        typeKeyInto(QApplication::activeWindow(), Qt::Key_4, "4");
        QVERIFY(form1->Timer1->isEnabled());
        form1->Timer1->fire();
        QCOMPARE(program->Practice().State().CardCount, cards + 1);
        QCOMPARE(program->Practice().State().ChoseWhite, 1);
        QCOMPARE(form1->Shape4->x(), trials::WhiteFrameLeft);
        // Covers the card again, which completes the trial.
        form1->Timer2->fire();
    }
};

void KeyboardPathsTest::everyPathBackToTheMainWindowGivesItTheKeyboard_data() {
    // The path's name is both the row's title and the key looked up in the map of the test below.
    // A name added here needs an entry there with the same spelling: a missing one yields an empty
    // std::function, and calling that throws.
    QTest::addColumn<QString>("path");
    for (const char* path :
         {"start-up", "the first quotation", "Цитаты off", "Цитаты on", "Показывать цитаты off",
          "the keys window's OK", "the keys window's title bar", "a click on the main window",
          "the About window's OK", "the About window's title bar", "Начать заново",
          "the results window's title bar"})
        QTest::newRow(path) << QString::fromUtf8(path);
}

void KeyboardPathsTest::everyPathBackToTheMainWindowGivesItTheKeyboard() {
    QFETCH(QString, path);
    auto openKeys = [&] {
        QTest::mouseClick(form1->Button6, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(form4));
    };
    auto openAbout = [&] {
        form1->N5->trigger();
        QVERIFY(QTest::qWaitForWindowActive(form3));
    };
    auto endTest = [&] {
        PlayTest(*program, 20);
        QVERIFY(QTest::qWaitForWindowActive(form2));
    };
    // Each entry performs one path and may stop while windows are still changing places; the
    // shared check afterwards does the waiting. The "start-up" entry is empty because the freshly
    // shown window is itself the case.
    const QMap<QString, std::function<void()>> paths{
        {"start-up",
         [] {
         }},
        {"the first quotation",
         [&] {
             // Fires the quotation window's timer directly instead of waiting for it to run out.
             form6->Timer1->fire();
         }},
        {"Цитаты off",
         [&] {
             QTest::mouseClick(form1->Button5, Qt::LeftButton);
         }},
        {"Цитаты on",
         [&] {
             QTest::mouseClick(form1->Button5, Qt::LeftButton);
             QTest::mouseClick(form1->Button5, Qt::LeftButton);
             // The second click must really have brought the quotation window back, otherwise the
             // row would repeat the "off" case.
             QVERIFY(form6->isVisible());
         }},
        {"Показывать цитаты off",
         [&] {
             form1->N10->trigger();
         }},
        {"the keys window's OK",
         [&] {
             openKeys();
             QTest::keyClick(form4->Button1, Qt::Key_Space);
         }},
        {"the keys window's title bar",
         [&] {
             openKeys();
             form4->close();
         }},
        {"a click on the main window",
         [&] {
             openKeys();
             form1->activateWindow();
         }},
        {"the About window's OK",
         [&] {
             openAbout();
             QTest::keyClick(form3->Button1, Qt::Key_Space);
         }},
        {"the About window's title bar",
         [&] {
             openAbout();
             form3->close();
         }},
        {"Начать заново",
         [&] {
             endTest();
             // Return goes to the results window's focused button, while the next row closes the
             // window instead; both must restart in the main window.
             QTest::keyClick(form2->Button1, Qt::Key_Return);
         }},
        {"the results window's title bar",
         [&] {
             endTest();
             form2->close();
         }},
    };
    paths.value(path)();
    checkKeyboardInMainWindow();
}

void KeyboardPathsTest::theMenuByKeyboardLeavesTheFrameWhereItWas_data() {
    QTest::addColumn<QList<int>>("keys");
    const int alt = Qt::Key_Alt;
    QTest::newRow("Alt, Esc") << QList<int>{alt, Qt::Key_Escape};
    QTest::newRow("Alt twice") << QList<int>{alt, alt};
    // The first Esc closes the opened menu and the second leaves the menu bar.
    QTest::newRow("Alt, arrows, Esc twice")
        << QList<int>{alt, Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Escape};
    QTest::newRow("Alt, Right, Down, Enter on a mode item")
        << QList<int>{alt, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return};
}

void KeyboardPathsTest::theMenuByKeyboardLeavesTheFrameWhereItWas() {
    QFETCH(QList<int>, keys);
    // A black choice by key puts the frame on the black side while the focus stays on "+". With
    // the two apart, a frame that followed the focus back from the menu would jump to the white
    // side and be caught.
    trialByKey(false);
    QCOMPARE(form1->Shape4->x(), trials::BlackFrameLeft);
    QCOMPARE(QApplication::focusWidget(), form1->Button1);
    for (int k : keys) {
        // Esc and Return carry the control characters a real keyboard sends with them; Alt and the
        // arrows carry no text.
        const QString text = k == Qt::Key_Escape ? "\x1b" : k == Qt::Key_Return ? "\r" : "";
        typeKeyInto(form1, Qt::Key(k), text);
    }
    QTRY_COMPARE(QApplication::focusWidget(), form1->Button1);
    QCOMPARE(form1->Shape4->x(), trials::BlackFrameLeft);
    // None of the keys may have been taken as a choice, which would have armed Timer1.
    QVERIFY(!form1->Timer1->isEnabled());
}

void KeyboardPathsTest::startingAgainPutsTheFrameWithTheFocusOnPlus_data() {
    QTest::addColumn<bool>("titleBar");
    QTest::newRow("Начать заново") << false;
    QTest::newRow("the results window's title bar") << true;
}

void KeyboardPathsTest::startingAgainPutsTheFrameWithTheFocusOnPlus() {
    QFETCH(bool, titleBar);
    playTestEndingOnMinus();
    // Focus and frame both start from the black side, so the restart has to move them both to "+".
    QCOMPARE(form1->Shape4->x(), trials::BlackFrameLeft);
    if (titleBar)
        form2->close();
    else
        QTest::keyClick(form2->Button1, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(form1));
    // Space presses "+", so the frame must say white.
    QTRY_COMPARE(QApplication::focusWidget(), form1->Button1);
    QCOMPARE(form1->Shape4->x(), trials::WhiteFrameLeft);
    QTest::keyClick(form1->Button1, Qt::Key_Space);
    form1->Timer1->fire();
    QCOMPARE(program->Practice().State().ChoseWhite, 1);
    QCOMPARE(form1->Shape4->x(), trials::WhiteFrameLeft);
}

void KeyboardPathsTest::aCharacterTypedWithAltIsNoKey_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    const int alt = Qt::AltModifier;
    auto row = [](const char* name, const char* window, Qt::Key key, const char* text,
                  int modifiers) {
        // The key and the modifiers travel as plain int and are cast back in the test.
        QTest::newRow(name) << QString::fromLatin1(window) << int(key) << QString::fromLatin1(text)
                            << modifiers;
    };
    row("Alt+4 in the main window", "main", Qt::Key_4, "4", alt);
    row("Alt+6 in the main window", "main", Qt::Key_6, "6", alt);
    row("Alt+Shift+6 in the main window", "main", Qt::Key_6, "6", alt | Qt::ShiftModifier);
    row("Alt+q on the white key's Изменить", "keys", Qt::Key_Q, "q", alt);
}

void KeyboardPathsTest::aCharacterTypedWithAltIsNoKey() {
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    if (window == "keys") {
        QTest::mouseClick(form1->Button6, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(form4));
        // The focus is on the button that changes the white key, where a plain character could be
        // taken as the new key.
        form4->Button2->setFocus(Qt::TabFocusReason);
    } else {
        // Leaves the frame on the black side, so an accepted Alt+4 would move it. An accepted
        // Alt+6 would leave it there, and the Timer1 check catches that.
        trialByKey(false);
    }
    const int frame = form1->Shape4->x();
    const int choseWhite = program->Practice().State().ChoseWhite;
    // The two windows have different types, so one branch is cast to QWidget* to give the
    // conditional a common type.
    QWidget* target = window == "keys" ? static_cast<QWidget*>(form4) : form1;
    typeKeyInto(target, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QVERIFY(!form1->Timer1->isEnabled());
    QCOMPARE(form1->Shape4->x(), frame);
    QCOMPARE(program->Practice().State().ChoseWhite, choseWhite);
    // Compared for the main window's rows too: Alt with a character must change neither key
    // anywhere.
    QCOMPARE(form4->WhiteKey(), QStringLiteral("4"));
    QCOMPARE(form4->BlackKey(), QStringLiteral("6"));
}

void KeyboardPathsTest::keysQueuedAcrossTheEndOfATestCountNoCardMore_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("input");
    // Two modes and four inputs make eight rows, named for example "test of 30, 4".
    for (int mode : {trials::Test30, trials::Test100}) {
        for (const char* input : {"4", "6", "Space on +", "Enter on +"}) {
            const QString name = QStringLiteral("test of %1, %2")
                                     .arg(trials::TestLength(trials::Mode(mode)))
                                     .arg(QString::fromUtf8(input));
            QTest::newRow(qPrintable(name)) << mode << QString::fromUtf8(input);
        }
    }
}

void KeyboardPathsTest::keysQueuedAcrossTheEndOfATestCountNoCardMore() {
    QFETCH(int, mode);
    QFETCH(QString, input);
    // The program starts in the test of 30, so only the longer test has to be selected.
    if (mode == trials::Test100)
        form1->N91->trigger();
    const int length = trials::TestLength(trials::Mode(mode));
    for (int card = 1; card < length; ++card)
        trialByKey(true);
    QSignalSpy ended(form1, &TForm1::testEnded);
    // The last card opens and locks input; keys typed faster than the cards are still queued
    // when its cover ends the test and hides the window.
    typeKeyInto(form1, Qt::Key_4, "4");
    form1->Timer1->fire();
    QCOMPARE(program->Practice().State().InputLocked, 1);
    // Takes the first word of the row: "Space on +" gives "Space", and "4" stays "4".
    const auto [k, text] = keyOf(input.section(' ', 0, 0));
    for (int i = 0; i < 5; ++i) {
        // Where the window system delivers them: the focused "+", which passes on what it
        // does not use.
        QCoreApplication::postEvent(form1->Button1,
                                    new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, text));
        QCoreApplication::postEvent(form1->Button1,
                                    new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, text));
    }
    form1->Timer2->fire();
    QVERIFY(!form1->isVisible());
    // Delivers the ten queued events to the window that is now hidden.
    QCoreApplication::processEvents();
    // Firing both timers brings out any choice the late keys might have made: it would show as an
    // extra card or a second testEnded.
    form1->Timer1->fire();
    form1->Timer2->fire();
    QCOMPARE(program->Practice().State().CardCount, length);
    QCOMPARE(form1->Label6->text(), QStringLiteral("%1   (осталось 0)").arg(length));
    QCOMPARE(ended.count(), 1);
    QVERIFY(!form1->Timer1->isEnabled());
}

QTEST_MAIN(KeyboardPathsTest)
#include "KeyboardPathsTest.moc"
