// The CLI's hot path allocates nothing of its own: parsing a hand and writing
// its JSON line only use the output buffer's reserved room, so that streaming
// millions of hands costs no heap traffic.

#include "analysis/Mpsz.h"
#include "cli/HandLine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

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

long AllocationsDuring(auto&& work)
{
    const long before = g_allocations.load();
    work();
    return g_allocations.load() - before;
}

TEST(NoAllocation, ParsingAcceptedHands)
{
    for (const char* hand : { "123456789m123p55s", "0m0p0s 1234567z", "", "19m19p19s1234567z", "234m406p2234s2s [777=z]",
             "55m [34-0m] [111+z] [2222=s] (5555p)" }) {
        EXPECT_EQ(AllocationsDuring([&] {
            const MpszParse parsed = ParseMpsz(hand);
            EXPECT_TRUE(parsed.ok);
        }),
            0)
            << hand;
    }
}

TEST(NoAllocation, JsonLineOfAHandWithoutRows)
{
    // Hands whose outcome has no rows: nothing is allocated at all.
    Writer out(1 << 16), err(1 << 16);
    ReportOptions json;
    json.Use(Format::Json);
    for (const char* hand : { "1359m159p159s1234z", "13579m2468p1357s", "123456789m123p55s", "5m", "1m [111-m] [234p] [567s] [789s]",
             "55m [123p] [456p] [789p] (1111z)" }) {
        EXPECT_EQ(AllocationsDuring([&] { EXPECT_TRUE(ReportHand(hand, json, out, err)); }), 0) << hand;
    }
    EXPECT_EQ(err.View(), "");
}

TEST(NoAllocation, JsonLineOfAHandWithRows)
{
    // The rows are held in the outcome itself: a complete hand with a row
    // for each kind, a hand one tile from waiting on many discards, a
    // 13-tile hand's one row and a hand with calls allocate nothing either.
    Writer out(1 << 16), err(1 << 16);
    ReportOptions json;
    json.Use(Format::Json);
    for (const char* hand : { "123m456p789s11122z", "11123456789999m", "19m19p19s12345677z", "1112345678999m",
             "55m67s [123p] [456p] [789p]" }) {
        EXPECT_EQ(AllocationsDuring([&] { EXPECT_TRUE(ReportHand(hand, json, out, err)); }), 0) << hand;
    }
    EXPECT_EQ(err.View(), "");
}

TEST(NoAllocation, DiscardTableLinesInJsonAndText)
{
    // -e's table is written into the writer's room, in JSON and in text, a
    // suit at a time or a kind at a time: once the first hand has made the
    // answer's room, no hand allocates.
    Writer out(1 << 16), err(1 << 16);
    for (const Format format : { Format::Json, Format::Text }) {
        ReportOptions options;
        options.Use(format);
        options.answer.efficiency = true;
        EXPECT_TRUE(ReportHand("24699m24789p18s57z", options, out, err));
        for (const char* hand : { "24699m24789p18s57z", "1479m59p111367s37z", "11177999m789p111s", "11177999m78p111s2z",
                 "24699m2478p18s57z", "19m19p19s12345677z", "55m67s [123p] [456p] [789p]", "1234m" }) {
            out.Clear();
            EXPECT_EQ(AllocationsDuring([&] { EXPECT_TRUE(ReportHand(hand, options, out, err)); }), 0) << hand;
        }
    }
    EXPECT_EQ(err.View(), "");
}

} // namespace
