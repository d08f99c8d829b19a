/*
 * Plays the practice run on its own clock: a choice starts the reveal timer, whose tick draws and
 * scores a card and starts the hide timer, whose tick covers the card, ends a full test and
 * unlocks input. Time moves only in Elapse; FireReveal and FireHide run the same ticks without
 * moving it. The total, percentage and streak texts are built from the record, so the record must
 * be updated first.
 */
#include "tests/trials/TrialModel.h"

#include <cstdio>

namespace model {

TrialModel::TrialModel(std::function<std::int32_t()> coin)
    : coin_(std::move(coin)) {
    // The window's design, before anything runs.
    display_.total = "0   (осталось 30)";
    display_.right = "0";
    display_.wrong = "0";
    display_.percent = "[ 0% ]";
    display_.streak = "0";
    display_.caption = "Проверка (30 карт)";
    hide_.on = true;
    hide_.due = hide_.interval;

    // The start of the run: the counters at 0, the hide timer left running, mode Test30 with the
    // menu and caption of the design, and the texts of an empty test.
    record_.Mode = Test30;
    // The timer is already on, so its first period still ends at 500 ms: a card revealed at 400 ms
    // is covered after only 100.
    enable(hide_);
    display_.total = totalText();
    display_.right = "0";
    display_.wrong = "0";
}

std::int32_t TrialModel::testLength() const {
    switch (record_.Mode) {
    case Test30:
        return 30;
    case Test100:
        return 100;
    default:
        return 0;
    }
}

std::string TrialModel::totalText() const {
    char text[64];
    if (record_.Mode == Training)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(record_.CardCount));
    else
        std::snprintf(text, sizeof text, "%d   (осталось %d)", static_cast<int>(record_.CardCount),
                      static_cast<int>(testLength() - record_.CardCount));
    return text;
}

std::string TrialModel::percentText() const {
    char text[32];
    std::snprintf(text, sizeof text, "[ %d.%02d%% ]", static_cast<int>(record_.PercentX100 / 100),
                  static_cast<int>(record_.PercentX100 % 100));
    return text;
}

std::string TrialModel::streakText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%c%d", record_.StreakOfRights == 1 ? '+' : '-',
                  static_cast<int>(record_.StreakLength));
    return text;
}

std::string TrialModel::captionOf(std::int32_t mode) const {
    if (mode == Training)
        return "Тренировка (неогр. кол-во карт)";
    if (mode == Test100)
        return "Проверка (100 карт)";
    return "Проверка (30 карт)";
}

void TrialModel::enable(Timer& timer) {
    // Enabling a running timer keeps its period; enabling a stopped one starts a fresh period.
    if (timer.on)
        return;
    timer.on = true;
    timer.due = now_ + timer.interval;
}

void TrialModel::Choose(bool white) {
    if (record_.InputLocked != 0)
        return;
    record_.ChoseWhite = white ? 1 : 0;
    enable(reveal_);
    display_.frameLeft = white ? 200 : 320;
}

// A test can be joined midway but not once its length is reached: at 30 cards Test30 is refused,
// while Test100 shows 70 left.
void TrialModel::SelectMode(std::int32_t mode) {
    if (mode == Test30 && record_.CardCount >= 30)
        return;
    if (mode == Test100 && record_.CardCount >= 100)
        return;
    record_.Mode = mode;
    display_.checkedMode = mode;
    display_.total = totalText();
    display_.caption = captionOf(mode);
}

// The timers are left alone, so a reveal already pending still ticks and becomes the first card of
// the new run. PercentX100 and the hidden streak text keep their old values until that reveal.
void TrialModel::Restart() {
    record_.RightCount = 0;
    record_.WrongCount = 0;
    record_.CardCount = 0;
    record_.InputLocked = 0;
    record_.StreakLength = 0;
    record_.StreakOfRights = 0;
    display_.total = "0";
    display_.right = "0";
    display_.wrong = "0";
    display_.streakVisible = false;
    display_.percent = "[ 0% ]";
    ++display_.focusWhiteCount;
}

void TrialModel::StartAgainFromResults() {
    display_.mainWindowShown = true;
    Restart();
}

void TrialModel::ToggleDelay() {
    delay_ = !delay_;
}

void TrialModel::Elapse(long ms) {
    const long until = now_ + ms;
    for (;;) {
        // The earlier period ends first; when both end in the same millisecond the reveal timer,
        // made first, ticks first.
        Timer* next = nullptr;
        if (reveal_.on && reveal_.due <= until)
            next = &reveal_;
        if (hide_.on && hide_.due <= until && (!next || hide_.due < next->due))
            next = &hide_;
        if (!next)
            break;
        // The clock stands at the tick's own time, so a period started by the tick counts from
        // there. With both timers off at 1000, a choice and Elapse(600) reveal at 1001, cover at
        // 1501 and finish at 1600.
        now_ = next->due;
        next->due = now_ + next->interval; // a timer keeps ticking until it is switched off
        if (next == &reveal_)
            RevealTick();
        else
            HideTick();
    }
    now_ = until;
}

void TrialModel::FireReveal() {
    if (!reveal_.on)
        return;
    reveal_.due = now_ + reveal_.interval;
    RevealTick();
}

void TrialModel::FireHide() {
    if (!hide_.on)
        return;
    hide_.due = now_ + hide_.interval;
    HideTick();
}

void TrialModel::RevealTick() {
    display_.frameWidth = 2;
    if (delay_)
        record_.InputLocked = 1;
    // The count before this card: the last card of a test locks whatever the option says.
    if ((record_.Mode == Test30 && record_.CardCount > 28) ||
        (record_.Mode == Test100 && record_.CardCount > 98))
        record_.InputLocked = 1;

    record_.CardIsBlack = coin_() != 0 ? 1 : 0;
    ++draws_;
    // Right when the colours match: black with ChoseWhite 0 compares true with true, white with
    // ChoseWhite 1 false with false.
    const bool right = (record_.CardIsBlack == 1) == (record_.ChoseWhite == 0);
    display_.card = record_.CardIsBlack == 1 ? Card::Black : Card::White;
    record_.LastCorrect = right ? 1 : 0;

    if (right) {
        ++record_.RightCount;
        // StreakOfRights must be read before it is overwritten, as its old value tells whether the
        // run goes on. A wrong guess after four right ones gives length 1 and the text "-1".
        record_.StreakLength = record_.StreakOfRights == 1 ? record_.StreakLength + 1 : 1;
        record_.StreakOfRights = 1;
    } else {
        ++record_.WrongCount;
        record_.StreakLength = record_.StreakOfRights != 0 ? 1 : record_.StreakLength + 1;
        record_.StreakOfRights = 0;
    }
    ++record_.CardCount;

    display_.wrong = std::to_string(record_.WrongCount);
    display_.right = std::to_string(record_.RightCount);
    display_.total = totalText();
    // CardCount was just raised, so the divisor is at least 1. Two right of 3 give 20000 / 3 =
    // 6666, cut and not rounded.
    record_.PercentX100 =
        static_cast<std::int32_t>(static_cast<long long>(record_.RightCount) * 10000 /
                                  static_cast<long long>(record_.CardCount));
    display_.percent = percentText();
    display_.streak = streakText();
    display_.streakVisible = record_.StreakLength >= 3;

    reveal_.on = false;
    // A hide timer still running keeps its period: with the delay off, a card revealed 300 ms
    // after the one that started it is covered after 200.
    enable(hide_);
}

void TrialModel::HideTick() {
    display_.card = Card::Covered;
    display_.frameWidth = 1;
    hide_.on = false;
    // Judged by the mode and count at the cover, so a restart or a switch to Training after the
    // last card means no end of test.
    if ((record_.Mode == Test30 && record_.CardCount >= 30) ||
        (record_.Mode == Test100 && record_.CardCount >= 100)) {
        display_.mainWindowShown = false;
        ++display_.endOfTestCount;
    }
    record_.InputLocked = 0;
}

} // namespace model
