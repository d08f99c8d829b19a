#pragma once

#include "PracticeState.h"
#include "StartedProgram.h"
#include "Unit1.h"

#include <QtTest>

/// Chooses with a click on `target` (a target or the "+" or "-" button) and ticks the reveal
/// timer: the card opens. The timers must be manual.
inline void ChooseAndOpen(TForm1& main, QWidget* target) {
    QTest::mouseClick(target, Qt::LeftButton);
    main.Timer1->fire();
}

/// Ticks both trial timers after a choice: the card opens and is covered again.
inline void TickTrialTimers(TForm1& main) {
    main.Timer1->fire();
    main.Timer2->fire();
}

/// One whole trial: chooses with a click on `target`, then ticks both trial timers.
inline void PlayTrial(TForm1& main, QWidget* target) {
    QTest::mouseClick(target, Qt::LeftButton);
    TickTrialTimers(main);
}

/// Plays a fresh test of the main window to its end with its "+" and "-" buttons so that exactly
/// `rights` guesses are right. The colour is still drawn after each choice; the pinned generator
/// tells beforehand what it will draw.
inline void PlayTest(StartedProgram& program, int rights) {
    TForm1& main = program.Form1();
    const int length = trials::TestLength(main.State().Mode);
    for (int card = 0; card < length; ++card) {
        const bool white = program.NextCardIsWhite();
        const bool right = card < rights;
        PlayTrial(main, white == right ? main.Button1 : main.Button2);
    }
}
