// The hand-over record of the scattering-pattern window without a window.
#include <gtest/gtest.h>

#include "state/SanranExchange.h"

namespace grova {
namespace {

// The type is corrected in the caller's own variable as well as in what the exchange holds, so
// both read 1 afterwards, while COEFA passes through as 0.1.
TEST(SanranExchangeTest, TypeZeroBecomesOneInTheCallersPattern) {
  SanranExchange exchange;
  ScatteringPattern pattern{0, 0.1f, 0, 0, 0, 0, 0, 0};
  exchange.HandOver({exchange.NewCallerId(), 0}, pattern);
  EXPECT_EQ(pattern.MHTP, 1);
  EXPECT_EQ(exchange.pattern().MHTP, 1);
  EXPECT_EQ(exchange.pattern().COEFA, 0.1f);
}

TEST(SanranExchangeTest, OnlyTheCallerTakesTheAcceptedPatternOnce) {
  SanranExchange exchange;
  const std::uint64_t response = exchange.NewCallerId();
  const std::uint64_t material = exchange.NewCallerId();
  ScatteringPattern pattern{2, 0, 0, 0, 0, 0, 0, 0};
  exchange.HandOver({material, 7}, pattern);
  EXPECT_FALSE(exchange.TakeBack(material).has_value());  // not accepted yet
  // Edited in place after the hand-over, so the 0.4 read below shows that the take returns the
  // edited pattern and not the 0 handed in.
  exchange.pattern().HUPER = 0.4f;
  exchange.Accept();
  // The refusals for another id and for 0 must come before the successful take, which empties the
  // exchange and would make them pass for any id.
  EXPECT_FALSE(exchange.TakeBack(response).has_value());
  EXPECT_FALSE(exchange.TakeBack(0).has_value());
  const auto back = exchange.TakeBack(material);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->material, 7);
  EXPECT_EQ(back->pattern.HUPER, 0.4f);
  EXPECT_FALSE(exchange.TakeBack(material).has_value());  // used up
}

TEST(SanranExchangeTest, NewHandOverDropsAWaitingAcceptance) {
  SanranExchange exchange;
  const std::uint64_t first = exchange.NewCallerId();
  const std::uint64_t second = exchange.NewCallerId();
  ScatteringPattern pattern{1, 0, 0, 0, 0, 0, 0, 0};
  exchange.HandOver({first, 0}, pattern);
  exchange.Accept();
  // Nobody took the first pattern back, so its acceptance must not carry over: the first caller
  // gets nothing, and the second needs an Accept of its own.
  exchange.HandOver({second, 2}, pattern);
  EXPECT_FALSE(exchange.TakeBack(first).has_value());
  EXPECT_FALSE(exchange.TakeBack(second).has_value());
}

TEST(SanranExchangeTest, ClosingWindowLetsGoOfItsPattern) {
  SanranExchange exchange;
  const std::uint64_t first = exchange.NewCallerId();
  const std::uint64_t other = exchange.NewCallerId();
  ScatteringPattern pattern{1, 0, 0, 0, 0, 0, 0, 0};
  exchange.HandOver({first, 0}, pattern);
  exchange.Release(other);  // another window closing changes nothing
  EXPECT_TRUE(exchange.held());
  // Accepted before the release, so that the empty take at the end is due to Release and not to a
  // missing acceptance.
  exchange.Accept();
  exchange.Release(first);
  EXPECT_FALSE(exchange.held());
  EXPECT_FALSE(exchange.accepted());
  EXPECT_FALSE(exchange.TakeBack(first).has_value());
}

}  // namespace
}  // namespace grova
