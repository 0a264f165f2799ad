// The JSON of answers made by hand: the rows of a press and of the
// efficiency table with counts no hand can have through the CLI (of two
// digits, below zero), rows with no tile and with every kind, into a writer
// that starts with no room at all; and the lists of a row, in JSON and in
// text, written both ways the writers have.

#include "cli/HandLine.h"
#include "cli/JsonReport.h"
#include "cli/KindLists.h"
#include "cli/TextReport.h"
#include "cli/Writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

TileIndex Kind(const char* name)
{
    const int rank = name[0] - '0';
    const char suit = name[1];
    const int base = suit == 'm' ? 0 : suit == 'p' ? 9
        : suit == 's'                              ? 18
                                                   : 27;
    return base + rank - 1;
}

TileSet Kinds(std::initializer_list<const char*> names)
{
    TileSet kinds;
    for (const char* name : names)
        kinds.Insert(Kind(name));
    return kinds;
}

// A 14-tile answer with no press rows and the given efficiency rows; every
// kind has 4 copies left but those given.
Answer EfficiencyAnswer(std::vector<EfficiencyRow> rows, std::vector<std::pair<const char*, int>> counts = {})
{
    Answer answer;
    answer.echo = Echo { "hand" };
    answer.tiles = 14;
    answer.remaining.fill(4);
    for (const auto& [name, count] : counts)
        answer.remaining[static_cast<std::size_t>(Kind(name))] = count;
    answer.shanten.asked = true;
    answer.shanten.value = Shanten { 1, 1, 3, 7 };
    answer.efficiency.asked = true;
    answer.efficiency.value.emplace();
    for (const EfficiencyRow& row : rows)
        answer.efficiency.value->rows[static_cast<std::size_t>(answer.efficiency.value->count++)] = row;
    answer.keep.asked = true;
    answer.keep.value = TileSet();
    return answer;
}

std::string Json(const Answer& answer)
{
    Writer out; // no room: every row makes its own
    WriteJson(answer, out);
    return std::string(out.View());
}

const std::string kHead = R"({"hand": "hand", "tiles": 14, "shanten": {"least": 1, "regular": 1, "pairs": 3, "orphans": 7}, )"
                          R"("header": null, "rows": [], "efficiency": )";

TEST(EfficiencyJson, RowsWithAnyCounts)
{
    const EfficiencyRow three { Kind("1m"), 1, Kinds({ "1m", "2m", "7z" }), 15, false };
    const EfficiencyRow none { Kind("7z"), 2, TileSet(), 0, true };
    const EfficiencyRow waiting { Kind("5p"), 0, Kinds({ "5p" }), 123, true };
    struct Case {
        const char* what;
        Answer answer;
        std::string efficiency;
    };
    const Case cases[] = {
        { "counts of one digit", EfficiencyAnswer({ three }, { { "1m", 0 }, { "7z", 3 } }),
            R"([{"discard": "1m", "shanten": 1, "tiles": ["1m", "2m", "7z"], "remaining": [0, 4, 3], "total": 15, "furiten": false}])" },
        { "counts of two digits and below zero", EfficiencyAnswer({ three }, { { "1m", 12 }, { "2m", -1 }, { "7z", 10 } }),
            R"([{"discard": "1m", "shanten": 1, "tiles": ["1m", "2m", "7z"], "remaining": [12, -1, 10], "total": 15, "furiten": false}])" },
        { "a row with no tile, then a waiting one of a total past 99", EfficiencyAnswer({ none, waiting }),
            R"([{"discard": "7z", "shanten": 2, "tiles": [], "remaining": [], "total": 0, "furiten": true}, )"
            R"({"discard": "5p", "shanten": 0, "tiles": ["5p"], "remaining": [4], "total": 123, "furiten": true}])" },
        { "no row", EfficiencyAnswer({}), "[]" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Json(c.answer), kHead + c.efficiency + R"(, "keep": []})" + "\n") << c.what;
}

TEST(EfficiencyJson, EveryKindInEveryRow)
{
    // The longest rows there are, many of them, each with the room it makes.
    std::string names, counts;
    EfficiencyRow all { std::nullopt, 6, TileSet(kAllKindBits), 136, false };
    std::vector<std::pair<const char*, int>> odd_counts;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        names += std::string(k == 0 ? "" : ", ") + "\"" + TileName(k) + "\"";
        counts += std::string(k == 0 ? "" : ", ") + std::to_string(k % 5);
    }
    for (const bool long_counts : { false, true }) {
        Answer answer = EfficiencyAnswer(std::vector<EfficiencyRow>(kMaxTilesInHand, all));
        std::string row_counts = counts;
        if (long_counts) {
            // The last kind with a count of many digits: every count is then
            // written in full.
            answer.remaining[kTileKinds - 1] = -1000000;
            row_counts = counts.substr(0, counts.rfind(' ') + 1) + "-1000000";
        }
        for (TileIndex k = 0; k < kTileKinds - (long_counts ? 1 : 0); ++k)
            answer.remaining[static_cast<std::size_t>(k)] = k % 5;
        const std::string row = R"({"discard": null, "shanten": 6, "tiles": [)" + names + R"(], "remaining": [)" + row_counts
            + R"(], "total": 136, "furiten": false})";
        std::string rows;
        for (int r = 0; r < kMaxTilesInHand; ++r)
            rows += (r == 0 ? "" : ", ") + row;
        EXPECT_EQ(Json(answer), kHead + "[" + rows + R"(], "keep": []})" + "\n") << long_counts;
    }
}

// Rows of every length, one after another, each of other kinds and counts
// than the row before: a row's lists are written in turns of a few kinds,
// and no turn may spoil what a turn before it wrote.
TEST(EfficiencyJson, RowsOfEveryLength)
{
    std::vector<std::pair<const char*, int>> counts;
    static const char* const kCounted[] = { "1m", "2m", "5m", "9m", "3p", "4p", "8p", "1s", "6s", "7s", "2z", "5z", "7z" };
    for (std::size_t i = 0; i < std::size(kCounted); ++i)
        counts.emplace_back(kCounted[i], static_cast<int>(i % 5));
    for (int first = 0; first <= kTileKinds; first += kMaxTilesInHand) {
        std::vector<EfficiencyRow> rows;
        for (int size = first; size <= kTileKinds && size < first + kMaxTilesInHand; ++size) {
            // `size` kinds, scattered (7 and 34 have no common factor).
            std::uint64_t bits = 0;
            for (int k = 0; k < kTileKinds; ++k)
                if ((7 * k + size) % kTileKinds < size)
                    bits |= std::uint64_t { 1 } << k;
            rows.push_back(EfficiencyRow { static_cast<TileIndex>(size % kTileKinds), size % 3, TileSet(bits), size, false });
        }
        const Answer answer = EfficiencyAnswer(rows, counts);
        std::string expected;
        for (const EfficiencyRow& row : rows) {
            std::string names, remaining;
            for (const TileIndex k : row.tiles) {
                names += std::string(names.empty() ? "" : ", ") + "\"" + TileName(k) + "\"";
                remaining += std::string(remaining.empty() ? "" : ", ") + std::to_string(answer.remaining[static_cast<std::size_t>(k)]);
            }
            expected += std::string(expected.empty() ? "[" : ", ") + R"({"discard": ")" + TileName(*row.discard) + R"(", "shanten": )"
                + std::to_string(row.shanten) + R"(, "tiles": [)" + names + R"(], "remaining": [)" + remaining + R"(], "total": )"
                + std::to_string(row.total) + R"(, "furiten": false})";
        }
        EXPECT_EQ(Json(answer), kHead + expected + R"(], "keep": []})" + "\n") << "rows from " << first << " kinds";
    }
}

TEST(EfficiencyJson, PressRowsWithAnyCounts)
{
    Answer answer;
    answer.echo = Echo { "hand" };
    answer.tiles = 14;
    answer.remaining.fill(4);
    answer.remaining[static_cast<std::size_t>(Kind("3s"))] = 0;
    answer.outcome.rows.push_back(WaitRow { Kind("3s"), WaitKinds(Kinds({ "1m", "3s", "7z" })) });
    answer.outcome.rows.push_back(WaitRow { std::nullopt, WaitKinds() });
    const std::string head = R"({"hand": "hand", "tiles": 14, "shanten": null, "header": null, "rows": [)";
    EXPECT_EQ(Json(answer),
        head + R"({"discard": "3s", "waits": ["1m", "3s", "7z"], "remaining": [4, 0, 4]}, {"discard": null, "waits": [], "remaining": []}]})" + "\n");
    answer.remaining[static_cast<std::size_t>(Kind("7z"))] = 41;
    EXPECT_EQ(Json(answer),
        head + R"({"discard": "3s", "waits": ["1m", "3s", "7z"], "remaining": [4, 0, 41]}, {"discard": null, "waits": [], "remaining": []}]})" + "\n");
}

// The lists of a row written a kind at a time and a suit at a time, in JSON
// and in text, against the text made here, on sets of every size from none
// to every kind, with counts of one digit (which the suit-at-a-time way
// takes) and of two. Each is written over old bytes, and nothing past its
// room is touched.
TEST(EfficiencyJson, ListsOfBothWaysOnEverySize)
{
    std::mt19937_64 rng(20270104);
    constexpr char kOld = '#';
    for (int size = 0; size <= kTileKinds; ++size) {
        for (int round = 0; round < 40; ++round) {
            // `size` kinds drawn at random.
            std::vector<TileIndex> kinds(kTileKinds);
            for (TileIndex k = 0; k < kTileKinds; ++k)
                kinds[static_cast<std::size_t>(k)] = k;
            std::shuffle(kinds.begin(), kinds.end(), rng);
            TileSet set;
            for (int i = 0; i < size; ++i)
                set.Insert(kinds[static_cast<std::size_t>(i)]);
            TileCounts remaining {};
            const int most = round % 4 == 3 ? 12 : round % 4 == 2 ? 7
                                                                  : 4;
            for (int& count : remaining)
                count = std::uniform_int_distribution<int>(0, most)(rng);
            std::string names, counts, text_names, text_counts;
            for (const TileIndex k : set) {
                const std::string count = std::to_string(remaining[static_cast<std::size_t>(k)]);
                names += std::string(names.empty() ? "" : ", ") + "\"" + TileName(k) + "\"";
                counts += std::string(counts.empty() ? "" : ", ") + count;
                text_names += " " + TileName(k);
                text_counts += " " + count;
            }
            const std::string json = names + R"(], "remaining": [)" + counts;
            const std::string text = (set.Empty() ? " なし" : text_names) + " (残り" + text_counts;
            for (const ListsWay way : { ListsWay::Plain, ListsWay::Wide }) {
                if (!ListsWayWorks(way))
                    continue;
                const char* const name = way == ListsWay::Wide ? "wide" : "plain";
                for (const bool in_text : { false, true }) {
                    const std::size_t room = in_text ? TextKindListsRoom() : KindListsRoom();
                    std::string buffer(room + 64, kOld);
                    char* const end = in_text ? PutTextKindLists(way, buffer.data(), set, remaining)
                                              : PutKindLists(way, buffer.data(), set, remaining);
                    ASSERT_GE(end, buffer.data());
                    ASSERT_LE(end, buffer.data() + room);
                    EXPECT_EQ(std::string(buffer.data(), end), in_text ? text : json)
                        << name << (in_text ? " text, " : " JSON, ") << size << " kinds, counts to " << most;
                    EXPECT_EQ(buffer.substr(room), std::string(64, kOld)) << name << ": past the room";
                }
            }
        }
    }
}

// Whole lines written the plain way are those written a suit at a time:
// each hand in JSON and in text, with the table, the splits, both, or
// neither, either box setting, on a processor that has both ways (the plain
// one alone elsewhere, where there is nothing to compare). Random hands of
// 13 and 14 tiles, many near complete, and hands with calls or many waits.
TEST(KindLists, WholeLinesTheSameBothWays)
{
    if (!ListsWayWorks(ListsWay::Wide))
        GTEST_SKIP() << "this processor writes the plain way only";
    struct WideAgain {
        ~WideAgain() { UseWideLists(true); }
    } wide_again;
    std::vector<std::string> hands = { "11123456789999m", "19m19p19s12345677z", "123m456p789s11122z", "1112345678999m",
        "55m67s [123p] [456p] [789p]", "2345m [111-z] [222=z] [333+z]", "24699m24789p18s57z", "1122m3344p5566s7z" };
    std::mt19937_64 rng(20270104);
    for (int n = 0; n < 1500; ++n) {
        TileCounts counts {};
        const int tiles = 13 + n % 2;
        for (int placed = 0; placed < tiles;) {
            // Runs now and then, so that many hands are near complete.
            const int k = std::uniform_int_distribution<int>(0, kTileKinds - 1)(rng);
            const bool run = n % 3 == 0 && k < 27 && k % 9 <= 6;
            for (int i = 0; i < (run ? 3 : 1) && placed < tiles; ++i) {
                if (counts[static_cast<std::size_t>(k + i)] < kMaxCopies) {
                    ++counts[static_cast<std::size_t>(k + i)];
                    ++placed;
                }
            }
        }
        hands.push_back(ToMpsz(counts));
    }
    Writer out(1 << 16), err(1 << 16);
    const auto lines = [&](const ReportOptions& options, bool wide) {
        UseWideLists(wide);
        out.Clear();
        err.Clear();
        for (const std::string& hand : hands)
            ReportHand(hand, options, out, err);
        return std::string(out.View()) + std::string(err.View());
    };
    for (const Format format : { Format::Json, Format::Text }) {
        for (int asked = 0; asked < 8; ++asked) {
            ReportOptions options;
            options.answer.efficiency = (asked & 1) != 0;
            options.answer.explain = (asked & 2) != 0;
            options.answer.furiten = (asked & 4) != 0;
            options.Use(format);
            const std::string wide = lines(options, true);
            const std::string plain = lines(options, false);
            EXPECT_EQ(plain, wide) << (format == Format::Json ? "JSON" : "text") << ", options " << asked;
        }
    }
}

} // namespace
