#pragma once

#include "quotes/QuotesView.h"
#include "trials/Random.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Timer.h"

#include <QTimer>
#include <cstdint>

/// The quotations window: one piece of advice at a time, drawn afresh every minute and on a
/// click. Its timer also drives the practice clock of the main window.
class TForm6 : public ui::Form {
    Q_OBJECT
public:
    /// `random` is the program's one generator; `mainWindow` shows the clock and the check mark.
    TForm6(trials::RandomSource& random, quotes::QuotesView& mainWindow, QWidget* parent = nullptr);

    /// Index of the quotation last drawn.
    std::int32_t QuoteIndex() const { return quoteIndex_; }
    /// Minutes counted by the practice clock: ticks of the quote timer after its first one.
    std::int32_t MinutesElapsed() const { return minutesElapsed_; }
    /// Switches the quotations, and the practice clock with them, on or off. `activation` says
    /// whether the window, when it is shown, takes the keyboard: it does from the menu, and
    /// leaves it on "+" from the main window's button.
    void ToggleQuotes(ui::Form::Activation activation);

    ui::Label* Label1;
    ui::Timer* Timer1;

public slots:
    void ShowRandomQuote();
    void Timer1Timer();
    /// The window is closed through its title bar: it hides, the clock goes on.
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Whether the user sees the quotations: a window that the window manager has not mapped yet
    /// counts as seen, since it is about to be.
    bool Seen() const;
    void MakeShowingTrue();

    trials::RandomSource& random_;
    // Runs once the presses have stopped and the window manager has stopped changing the window.
    QTimer settle_;
    bool settling_ = false;
    int corrections_ = 0;
    int checks_ = 0;
    // The window manager unmapped the window behind the program's back while it was to be seen,
    // or mapped it while the program held it hidden.
    bool droppedByWm_ = false;
    bool mappedByWm_ = false;
    quotes::QuotesView& mainWindow_;
    std::int32_t quoteIndex_ = 0;
    std::int32_t minutesElapsed_ = 0;
};
