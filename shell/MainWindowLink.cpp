/*
 * Carries what the practice run wants shown to the controls of the main window. Texts arrive as
 * string_view and are turned into Qt strings by ui::fromUtf8; nothing is stored here, so the
 * controls hold what was last shown. The form is borrowed by reference and must outlive calls made
 * through this link.
 */
#include "shell/MainWindowLink.h"

#include "results/Chance.h"
#include "shell/Unit1.h"
#include "ui/Utf8.h"

namespace shell {

void MainWindowLink::SetTotalText(std::string_view text) {
    form_.Label6->setText(ui::fromUtf8(text));
}

void MainWindowLink::SetWrongCountText(std::string_view text) {
    form_.Label4->setText(ui::fromUtf8(text));
}

void MainWindowLink::SetRightCountText(std::string_view text) {
    form_.Label5->setText(ui::fromUtf8(text));
}

// Calls state_ afresh on each update, so the practice run must exist before the first percentage
// is shown; Program assigns practice_ before FormCreate starts the run.
void MainWindowLink::SetPercentText(std::string_view text) {
    form_.Label8->setText(ui::fromUtf8(text));
    // The share changes with every reveal and restart, and the chance of the score with it.
    const trials::PracticeState& state = state_();
    form_.Label8->setHint(ui::fromUtf8(results::ChanceText(state.RightCount, state.CardCount)));
}

void MainWindowLink::SetStreakText(std::string_view text) {
    form_.Label9->setText(ui::fromUtf8(text));
}

void MainWindowLink::ShowStreak(bool visible) {
    form_.Label7->setVisible(visible);
    form_.Label9->setVisible(visible);
}

void MainWindowLink::SetModeCaption(std::string_view text) {
    form_.Label11->setText(ui::fromUtf8(text));
}

void MainWindowLink::CheckModeItem(trials::Mode mode) {
    ui::MenuItem* checked = form_.ModeItem(mode);
    // A mode with no menu item leaves the present mark where it is.
    if (!checked)
        return;
    // The new mark first, so that the radio group never passes through an empty state.
    checked->setCheckMark(true);
    for (const auto& [itemMode, item] : form_.ModeItems()) {
        if (item != checked)
            item->setCheckMark(false);
    }
}

void MainWindowLink::SetCardColour(trials::CardColour colour) {
    switch (colour) {
    case trials::CardColour::Covered:
        form_.Shape1->setFill(TForm1::Silver);
        break;
    case trials::CardColour::White:
        form_.Shape1->setFill(Qt::white);
        break;
    case trials::CardColour::Black:
        form_.Shape1->setFill(Qt::black);
        break;
    }
    form_.NameCard();
}

void MainWindowLink::MoveSelectionFrame(int left) {
    form_.MoveSelectionFrame(left);
}

void MainWindowLink::SetFrameWidth(int width) {
    form_.Shape4->setPenWidth(width);
}

void MainWindowLink::FocusWhiteButton() {
    form_.FocusWhiteButton();
}

void MainWindowLink::EndOfTest() {
    // Hiding comes before the signal, so TakesChoices already refuses input when the results
    // window, connected to testEnded in Program, comes to the front.
    form_.hide();
    emit form_.testEnded();
}

void MainWindowLink::ShowStartTime(std::string_view text) {
    form_.Label13->setText(ui::fromUtf8(text));
}

} // namespace shell
