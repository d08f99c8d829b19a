#pragma once

#include "quotes/QuotesView.h"

class TForm1;

namespace shell {

/// Shows the quotations window's clock and check mark on the main window.
class QuotesLink final : public quotes::QuotesView {
public:
    explicit QuotesLink(TForm1& form)
        : form_(form) {}

    void SetMinutesText(std::string_view text) override;
    void ShowPracticeDone() override;
    void FocusMainWindow() override;
    bool QuotesMarked() const override;
    void SetQuotesMark(bool on) override;

private:
    TForm1& form_;
};

} // namespace shell
