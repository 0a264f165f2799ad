// Scoring allocates nothing: a complete hand read every way and the value of
// every wait of a waiting hand use only the caller's result and the stack.

#include "analysis/Score.h"
#include "tests/analysis/ScoreHands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations { 0 };

} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(ScoreNoAllocation, CompleteAndWaitingHands)
{
    score_hands::Dealer dealer(7);
    HandScore score;
    WaitValues values;
    long allocations = 0;
    for (int i = 0; i < 2'000; ++i) {
        WinningHand hand = dealer.Hand();
        const Situation situation = dealer.SituationFor(hand);
        const long before = g_allocations.load();
        ScoreHand(hand, situation, score);
        --hand.concealed[static_cast<std::size_t>(hand.winning)];
        ScoreWaits(hand, situation, values);
        allocations += g_allocations.load() - before;
    }
    EXPECT_EQ(allocations, 0);
}

} // namespace
