#pragma once

#include "keys/Unit4.h"
#include "shell/Unit1.h"
#include "tests/support/Typing.h"

#include <QtTest>

/// Opens the keys window with the main window's "Клавиши" and waits until it has the keyboard.
inline void openKeysWindow(TForm1& form1, TForm4& form4) {
    QTest::mouseClick(form1.Button6, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&form4));
}

/// Gives the keyboard back to the main window, as a window manager would on closing another.
inline void activateMainWindow(TForm1& form1) {
    form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
}
