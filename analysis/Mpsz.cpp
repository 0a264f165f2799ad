#include "analysis/Mpsz.h"

#include "analysis/Utf8.h"

#include <algorithm>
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

// The ASCII form of a character: itself for ASCII; for the full-width forms
// of the digits, the suit letters and the space, their half-width ones
// (U+FF01..U+FF5E mirror ASCII 0x21..0x7E); 0 for anything else.
char AsciiForm(char32_t code)
{
    if (code < 0x80)
        return static_cast<char>(code);
    if (code == 0x3000)
        return ' ';
    if (code >= 0xFF01 && code <= 0xFF5E) {
        const char ascii = static_cast<char>(code - 0xFEE0);
        if (IsDigit(ascii) || SuitOfLetter(ascii) >= 0)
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

TileCounts MpszHand::Counts() const
{
    TileCounts counts {};
    for (int i = 0; i < count; ++i)
        ++counts[static_cast<std::size_t>(tiles[static_cast<std::size_t>(i)])];
    return counts;
}

void MpszReader::Feed(std::string_view piece)
{
    std::size_t i = 0;
    if (!m_refused && m_sequence_length == 0 && m_white == 0)
        i = FeedPlain(piece);
    for (; i < piece.size(); ++i)
        FeedByte(static_cast<unsigned char>(piece[i]), m_fed + i);
    m_fed += piece.size();
}

// The common case at full speed, with the counts in locals: ASCII digits,
// suit letters and spaces. Returns the index of the first byte it leaves to
// FeedByte (anything else, a fifteenth digit, or all after a refusal).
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
            if (!CloseGroup(suit, count)) {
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

// Turns the digits of the open group, up to count, into kinds of suit;
// false when that refuses the hand.
inline bool MpszReader::CloseGroup(int suit, int count)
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
            kind = KindOf(suit, digit == 0 ? 5 : digit);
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

void MpszReader::TakeSymbol(char symbol, char32_t code, std::string_view bytes)
{
    // The counts in locals: a store into m_counts or m_tiles could otherwise
    // be taken to change them.
    const std::uint64_t position = m_position++;
    const int count = m_count;
    if (IsDigit(symbol)) {
        if (count == kMaxTilesInHand) {
            RefuseFifteenth(symbol, position);
            return;
        }
        m_positions[static_cast<std::size_t>(count)] = position;
        m_tiles[static_cast<std::size_t>(count)] = symbol - '0';
        m_count = count + 1;
        return;
    }
    const int suit = SuitOfLetter(symbol);
    if (suit < 0) {
        RefuseCharacter(code, bytes, position);
        return;
    }
    if (m_group_start == count) {
        RefuseLetter(symbol, position);
        return;
    }
    CloseGroup(suit, count);
}

// The reasons, out of the way of the common path.
void MpszReader::RefuseFifteenth(char digit, std::uint64_t position)
{
    Refuse("more than 14 tiles (the 15th is '" + std::string(1, digit) + "'" + AtPosition(position) + ")");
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

void MpszReader::Refuse(std::string reason)
{
    m_refused = true;
    m_error = std::move(reason);
}

MpszParse MpszReader::Finish()
{
    while (m_sequence_length > 0) // the text ends inside a character
        TakeBrokenSequence();
    if (!m_refused && m_group_start != m_count) {
        std::string digits;
        for (int t = m_group_start; t < m_count; ++t)
            digits += static_cast<char>('0' + m_tiles[static_cast<std::size_t>(t)]);
        Refuse("digits '" + digits + "' from position " + std::to_string(m_positions[static_cast<std::size_t>(m_group_start)] + 1) + " have no suit letter after them");
    }
    MpszParse result;
    result.ok = !m_refused;
    if (result.ok) {
        std::copy_n(m_tiles.begin(), m_count, result.hand.tiles.begin());
        result.hand.count = m_count;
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
