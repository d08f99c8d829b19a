#pragma once

#include "Unit1.h"
#include "Unit4.h"

#include <QtTest>

/// The key code a keyboard reports along with a character, as the X11 platform does: the
/// character itself, in upper case.
inline Qt::Key keyFor(const QString& text) {
    if (text.size() != 1)
        return Qt::Key_unknown;
    return Qt::Key(text.toUpper()[0].unicode());
}

/// Opens the keys window with the main window's "Клавиши" and waits until it has the keyboard.
inline void openKeysWindow(TForm1& main, TForm4& keys) {
    QTest::mouseClick(main.Button6, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&keys));
}

/// Gives the keyboard back to the main window, as a window manager would on closing another.
inline void activateMainWindow(TForm1& main) {
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
}
