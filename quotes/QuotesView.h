#pragma once

#include <string_view>

namespace quotes {

/// What the quotations window and its timer do to the main window: the practice clock in its
/// top-left corner, its focus and the check mark of "Показывать цитаты". The main window's side
/// implements it. Texts are UTF-8 and last only for the call.
class QuotesView {
public:
    virtual ~QuotesView() = default;

    /// The minutes label of the practice clock.
    virtual void SetMinutesText(std::string_view text) = 0;
    /// Hides the start time and the minutes and shows the notice that the day's practice is done.
    virtual void ShowPracticeDone() = 0;
    /// Gives the keyboard focus back to the main window.
    virtual void FocusMainWindow() = 0;
    /// The check mark of "Показывать цитаты", which says whether the quotations are on.
    virtual bool QuotesMarked() const = 0;
    virtual void SetQuotesMark(bool on) = 0;
};

} // namespace quotes
