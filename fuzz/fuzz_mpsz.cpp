// Feeds arbitrary bytes to the mpsz parser: a hand it accepts is at most 14
// tiles (three a call) with at most 4 of a kind in the hand and its calls,
// each call a chi, pon or quad as the grammar reads them, and it comes back
// unchanged through its canonical text; a hand it refuses has a readable
// reason; the same bytes in three pieces read as they do whole. A list reads
// the same bytes as the hand does where both take them, with the same
// reasons. A hand with calls gets the rows of the exact search
// (tests/analysis/Oracle.h) in the regular form. The CLI's JSON string of the
// same bytes must be one valid, fully escaped JSON string in UTF-8.
#include "analysis/CalledHand.h"
#include "analysis/Mpsz.h"
#include "cli/Writer.h"
#include "tests/analysis/Oracle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Decodes one UTF-8 sequence by its code point ranges; returns its length or 0.
// (Written apart from analysis/Utf8.h on purpose: it is the oracle.)
std::size_t DecodeUtf8(std::string_view s, std::size_t i, std::uint32_t* decoded = nullptr)
{
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    const int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2
        : (b0 >> 4) == 0xE                              ? 3
        : (b0 >> 3) == 0x1E                             ? 4
                                                        : 0;
    if (length == 0 || s.size() - i < static_cast<std::size_t>(length))
        return 0;
    std::uint32_t code = length == 1 ? b0 : b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b >> 6) != 0x2)
            return 0;
        code = (code << 6) | (b & 0x3F);
    }
    const std::uint32_t lowest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    if (decoded != nullptr)
        *decoded = code;
    return static_cast<std::size_t>(length);
}

void CheckJsonString(std::string_view json)
{
    Require(json.size() >= 2 && json.front() == '"' && json.back() == '"');
    std::size_t i = 1;
    while (i < json.size() - 1) {
        const unsigned char c = static_cast<unsigned char>(json[i]);
        Require(c >= 0x20 && c != '"');
        if (c == '\\') {
            Require(i + 1 < json.size() - 1);
            const char e = json[i + 1];
            if (e == 'u') {
                Require(i + 5 < json.size() - 1);
                for (std::size_t k = i + 2; k < i + 6; ++k)
                    Require(std::string_view("0123456789abcdef").find(json[k]) != std::string_view::npos);
                i += 6;
            } else {
                Require(std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos);
                i += 2;
            }
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = DecodeUtf8(json, i, &code);
        Require(length != 0 && !(code >= 0x80 && code <= 0x9F)); // no C1 control raw
        i += length;
    }
}

// The waits of `waiting` in the regular form by trial, no kind whose four
// copies are in `all`.
std::uint64_t OracleWaits(const TileCounts& waiting, const TileCounts& all)
{
    std::uint64_t waits = 0;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (all[static_cast<std::size_t>(k)] >= kMaxCopies)
            continue;
        TileCounts trial = waiting;
        ++trial[static_cast<std::size_t>(k)];
        if (oracle::StandardForm(trial))
            waits |= std::uint64_t { 1 } << k;
    }
    return waits;
}

std::uint64_t Bits(const WaitKinds& kinds)
{
    std::uint64_t bits = 0;
    for (TileIndex k : kinds)
        bits |= std::uint64_t { 1 } << k;
    return bits;
}

// The press on a hand with calls, with the furiten box on, against the exact
// search: the header, and each discard's waits.
void CheckCalledHand(const MpszHand& hand)
{
    const TileCounts concealed = hand.Counts();
    const TileCounts all = hand.AllCounts();
    const CalcOutcome outcome = CalculateWithCalls(concealed, hand.calls, FuritenRows::Shown);
    if (hand.Size() == kMaxTilesInHand - 1) {
        const std::uint64_t waits = OracleWaits(concealed, all);
        Require(outcome.header == (waits == 0 ? ResultHeader::NotWaiting : ResultHeader::None));
        Require(outcome.rows.size() == (waits == 0 ? 0u : 1u));
        if (waits != 0)
            Require(!outcome.rows[0].discard && Bits(outcome.rows[0].waits) == waits);
        return;
    }
    if (hand.Size() != kMaxTilesInHand) {
        Require(outcome.rows.empty() && outcome.header == ResultHeader::None);
        return;
    }
    Require((outcome.header == ResultHeader::Complete) == oracle::StandardForm(concealed));
    std::size_t row = 0;
    for (TileIndex d = 0; d < kTileKinds; ++d) {
        if (concealed[static_cast<std::size_t>(d)] == 0)
            continue;
        TileCounts less = concealed;
        TileCounts all_less = all;
        --less[static_cast<std::size_t>(d)];
        --all_less[static_cast<std::size_t>(d)];
        const std::uint64_t waits = OracleWaits(less, all_less);
        if (waits == 0)
            continue;
        Require(row < outcome.rows.size() && outcome.rows[row].discard == d && Bits(outcome.rows[row].waits) == waits);
        ++row;
    }
    Require(row == outcome.rows.size());
}

// A reason is printed as it is: readable UTF-8 without control bytes.
void CheckReason(std::string_view reason)
{
    Require(!reason.empty());
    for (std::size_t i = 0, length; i < reason.size(); i += length) {
        std::uint32_t code = 0;
        Require(static_cast<unsigned char>(reason[i]) >= 0x20);
        length = DecodeUtf8(reason, i, &code);
        Require(length != 0 && code != 0x7F && !(code >= 0x80 && code <= 0x9F));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MpszParse parsed = ParseMpsz(text);
    if (parsed.ok) {
        Require(parsed.error.empty());
        Require(parsed.hand.count >= 0 && parsed.hand.count <= kMaxTilesInHand);
        for (int i = 0; i < parsed.hand.count; ++i) {
            const TileIndex k = parsed.hand.tiles[static_cast<std::size_t>(i)];
            Require(k >= 0 && k < kTileKinds);
        }
        const TileCounts counts = parsed.hand.Counts();
        Require(parsed.counts == counts);
        for (auto c : parsed.hand.AllCounts())
            Require(c >= 0 && c <= kMaxCopies);
        Require(parsed.hand.Size() <= kMaxTilesInHand);
        for (int suit = 0; suit < kSuits; ++suit)
            Require(parsed.hand.reds[static_cast<std::size_t>(suit)] <= counts[static_cast<std::size_t>(KindOf(suit, 5))]);
        std::string canonical = ToMpsz(counts);
        for (const Meld& call : parsed.hand.calls) {
            Require(call.first >= 0 && call.first < kTileKinds);
            if (call.kind == MeldKind::Chi) {
                Require(SuitOf(call.first) != kHonourPart && RankOf(call.first) <= kSuitKinds - 2);
                Require(call.called >= call.first && call.called <= call.first + 2 && call.from == CalledFrom::Left);
            } else if (call.kind == MeldKind::ClosedQuad) {
                Require(call.called == NoTile && call.from == CalledFrom::None);
            } else {
                Require(call.called == call.first && call.from != CalledFrom::None);
            }
            const bool fives = SuitOf(call.first) != kHonourPart && call.first <= KindOf(SuitOf(call.first), 5)
                && KindOf(SuitOf(call.first), 5) <= call.first + (call.kind == MeldKind::Chi ? 2 : 0);
            Require(call.reds <= (fives ? (call.kind == MeldKind::Chi ? 1 : call.Tiles()) : 0));
            canonical += ToMpsz(call);
        }
        const MpszParse again = ParseMpsz(canonical);
        Require(again.ok && again.hand.Counts() == counts && again.hand.calls == parsed.hand.calls);
        if (!parsed.hand.calls.Empty())
            CheckCalledHand(parsed.hand);
    } else {
        CheckReason(parsed.error);
    }
    // A list: the tiles of a hand without calls, any tiles of a list short
    // enough to be a hand, the same reasons where both refuse the same fault.
    const MpszListParse list = ParseMpszList(text);
    if (list.ok) {
        Require(list.error.empty() && list.list.count == TotalTiles(list.list.counts));
        for (auto c : list.list.counts)
            Require(c >= 0 && c <= kMaxCopies);
        if (list.list.count <= kMaxTilesInHand)
            Require(parsed.ok && parsed.hand.calls.Empty() && parsed.hand.Counts() == list.list.counts && parsed.hand.reds == list.list.reds);
    } else {
        CheckReason(list.error);
    }
    if (parsed.ok && parsed.hand.calls.Empty())
        Require(list.ok && list.list.counts == parsed.hand.Counts() && list.list.reds == parsed.hand.reds);
    // In pieces, cut where the first two bytes say.
    const std::size_t cut1 = size == 0 ? 0 : data[0] % (size + 1);
    const std::size_t cut2 = size < 2 ? cut1 : std::max(cut1, static_cast<std::size_t>(data[1]) % (size + 1));
    MpszReader whole, pieces;
    whole.Feed(text);
    pieces.Feed(text.substr(0, cut1));
    pieces.Feed(text.substr(cut1, cut2 - cut1));
    pieces.Feed(text.substr(cut2));
    Require(pieces.ContentBegin() == whole.ContentBegin() && pieces.ContentEnd() == whole.ContentEnd());
    Require(whole.ContentBegin() <= whole.ContentEnd() && whole.ContentEnd() <= size);
    const MpszParse in_pieces = pieces.Finish();
    Require(in_pieces.ok == parsed.ok && in_pieces.error == parsed.error);
    Require(in_pieces.hand.count == parsed.hand.count && in_pieces.hand.tiles == parsed.hand.tiles);
    Require(in_pieces.hand.calls == parsed.hand.calls && in_pieces.hand.reds == parsed.hand.reds);
    MpszReader list_pieces(MpszMode::List);
    list_pieces.Feed(text.substr(0, cut1));
    list_pieces.Feed(text.substr(cut1, cut2 - cut1));
    list_pieces.Feed(text.substr(cut2));
    const MpszListParse list_in_pieces = list_pieces.FinishList();
    Require(list_in_pieces.ok == list.ok && list_in_pieces.error == list.error && list_in_pieces.list.counts == list.list.counts);
    Writer json;
    json.String(text);
    CheckJsonString(json.View());
    // A real JSON parser reads it back: the same text where it was UTF-8.
    const nlohmann::json read = nlohmann::json::parse(json.View().begin(), json.View().end(), nullptr, false);
    Require(read.is_string());
    bool utf8 = true;
    for (std::size_t i = 0, length; utf8 && i < size; i += length)
        utf8 = (length = DecodeUtf8(text, i)) != 0;
    Require(!utf8 || read.get<std::string>() == text);
    return 0;
}
