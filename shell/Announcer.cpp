#include "shell/Announcer.h"

#include "quotes/Unit6.h"
#include "results/Assessment.h"
#include "results/Unit2.h"
#include "shell/Unit1.h"
#include "trials/PracticeTexts.h"

#include <QEvent>
#include <optional>
#include <utility>

namespace shell {

namespace {

// Long enough for any window manager to hand over the activation, short enough that words
// for a window that never gets it still come while they mean something.
constexpr int WaitLimitMs = 2000;
// A window manager hands the activation to the quotations window for a moment when the window
// that had it goes, before the window that takes its place gets it: a quotation read then would
// hold up what that window has to say.
constexpr int QuoteDelayMs = 400;

QString Share(std::int32_t percentX100) {
    return QStringLiteral("%1.%2%")
        .arg(percentX100 / 100)
        .arg(percentX100 % 100, 2, 10, QLatin1Char('0'));
}

// A sentence ends in its own "!" or in a full stop.
QString Sentence(const QString& text) {
    return text.endsWith(QLatin1Char('!')) ? text : text + QLatin1Char('.');
}

} // namespace

QString CardWords(const trials::PracticeState& state) {
    const QString colour =
        state.CardIsBlack != 0 ? QStringLiteral("Чёрная.") : QStringLiteral("Белая.");
    return colour +
           (state.IsLastCorrect() ? QStringLiteral(" Угадали.") : QStringLiteral(" Не угадали."));
}

QString ResultsWords(const trials::PracticeState& state) {
    const std::optional<results::Assessment> a = results::Assess(state);
    if (!a || state.CardCount == 0)
        return {};
    QString words = QStringLiteral("Проверка окончена: %1 из %2, %3. ")
                        .arg(state.RightCount)
                        .arg(state.CardCount)
                        .arg(Share(trials::PercentX100Of(state.RightCount, state.CardCount)));
    words += Sentence(QStringLiteral("Уровень интуиции: ") +
                      QString::fromStdString(results::LevelText(a->level)));
    if (a->inverted)
        words += QStringLiteral(" Счёт в перевёрнутом виде.");
    return words;
}

QString NewTestWords(const trials::PracticeState& state) {
    const std::int32_t length = trials::TestLength(state.CurrentMode());
    return length == 0 ? QStringLiteral("Счёт обнулён.")
                       : QStringLiteral("Новая проверка: %1 карт.").arg(length);
}

Announcer::Announcer(trials::PracticeView& view, TForm1& mainWindow)
    : view_(view)
    , mainWindow_(mainWindow)
    , mainNotice_(&mainWindow) {
    mainWindow_.installEventFilter(this);
    mainWindow_.Label16->installEventFilter(this);
    waitLimit_.setSingleShot(true);
    waitLimit_.setInterval(WaitLimitMs);
    connect(&waitLimit_, &QTimer::timeout, this, &Announcer::SayWaiting);
    quoteDelay_.setSingleShot(true);
    quoteDelay_.setInterval(QuoteDelayMs);
    connect(&quoteDelay_, &QTimer::timeout, this, [this] {
        if (quotes_ && quotesNotice_ && quotes_->isActiveWindow())
            quotesNotice_->say(quotes_->Label1->text());
    });
}

Announcer::~Announcer() = default;

void Announcer::AttachResults(TForm2& form) {
    results_ = &form;
    resultsNotice_ = std::make_unique<ui::Notice>(&form);
    form.installEventFilter(this);
}

void Announcer::AttachQuotes(TForm6& form) {
    quotes_ = &form;
    quotesNotice_ = std::make_unique<ui::Notice>(&form);
    form.installEventFilter(this);
}

QString Announcer::LastSaidInMain() const {
    return mainNotice_.lastSaid();
}
QString Announcer::LastSaidInResults() const {
    return resultsNotice_ ? resultsNotice_->lastSaid() : QString();
}
QString Announcer::LastSaidInQuotes() const {
    return quotesNotice_ ? quotesNotice_->lastSaid() : QString();
}

void Announcer::SayOnActivation(QWidget* window, ui::Notice* notice, const QString& words) {
    // Words still waiting for another window would come too late to mean anything.
    waiting_ = Waiting{window, notice, words};
    if (window->isActiveWindow()) {
        SayWaiting();
        return;
    }
    waitLimit_.start();
}

void Announcer::SayWaiting() {
    waitLimit_.stop();
    Waiting waiting = std::exchange(waiting_, Waiting{});
    if (waiting.window && waiting.notice)
        waiting.notice->say(waiting.words);
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        // Before the window's focus reaches the screen reader, after the window's own title.
        if (watched == waiting_.window.data())
            SayWaiting();
        if (quotes_ && watched == quotes_)
            quoteDelay_.start();
        break;
    case QEvent::WindowDeactivate:
        if (quotes_ && watched == quotes_)
            quoteDelay_.stop();
        break;
    case QEvent::Show:
        // Shown once in the program's life, and again with its window after the results.
        if (watched == mainWindow_.Label16 && !std::exchange(practiceDoneSaid_, true))
            mainNotice_.say(QStringLiteral("30 минут прошли. На сегодня всё."));
        break;
    case QEvent::Hide:
        // The results window gives way to the main window for another test, by its button or
        // its title bar.
        if (results_ && watched == results_ && !event->spontaneous() && practice_)
            SayOnActivation(&mainWindow_, &mainNotice_, NewTestWords(practice_->State()));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void Announcer::SetCardColour(trials::CardColour colour) {
    view_.SetCardColour(colour);
    opening_ = colour != trials::CardColour::Covered;
}

void Announcer::ShowStreak(bool visible) {
    view_.ShowStreak(visible);
    // The last display operation of a card that opens: every count is up to date.
    if (!std::exchange(opening_, false) || !practice_)
        return;
    const trials::PracticeState& state = practice_->State();
    const std::int32_t length = trials::TestLength(state.CurrentMode());
    if (length != 0 && state.CardCount >= length) {
        lastCard_ = CardWords(state);
        return;
    }
    // Once the card is painted: the screen reader asks the program about the message as it
    // takes it in, and would hold up the paint.
    QTimer::singleShot(0, this, [this, words = CardWords(state)] { mainNotice_.say(words); });
}

void Announcer::EndOfTest() {
    // Waiting before the results window is shown: a platform that activates it at once does so
    // while it is shown.
    if (results_ && practice_) {
        const QString card = std::exchange(lastCard_, QString());
        const QString results = ResultsWords(practice_->State());
        SayOnActivation(results_, resultsNotice_.get(),
                        card.isEmpty() ? results : card + QLatin1Char(' ') + results);
    }
    view_.EndOfTest();
}

void Announcer::SetTotalText(std::string_view text) {
    view_.SetTotalText(text);
}
void Announcer::SetWrongCountText(std::string_view text) {
    view_.SetWrongCountText(text);
}
void Announcer::SetRightCountText(std::string_view text) {
    view_.SetRightCountText(text);
}
void Announcer::SetPercentText(std::string_view text) {
    view_.SetPercentText(text);
}
void Announcer::SetStreakText(std::string_view text) {
    view_.SetStreakText(text);
}
void Announcer::SetModeCaption(std::string_view text) {
    view_.SetModeCaption(text);
}
void Announcer::CheckModeItem(trials::Mode mode) {
    view_.CheckModeItem(mode);
}
void Announcer::MoveSelectionFrame(int left) {
    view_.MoveSelectionFrame(left);
}
void Announcer::SetFrameWidth(int width) {
    view_.SetFrameWidth(width);
}
void Announcer::FocusWhiteButton() {
    view_.FocusWhiteButton();
}
void Announcer::ShowStartTime(std::string_view text) {
    view_.ShowStartTime(text);
}

} // namespace shell
