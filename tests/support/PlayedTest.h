#pragma once

#include "PracticeState.h"
#include "Random.h"
#include "Unit1.h"

#include <QtTest>

/// Whether the next card the main window opens will be white, as a copy of its generator tells.
inline bool NextCardIsWhite(TForm1& main) {
    trials::ClockRandom next = main.Random();
    return next.Draw(2) == 0;
}

/// Plays a fresh test of the main window to its end with its "+" and "-" buttons so that exactly
/// `rights` guesses are right. The colour is still drawn after each choice; a copy of the generator
/// tells beforehand what it will draw. The timers must be manual.
inline void PlayTest(TForm1& main, int rights) {
    const int length = trials::TestLength(main.State().Mode);
    for (int card = 0; card < length; ++card) {
        const bool white = NextCardIsWhite(main);
        const bool right = card < rights;
        QTest::mouseClick(white == right ? main.Button1 : main.Button2, Qt::LeftButton);
        main.Timer1->fire();
        main.Timer2->fire();
    }
}
