/*
 * Checks which side a typed key chooses and which texts count as one character. Both tests are
 * parameterised: a row of a table holds a name, the input and the expected result, and the test
 * body makes a single comparison. A new case therefore needs only a new row.
 */
#include "keys/AnswerKeys.h"

#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace keys;

namespace {

struct ChoiceCase {
    const char* name;
    std::string_view typed, whiteKey, blackKey;
    Side chosen;
    // GoogleTest finds this function through the argument's type and prints the name instead of
    // the struct's bytes.
    friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }
};

class ChosenSideTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChosenSideTest, IsTheSideWhoseKeyIsTypedExactly) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(ChosenSide(c.typed, c.whiteKey, c.blackKey), c.chosen);
}

// The rows fix the rules at the edges: black wins a shared key, upper and lower case differ, and a
// side holding KeyPrompt does not stop the other from being chosen.
INSTANTIATE_TEST_SUITE_P(
    Keys, ChosenSideTest,
    ::testing::Values(
        ChoiceCase{"TheWhiteKeyChoosesWhite", "4", DefaultWhiteKey, DefaultBlackKey, Side::White},
        ChoiceCase{"TheBlackKeyChoosesBlack", "6", DefaultWhiteKey, DefaultBlackKey, Side::Black},
        ChoiceCase{"AnotherCharacterChoosesNothing", "5", DefaultWhiteKey, DefaultBlackKey,
                   Side::None},
        ChoiceCase{"AKeyBothSidesShareChoosesBlack", "x", "x", "x", Side::Black},
        ChoiceCase{"CaseMatters", "Ж", "ж", DefaultBlackKey, Side::None},
        ChoiceCase{"ACyrillicKeyChooses", "ж", "ж", DefaultBlackKey, Side::White},
        ChoiceCase{"AWaitingSideHasNoKey", "н", KeyPrompt, DefaultBlackKey, Side::None},
        ChoiceCase{"TheOtherSideKeepsItsKeyMeanwhile", "6", KeyPrompt, DefaultBlackKey,
                   Side::Black}),
    CaseName{});

struct TextCase {
    const char* name;
    // UTF-16 units, so a row can hold half of a surrogate pair.
    std::u16string_view text;
    bool oneCharacter;
    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

class OneCharacterTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(OneCharacterTest, IsOneWholeCodePoint) {
    EXPECT_EQ(IsOneCharacter(GetParam().text), GetParam().oneCharacter);
}

// U+1D11E is the pair D834 DD1E: two units but one code point, so it passes, while either half
// alone fails. An e followed by U+0301 looks like one letter but is two code points and fails.
INSTANTIATE_TEST_SUITE_P(
    Texts, OneCharacterTest,
    ::testing::Values(TextCase{"ALetter", u"ж", true}, TextCase{"ADigit", u"4", true},
                      TextCase{"APairOutsideTheBasicPlane", u"\U0001D11E", true},
                      TextCase{"NothingAtAll", u"", false}, TextCase{"TwoLetters", u"ab", false},
                      TextCase{"ALetterAndAnAccent", u"e\u0301", false},
                      TextCase{"ALoneHighSurrogate", std::u16string_view(u"\xd834", 1), false},
                      TextCase{"ALoneLowSurrogate", std::u16string_view(u"\xdd1e", 1), false},
                      TextCase{"APairTheWrongWayRound", u"\xdd1e\xd834", false},
                      TextCase{"TwoPairs", u"\U0001F600\U0001F600", false}),
    CaseName{});

} // namespace
