#include "cli/EfficiencyReport.h"

#include "analysis/Efficiency.h"
#include "analysis/Mpsz.h"
#include "analysis/Shanten.h"
#include "analysis/Utf8.h"
#include "cli/HandReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

TileSet KindsIn(const TileCounts& counts)
{
    TileSet kinds;
    for (TileIndex k = 0; k < kTileKinds; ++k)
        if (counts[static_cast<std::size_t>(k)] > 0)
            kinds.Insert(k);
    return kinds;
}

// 和了 (complete), 聴牌 (waiting) or N向聴.
void AppendShantenWords(std::string& out, int shanten)
{
    // The order of the tests matters: anything negative reads as complete, and kNoShanten has no
    // wording of its own here. A shanten of 2 gives "2向聴".
    if (shanten < 0) {
        out += "和了";
    } else if (shanten == 0) {
        out += "聴牌";
    } else {
        AppendNumber(out, shanten);
        out += "向聴";
    }
}

EfficiencyTable TableOf(const TileCounts& hand, const TileCounts& remaining, const SeenTiles& seen)
{
    return *Efficiency(hand, remaining, KindsIn(seen.river));
}

} // namespace

namespace {

// The ASCII form of a character of a tile list: itself, or for the full-width
// digits, suit letters and space (as a Japanese input method types them) their
// half-width ones; 0 for anything else.
char TileListForm(char32_t code)
{
    // The ideographic space lies outside the full-width block, so the subtraction below would miss
    // it.
    if (code == 0x3000)
        return ' ';
    // The full-width forms run parallel to ASCII at a fixed distance: U+FF11 minus 0xFEE0 is 0x31,
    // the digit 1.
    const char32_t ascii = code >= 0xFF01 && code <= 0xFF5E ? code - 0xFEE0 : code;
    if (ascii == ' ' || (ascii >= '0' && ascii <= '9'))
        return static_cast<char>(ascii);
    for (const char letter : kSuitLetters)
        if (ascii == static_cast<char32_t>(letter))
            return letter;
    return 0;
}

// A character named so that the message stays printable whatever it is.
std::string DescribeCharacter(char32_t code, bool broken)
{
    // Room for the longest text, "character U+10FFFF", which has 18 characters and the closing
    // zero.
    char text[32];
    if (broken)
        std::snprintf(text, sizeof text, "byte 0x%02X", static_cast<unsigned>(code));
    else if (code >= 0x21 && code <= 0x7E)
        std::snprintf(text, sizeof text, "character '%c'", static_cast<char>(code));
    else
        std::snprintf(text, sizeof text, "character U+%04X", static_cast<unsigned>(code));
    return text;
}

} // namespace

bool ParseTileList(std::string_view text, TileCounts& counts, std::string& error)
{
    counts = {};
    TileCounts group {}; // the digits waiting for their suit letter, by rank
    bool pending = false;
    bool red = false; // a 0 among them
    std::size_t position = 0; // in characters, from 1
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char decoded = DecodeUtf8(text.substr(i));
        const bool broken = decoded.length == 0;
        const char32_t code = broken ? static_cast<unsigned char>(text[i]) : decoded.code;
        i += broken ? 1 : decoded.length;
        ++position;
        const char c = broken ? 0 : TileListForm(code);
        if (c == ' ')
            continue;
        if (c >= '0' && c <= '9') {
            ++group[static_cast<std::size_t>(c == '0' ? 4 : c - '1')];
            pending = true;
            red = red || c == '0';
            continue;
        }
        if (c == 0) {
            error = "unexpected " + DescribeCharacter(code, broken) + " at position " + std::to_string(position);
            return false;
        }
        const std::size_t suit = std::string_view(kSuitLetters.data(), kSuitLetters.size()).find(c);
        if (!pending) {
            error = "suit letter '" + std::string(1, c) + "' with no digits at position " + std::to_string(position);
            return false;
        }
        if (suit == 3 && red) {
            error = "no honour 0z (0 is a red five of m, p or s)";
            return false;
        }
        for (int rank = 0; rank < 9; ++rank) {
            const std::int32_t n = group[static_cast<std::size_t>(rank)];
            if (n == 0)
                continue;
            if (suit == 3 && rank >= kTileKinds - kFirstHonour) {
                error = "no honour " + std::to_string(rank + 1) + "z";
                return false;
            }
            counts[static_cast<std::size_t>(KindOf(suit, rank + 1))] += n;
        }
        group = {};
        pending = false;
        red = false;
    }
    if (pending) {
        error = "digits with no suit letter after them";
        return false;
    }
    return true;
}

bool RemainingOf(const TileCounts& hand, const SeenTiles& seen, TileCounts& remaining, std::string& error)
{
    remaining = RemainingCopies(hand, seen.river, seen.elsewhere);
    // One pass for the smallest count settles the usual case; the search for a kind to name runs
    // only after a negative one.
    int least = kMaxCopies;
    for (const int copies : remaining)
        least = std::min(least, copies);
    if (least >= 0)
        return true;
    for (TileIndex k = 0; k < kTileKinds; ++k) {
        if (remaining[static_cast<std::size_t>(k)] >= 0)
            continue;
        // A remaining count of -1 means 4 - (-1) = 5 copies were counted. Only the first such kind
        // is named.
        error = TileName(k) + " is counted " + std::to_string(kMaxCopies - remaining[static_cast<std::size_t>(k)])
            + " times in the hand, the river and the seen tiles (a kind has 4)";
        return false;
    }
    return true;
}

void AppendShantenJson(std::string& out, const TileCounts& hand, int tiles)
{
    out += "\"shanten\": ";
    if (!ShantenApplies(tiles)) {
        out += "null";
        return;
    }
    const Shanten s = *ShantenOf(hand);
    // Written into a buffer and appended at once: every JSON line has it.
    char text[96];
    char* at = text;
    const auto put = [&at](std::string_view piece) {
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    };
    const auto value = [&](std::optional<int> form) {
        if (!form) {
            put("null");
            return;
        }
        int shanten = *form;
        if (shanten < 0) {
            *at++ = '-';
            shanten = -shanten;
        }
        if (shanten >= 10)
            *at++ = static_cast<char>('0' + shanten / 10);
        *at++ = static_cast<char>('0' + shanten % 10);
    };
    put("{\"least\": ");
    value(s.least);
    put(", \"regular\": ");
    value(s.regular);
    put(", \"pairs\": ");
    value(s.pairs);
    put(", \"orphans\": ");
    value(s.orphans);
    *at++ = '}';
    out.append(text, static_cast<std::size_t>(at - text));
}

void AppendEfficiencyJson(std::string& out, const TileCounts& hand, int tiles, const TileCounts& remaining, const SeenTiles& seen)
{
    out += "\"efficiency\": ";
    if (!ShantenApplies(tiles)) {
        out += "null";
        return;
    }
    const EfficiencyTable table = TableOf(hand, remaining, seen);
    // The rows are written into a buffer on the stack and appended at once:
    // a 14-tile hand's table may list hundreds of tiles. At most 14 rows of at
    // most 34 tiles take less than 14 * (34 * 9 + 120) bytes.
    char buffer[14 * (34 * 9 + 120)];
    char* p = buffer;
    const auto put = [&](std::string_view text) {
        std::memcpy(p, text.data(), text.size());
        p += text.size();
    };
    const auto put_number = [&](int n) {
        if (n >= 0 && n < 10) { // every remaining count, most shanten figures
            *p++ = static_cast<char>('0' + n);
            return;
        }
        if (n < 0) {
            *p++ = '-';
            n = -n;
        }
        char digits[12];
        int length = 0;
        do {
            digits[length++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0);
        while (length > 0)
            *p++ = digits[--length];
    };
    const auto put_tile = [&](TileIndex k) {
        *p++ = '"';
        p = WriteTileName(p, k);
        *p++ = '"';
    };
    *p++ = '[';
    for (int r = 0; r < table.count; ++r) {
        const EfficiencyRow& row = table.rows[static_cast<std::size_t>(r)];
        if (r != 0)
            put(", ");
        put("{\"discard\": ");
        if (row.discard)
            put_tile(*row.discard);
        else
            put("null");
        put(", \"shanten\": ");
        put_number(row.shanten);
        put(", \"tiles\": [");
        bool first = true;
        for (TileIndex k : row.tiles) {
            if (!first)
                put(", ");
            first = false;
            put_tile(k);
        }
        put("], \"remaining\": [");
        first = true;
        for (TileIndex k : row.tiles) {
            if (!first)
                put(", ");
            first = false;
            put_number(remaining[static_cast<std::size_t>(k)]);
        }
        put("], \"total\": ");
        put_number(row.total);
        put(row.furiten ? ", \"furiten\": true}" : ", \"furiten\": false}");
    }
    *p++ = ']';
    out.append(buffer, static_cast<std::size_t>(p - buffer));
}

void AppendEfficiencyText(std::string& out, const TileCounts& hand, int tiles, const TileCounts& remaining, const SeenTiles& seen)
{
    if (!ShantenApplies(tiles))
        return;
    const Shanten s = *ShantenOf(hand);
    out += "  ";
    AppendShantenWords(out, s.least);
    out += " (一般形 ";
    AppendShantenWords(out, s.regular);
    if (s.pairs && s.orphans) {
        out += ", 七対子 ";
        AppendShantenWords(out, *s.pairs);
        out += ", 国士無双 ";
        AppendShantenWords(out, *s.orphans);
    }
    out += ")\n";
    const EfficiencyTable table = TableOf(hand, remaining, seen);
    for (int r = 0; r < table.count; ++r) {
        const EfficiencyRow& row = table.rows[static_cast<std::size_t>(r)];
        out += "  ";
        if (row.discard) {
            out += "打";
            AppendTile(out, *row.discard);
            out += ' ';
            AppendShantenWords(out, row.shanten);
            out += ' ';
        }
        out += "受け入れ";
        if (row.tiles.Empty())
            out += " なし";
        for (TileIndex k : row.tiles) {
            out += ' ';
            AppendTile(out, k);
        }
        out += " (残り";
        for (TileIndex k : row.tiles) {
            out += ' ';
            AppendNumber(out, remaining[static_cast<std::size_t>(k)]);
        }
        out += " 計";
        AppendNumber(out, row.total);
        out += "枚)";
        if (row.furiten)
            out += " フリテン";
        out += '\n';
    }
}
