#pragma once

#include "trials/PracticeState.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace trials {

// Texts the main window shows for the practice run, in UTF-8.

/// A short text formatted in place, without the heap: the trial cycle formats five of them at
/// every reveal. Any text of this header fits; a longer one is cut.
class ShortText {
public:
    // Inline, so that the pieces' lengths are known where they are copied.
    ShortText& operator<<(std::string_view piece) {
        const std::size_t n = piece.size() <= Capacity - size_ ? piece.size() : Capacity - size_;
        piece.copy(buffer_ + size_, n);
        size_ += n;
        return *this;
    }
    ShortText& operator<<(char c) {
        if (size_ < Capacity)
            buffer_[size_++] = c;
        return *this;
    }
    ShortText& operator<<(std::int32_t number) {
        const std::to_chars_result r = std::to_chars(buffer_ + size_, buffer_ + Capacity, number);
        if (r.ec == std::errc())
            size_ = static_cast<std::size_t>(r.ptr - buffer_);
        return *this;
    }

    std::string_view view() const { return {buffer_, size_}; }
    std::string str() const { return std::string(view()); }

private:
    static constexpr std::size_t Capacity = 64;
    char buffer_[Capacity];
    std::size_t size_ = 0;
};

/// A count in plain decimal.
inline ShortText FormatCount(std::int32_t count) {
    ShortText text;
    text << count;
    return text;
}

/// "[ 66.66% ]" for 6666: whole per cent, a point and exactly two digits.
inline ShortText FormatPercent(std::int32_t percentX100) {
    const std::int32_t hundredths = percentX100 % 100;
    ShortText text;
    text << "[ " << percentX100 / 100 << '.';
    if (hundredths < 10)
        text << '0';
    text << hundredths << "% ]";
    return text;
}

/// The percent text before the first reveal and after a restart.
inline constexpr const char* InitialPercentText = "[ 0% ]";

/// "12   (осталось 18)" in a test mode, "45" in Training.
inline ShortText FormatTotal(Mode mode, std::int32_t cardCount) {
    const std::int32_t length = TestLength(mode);
    ShortText text;
    text << cardCount;
    if (length != 0)
        text << "   (осталось " << length - cardCount << ')';
    return text;
}

/// "+4" for a run of four right guesses, "-3" for three wrong ones.
inline ShortText FormatStreak(std::int32_t streakOfRights, std::int32_t streakLength) {
    ShortText text;
    text << (streakOfRights == 1 ? '+' : '-') << streakLength;
    return text;
}

} // namespace trials
