#pragma once

#include "trials/Practice.h"
#include "trials/PracticeView.h"
#include "ui/Notice.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

class TForm1;
class TForm2;
class TForm6;

namespace shell {

/// The words a screen reader user hears for a card that opened: its colour and the guess.
QString CardWords(const trials::PracticeState& state);
/// The words for a finished test: the score, its share, the level and, where it shows, the
/// inverted reading.
QString ResultsWords(const trials::PracticeState& state);
/// The words for the main window coming back for another test.
QString NewTestWords(const trials::PracticeState& state);

/// Says to a screen reader what a sighted user sees happen without moving the keyboard: each
/// card that opens, the results of a test, a new test, the 30-minute notice and the quotation
/// of a window moved to. It stands between the practice run and the main window's display,
/// passing every display operation on unchanged, and watches the windows it is attached to.
class Announcer final : public QObject, public trials::PracticeView {
public:
    /// Passes the run's display operations on to `view`, the main window's, and speaks there.
    Announcer(trials::PracticeView& view, TForm1& mainWindow);
    ~Announcer() override;

    trials::PracticeView& View() { return *this; }
    void AttachPractice(const trials::Practice& practice) { practice_ = &practice; }
    void AttachResults(TForm2& form);
    void AttachQuotes(TForm6& form);

    /// What each window said last, for whoever checks the words.
    QString LastSaidInMain() const;
    QString LastSaidInResults() const;
    QString LastSaidInQuotes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Words wait for their window to be activated: the screen reader then says the window's
    // title, these words, and the control that takes the focus, in that order.
    struct Waiting {
        QPointer<QWidget> window;
        ui::Notice* notice = nullptr;
        QString words;
    };
    void SayOnActivation(QWidget* window, ui::Notice* notice, const QString& words);
    void SayWaiting();

    // PracticeView
    void SetTotalText(std::string_view text) override;
    void SetWrongCountText(std::string_view text) override;
    void SetRightCountText(std::string_view text) override;
    void SetPercentText(std::string_view text) override;
    void SetStreakText(std::string_view text) override;
    void ShowStreak(bool visible) override;
    void SetModeCaption(std::string_view text) override;
    void CheckModeItem(trials::Mode mode) override;
    void SetCardColour(trials::CardColour colour) override;
    void MoveSelectionFrame(int left) override;
    void SetFrameWidth(int width) override;
    void FocusWhiteButton() override;
    void EndOfTest() override;
    void ShowStartTime(std::string_view text) override;

    trials::PracticeView& view_;
    TForm1& mainWindow_;
    const trials::Practice* practice_ = nullptr;
    TForm2* results_ = nullptr;
    TForm6* quotes_ = nullptr;
    ui::Notice mainNotice_;
    std::unique_ptr<ui::Notice> resultsNotice_;
    std::unique_ptr<ui::Notice> quotesNotice_;
    // A card opened and its counts are not all shown yet.
    bool opening_ = false;
    // The last card of a test, said with the results: hiding the main window ends the window's
    // speech in the screen reader, and would cut these words off.
    QString lastCard_;
    Waiting waiting_;
    bool practiceDoneSaid_ = false;
    // Words whose window is not activated in this time are said all the same.
    QTimer waitLimit_;
    // The quotation is read once its window has kept the activation a moment.
    QTimer quoteDelay_;
};

} // namespace shell
