/*
 * Feeds DrawQuotation scripted numbers, both ends of the table among them, and expects each back
 * unchanged from a single draw whose range is the table's size.
 */
#include "quotes/Quotations.h"

#include "tests/support/Fakes.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawQuotationTest, DrawsOneIndexOverTheWholeTable) {
    fakes::ScriptedRandom random;
    random.script = {0, quotes::QuoteCount - 1, 4};
    for (std::int32_t expected : {0, quotes::QuoteCount - 1, 4})
        EXPECT_EQ(quotes::DrawQuotation(random), expected);
    EXPECT_EQ(random.ranges, std::vector<std::int32_t>(3, quotes::QuoteCount));
    EXPECT_EQ(quotes::Quotations.size(), std::size_t(quotes::QuoteCount));
}

} // namespace
