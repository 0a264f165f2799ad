#include "analysis/Mpsz.h"

#include "analysis/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// Stands for a byte that starts no well-formed UTF-8 sequence.
constexpr char32_t kBrokenByte = 0x110000;

constexpr std::string_view kOnlyAllowed = ": only digits, the suit letters m p s z and spaces may appear";

// The suit of each byte that is a suit letter (kSuitLetters), -1 for the others.
constexpr std::array<signed char, 256> kSuitOfByte = [] {
    std::array<signed char, 256> suits {};
    suits.fill(-1);
    for (std::size_t suit = 0; suit < kSuitLetters.size(); ++suit)
        suits[static_cast<unsigned char>(kSuitLetters[suit])] = static_cast<signed char>(suit);
    return suits;
}();

int SuitOfLetter(char c)
{
    return kSuitOfByte[static_cast<unsigned char>(c)];
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The brackets of a call and its direction marks.
bool IsCallSymbol(char c)
{
    return c == '[' || c == ']' || c == '(' || c == ')' || c == '-' || c == '=' || c == '+';
}

// The ASCII form of a character: itself for ASCII; for the full-width forms
// of the digits, the suit letters, the brackets and marks of a call and the
// space, their half-width ones
// (U+FF01..U+FF5E mirror ASCII 0x21..0x7E); 0 for anything else.
char AsciiForm(char32_t code)
{
    if (code < 0x80)
        return static_cast<char>(code);
    if (code == 0x3000)
        return ' ';
    if (code >= 0xFF01 && code <= 0xFF5E) {
        const char ascii = static_cast<char>(code - 0xFEE0);
        if (IsDigit(ascii) || SuitOfLetter(ascii) >= 0 || IsCallSymbol(ascii))
            return ascii;
    }
    return 0;
}

bool IsWhiteAroundTheHand(char c)
{
    return c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Names a character so that the reason stays readable and valid UTF-8 whatever
// the input holds: control characters and broken bytes are shown as numbers.
std::string DescribeCharacter(char32_t code, std::string_view bytes)
{
    char buffer[32];
    if (code == kBrokenByte) {
        std::snprintf(buffer, sizeof buffer, "byte 0x%02X", static_cast<unsigned char>(bytes[0]));
        return buffer;
    }
    if (code >= 0x21 && code <= 0x7E) {
        std::snprintf(buffer, sizeof buffer, "character '%c'", static_cast<char>(code));
        return buffer;
    }
    if (code < 0x80 || IsC1Control(code)) {
        std::snprintf(buffer, sizeof buffer, "character U+%04X", static_cast<unsigned>(code));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, " (U+%04X)", static_cast<unsigned>(code));
    return "character '" + std::string(bytes) + "'" + buffer;
}

std::string AtPosition(std::uint64_t index)
{
    return " at position " + std::to_string(index + 1);
}

} // namespace

std::string TileName(TileIndex k)
{
    if (k < 0 || k >= kTileKinds)
        return "?";
    char name[2];
    WriteTileName(name, k);
    return std::string(name, sizeof name);
}

std::string ToMpsz(const TileCounts& counts)
{
    std::string text;
    for (int suit = 0; suit < kParts; ++suit) {
        const int first = KindOf(suit, 1);
        const int last = suit == kHonourPart ? kTileKinds : first + kSuitKinds;
        bool any = false;
        for (int k = first; k < last; ++k) {
            for (int c = 0; c < counts[k]; ++c) {
                text += static_cast<char>('1' + k - first);
                any = true;
            }
        }
        if (any)
            text += kSuitLetters[suit];
    }
    return text;
}

char* ToMpszAt(char* at, const Meld& call)
{
    std::array<TileIndex, kMaxCopies> kinds {};
    const int tiles = call.Tiles();
    for (int i = 0; i < tiles; ++i)
        kinds[static_cast<std::size_t>(i)] = call.kind == MeldKind::Chi ? call.first + i : call.first;
    // The tile the mark follows: the called kind's first in a chi, the last
    // tile of a pon or quad.
    int marked = tiles - 1;
    if (call.kind == MeldKind::Chi)
        for (int i = tiles - 1; i >= 0; --i)
            if (kinds[static_cast<std::size_t>(i)] == call.called)
                marked = i;
    *at++ = call.kind == MeldKind::ClosedQuad ? '(' : '[';
    int reds = call.reds;
    for (int i = 0; i < tiles; ++i) {
        const TileIndex k = kinds[static_cast<std::size_t>(i)];
        const bool red = k < kFirstHonour && RankOf(k) == 5 && reds > 0;
        reds -= red ? 1 : 0;
        *at++ = red ? '0' : static_cast<char>('0' + RankOf(k));
        if (i == marked && call.from != CalledFrom::None)
            *at++ = call.from == CalledFrom::Left ? '-' : call.from == CalledFrom::Across ? '='
                                                                                          : '+';
    }
    *at++ = kSuitLetters[static_cast<std::size_t>(SuitOf(call.first))];
    *at++ = call.kind == MeldKind::ClosedQuad ? ')' : ']';
    return at;
}

std::string ToMpsz(const Meld& call)
{
    std::array<char, kMeldTextBytes> text;
    return std::string(text.data(), static_cast<std::size_t>(ToMpszAt(text.data(), call) - text.data()));
}

TileCounts MpszHand::Counts() const
{
    TileCounts counts {};
    for (int i = 0; i < count; ++i)
        ++counts[static_cast<std::size_t>(tiles[static_cast<std::size_t>(i)])];
    return counts;
}

TileCounts MpszHand::AllCounts() const
{
    TileCounts counts = Counts();
    calls.AddTo(counts);
    return counts;
}

void MpszReader::Feed(std::string_view piece)
{
    std::size_t i = 0;
    if (!m_refused && m_sequence_length == 0 && m_white == 0 && !m_list && m_call == 0 && m_calls.Empty())
        i = FeedPlain(piece);
    for (; i < piece.size(); ++i)
        FeedByte(static_cast<unsigned char>(piece[i]), m_fed + i);
    m_fed += piece.size();
}

// The common case at full speed, with the counts in locals: a hand's ASCII
// digits, suit letters and spaces before any call. Returns the index of the
// first byte it leaves to FeedByte (anything else, a fifteenth digit, or all
// after a refusal).
std::size_t MpszReader::FeedPlain(std::string_view piece)
{
    const char* const data = piece.data();
    const std::size_t size = piece.size();
    std::size_t i = 0;
    if (!m_started) {
        while (i < size && data[i] == ' ')
            ++i;
        if (i == size || (!IsDigit(data[i]) && SuitOfLetter(data[i]) < 0))
            return i;
        m_started = true;
        m_content_begin = m_fed + i;
    }
    const std::size_t first = i;
    int count = m_count;
    std::uint64_t position = m_position;
    for (; i < size; ++i) {
        const char c = data[i];
        const unsigned digit = static_cast<unsigned char>(c - '0');
        if (digit <= 9) {
            if (count == kMaxTilesInHand)
                break;
            m_positions[static_cast<std::size_t>(count)] = position++;
            m_tiles[static_cast<std::size_t>(count++)] = static_cast<TileIndex>(digit);
        } else if (c == ' ') {
            ++position;
        } else if (const int suit = SuitOfLetter(c); suit >= 0 && m_group_start != count) {
            ++position;
            if (!CloseGroup(suit, count, m_reds)) {
                ++i;
                break;
            }
        } else {
            break;
        }
    }
    m_count = count;
    m_position = position;
    // The hand read here ends after its last byte that is not a space.
    std::size_t end = i;
    while (end > first && data[end - 1] == ' ')
        --end;
    if (end > first)
        m_content_end = m_fed + end;
    return i;
}

void MpszReader::FeedByte(unsigned char byte, std::uint64_t offset)
{
    if (m_sequence_length == 0 && byte < 0x80) {
        const char c = static_cast<char>(byte);
        Take(byte, std::string_view(&c, 1), offset, offset + 1);
        return;
    }
    if (m_sequence_length == 0)
        m_sequence_begin = offset;
    m_sequence[m_sequence_length++] = byte;
    const std::string_view bytes(reinterpret_cast<const char*>(m_sequence.data()), m_sequence_length);
    const Utf8Char character = DecodeUtf8(bytes);
    if (character.cut_short)
        return;
    if (character.length == 0) {
        TakeBrokenSequence();
        return;
    }
    m_sequence_length = 0;
    Take(character.code, bytes, m_sequence_begin, offset + 1);
}

// The first byte held starts no character: it stands for itself, and the
// bytes after it are read again.
void MpszReader::TakeBrokenSequence()
{
    const std::array<unsigned char, 4> held = m_sequence;
    const std::size_t length = m_sequence_length;
    const std::uint64_t begin = m_sequence_begin;
    m_sequence_length = 0;
    const char lead = static_cast<char>(held[0]);
    Take(kBrokenByte, std::string_view(&lead, 1), begin, begin + 1);
    for (std::size_t k = 1; k < length; ++k)
        FeedByte(held[k], begin + k);
}

void MpszReader::Take(char32_t code, std::string_view bytes, std::uint64_t begin, std::uint64_t end)
{
    const char symbol = code == kBrokenByte ? 0 : AsciiForm(code);
    if (symbol == ' ') {
        if (m_started)
            ++m_position;
        return;
    }
    if (IsWhiteAroundTheHand(symbol)) {
        if (!m_started)
            return;
        if (m_white == 0) {
            m_white = symbol;
            m_white_position = m_position;
        }
        ++m_position;
        return;
    }
    if (!m_started) {
        m_started = true;
        m_content_begin = begin;
    }
    m_content_end = end;
    if (m_refused)
        return;
    if (m_white != 0) {
        RefuseCharacter(static_cast<unsigned char>(m_white), {}, m_white_position);
        return;
    }
    if (symbol == 0) {
        RefuseCharacter(code, bytes, m_position);
        return;
    }
    TakeSymbol(symbol, code, bytes);
}

// Turns the digits from m_group_start up to count into kinds of suit, its red
// fives counted into reds; false when that refuses the text.
inline bool MpszReader::CloseGroup(int suit, int count, RedsBySuit& reds)
{
    for (int t = m_group_start; t < count; ++t) {
        const std::size_t slot = static_cast<std::size_t>(t);
        const int digit = m_tiles[slot];
        TileIndex kind;
        if (suit == kHonourPart) {
            if (digit < 1 || digit > kHonourKinds) {
                RefuseHonour(digit, m_positions[slot]);
                return false;
            }
            kind = kFirstHonour + digit - 1;
        } else {
            // 0 is the red five, the same kind as 5.
            if (digit == 0) {
                kind = KindOf(suit, 5);
                ++reds[static_cast<std::size_t>(suit)];
            } else {
                kind = KindOf(suit, digit);
            }
        }
        if (++m_counts[static_cast<std::size_t>(kind)] > kMaxCopies) {
            RefuseFifthCopy(kind);
            return false;
        }
        m_tiles[slot] = kind;
    }
    m_group_start = count;
    return true;
}

// A list keeps its counts and lets its closed group go, so that its next
// group may again hold as many digits as one suit can.
void MpszReader::CloseListGroup(int suit)
{
    if (!CloseGroup(suit, m_count, m_reds))
        return;
    m_list_count += m_count;
    m_count = 0;
    m_group_start = 0;
}

void MpszReader::TakeSymbol(char symbol, char32_t code, std::string_view bytes)
{
    if (m_call != 0) {
        TakeCallSymbol(symbol, m_position++);
        return;
    }
    // The counts in locals: a store into m_counts or m_tiles could otherwise
    // be taken to change them.
    const std::uint64_t position = m_position++;
    const int count = m_count;
    if (IsDigit(symbol)) {
        if (!m_calls.Empty()) {
            Refuse("'" + std::string(1, symbol) + "'" + AtPosition(position) + " comes after a call: the concealed tiles are written first, then the calls");
            return;
        }
        if (count == (m_list ? kGroupDigits : kMaxTilesInHand)) {
            if (m_list)
                RefuseLongGroup(symbol, position);
            else
                RefuseFifteenth(symbol, position);
            return;
        }
        m_positions[static_cast<std::size_t>(count)] = position;
        m_tiles[static_cast<std::size_t>(count)] = symbol - '0';
        m_count = count + 1;
        return;
    }
    const int suit = SuitOfLetter(symbol);
    if (suit >= 0) {
        if (m_group_start == count)
            RefuseLetter(symbol, position);
        else if (m_list)
            CloseListGroup(suit);
        else
            CloseGroup(suit, count, m_reds);
        return;
    }
    if (!m_list && (symbol == '[' || symbol == '(')) {
        OpenCall(symbol, position);
        return;
    }
    if (!m_list && (symbol == ']' || symbol == ')')) {
        Refuse("'" + std::string(1, symbol) + "'" + AtPosition(position) + " closes no call");
        return;
    }
    RefuseCharacter(code, bytes, position);
}

void MpszReader::OpenCall(char bracket, std::uint64_t position)
{
    if (m_group_start != m_count) {
        RefuseDigitsWithoutLetter(m_group_start, m_count);
        return;
    }
    const int size = m_count + 3 * (m_calls.count + 1);
    if (size > kMaxTilesInHand) {
        Refuse("more than 14 tiles (the call" + AtPosition(position) + " makes " + std::to_string(size) + ")");
        return;
    }
    m_call = bracket;
    m_call_position = position;
    m_call_end = m_count;
    m_call_suit = -1;
    m_call_reds = {};
    m_mark = 0;
    m_call_text[0] = bracket;
    m_call_length = 1;
}

void MpszReader::TakeCallSymbol(char symbol, std::uint64_t position)
{
    // The text of the call so far, with this character, names it in a reason.
    if (m_call_length < kCallText)
        m_call_text[m_call_length++] = symbol;
    if (IsDigit(symbol)) {
        if (m_call_suit >= 0) {
            RefuseCall("its tiles are of one suit, with one suit letter after them all");
            return;
        }
        if (m_call_end - m_count == kMaxCopies) {
            RefuseCall("a call must be three or four tiles");
            return;
        }
        m_positions[static_cast<std::size_t>(m_call_end)] = position;
        m_tiles[static_cast<std::size_t>(m_call_end++)] = symbol - '0';
        return;
    }
    if (const int suit = SuitOfLetter(symbol); suit >= 0) {
        if (m_call_suit >= 0) {
            RefuseCall("its tiles are of one suit, with one suit letter after them all");
            return;
        }
        if (m_call_end == m_count) {
            RefuseLetter(symbol, position);
            return;
        }
        m_group_start = m_count;
        if (CloseGroup(suit, m_call_end, m_call_reds))
            m_call_suit = suit;
        m_group_start = m_count;
        return;
    }
    switch (symbol) {
    case '-':
    case '=':
    case '+':
        MarkCall(symbol);
        return;
    case ']':
    case ')':
        CloseCall(symbol);
        return;
    case '[':
    case '(':
        RefuseCall("a call cannot hold another");
        return;
    default:
        // A character meant as a direction mark, most likely.
        if (std::ispunct(static_cast<unsigned char>(symbol)) != 0)
            RefuseCall("a call may come only from the left (-), across (=) or the right (+)");
        else
            RefuseCharacter(static_cast<unsigned char>(symbol), std::string_view(&symbol, 1), position);
    }
}

void MpszReader::MarkCall(char mark)
{
    if (m_call == '(') {
        RefuseCall("a closed quad takes no direction mark");
        return;
    }
    if (m_mark != 0) {
        RefuseCall("a call has at most one direction mark");
        return;
    }
    // Right after the called tile: the character before it is a digit.
    if (m_call_length < 3 || !IsDigit(m_call_text[m_call_length - 2])) {
        RefuseCall("a direction mark comes right after the called tile");
        return;
    }
    m_mark = mark;
    m_mark_after = m_call_end - 1 - m_count;
}

void MpszReader::CloseCall(char bracket)
{
    if ((m_call == '(') != (bracket == ')')) {
        RefuseCall(m_call == '(' ? "a call opened with '(' closes with ')'" : "a call opened with '[' closes with ']'");
        return;
    }
    const int tiles = m_call_end - m_count;
    if (tiles > 0 && m_call_suit < 0) {
        RefuseDigitsWithoutLetter(m_count, m_call_end);
        return;
    }
    if (tiles < 3) {
        RefuseCall("a call must be three or four tiles");
        return;
    }
    const auto kind_at = [&](int i) { return static_cast<TileIndex>(m_tiles[static_cast<std::size_t>(m_count + i)]); };
    TileIndex low = kind_at(0), high = kind_at(0);
    for (int i = 1; i < tiles; ++i) {
        low = std::min(low, kind_at(i));
        high = std::max(high, kind_at(i));
    }
    Meld meld;
    meld.first = low;
    meld.reds = m_call_suit != kHonourPart ? m_call_reds[static_cast<std::size_t>(m_call_suit)] : 0;
    const CalledFrom from = m_mark == '=' ? CalledFrom::Across : m_mark == '+' ? CalledFrom::Right
                                                                               : CalledFrom::Left;
    if (low == high) {
        if (tiles == 3 && m_call == '(') {
            RefuseCall("a closed quad must be four of a kind");
            return;
        }
        meld.kind = tiles == 3 ? MeldKind::Pon : m_mark != 0 ? MeldKind::OpenQuad
                                                             : MeldKind::ClosedQuad;
        meld.called = meld.kind == MeldKind::ClosedQuad ? NoTile : low;
        meld.from = meld.kind == MeldKind::ClosedQuad ? CalledFrom::None : from;
    } else if (m_call == '(') {
        RefuseCall("a closed quad must be four of a kind");
        return;
    } else if (tiles == 4) {
        RefuseCall("a quad must be four of a kind");
        return;
    } else {
        // Three different kinds of one suit two apart at most are a run.
        const TileIndex middle = kind_at(0) + kind_at(1) + kind_at(2) - low - high;
        if (m_call_suit == kHonourPart || high - low != 2 || middle != low + 1) {
            RefuseCall("a chi must be three tiles in a run");
            return;
        }
        if (m_mark != 0 && m_mark != '-') {
            RefuseCall("a chi may come only from the left (-)");
            return;
        }
        meld.kind = MeldKind::Chi;
        // Unmarked, the called tile is the one written first.
        meld.called = kind_at(m_mark != 0 ? m_mark_after : 0);
        meld.from = CalledFrom::Left;
    }
    m_calls.items[static_cast<std::size_t>(m_calls.count++)] = meld;
    m_call = 0;
    m_group_start = m_count;
}

// The reasons, out of the way of the common path.
void MpszReader::RefuseFifteenth(char digit, std::uint64_t position)
{
    Refuse("more than 14 tiles (the 15th is '" + std::string(1, digit) + "'" + AtPosition(position) + ")");
}

void MpszReader::RefuseLongGroup(char digit, std::uint64_t position)
{
    Refuse("more than " + std::to_string(kGroupDigits) + " digits before a suit letter (the next is '" + std::string(1, digit) + "'" + AtPosition(position) + ")");
}

void MpszReader::RefuseCharacter(char32_t code, std::string_view bytes, std::uint64_t position)
{
    Refuse("unexpected " + DescribeCharacter(code, bytes) + AtPosition(position) + std::string(kOnlyAllowed));
}

void MpszReader::RefuseLetter(char letter, std::uint64_t position)
{
    Refuse(std::string("suit letter '") + letter + "'" + AtPosition(position) + " has no digits before it");
}

void MpszReader::RefuseFifthCopy(TileIndex kind)
{
    Refuse("5 copies of " + TileName(kind));
}

void MpszReader::RefuseHonour(int digit, std::uint64_t position)
{
    Refuse("'" + std::to_string(digit) + "z'" + AtPosition(position) + " is no tile: the honours are 1z to 7z");
}

void MpszReader::RefuseDigitsWithoutLetter(int from, int to)
{
    std::string digits;
    for (int t = from; t < to; ++t)
        digits += static_cast<char>('0' + m_tiles[static_cast<std::size_t>(t)]);
    Refuse("digits '" + digits + "' from position " + std::to_string(m_positions[static_cast<std::size_t>(from)] + 1) + " have no suit letter after them");
}

void MpszReader::RefuseCall(std::string_view what)
{
    Refuse("call '" + std::string(m_call_text.data(), m_call_length) + "'" + AtPosition(m_call_position) + ": " + std::string(what));
}

void MpszReader::Refuse(std::string reason)
{
    m_refused = true;
    m_error = std::move(reason);
}

MpszParse MpszReader::Finish()
{
    while (m_sequence_length > 0) // the text ends inside a character
        TakeBrokenSequence();
    if (!m_refused && m_group_start != m_count)
        RefuseDigitsWithoutLetter(m_group_start, m_count);
    if (!m_refused && m_call != 0)
        Refuse("call '" + std::string(m_call_text.data(), m_call_length) + "' from position " + std::to_string(m_call_position + 1) + " has no '" + (m_call == '(' ? ")" : "]") + "' after it");
    MpszParse result;
    result.ok = !m_refused;
    if (result.ok) {
        std::copy_n(m_tiles.begin(), m_count, result.hand.tiles.begin());
        result.hand.count = m_count;
        result.hand.reds = m_reds;
        // The counts kept while reading hold the calls' tiles too.
        result.counts = m_calls.Empty() ? m_counts : result.hand.Counts();
        if (!m_calls.Empty())
            result.hand.calls = m_calls;
    } else {
        result.error = std::move(m_error);
    }
    return result;
}

MpszListParse MpszReader::FinishList()
{
    while (m_sequence_length > 0)
        TakeBrokenSequence();
    if (!m_refused && m_group_start != m_count)
        RefuseDigitsWithoutLetter(m_group_start, m_count);
    MpszListParse result;
    result.ok = !m_refused;
    if (result.ok) {
        result.list.counts = m_counts;
        result.list.reds = m_reds;
        result.list.count = m_list_count;
    } else {
        result.error = std::move(m_error);
    }
    return result;
}

MpszParse ParseMpsz(std::string_view text)
{
    MpszReader reader;
    reader.Feed(text);
    return reader.Finish();
}

bool ParsePlainHand(std::string_view text, MpszParse& parsed)
{
    std::array<TileIndex, kMaxTilesInHand>& tiles = parsed.hand.tiles;
    TileCounts& counts = parsed.counts;
    int count = 0;
    int group = 0; // the open group's first digit
    for (const char c : text) {
        const unsigned digit = static_cast<unsigned char>(c - '0');
        if (digit <= 9) {
            if (count == kMaxTilesInHand)
                return false;
            tiles[static_cast<std::size_t>(count++)] = static_cast<TileIndex>(digit);
            continue;
        }
        const int suit = SuitOfLetter(c);
        if (suit < 0 || group == count)
            return false;
        for (; group < count; ++group) {
            int rank = tiles[static_cast<std::size_t>(group)];
            if (suit == kHonourPart) {
                if (rank < 1 || rank > kHonourKinds)
                    return false;
            } else if (rank == 0) { // the red five
                rank = 5;
                ++parsed.hand.reds[static_cast<std::size_t>(suit)];
            }
            const TileIndex kind = KindOf(suit, rank);
            if (++counts[static_cast<std::size_t>(kind)] > kMaxCopies)
                return false;
            tiles[static_cast<std::size_t>(group)] = kind;
        }
    }
    if (count == 0 || group != count)
        return false;
    parsed.hand.count = count;
    parsed.ok = true;
    return true;
}

MpszListParse ParseMpszList(std::string_view text)
{
    MpszReader reader(MpszMode::List);
    reader.Feed(text);
    return reader.FinishList();
}
