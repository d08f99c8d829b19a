// The program's generator gives every card colour and every quotation the same chance, and the
// colour of a card does not depend on the choice made before it is drawn. Pearson's chi-square
// over a million seeded draws each, accepted while the chance of a worse deviation from fair
// play is above 0.001.
#include "tests/support/CaseNames.h"
#include "tests/support/Fakes.h"
#include "trials/Practice.h"
#include "trials/Random.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <vector>

namespace {

constexpr long Draws = 1000000;
constexpr double Significance = 0.001;

/// The chance that a chi-square with `df` degrees of freedom reaches `x`: exact for df = 1 and
/// for any even df, which are all the tests here need.
double upperTail(double x, int df) {
    if (df == 1)
        return std::erfc(std::sqrt(x / 2));
    EXPECT_EQ(df % 2, 0);
    double term = std::exp(-x / 2);
    double sum = term;
    for (int i = 1; i < df / 2; ++i) {
        term *= (x / 2) / i;
        sum += term;
    }
    return sum;
}

/// Chi-square of observed counts against equal shares.
double uniformChiSquare(const std::vector<long>& counts) {
    long total = 0;
    for (long c : counts)
        total += c;
    const double expected = double(total) / double(counts.size());
    double x = 0;
    for (long c : counts)
        x += (c - expected) * (c - expected) / expected;
    return x;
}

/// Chi-square of independence of a 2 × 2 table of counts.
double independenceChiSquare(const long table[2][2]) {
    const double n = double(table[0][0] + table[0][1] + table[1][0] + table[1][1]);
    double x = 0;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            const double expected =
                double(table[r][0] + table[r][1]) * double(table[0][c] + table[1][c]) / n;
            x += (table[r][c] - expected) * (table[r][c] - expected) / expected;
        }
    }
    return x;
}

struct DrawCase {
    const char* name;
    std::uint32_t seed;
    bool cards;
    bool quotations;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.name;
}

class UniformDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(UniformDrawTest, EveryValueHasTheSameChance) {
    const DrawCase& c = GetParam();
    trials::SeededRandom random(c.seed);
    std::vector<long> cards(2), quotations(11);
    for (long i = 0; i < Draws; ++i) {
        if (c.cards)
            ++cards.at(random.Draw(2));
        if (c.quotations)
            ++quotations.at(random.Draw(11));
    }
    for (const auto* counts : {&cards, &quotations}) {
        if (counts->front() == 0)
            continue;
        const int df = int(counts->size()) - 1;
        const double x = uniformChiSquare(*counts);
        const double p = upperTail(x, df);
        std::cout << c.name << ": " << Draws << " draws of 0.." << df << ", chi-square " << x
                  << " (df " << df << "), p = " << p << "\n";
        EXPECT_GT(p, Significance) << "chi-square " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, UniformDrawTest,
                         ::testing::Values(DrawCase{"CardsAlone", 1001, true, false},
                                           DrawCase{"QuotationsAlone", 1002, false, true},
                                           DrawCase{"CardsAndQuotationsInTurnFromTheOneGenerator",
                                                    1003, true, true}),
                         CaseName{});

TEST(UniformDrawTest, ACoinThatFavoursWhiteByAFewTenthsOfAPerCentIsCaught) {
    // What the test above must be able to see at this number of draws: 50.3 against 49.7.
    std::mt19937 engine(1004);
    std::bernoulli_distribution black(0.497);
    std::vector<long> cards(2);
    for (long i = 0; i < Draws; ++i)
        ++cards[black(engine) ? 1 : 0];
    const double x = uniformChiSquare(cards);
    std::cout << "a coin of 50.3 against 49.7: chi-square " << x << ", p = " << upperTail(x, 1)
              << "\n";
    EXPECT_LT(upperTail(x, 1), Significance);
}

/// The core in Training without the delay; its timers never run, so the test ticks RevealCard
/// itself.
struct Core : fakes::CoreRig {
    explicit Core(trials::RandomSource& random)
        : fakes::CoreRig(random) {
        practice.SelectMode(trials::Training);
        practice.SetDelayAfterChoice(false);
    }
};

/// How the player picks the next side, from the previous card (1 black, 0 white).
using Strategy = std::function<bool(std::int32_t lastCardBlack)>;

struct ChoiceCase {
    const char* name;
    std::function<Strategy()> strategy;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

/// Plays a million cards and counts them by choice (row: 1 white) and colour (column: 1 black).
/// With a `reference` generator seeded as the core's, each card must be its next draw exactly.
void play(trials::Practice& practice, const Strategy& chooseWhite, long table[2][2],
          trials::SeededRandom* reference = nullptr) {
    for (long i = 0; i < Draws; ++i) {
        const bool white = chooseWhite(practice.State().CardIsBlack);
        practice.RecordChoice(white);
        practice.RevealCard();
        ++table[white ? 1 : 0][practice.State().CardIsBlack];
        if (reference) {
            ASSERT_EQ(practice.State().CardIsBlack, reference->Draw(2)) << "card " << i + 1;
        }
    }
    ASSERT_EQ(practice.State().CardCount, Draws);
}

class CardColourTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(CardColourTest, IsFairAndDoesNotDependOnTheChoice) {
    trials::SeededRandom random(2002);
    Core core(random);
    // The same seed gives the same cards whatever is chosen: the draw never sees the choice.
    trials::SeededRandom reference(2002);
    long table[2][2] = {};
    play(core.practice, GetParam().strategy(), table, &reference);

    const std::vector<long> colours{table[0][0] + table[1][0], table[0][1] + table[1][1]};
    const double uniform = uniformChiSquare(colours);
    const double independence = independenceChiSquare(table);
    std::cout << GetParam().name << ": white " << colours[0] << ", black " << colours[1]
              << "; chose white and got white " << table[1][0] << ", black " << table[1][1]
              << "; chose black and got white " << table[0][0] << ", black " << table[0][1]
              << "; chi-square " << uniform << " (p = " << upperTail(uniform, 1)
              << "), independence " << independence << " (p = " << upperTail(independence, 1)
              << ")\n";
    EXPECT_GT(upperTail(uniform, 1), Significance);
    EXPECT_GT(upperTail(independence, 1), Significance);
}

INSTANTIATE_TEST_SUITE_P(Strategies, CardColourTest,
                         ::testing::Values(ChoiceCase{"ChoicesFromAnotherGenerator",
                                                      [] {
                                                          return [engine = std::minstd_rand(77)](
                                                                     std::int32_t) mutable {
                                                              return engine() % 2 == 0;
                                                          };
                                                      }},
                                           ChoiceCase{"Alternating",
                                                      [] {
                                                          return [white =
                                                                      false](std::int32_t) mutable {
                                                              return white = !white;
                                                          };
                                                      }},
                                           ChoiceCase{"TheColourOfTheLastCard",
                                                      [] {
                                                          return [](std::int32_t black) {
                                                              return black == 0;
                                                          };
                                                      }},
                                           ChoiceCase{"AgainstTheColourOfTheLastCard",
                                                      [] {
                                                          return [](std::int32_t black) {
                                                              return black != 0;
                                                          };
                                                      }}),
                         CaseName{});

/// A generator that sees the choice and matches it a little more often than by chance.
struct Cheat final : trials::RandomSource {
    void SeedFromClock() override {}
    std::int32_t Draw(std::int32_t) override {
        const std::int32_t matching = practice->State().ChoseWhite != 0 ? 0 : 1;
        return favour(engine) ? matching : 1 - matching;
    }
    const trials::Practice* practice = nullptr;
    std::mt19937 engine{2003};
    std::bernoulli_distribution favour{0.503};
};

TEST(CardColourTest, AColourThatFollowsTheChoiceByAFewTenthsOfAPerCentIsCaught) {
    Cheat cheat;
    Core core(cheat);
    cheat.practice = &core.practice;
    long table[2][2] = {};
    std::minstd_rand choices(78);
    play(
        core.practice, [&](std::int32_t) { return choices() % 2 == 0; }, table);
    const double x = independenceChiSquare(table);
    std::cout << "a colour that matches the choice 50.3 times in 100: independence chi-square " << x
              << ", p = " << upperTail(x, 1) << "\n";
    EXPECT_LT(upperTail(x, 1), Significance);
}

} // namespace
