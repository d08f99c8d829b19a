// Where the keyboard goes in the whole program: every path that ends in the main window leaves it
// the keyboard, with the red frame on the focused button's side and the control a screen reader
// announces being that button; the menu used by keyboard, a character typed with Alt and keys
// that reach the main window once a test has hidden it choose nothing.
#include "PlayedTest.h"
#include "StartedProgram.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit6.h"

#include <QAccessible>
#include <QtTest>
#include <functional>

class KeyboardPathsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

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
    TForm1& main() const { return program->Form1(); }
    static void key(QWidget* window, Qt::Key k, const QString& text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::sendKeyEvent(QTest::Click, window->windowHandle(), k, text, modifiers);
    }
    /// A whole trial with the key of the given side typed into the main window.
    void trialByKey(bool white) {
        key(&main(), white ? Qt::Key_4 : Qt::Key_6, white ? "4" : "6");
        main().Timer1->fire();
        main().Timer2->fire();
    }
    /// Plays the whole test, the last choice made with Tab and Space on "-".
    void playTestEndingOnMinus() {
        const int length = trials::TestLength(main().State().Mode);
        for (int card = 1; card < length; ++card)
            trialByKey(true);
        QTest::keyClick(main().Button1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), main().Button2);
        QTest::keyClick(main().Button2, Qt::Key_Space);
        main().Timer1->fire();
        main().Timer2->fire();
        QVERIFY(!main().isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&program->Form2()));
    }
    /// The main window has the keyboard, the frame stands on the side of the focused button if
    /// that is "+" or "-", the focused control is what a screen reader announces, and typing
    /// "4" opens a card.
    void checkKeyboardInMainWindow() {
        QTRY_COMPARE(QApplication::activeWindow(), &main());
        auto* focused = qobject_cast<ui::Button*>(QApplication::focusWidget());
        QVERIFY(focused && focused->window() == &main());
        if (focused == main().Button1)
            QCOMPARE(main().Shape4->x(), trials::WhiteFrameLeft);
        if (focused == main().Button2)
            QCOMPARE(main().Shape4->x(), trials::BlackFrameLeft);
        QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(&main())->focusChild();
        QVERIFY(focus);
        QCOMPARE(focus->object(), focused);
        QVERIFY(focus->state().focused);
        QVERIFY(!focus->text(QAccessible::Name).isEmpty());
        const int cards = main().State().CardCount;
        key(QApplication::activeWindow(), Qt::Key_4, "4");
        QVERIFY(main().Timer1->isEnabled());
        main().Timer1->fire();
        QCOMPARE(main().State().CardCount, cards + 1);
        QCOMPARE(main().State().ChoseWhite, 1);
        QCOMPARE(main().Shape4->x(), trials::WhiteFrameLeft);
        main().Timer2->fire();
    }

    std::unique_ptr<shell::Program> program;
};

void KeyboardPathsTest::initTestCase() {
    shell::ConfigureApplication();
}

void KeyboardPathsTest::init() {
    program = StartProgram(1414);
    QVERIFY(QTest::qWaitForWindowActive(&main()));
}

void KeyboardPathsTest::cleanup() {
    program.reset();
}

void KeyboardPathsTest::everyPathBackToTheMainWindowGivesItTheKeyboard_data() {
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
    TForm4& keys = program->Form4();
    TForm3& about = program->Form3();
    TForm2& results = program->Form2();
    auto openKeys = [&] {
        QTest::mouseClick(main().Button6, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(&keys));
    };
    auto openAbout = [&] {
        main().N5->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&about));
    };
    auto endTest = [&] {
        PlayTest(main(), 20);
        QVERIFY(QTest::qWaitForWindowActive(&results));
    };
    const QMap<QString, std::function<void()>> paths{
        {"start-up",
         [] {
         }},
        {"the first quotation",
         [&] {
             program->Form6().Timer1->fire();
         }},
        {"Цитаты off",
         [&] {
             QTest::mouseClick(main().Button5, Qt::LeftButton);
         }},
        {"Цитаты on",
         [&] {
             QTest::mouseClick(main().Button5, Qt::LeftButton);
             QTest::mouseClick(main().Button5, Qt::LeftButton);
             QVERIFY(program->Form6().isVisible());
         }},
        {"Показывать цитаты off",
         [&] {
             main().N10->trigger();
         }},
        {"the keys window's OK",
         [&] {
             openKeys();
             QTest::keyClick(keys.Button1, Qt::Key_Space);
         }},
        {"the keys window's title bar",
         [&] {
             openKeys();
             keys.close();
         }},
        {"a click on the main window",
         [&] {
             openKeys();
             main().activateWindow();
         }},
        {"the About window's OK",
         [&] {
             openAbout();
             QTest::keyClick(about.Button1, Qt::Key_Space);
         }},
        {"the About window's title bar",
         [&] {
             openAbout();
             about.close();
         }},
        {"Начать заново",
         [&] {
             endTest();
             QTest::keyClick(results.Button1, Qt::Key_Return);
         }},
        {"the results window's title bar",
         [&] {
             endTest();
             results.close();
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
    QTest::newRow("Alt, arrows, Esc twice")
        << QList<int>{alt, Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Escape};
    QTest::newRow("Alt, Right, Down, Enter on a mode item")
        << QList<int>{alt, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return};
}

void KeyboardPathsTest::theMenuByKeyboardLeavesTheFrameWhereItWas() {
    QFETCH(QList<int>, keys);
    trialByKey(false);
    QCOMPARE(main().Shape4->x(), trials::BlackFrameLeft);
    QCOMPARE(QApplication::focusWidget(), main().Button1);
    for (int k : keys) {
        const QString text = k == Qt::Key_Escape ? "\x1b" : k == Qt::Key_Return ? "\r" : "";
        key(&main(), Qt::Key(k), text);
    }
    QTRY_COMPARE(QApplication::focusWidget(), main().Button1);
    QCOMPARE(main().Shape4->x(), trials::BlackFrameLeft);
    QVERIFY(!main().Timer1->isEnabled());
}

void KeyboardPathsTest::startingAgainPutsTheFrameWithTheFocusOnPlus_data() {
    QTest::addColumn<bool>("titleBar");
    QTest::newRow("Начать заново") << false;
    QTest::newRow("the results window's title bar") << true;
}

void KeyboardPathsTest::startingAgainPutsTheFrameWithTheFocusOnPlus() {
    QFETCH(bool, titleBar);
    playTestEndingOnMinus();
    QCOMPARE(main().Shape4->x(), trials::BlackFrameLeft);
    if (titleBar)
        program->Form2().close();
    else
        QTest::keyClick(program->Form2().Button1, Qt::Key_Return);
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    // Space presses "+", so the frame must say white.
    QTRY_COMPARE(QApplication::focusWidget(), main().Button1);
    QCOMPARE(main().Shape4->x(), trials::WhiteFrameLeft);
    QTest::keyClick(main().Button1, Qt::Key_Space);
    main().Timer1->fire();
    QCOMPARE(main().State().ChoseWhite, 1);
    QCOMPARE(main().Shape4->x(), trials::WhiteFrameLeft);
}

void KeyboardPathsTest::aCharacterTypedWithAltIsNoKey_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    const int alt = Qt::AltModifier;
    auto row = [](const char* name, const char* window, Qt::Key key, const char* text,
                  int modifiers) {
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
    TForm4& keys = program->Form4();
    if (window == "keys") {
        QTest::mouseClick(main().Button6, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(&keys));
        keys.Button2->setFocus(Qt::TabFocusReason);
    } else {
        trialByKey(false);
    }
    const int frame = main().Shape4->x();
    const int choseWhite = main().State().ChoseWhite;
    QWidget* target = window == "keys" ? static_cast<QWidget*>(&keys) : &main();
    this->key(target, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QVERIFY(!main().Timer1->isEnabled());
    QCOMPARE(main().Shape4->x(), frame);
    QCOMPARE(main().State().ChoseWhite, choseWhite);
    QCOMPARE(keys.WhiteKey(), QStringLiteral("4"));
    QCOMPARE(keys.BlackKey(), QStringLiteral("6"));
}

void KeyboardPathsTest::keysQueuedAcrossTheEndOfATestCountNoCardMore_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("input");
    for (int mode : {trials::Test30, trials::Test100}) {
        for (const char* input : {"4", "6", "Space on +", "Enter on +"}) {
            const QString name = QStringLiteral("test of %1, %2")
                                     .arg(trials::TestLength(mode))
                                     .arg(QString::fromUtf8(input));
            QTest::newRow(qPrintable(name)) << mode << QString::fromUtf8(input);
        }
    }
}

void KeyboardPathsTest::keysQueuedAcrossTheEndOfATestCountNoCardMore() {
    QFETCH(int, mode);
    QFETCH(QString, input);
    if (mode == trials::Test100)
        main().N91->trigger();
    const int length = trials::TestLength(mode);
    for (int card = 1; card < length; ++card)
        trialByKey(true);
    QSignalSpy ended(&main(), &TForm1::testEnded);
    // The last card opens and locks input; keys typed faster than the cards are still queued
    // when its cover ends the test and hides the window.
    key(&main(), Qt::Key_4, "4");
    main().Timer1->fire();
    QCOMPARE(main().State().InputLocked, 1);
    const QMap<QString, QPair<Qt::Key, QString>> keys{{"4", {Qt::Key_4, "4"}},
                                                      {"6", {Qt::Key_6, "6"}},
                                                      {"Space on +", {Qt::Key_Space, " "}},
                                                      {"Enter on +", {Qt::Key_Return, "\r"}}};
    const auto [k, text] = keys.value(input);
    for (int i = 0; i < 5; ++i) {
        // Where the window system delivers them: the focused "+", which passes on what it
        // does not use.
        QCoreApplication::postEvent(main().Button1,
                                    new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, text));
        QCoreApplication::postEvent(main().Button1,
                                    new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, text));
    }
    main().Timer2->fire();
    QVERIFY(!main().isVisible());
    QCoreApplication::processEvents();
    main().Timer1->fire();
    main().Timer2->fire();
    QCOMPARE(main().State().CardCount, length);
    QCOMPARE(main().Label6->text(), QStringLiteral("%1   (осталось 0)").arg(length));
    QCOMPARE(ended.count(), 1);
    QVERIFY(!main().Timer1->isEnabled());
}

QTEST_MAIN(KeyboardPathsTest)
#include "KeyboardPathsTest.moc"
