#pragma once

#include "trials/Modes.h"

#include <string_view>

namespace trials {

/// Colours the card takes: covered, or opened white or black.
enum class CardColour { Covered, White, Black };

/// Left edge of the selection frame on each side.
inline constexpr int WhiteFrameLeft = 200;
inline constexpr int BlackFrameLeft = 320;

/// Everything the practice logic shows. An adapter over the main window's controls implements
/// it; the logic touches no control otherwise. Texts are UTF-8 and last only for the call.
class PracticeView {
public:
    virtual ~PracticeView() = default;

    virtual void SetTotalText(std::string_view text) = 0;
    virtual void SetWrongCountText(std::string_view text) = 0;
    virtual void SetRightCountText(std::string_view text) = 0;
    virtual void SetPercentText(std::string_view text) = 0;
    virtual void SetStreakText(std::string_view text) = 0;
    /// Shows or hides the streak caption together with its value.
    virtual void ShowStreak(bool visible) = 0;
    virtual void SetModeCaption(std::string_view text) = 0;
    /// Puts the check mark on the menu item of `mode` and takes it off the others.
    virtual void CheckModeItem(Mode mode) = 0;
    virtual void SetCardColour(CardColour colour) = 0;
    /// Moves the red frame so that its left edge is at `left`.
    virtual void MoveSelectionFrame(int left) = 0;
    virtual void SetFrameWidth(int width) = 0;
    virtual void FocusWhiteButton() = 0;
    /// A test has reached its length and its last card is covered again.
    virtual void EndOfTest() = 0;
    virtual void ShowStartTime(std::string_view text) = 0;
};

} // namespace trials
