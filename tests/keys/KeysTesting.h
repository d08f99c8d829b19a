#pragma once

#include "Typing.h"
#include "Unit1.h"
#include "Unit4.h"

#include <QtTest>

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
