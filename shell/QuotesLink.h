#pragma once

#include "quotes/QuotesView.h"

class TForm1;

namespace shell {

/// Shows the quotations window's clock and check mark on the main window.
class QuotesLink final : public quotes::QuotesView {
public:
    explicit QuotesLink(TForm1& form)
        : form_(form) {}

    void SetMinutesText(const std::string& text) override;
    void ShowPracticeDone() override;
    void FocusMainWindow() override;
    bool QuotesMarked() const override;
    void SetQuotesMark(bool on) override;

private:
    TForm1& form_;
};

} // namespace shell
