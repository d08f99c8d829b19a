#pragma once

#include "PracticeState.h"
#include "StartedProgram.h"
#include "Unit1.h"

#include <QtTest>

/// Plays a fresh test of the main window to its end with its "+" and "-" buttons so that exactly
/// `rights` guesses are right. The colour is still drawn after each choice; the pinned generator
/// tells beforehand what it will draw. The timers must be manual.
inline void PlayTest(StartedProgram& program, int rights) {
    TForm1& main = program.Form1();
    const int length = trials::TestLength(main.State().Mode);
    for (int card = 0; card < length; ++card) {
        const bool white = program.NextCardIsWhite();
        const bool right = card < rights;
        QTest::mouseClick(white == right ? main.Button1 : main.Button2, Qt::LeftButton);
        main.Timer1->fire();
        main.Timer2->fire();
    }
}
