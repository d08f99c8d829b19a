#pragma once

#include "shell/Unit1.h"
#include "tests/support/StartedProgram.h"
#include "trials/Practice.h"
#include "trials/PracticeState.h"

#include <QtTest>

/// Chooses with a click on `target` (a target or the "+" or "-" button) and ticks the reveal
/// timer: the card opens. The timers must be manual.
inline void ChooseAndOpen(TForm1& form1, QWidget* target) {
    QTest::mouseClick(target, Qt::LeftButton);
    form1.Timer1->fire();
}

/// Ticks both trial timers after a choice: the card opens and is covered again.
inline void TickTrialTimers(TForm1& form1) {
    form1.Timer1->fire();
    form1.Timer2->fire();
}

/// Ticks both trial timers until neither runs, so that every pending card plays out.
inline void PlayOut(TForm1& form1) {
    for (int i = 0; i < 4 && (form1.Timer1->isEnabled() || form1.Timer2->isEnabled()); ++i)
        TickTrialTimers(form1);
}

/// Chooses `mode` by its menu item of the main window.
inline void SelectMode(StartedProgram& program, trials::Mode mode) {
    ui::MenuItem* item = program.Form1().ModeItem(mode);
    QVERIFY2(item, "a mode of the table has an item in the menu");
    item->trigger();
    QCOMPARE(program.Practice().State().CurrentMode(), mode);
}

/// One whole trial: chooses with a click on `target`, then ticks both trial timers.
inline void PlayTrial(TForm1& form1, QWidget* target) {
    QTest::mouseClick(target, Qt::LeftButton);
    TickTrialTimers(form1);
}

/// Plays a fresh test of the main window to its end with its "+" and "-" buttons so that exactly
/// `rights` guesses are right. The colour is still drawn after each choice; the pinned generator
/// tells beforehand what it will draw.
inline void PlayTest(StartedProgram& program, int rights) {
    TForm1& form1 = program.Form1();
    const int length = trials::TestLength(program.Practice().State().CurrentMode());
    for (int card = 0; card < length; ++card) {
        const bool white = program.NextCardIsWhite();
        const bool right = card < rights;
        PlayTrial(form1, white == right ? form1.Button1 : form1.Button2);
    }
}
