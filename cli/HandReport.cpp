#include "cli/HandReport.h"

#include "analysis/CalcOutcome.h"
#include "analysis/Explain.h"
#include "analysis/HandState.h"
#include "analysis/Mpsz.h"
#include "cli/ExplainReport.h"
#include "cli/JsonText.h"

namespace {

void AppendTile(std::string& out, TileIndex k)
{
    out += static_cast<char>('1' + k % 9);
    out += kSuitLetters[k / 9];
}

void AppendNumber(std::string& out, int n)
{
    char digits[12];
    int length = 0;
    unsigned value = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        digits[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (n < 0)
        out += '-';
    while (length > 0)
        out += digits[--length];
}

// Copies of the wait that are not in the hand as entered: the ones still to draw.
int Remaining(const HandState& state, TileIndex wait)
{
    return kMaxCopies - state.Hand[static_cast<std::size_t>(wait)];
}

// explanation is null without --explain.
void AppendText(std::string& out, std::string_view hand, const HandState& state, int tiles, const CalcOutcome& outcome, const HandExplanation* explanation)
{
    out.append(hand);
    out += '\n';
    if (tiles != kMaxTilesInHand && tiles != kMaxTilesInHand - 1) {
        out += "  13枚か14枚の手だけを調べます (この手は";
        AppendNumber(out, tiles);
        out += "枚)\n";
        return;
    }
    if (outcome.header == ResultHeader::Complete) {
        out += "  上がっています\n";
        if (explanation)
            AppendCompleteSplitsText(out, explanation->complete_splits);
    } else if (outcome.header == ResultHeader::NotWaiting) {
        out += "  聴牌していません\n";
    }
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        out += "  ";
        if (row.discard) {
            AppendTile(out, *row.discard);
            out += "切りで";
        }
        for (std::size_t i = 0; i < row.waits.size(); ++i) {
            if (i != 0 || row.discard)
                out += ' ';
            AppendTile(out, row.waits[i]);
        }
        out += "待ち (残り";
        int total = 0;
        for (TileIndex wait : row.waits) {
            out += ' ';
            AppendNumber(out, Remaining(state, wait));
            total += Remaining(state, wait);
        }
        out += " 計";
        AppendNumber(out, total);
        out += ")\n";
        if (explanation)
            AppendRowExplainText(out, explanation->rows[r]);
    }
}

void AppendJson(std::string& out, std::string_view hand, const HandState& state, int tiles, const CalcOutcome& outcome, const HandExplanation* explanation)
{
    out += "{\"hand\": ";
    AppendJsonString(out, hand);
    out += ", \"tiles\": ";
    AppendNumber(out, tiles);
    out += ", \"header\": ";
    switch (outcome.header) {
    case ResultHeader::Complete:
        out += "\"complete\"";
        break;
    case ResultHeader::NotWaiting:
        out += "\"not_waiting\"";
        break;
    case ResultHeader::None:
        out += "null";
        break;
    }
    if (explanation) {
        out += ", \"complete_splits\": ";
        AppendCompleteSplitsJson(out, explanation->complete_splits, outcome.header == ResultHeader::Complete);
    }
    out += ", \"rows\": [";
    for (std::size_t r = 0; r < outcome.rows.size(); ++r) {
        const WaitRow& row = outcome.rows[r];
        if (r != 0)
            out += ", ";
        out += "{\"discard\": ";
        if (row.discard) {
            out += '"';
            AppendTile(out, *row.discard);
            out += '"';
        } else {
            out += "null";
        }
        out += ", \"waits\": [";
        for (std::size_t i = 0; i < row.waits.size(); ++i) {
            if (i != 0)
                out += ", ";
            out += '"';
            AppendTile(out, row.waits[i]);
            out += '"';
        }
        out += "], \"remaining\": [";
        for (std::size_t i = 0; i < row.waits.size(); ++i) {
            if (i != 0)
                out += ", ";
            AppendNumber(out, Remaining(state, row.waits[i]));
        }
        out += ']';
        if (explanation) {
            out += ", \"explain\": ";
            AppendRowExplainJson(out, explanation->rows[r]);
        }
        out += '}';
    }
    out += "]}\n";
}

bool IsHandSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

std::string_view TrimHand(std::string_view text)
{
    while (!text.empty() && IsHandSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsHandSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool ReportHand(std::string_view hand, const ReportOptions& options, std::string& out, std::string& err)
{
    const MpszParse parsed = ParseMpsz(hand);
    if (!parsed.ok) {
        err += "torvanel-cli: ";
        err.append(hand);
        err += ": ";
        err += parsed.error;
        err += '\n';
        if (options.json) {
            out += "{\"hand\": ";
            AppendJsonString(out, hand);
            out += ", \"error\": ";
            AppendJsonString(out, parsed.error);
            out += "}\n";
        }
        return false;
    }
    // The same path as the window: a fresh hand, each tile entered as a click
    // in the order written, then one press of the calculate button. The parser
    // has already refused a fifth copy and a fifteenth tile, so no click fails.
    HandState state;
    for (int i = 0; i < parsed.hand.count; ++i)
        state.AddTile(parsed.hand.tiles[static_cast<std::size_t>(i)]);
    const CalcOutcome outcome = state.Calculate(options.furiten);
    HandExplanation explanation;
    if (options.explain)
        explanation = ExplainOutcome(state.Hand, outcome);
    const HandExplanation* explained = options.explain ? &explanation : nullptr;
    if (options.json)
        AppendJson(out, hand, state, parsed.hand.count, outcome, explained);
    else
        AppendText(out, hand, state, parsed.hand.count, outcome, explained);
    return true;
}
