/*
 * Puts the practice clock and the quotations check mark on the main window, and reads that mark
 * back from menu item N10.
 */
#include "shell/QuotesLink.h"

#include "shell/Unit1.h"
#include "ui/Utf8.h"

namespace shell {

void QuotesLink::SetMinutesText(std::string_view text) {
    form_.Label15->setText(ui::fromUtf8(text));
}

void QuotesLink::ShowPracticeDone() {
    // These four labels share the top left corner with Label16, which replaces them.
    for (ui::Label* label : {form_.Label12, form_.Label13, form_.Label14, form_.Label15})
        label->hide();
    form_.Label16->show();
}

void QuotesLink::FocusMainWindow() {
    form_.activateWindow();
}

bool QuotesLink::QuotesMarked() const {
    return form_.N10->checkMark();
}

void QuotesLink::SetQuotesMark(bool on) {
    form_.N10->setCheckMark(on);
}

} // namespace shell
