// The page's entry into the analysis: the answer torvanel-cli --json
// --efficiency --explain --score gives for one line, written by the CLI's own
// report code, and the tiles of a hand for the page to draw.

#include "analysis/Mpsz.h"
#include "analysis/SituationWords.h"
#include "analysis/Utf8.h"
#include "cli/EfficiencyReport.h"
#include "cli/HandReport.h"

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

// The ASCII form of a character of a hand the reader has accepted: full-width
// digits and letters as their ASCII forms, anything else as 0.
char AsciiForm(char32_t code)
{
    if (code >= U'\uFF01' && code <= U'\uFF5E')
        code -= 0xFEE0;
    return code < 0x80 ? static_cast<char>(code) : '\0';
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
    options.json = true;
    options.efficiency = true;
    options.explain = true;
    options.score = true;
    options.furiten = furiten != 0;
    std::string error;
    if (!ParseTileList(river, options.seen.river, error)) {
        g_text = "--river: " + error;
        return "";
    }
    if (!ParseTileList(seen, options.seen.elsewhere, error)) {
        g_text = "--seen: " + error;
        return "";
    }
    if (!ReadSituationWords(situation, options.situation, error)) {
        g_text = error;
        return "";
    }
    std::string out;
    std::string err;
    ReportHand(hand, options, out, err);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return Hand(out);
}

// Why the last torvanel_answer gave "".
EMSCRIPTEN_KEEPALIVE const char* torvanel_usage_error() { return g_text.c_str(); }

// The tiles of a line's hand (its situation words left out) in the order
// written, two characters each ("1m", "0p" for a red five), or "!" and the
// reader's reason for a refused hand.
EMSCRIPTEN_KEEPALIVE const char* torvanel_tiles(const char* line)
{
    const std::string_view text = SplitSituationWords(line).hand;
    const MpszParse parsed = ParseMpsz(text);
    if (!parsed.ok)
        return Hand("!" + parsed.error);
    // The reader keeps a red five as its 5; which fives were written as 0 is
    // read here from the accepted text, group by group.
    std::string tiles;
    std::string group;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char decoded = DecodeUtf8(text.substr(i));
        i += decoded.length != 0 ? decoded.length : 1;
        const char c = AsciiForm(decoded.code);
        if (c >= '0' && c <= '9') {
            group += c;
        } else if (c == 'm' || c == 'p' || c == 's' || c == 'z') {
            for (char digit : group) {
                tiles += digit;
                tiles += c;
            }
            group.clear();
        }
    }
    return Hand(tiles);
}

} // extern "C"
