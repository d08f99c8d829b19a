#pragma once

#include "trials/PracticeState.h"
#include "trials/PracticeView.h"

#include <functional>

class TForm1;

namespace shell {

/// Shows the practice run on the main window's controls, and the chance of its score as the
/// hint of the percentage.
class MainWindowLink final : public trials::PracticeView {
public:
    /// `state` gives the run's record whenever the hint is renewed; it is asked only once the
    /// run has begun to show itself.
    MainWindowLink(TForm1& form, std::function<const trials::PracticeState&()> state)
        : form_(form)
        , state_(std::move(state)) {}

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

private:
    TForm1& form_;
    std::function<const trials::PracticeState&()> state_;
};

} // namespace shell
