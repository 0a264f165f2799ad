// The page's entry into the analysis: the answer torvanel-cli --json
// --efficiency --explain --score gives for one line, written by the CLI's own
// report code, and the tiles of a hand for the page to draw.

#include "analysis/Mpsz.h"
#include "analysis/SituationWords.h"
#include "cli/HandLine.h"
#include "cli/TileList.h"
#include "cli/Writer.h"

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

namespace {

// The last text handed to the page; it stays valid until the next call.
std::string g_text;

const char* Hand(const std::string& text)
{
    g_text = text;
    return g_text.c_str();
}

} // namespace

extern "C" {

// The JSON object of the line (no newline after it): the answer, or the
// error object of a refused line. river and seen are mpsz lists as --river
// and --seen take them, situation the words that the situation options of
// --score give every line ("tsumo seat=E dora=3m"). When one of those is
// refused, the answer is "" and torvanel_usage_error() says why, as the CLI's
// usage error does.
EMSCRIPTEN_KEEPALIVE const char* torvanel_answer(const char* hand, int furiten, const char* river, const char* seen, const char* situation)
{
    ReportOptions options;
    options.Use(Format::Json);
    AnswerOptions& asked = options.answer;
    asked.efficiency = true;
    asked.explain = true;
    asked.score = true;
    asked.furiten = furiten != 0;
    std::string error;
    if (!ReadTileList(river, asked.seen.river, error)) {
        g_text = "--river: " + error;
        return "";
    }
    if (!ReadTileList(seen, asked.seen.elsewhere, error)) {
        g_text = "--seen: " + error;
        return "";
    }
    if (!ReadSituationWords(situation, asked.situation, error)) {
        g_text = error;
        return "";
    }
    static Writer out(1 << 16);
    static Writer err(1 << 12);
    out.Clear();
    err.Clear();
    ReportHand(hand, options, out, err);
    std::string_view line = out.View();
    while (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    return Hand(std::string(line));
}

// Why the last torvanel_answer gave "".
EMSCRIPTEN_KEEPALIVE const char* torvanel_usage_error() { return g_text.c_str(); }

// The tiles of a line's hand (its situation words left out), or "!" and the
// reader's reason for a refused hand. The concealed tiles come in the order
// written, two characters each ("1m", "0p" for a red five); then each call
// as "|", its kind (c chi, p pon, o open quad, k closed quad), whose discard
// it took (0 none, 1 left, 2 across, 3 right), its tiles ascending, three
// characters each (the tile and '*' for the called one, else '.'), "/" and
// its text as the reader writes it ("[3-45m]").
EMSCRIPTEN_KEEPALIVE const char* torvanel_tiles(const char* line)
{
    const std::string_view text = SplitSituationWords(line).hand;
    const MpszParse parsed = ParseMpsz(text);
    if (!parsed.ok)
        return Hand("!" + parsed.error);
    const MpszHand& hand = parsed.hand;
    std::string tiles;
    const auto append = [&](TileIndex k, bool red) {
        tiles += red ? '0' : static_cast<char>('1' + k % 9);
        tiles += kSuitLetters[static_cast<std::size_t>(k / 9)];
    };
    // The reader counts the red fives of each suit; the first fives of the
    // suit written are the ones shown red.
    RedsBySuit reds = hand.reds;
    for (int i = 0; i < hand.count; ++i) {
        const TileIndex k = hand.tiles[static_cast<std::size_t>(i)];
        const bool five = k < kFirstHonour && k % 9 == 4;
        const bool red = five && reds[static_cast<std::size_t>(k / 9)] > 0;
        if (red)
            --reds[static_cast<std::size_t>(k / 9)];
        append(k, red);
    }
    for (const Meld& call : hand.calls) {
        static constexpr char kKinds[] = { 'c', 'p', 'o', 'k' };
        tiles += '|';
        tiles += kKinds[static_cast<std::size_t>(call.kind)];
        tiles += static_cast<char>('0' + static_cast<int>(call.from));
        TileCounts counts {};
        call.AddTo(counts);
        int call_reds = call.reds;
        // The called tile is the last of its kind in the call.
        for (TileIndex k = 0; k < kTileKinds; ++k)
            for (int c = 0; c < counts[static_cast<std::size_t>(k)]; ++c) {
                const bool red = k < kFirstHonour && k % 9 == 4 && call_reds > 0;
                if (red)
                    --call_reds;
                append(k, red);
                tiles += k == call.called && c == counts[static_cast<std::size_t>(k)] - 1 ? '*' : '.';
            }
        tiles += '/';
        tiles += ToMpsz(call);
    }
    return Hand(tiles);
}

} // extern "C"
