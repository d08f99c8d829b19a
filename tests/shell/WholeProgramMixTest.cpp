// Random input through the whole program as start-up builds it: clicks, typed keys, menu actions,
// timer ticks, window activations and closes, in any order and in every window, the results
// window among them. The same input goes to the reference model of the trial cycle, and after
// every step the record, the timers, the main window and the results window must show what the
// model says. Closing the main window ends the program; the sequence goes on in a new one.
// A failure names its row, step and last action; running the row alone replays it:
//   whole_program_mix_tests 'anyInputThroughEveryWindow:sequence from seed 1'
#include "keys/Unit4.h"
#include "quotes/Quotations.h"
#include "quotes/Unit6.h"
#include "results/Assessment.h"
#include "results/Unit2.h"
#include "shell/Unit3.h"
#include "tests/support/KeyTexts.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/Typing.h"
#include "tests/trials/TrialModel.h"
#include "trials/PracticeTexts.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>
#include <array>

namespace {

using model::TrialModel;

// Long enough for the two checks that end a sequence: CloseMain has weight 8 of 9911, so 8000
// steps draw it about six times, and some of those draws find the main window hidden and do
// nothing.
constexpr int StepsPerSequence = 8000;

// Covered leaves the switch for the grey at the end, and so would a card value added later without
// a case of its own.
QColor cardFill(TrialModel::Card card) {
    switch (card) {
    case TrialModel::Card::White:
        return Qt::white;
    case TrialModel::Card::Black:
        return Qt::black;
    case TrialModel::Card::Covered:
        break;
    }
    return QColor(192, 192, 192);
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

/// What one sequence did, for its report.
struct Totals {
    // These are for the report, except programs, which also gives the next program its seed, and
    // endsOfTest and programs, which the sequence must bring above 0 and 1.
    int steps = 0, programs = 0, reveals = 0, endsOfTest = 0, startsFromResults = 0,
        typedInMain = 0, windowCloses = 0;
};

} // namespace

// Each data row is one sequence. A step draws an input, gives it to the real windows and tells the
// model what it should mean; then events are delivered, some window is made active and the two are
// compared. The model is told by the test, never by the program, so an input the program takes
// differently shows up as a difference.
class WholeProgramMixTest : public ProgramTest {
    Q_OBJECT
public:
    // No seed is given here, because startNextProgram passes one for each program of a sequence.
    WholeProgramMixTest()
        : ProgramTest(std::nullopt) {}

private slots:
    void cleanup();
    void anyInputThroughEveryWindow_data();
    void anyInputThroughEveryWindow();

private:
    /// Starts a fresh program, counting the tests the last one ended, and a fresh model.
    void startNextProgram(std::uint32_t seed);
    // Makes one weighted draw and carries it out. A draw whose window is hidden does nothing and
    // leaves the model alone.
    void step();
    void compareWithModel();
    /// As a window manager does, gives the keyboard to a shown window when the active one went.
    void activateSomeWindow();

    // The kinds of input; each notes what the model is told.
    void clickTarget();
    // The model hears of a key only if the main or results window should act on it; keys typed
    // elsewhere must leave the record unchanged.
    void typeKey();
    void pressFocusedButton(QWidget* focused);
    void clickMainControl();
    void triggerMenuItem(const QList<ui::MenuItem*>& items);
    void useOtherWindow();
    void closeWindow();
    void closeMainWindow();

    void choose(bool white) { model->Choose(white); }
    // Called for all three ways out of the results window: a click on its button, Space or Enter
    // on it, and closing the window.
    void startAgainFromResults() {
        model->StartAgainFromResults();
        ++totals.startsFromResults;
    }
    void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(w, button);
    }
    // The order is fixed, so that the same seed picks the same window when a row is replayed.
    QList<QWidget*> shownWindows() const {
        QList<QWidget*> shown;
        for (QWidget* w : QList<QWidget*>{form1, form2, form3, form4, form6}) {
            if (w->isVisible())
                shown.append(w);
        }
        return shown;
    }
    // The list must not be empty, since the index is drawn from its size.
    template <typename T> T* pick(const QList<T*>& from) { return from[rng.bounded(from.size())]; }

    // Chooses the inputs only. The cards come from the program's own generator, seeded in
    // startNextProgram, so the two do not disturb each other.
    QRandomGenerator rng;
    std::unique_ptr<TrialModel> model;
    // Counts the ends of tests in the current program only; its count is added to the totals
    // before the spy is replaced.
    std::unique_ptr<QSignalSpy> ended;
    std::unique_ptr<QSignalSpy> closed;
    /// The colour the next card will be, read beforehand from the program's pinned generator.
    std::int32_t nextCoin = 0;
    // Stays false until a tick or a click has drawn a quotation; before that the label is not
    // compared.
    bool quoteDrawn = false;
    /// Ticks of the quotations' timer while it ran; the first one starts the clock at 0.
    int minuteTicks = 0;
    // Set once the main window has closed: the step's comparison is skipped, and the next step
    // begins with a new program.
    bool mainClosed = false;
    // What the last step did, for the failure message. It is set before the input is sent, so that
    // it is right even if the input itself fails.
    QByteArray action;
    Totals totals;
};

// Qt Test runs this after every row, failed ones too. The spies watch form1, so they are released
// before the program is ended.
void WholeProgramMixTest::cleanup() {
    ended.reset();
    closed.reset();
    endProgram();
    model.reset();
}

void WholeProgramMixTest::startNextProgram(std::uint32_t seed) {
    // There is no spy yet when the sequence starts its first program.
    if (ended)
        totals.endsOfTest += int(ended->count());
    ended.reset();
    closed.reset();
    startProgram(seed);
    // The model reads nextCoin when it draws, not now, so it gets the value stored just before the
    // current step.
    model = std::make_unique<TrialModel>([this] { return nextCoin; });
    ended = std::make_unique<QSignalSpy>(form1, &TForm1::testEnded);
    closed = std::make_unique<QSignalSpy>(form1, &TForm1::closed);
    quoteDrawn = mainClosed = false;
    minuteTicks = 0;
    ++totals.programs;
}

void WholeProgramMixTest::anyInputThroughEveryWindow_data() {
    QTest::addColumn<std::uint32_t>("seed");
    for (std::uint32_t seed : {1u, 2u, 3u, 4u})
        QTest::addRow("sequence from seed %u", seed) << seed;
}

void WholeProgramMixTest::anyInputThroughEveryWindow() {
    QFETCH(std::uint32_t, seed);
    rng.seed(seed);
    totals = {};
    startNextProgram(seed * 1000);
    for (int i = 0; i < StepsPerSequence; ++i) {
        // Each program gets a seed of its own that can be worked out again: the row of seed 2 uses
        // 2000, then 2001, 2002 and so on.
        if (mainClosed)
            startNextProgram(seed * 1000 + totals.programs);
        // Read before the step, because the step may use up the draw. The model takes 0 for white
        // and 1 for black.
        nextCoin = program->NextCardIsWhite() ? 0 : 1;
        // Stands if the step finds nothing to do, so that a failure is not blamed on the input
        // before it.
        action = "an input that the windows shown do not take";
        step();
        ++totals.steps;
        // A failed check inside step() returns only from the method it is in, so the failure has
        // to be asked for here. After a close there is nothing to compare: form1 is hidden and its
        // closed signal has been counted.
        if (!QTest::currentTestFailed() && !mainClosed) {
            QCoreApplication::processEvents();
            activateSomeWindow();
            compareWithModel();
        }
        if (QTest::currentTestFailed()) {
            qWarning("failed at step %d, after %s", i, action.constData());
            return;
        }
    }
    // startNextProgram adds the count of a program only when it replaces it, so the last one is
    // added here.
    totals.endsOfTest += int(ended->count());
    qInfo("%d steps through %d programs: %d cards shown, %d tests ended, %d new tests from the "
          "results window, %d keys typed in the main window, %d windows closed",
          totals.steps, totals.programs, totals.reveals, totals.endsOfTest,
          totals.startsFromResults, totals.typedInMain, totals.windowCloses);
    // Without these two checks a sequence that never reached the results window or a second
    // program would pass while testing little.
    QVERIFY2(totals.endsOfTest > 0, "the sequence should finish a test");
    QVERIFY2(totals.programs > 1, "the sequence should end a program and start another");
}

void WholeProgramMixTest::step() {
    // Mostly choices and ticks, so that tests run to their end; restarts and the end of the
    // program are rare for the same reason.
    enum Input {
        Target,
        Key,
        RevealTick,
        CoverTick,
        MinuteTick,
        MainControl,
        RestartButton,
        ModeItem,
        MenuItem,
        RestartItem,
        OtherWindow,
        Activate,
        CloseOther,
        CloseMain
    };
    // The weights add up to 9911. Target, Key and the two trial ticks take 8400 of them, about 85
    // in 100.
    static constexpr std::array<std::pair<Input, int>, 14> weights{{{Target, 3000},
                                                                    {Key, 1400},
                                                                    {RevealTick, 2000},
                                                                    {CoverTick, 2000},
                                                                    {MinuteTick, 200},
                                                                    {MainControl, 300},
                                                                    {RestartButton, 8},
                                                                    {ModeItem, 40},
                                                                    {MenuItem, 200},
                                                                    {RestartItem, 5},
                                                                    {OtherWindow, 400},
                                                                    {Activate, 150},
                                                                    {CloseOther, 200},
                                                                    {CloseMain, 8}}};
    static constexpr int total = [] {
        int sum = 0;
        for (const auto& [kind, weight] : weights)
            sum += weight;
        return sum;
    }();
    // Walks the weights, taking each off the roll until the rest falls inside one. A roll of 4500
    // loses 3000 for Target and 1400 for Key; the remaining 100 is below 2000, so it means
    // RevealTick.
    int roll = rng.bounded(total);
    // Only a starting value: the roll is below the total, so the loop always finds a kind.
    Input input = CloseMain;
    for (const auto& [kind, weight] : weights) {
        if (roll < weight) {
            input = kind;
            break;
        }
        roll -= weight;
    }
    // The user cannot reach controls in a hidden window, so the inputs that need the main window
    // are dropped while the results are up.
    const bool mainShown = form1->isVisible();
    switch (input) {
    case Target:
        if (mainShown)
            clickTarget();
        break;
    case Key:
        typeKey();
        break;
    case RevealTick:
        // The tick goes to both sides even when the timer is off, so they must also agree on what
        // a stray tick does. Only a tick of a running timer counts as a reveal, and that is asked
        // before firing, which may stop it.
        action = "a tick of the reveal timer";
        if (form1->Timer1->isEnabled())
            ++totals.reveals;
        form1->Timer1->fire();
        model->FireReveal();
        break;
    case CoverTick:
        action = "a tick of the cover timer";
        form1->Timer2->fire();
        model->FireHide();
        break;
    // The trial model has no part in this timer, so the test itself keeps what compareWithModel
    // needs. Whether the timer runs is read before the tick can change it.
    case MinuteTick:
        action = "a minute of the quotations' timer";
        if (form6->Timer1->isEnabled()) {
            quoteDrawn = true;
            ++minuteTicks;
        }
        form6->Timer1->fire();
        break;
    case MainControl:
        if (mainShown)
            clickMainControl();
        break;
    case RestartButton:
        if (mainShown) {
            action = "a click on \"Начать сначала\" or \"0\"";
            // Both buttons must do the same, so one call to the model serves for either.
            click(rng.bounded(2) ? form1->Button7 : form1->Button8);
            model->Restart();
        }
        break;
    case ModeItem:
        if (mainShown)
            triggerMenuItem({form1->N8, form1->N9, form1->N91});
        break;
    case MenuItem:
        if (mainShown)
            triggerMenuItem({form1->N11, form1->N10, form1->N5});
        break;
    case RestartItem:
        if (mainShown) {
            action = "the menu's restart";
            form1->N2->trigger();
            model->Restart();
        }
        break;
    case OtherWindow:
        useOtherWindow();
        break;
    case Activate:
        action = "a window activated";
        pick(shownWindows())->activateWindow();
        break;
    case CloseOther:
        closeWindow();
        break;
    case CloseMain:
        if (mainShown)
            closeMainWindow();
        break;
    }
}

void WholeProgramMixTest::clickTarget() {
    const bool white = rng.bounded(2);
    // Half the calls click a target, two fifths left-click a button and a tenth right-click one.
    if (rng.bounded(2)) {
        // Any mouse button on a target chooses it.
        action = white ? "a click on the white target" : "a click on the black target";
        click(white ? form1->Shape2 : form1->Shape3,
              rng.bounded(2) ? Qt::LeftButton : Qt::RightButton);
        choose(white);
    } else if (rng.bounded(5)) {
        action = white ? "a click on +" : "a click on -";
        click(white ? form1->Button1 : form1->Button2);
        choose(white);
    } else {
        // The model is not told, so the comparison fails if the right button chooses a card.
        action = "a right click on + or -, which presses nothing";
        click(white ? form1->Button1 : form1->Button2, Qt::RightButton);
    }
}

void WholeProgramMixTest::typeKey() {
    QWindow* window = QGuiApplication::focusWindow();
    // Without a focused window a key would reach nobody.
    if (!window)
        return;
    QWidget* focused = QApplication::focusWidget();
    // Of the ten kinds, 0 to 2 type the white key, 3 to 5 the black key, 6 a visible ASCII
    // character, 7 a Russian letter, 8 Space and 9 Enter.
    const int kind = rng.bounded(10);
    if (kind >= 8) {
        action = "Space or Enter on the focused button";
        const bool space = kind == 8;
        // The model is told before the key is sent, while focus still shows which button will take
        // it. Both the widget and the window with the keyboard must belong to the same form.
        if (focused && focused->window() == form1 && form1->windowHandle() == window)
            pressFocusedButton(focused);
        else if (focused == form2->Button1 && form2->windowHandle() == window)
            startAgainFromResults();
        // Sent whatever has the focus; where it is no button the model knows, the record must stay
        // as it was.
        press(space ? QStringLiteral("Space") : QStringLiteral("Enter"));
        return;
    }
    QString typed;
    if (kind < 3)
        typed = form4->WhiteKey();
    else if (kind < 6)
        typed = form4->BlackKey();
    else if (kind == 6)
        typed = QString(QChar(char16_t(0x21 + rng.bounded(0x5e))));
    else
        typed = QString(QChar(char16_t(0x410 + rng.bounded(0x40))));
    action = "a character typed";
    // The keys are compared before the character is sent. Typed in another window, the same
    // character is no choice, and in the keys window it may change the keys instead.
    if (window == form1->windowHandle() && isValidKey(typed)) {
        ++totals.typedInMain;
        // The keys as the keys window shows them now; a key both sides share chooses black.
        if (typed == form4->BlackKey())
            choose(false);
        else if (typed == form4->WhiteKey())
            choose(true);
    }
    type(typed);
}

// Sends nothing itself; typeKey presses the key afterwards. Any other focused control leaves the
// model alone.
void WholeProgramMixTest::pressFocusedButton(QWidget* focused) {
    if (focused == form1->Button1)
        choose(true);
    else if (focused == form1->Button2)
        choose(false);
    else if (focused == form1->Button7 || focused == form1->Button8)
        model->Restart();
}

// None of these controls is reported to the model: the comparison after the step checks that they
// leave the record, the timers and the counters untouched.
void WholeProgramMixTest::clickMainControl() {
    const QList<QWidget*> controls{form1->Button3, form1->Button4, form1->Button5, form1->Button6};
    // The label is clicked only while it shows, and then in one call out of four.
    if (form1->Label16->isVisible() && rng.bounded(4) == 0) {
        action = "a click on the end of practice";
        click(form1->Label16);
        return;
    }
    QWidget* control = pick(controls);
    action = "a click on one of the main window's other buttons";
    click(control);
}

void WholeProgramMixTest::triggerMenuItem(const QList<ui::MenuItem*>& items) {
    ui::MenuItem* item = pick(items);
    action = "the menu item " + item->objectName().toUtf8();
    item->trigger();
    // N10 and N5 match none of these branches, so triggering them must change nothing the model
    // knows.
    if (item == form1->N8)
        model->SelectMode(TrialModel::Training);
    else if (item == form1->N9)
        model->SelectMode(TrialModel::Test30);
    else if (item == form1->N91)
        model->SelectMode(TrialModel::Test100);
    else if (item == form1->N11)
        model->ToggleDelay();
}

void WholeProgramMixTest::useOtherWindow() {
    QList<QWidget*> controls;
    if (form2->isVisible())
        controls << form2->Button1;
    if (form3->isVisible())
        controls << form3->Button1 << form3->Label6;
    if (form4->isVisible())
        controls << form4->Button1 << form4->Button2 << form4->Button3;
    if (form6->isVisible())
        controls << form6->Label1;
    if (controls.isEmpty())
        return;
    QWidget* control = pick(controls);
    action = "a click in another window";
    click(control);
    // A click on the results button starts a new test, and one on the quotation draws another; the
    // remaining controls do not concern the model.
    if (control == form2->Button1)
        startAgainFromResults();
    else if (control == form6->Label1)
        quoteDrawn = true;
}

void WholeProgramMixTest::closeWindow() {
    QList<QWidget*> others = shownWindows();
    // Closing the main window ends the program, so closeMainWindow does that, at a much lower
    // weight.
    others.removeOne(form1);
    if (others.isEmpty())
        return;
    QWidget* w = pick(others);
    action = "another window closed through its title bar";
    // close() returns false if the window refuses to close, so this checks that it accepts.
    QVERIFY(w->close());
    ++totals.windowCloses;
    // Closing the results window counts as asking for a new test, just like its button.
    if (w == form2)
        startAgainFromResults();
}

void WholeProgramMixTest::closeMainWindow() {
    action = "the main window closed";
    // Either the menu item or the window's own close, with equal chance. The cast gives both
    // branches the type void, as the conditional operator needs.
    rng.bounded(2) ? form1->N4->trigger() : (void)form1->close();
    QVERIFY(!form1->isVisible());
    // Checked here because the next program gets a new spy: one close must send the signal once,
    // not twice.
    QCOMPARE(closed->count(), 1);
    mainClosed = true;
    ++totals.windowCloses;
}

void WholeProgramMixTest::activateSomeWindow() {
    QWindow* active = QGuiApplication::focusWindow();
    // An active window that is still shown keeps the keyboard, so that focus moves only when it
    // has to.
    if (active && active->isVisible())
        return;
    const QList<QWidget*> shown = shownWindows();
    QVERIFY2(!shown.isEmpty(), "every window is hidden");
    // The results window comes first, since it takes the main window's place, then the main
    // window, then whatever is left.
    QWidget* next = form2->isVisible() ? form2 : form1->isVisible() ? form1 : shown.first();
    next->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(next));
}

// Changes nothing on either side. It runs after events have been delivered, and its first failed
// check returns, so later differences are not reported.
void WholeProgramMixTest::compareWithModel() {
    const trials::PracticeState& s = program->Practice().State();
    const TrialModel::Record& r = model->record();
    QCOMPARE(s.Mode, r.Mode);
    QCOMPARE(s.RightCount, r.RightCount);
    QCOMPARE(s.WrongCount, r.WrongCount);
    QCOMPARE(s.CardCount, r.CardCount);
    // This and the length check below test the program's record by itself, so they would catch an
    // error that the model shared.
    QCOMPARE(s.CardCount, s.RightCount + s.WrongCount);
    // A mode with length 0 has no end, so its count has no limit.
    if (const int length = trials::TestLength(s.CurrentMode()))
        QVERIFY(s.CardCount <= length);
    QCOMPARE(s.PercentX100, r.PercentX100);
    QCOMPARE(s.StreakLength, r.StreakLength);
    QCOMPARE(s.StreakOfRights, r.StreakOfRights);
    QCOMPARE(s.CardIsBlack, r.CardIsBlack);
    QCOMPARE(s.ChoseWhite, r.ChoseWhite);
    QCOMPARE(s.LastCorrect, r.LastCorrect);
    QCOMPARE(s.InputLocked, r.InputLocked);
    QCOMPARE(form1->Timer1->isEnabled(), model->revealTimer().on);
    QCOMPARE(form1->Timer2->isEnabled(), model->hideTimer().on);
    QCOMPARE(program->Practice().DelayAfterChoice(), model->delayAfterChoice());

    // The main window.
    const TrialModel::Display& d = model->display();
    QCOMPARE(form1->Label6->text(), text(d.total));
    QCOMPARE(form1->Label5->text(), text(d.right));
    QCOMPARE(form1->Label4->text(), text(d.wrong));
    QCOMPARE(form1->Label8->text(), text(d.percent));
    QCOMPARE(form1->Label9->text(), text(d.streak));
    QCOMPARE(form1->Label11->text(), text(d.caption));
    // isHidden() asks about the label's own state. isVisible() would be false for every label
    // while the main window is hidden, and this comparison runs then too.
    QCOMPARE(!form1->Label7->isHidden(), d.streakVisible);
    QCOMPARE(!form1->Label9->isHidden(), d.streakVisible);
    const QList<ui::MenuItem*> modeItems{form1->N8, form1->N9, form1->N91};
    // The place in the list is the mode's number, 0 for N8, so this also checks that the other two
    // items carry no mark.
    for (int mode = 0; mode < modeItems.size(); ++mode)
        QCOMPARE(modeItems[mode]->checkMark(), mode == d.checkedMode);
    QCOMPARE(form1->N11->checkMark(), model->delayAfterChoice());
    QCOMPARE(form1->Shape1->fill(), cardFill(d.card));
    QCOMPARE(form1->Shape4->penWidth(), d.frameWidth);
    QVERIFY(form1->Shape4->x() == trials::WhiteFrameLeft ||
            form1->Shape4->x() == trials::BlackFrameLeft);
    QCOMPARE(int(ended->count()), d.endOfTestCount);
    // A step that closes the main window skips this method, so a signal seen here was sent without
    // a close.
    QCOMPARE(closed->count(), 0);

    // The main window gives way to the results window at the end of a test, and comes back.
    QCOMPARE(form1->isVisible(), d.mainWindowShown);
    // Exactly one of the two windows is shown at any comparison.
    QCOMPARE(form2->isVisible(), !d.mainWindowShown);
    if (form2->isVisible()) {
        // The expected texts and bar are worked out from the model's record, not the program's.
        // Only the mode and the two counts are filled in; the other fields keep their defaults.
        trials::PracticeState expected;
        expected.Mode = r.Mode;
        expected.RightCount = r.RightCount;
        expected.CardCount = r.CardCount;
        const results::Assessment a = results::Assess(expected).value();
        QCOMPARE(form2->Label7->text(),
                 QStringLiteral("(%1/%2)").arg(r.RightCount).arg(r.CardCount));
        QCOMPARE(form2->Label13->text(), text(d.percent));
        // The note shows only below one half: 14 of 30 gives 28 < 30 and shows it, while 15 of 30
        // gives 30 and does not.
        QCOMPARE(!form2->Label12->isHidden(), 2 * r.RightCount < r.CardCount);
        QCOMPARE(form2->Label6->text(), QString::fromUtf8(results::LevelText(a.level)));
        QCOMPARE(form2->Shape6->y(), a.bar.top);
        QCOMPARE(form2->Shape6->height(), a.bar.height);
    }

    // The keys are whole characters whenever the keys window is not open to change them.
    for (const QString& key : {form4->WhiteKey(), form4->BlackKey()}) {
        // While the keys window is open a key may be the prompt that waits for a character; once
        // it is closed, by whatever route, the prompt must be gone.
        if (form4->isVisible())
            QVERIFY2(key == Prompt || isValidKey(key), qPrintable(key));
        else
            QVERIFY2(isValidKey(key), qPrintable(key));
    }

    // The quotation shown is the one last drawn, and the clock counts the minutes.
    if (quoteDrawn)
        QCOMPARE(form6->Label1->text(),
                 QString::fromUtf8(quotes::Quotations[form6->QuoteIndex()].data(),
                                   qsizetype(quotes::Quotations[form6->QuoteIndex()].size())));
    // The first tick shows 0, so three ticks must read "2". Before any tick the label is not
    // checked.
    if (minuteTicks > 0)
        QCOMPARE(form1->Label15->text(), QString::number(minuteTicks - 1));
}

QTEST_MAIN(WholeProgramMixTest)
#include "WholeProgramMixTest.moc"
