// Feeds arbitrary bytes to the shanten analysis and the CLI's efficiency
// answer. The first byte picks the hand's size, the bytes after it its tiles
// (a fifth copy is skipped), the rest the river and the seen tiles. The fast
// figures must equal the exact search's (tests/analysis/ShantenOracle.h), each
// effective tile must lower the shanten and every other draw must not, and
// the table must be in its order with its totals; the tile-list parser must
// take the same bytes as text without harm, and the CLI's JSON line of the
// hand must be what the documentation says (tests/cli/JsonShape.h).
#include "analysis/Efficiency.h"
#include "analysis/Mpsz.h"
#include "analysis/Shanten.h"
#include "analysis/Utf8.h"
#include "cli/Answer.h"
#include "cli/JsonReport.h"
#include "cli/TextReport.h"
#include "cli/TileList.h"
#include "tests/analysis/ShantenOracle.h"
#include "tests/cli/JsonShape.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    TileCounts listed {};
    if (ReadTileList(std::string_view(reinterpret_cast<const char*>(data), size), listed, error))
        Require(error.empty());
    else
        Require(!error.empty());
    // Printed as it is: readable UTF-8 (a character of the list may be named
    // as itself), no control character.
    for (std::size_t i = 0, length; i < error.size(); i += length) {
        const Utf8Char c = DecodeUtf8(std::string_view(error).substr(i));
        length = c.length;
        Require(length != 0 && c.code >= 0x20 && c.code != 0x7F && !IsC1Control(c.code));
    }
    if (size == 0)
        return 0;
    const int sizes[] = { 1, 2, 4, 5, 7, 8, 10, 11, 13, 14 };
    const int wanted = sizes[data[0] % 10];
    TileCounts hand {};
    int tiles = 0;
    std::size_t i = 1;
    for (; i < size && tiles < wanted; ++i) {
        auto& c = hand[data[i] % kTileKinds];
        if (c < kMaxCopies) {
            ++c;
            ++tiles;
        }
    }
    if (tiles != wanted)
        return 0;
    SeenTiles seen;
    for (std::size_t j = i; j < size; ++j)
        ++(data[j] & 0x80 ? seen.river : seen.elsewhere)[(data[j] & 0x7F) % kTileKinds];

    const std::optional<Shanten> answered = ShantenOf(hand);
    Require(answered.has_value());
    const Shanten s = *answered;
    const shanten_oracle::Figures f = shanten_oracle::Of(hand);
    const auto form = [](int figure) { return figure == shanten_oracle::kNone ? std::nullopt : std::optional<int>(figure); };
    Require(s.least == f.least && s.regular == f.regular && s.pairs == form(f.pairs) && s.orphans == form(f.orphans));

    const auto check_acceptance = [](TileCounts h, const std::optional<Acceptance>& answer) {
        Require(answer.has_value());
        const Acceptance& a = *answer;
        Require(a.shanten == LeastShanten(h));
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            auto& c = h[static_cast<std::size_t>(k)];
            if (c == kMaxCopies) {
                Require(!a.tiles.Contains(k));
                continue;
            }
            ++c;
            Require(a.tiles.Contains(k) == (LeastShanten(h) < a.shanten));
            --c;
        }
    };
    if (tiles % 3 == 1) {
        check_acceptance(hand, EffectiveTiles(hand));
    } else {
        DiscardAcceptance rows;
        const std::optional<TileSet> held = DiscardEffectiveTiles(hand, rows);
        Require(held.has_value());
        for (TileIndex k : *held) {
            TileCounts less = hand;
            --less[static_cast<std::size_t>(k)];
            check_acceptance(less, rows[static_cast<std::size_t>(k)]);
        }
    }

    // The answer the CLI writes for the same hand and seen tiles.
    AnswerOptions options;
    options.shanten = true;
    options.efficiency = true;
    options.seen = seen;
    Answer written;
    AnswerHand(ParseMpsz(ToMpsz(hand)), "", false, options, written);
    if (written.Refused())
        return 0; // a kind counted more than four times in all
    Require(written.shanten.value == s && written.efficiency.value.has_value());
    const TileCounts& remaining = written.remaining;
    TileSet river;
    for (TileIndex k = 0; k < kTileKinds; ++k)
        if (seen.river[static_cast<std::size_t>(k)] > 0)
            river.Insert(k);
    const std::optional<EfficiencyTable> answer = Efficiency(hand, remaining, river);
    Require(answer.has_value());
    const EfficiencyTable& table = *answer;
    for (int r = 0; r < table.count; ++r) {
        const EfficiencyRow& row = table.rows[static_cast<std::size_t>(r)];
        int total = 0;
        for (TileIndex k : row.tiles)
            total += remaining[static_cast<std::size_t>(k)];
        Require(row.total == total);
        if (r > 0) {
            const EfficiencyRow& before = table.rows[static_cast<std::size_t>(r - 1)];
            Require(before.shanten < row.shanten || (before.shanten == row.shanten && (before.total > row.total || (before.total == row.total && *before.discard < *row.discard))));
        }
    }
    Require(written.efficiency.value->count == table.count);
    // The JSON line as a real JSON parser reads it, with every documented key.
    Writer out;
    WriteJson(written, out);
    Require(!out.Empty() && out.View().back() == '\n');
    Require(JsonLineProblem(out.View().substr(0, out.Size() - 1)).empty());
    WriteText(written, out);
    return 0;
}
