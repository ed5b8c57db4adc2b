// A frame's budget for work made ahead, on a clock the test moves.
#include <gtest/gtest.h>

#include <iterator>

#include "engine/backend/sdl/work_budget.h"

namespace {

using eng::sdl::CostRate;
using eng::sdl::WorkBudget;

TEST(WorkBudget, APieceStartsOnlyIfItFitsOrTheFrameIsFresh) {
    struct Case {
        const char* what;
        double usedMs, expectedMs;
        bool starts;
    };
    // A budget of 4 ms.
    const Case cases[] = {
        {"fits in what is left", 2.0, 1.5, true},
        {"would go over", 2.0, 2.5, false},
        {"dearer than the whole budget, frame fresh", 0.5, 9.0, true},
        {"dearer than the whole budget, a quarter used", 1.0, 9.0, false},
        {"budget used up", 4.5, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double now = 100;
        WorkBudget budget([&] { return now; });
        budget.start(4);
        now += c.usedMs;
        EXPECT_EQ(budget.fits(c.expectedMs), c.starts);
    }
}

TEST(WorkBudget, RunMeasuresEachPieceAndAFrameGoesOverByOnePieceAtMost) {
    double now = 0;
    WorkBudget budget([&] { return now; });
    CostRate rate(0.0005);  // 0.5 ms a piece of 1000 units, until measured
    // What each piece really costs: three of 1 ms, one surprise of 3 ms, then 1 ms again.
    const double costs[] = {1, 1, 1, 3, 1, 1, 1, 1};
    size_t next = 0;
    auto frame = [&] {
        budget.start(4);
        while (next < std::size(costs) && budget.run(rate, 1000, [&] { now += costs[next]; })) ++next;
        return budget.elapsedMs();
    };
    EXPECT_DOUBLE_EQ(frame(), 6.0) << "the surprise started with 1 ms left: over by that one piece";
    EXPECT_EQ(next, 4u);
    EXPECT_DOUBLE_EQ(rate.expectMs(1000), 3.0) << "a dearer piece than expected raises the rate at once";
    EXPECT_LE(frame(), 4.0);
    EXPECT_GT(rate.expectMs(1000), 1.0) << "cheap pieces bring the rate down slowly";
    EXPECT_LT(rate.expectMs(1000), 3.0);
}

}  // namespace
