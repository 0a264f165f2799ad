#pragma once

#include "analysis/Tiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The bytes torvanel-cli writes, gathered in one buffer: text pieces, numbers,
// tile names, and JSON values inside objects and arrays that place their own
// separators. Every write checks the room left and grows the buffer when it
// must, so no answer can run past it whatever its size; the room reserved up
// front is what a stream of answers takes, so a hand's answer normally costs
// no allocation. The pieces are inline: every answer is made of them.
//
// JSON: a value inside an array, or a key inside an object, is preceded by
// ", " unless it is the first; a key is written `"name": ` and the next value
// is its value. EndLine() ends a JSON line (and any text line) with '\n'.
//
//     out.BeginObject();
//     out.Key("tiles");
//     out.Number(14);
//     out.Key("rows");
//     out.BeginArray();
//     out.EndArray();
//     out.EndObject();
//     out.EndLine();              // {"tiles": 14, "rows": []}\n
class Writer {
public:
    Writer() = default;
    explicit Writer(std::size_t reserve) { Reserve(reserve); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    std::string_view View() const { return { m_begin.get(), Size() }; }
    std::size_t Size() const { return static_cast<std::size_t>(m_at - m_begin.get()); }
    bool Empty() const { return m_at == m_begin.get(); }
    std::size_t Capacity() const { return static_cast<std::size_t>(m_end - m_begin.get()); }
    // Forgets what was written; the room stays.
    void Clear()
    {
        m_at = m_begin.get();
        ResetJson();
    }
    // Room for at least `bytes` in all.
    void Reserve(std::size_t bytes)
    {
        if (bytes > Capacity())
            Grow(bytes - Size());
    }

    // ---- text
    void Put(std::string_view text) { m_at = Copy(Room(text.size()), text); }
    void Put(char c) { *Room(1) = c, ++m_at; }
    // A number in decimal.
    void Number(int n) { m_at = Digits(Room(kMostDigits), n); }
    // A kind's name, "5m"; k is 0..33.
    void Tile(TileIndex k)
    {
        char* at = Room(2);
        std::memcpy(at, kQuotedNames[static_cast<std::size_t>(k)].data() + 1, 2);
        m_at = at + 2;
    }
    void EndLine()
    {
        Put('\n');
        ResetJson();
    }

    // ---- JSON
    void BeginObject()
    {
        Separate();
        Put('{');
        Open();
    }
    void EndObject()
    {
        Close();
        Put('}');
    }
    void BeginArray()
    {
        Separate();
        Put('[');
        Open();
    }
    void EndArray()
    {
        Close();
        Put(']');
    }
    // `"name": ` inside an object; name is plain ASCII.
    void Key(std::string_view name)
    {
        char* at = Room(name.size() + 6);
        // ", \"" or, for the first key, "\"".
        at[0] = ',';
        at[1] = ' ';
        const std::size_t skip = m_has_item ? 2 : 0;
        at[skip] = '"';
        at += skip + 1;
        at = Copy(at, name);
        std::memcpy(at, "\": ", 3);
        m_at = at + 3;
        m_has_item = false; // its value follows with no separator
    }
    void Null() { Literal("null"); }
    // A JSON value made whole elsewhere, as it is.
    void Value(std::string_view json) { Literal(json); }
    void Bool(bool value) { Literal(value ? std::string_view("true") : std::string_view("false")); }
    void NumberValue(int n)
    {
        Separate();
        Number(n);
    }
    // "5m".
    void TileValue(TileIndex k)
    {
        Separate();
        char* at = Room(4);
        std::memcpy(at, kQuotedNames[static_cast<std::size_t>(k)].data(), 4);
        m_at = at + 4;
    }
    // A JSON array of the names of `kinds` (TileIndex values: a TileSet or a
    // vector): ["1m", "5p"]. The room for the whole array is made at once:
    // the arrays of a discard table are the longest part of an answer.
    template <class Kinds>
    void TileArray(const Kinds& kinds)
    {
        BeginArray();
        char* at = Room(6 * CountOf(kinds));
        std::size_t separator = 0; // none before the first
        for (const TileIndex k : kinds) {
            at[0] = ',';
            at[1] = ' ';
            at += separator;
            separator = 2;
            std::memcpy(at, kQuotedNames[static_cast<std::size_t>(k)].data(), 4);
            at += 4;
        }
        m_at = at;
        EndArray();
    }
    // A JSON array of number_of(k) for each of `kinds`: [3, 4, 0].
    template <class Kinds, class NumberOf>
    void NumberArray(const Kinds& kinds, NumberOf number_of)
    {
        BeginArray();
        char* at = Room((kMostDigits + 2) * CountOf(kinds));
        std::size_t separator = 0;
        for (const TileIndex k : kinds) {
            at[0] = ',';
            at[1] = ' ';
            at += separator;
            separator = 2;
            at = Digits(at, number_of(k));
        }
        m_at = at;
        EndArray();
    }

    // A string that JSON takes as it is: printable ASCII or well-formed
    // UTF-8 without '"', '\\' and control characters, the names this program
    // writes ("complete", "123m", "役牌 中").
    void PlainString(std::string_view text)
    {
        Separate();
        char* at = Room(text.size() + 2);
        *at++ = '"';
        at = Copy(at, text);
        *at++ = '"';
        m_at = at;
    }
    // Any bytes as a JSON string, then `tail` (plain) before the closing
    // quote. Quotes, backslashes and control characters (the C1 ones too) are
    // escaped, other well-formed UTF-8 passes through, and each byte of a
    // broken sequence becomes U+FFFD, so the result is always valid JSON in
    // valid UTF-8.
    void String(std::string_view text, std::string_view tail = {})
    {
        if (!IsPlainJson(text)) {
            Separate();
            EscapedString(text, tail);
            return;
        }
        Separate();
        char* at = Room(text.size() + tail.size() + 2);
        *at++ = '"';
        at = Copy(at, text);
        at = Copy(at, tail);
        *at++ = '"';
        m_at = at;
    }

    // Whether text is printable ASCII without '"' and '\\', which JSON takes
    // as it is: every hand written in plain mpsz. Sixteen bytes at a time
    // where the processor has SSE2 (every x86-64), eight otherwise.
    static bool IsPlainJson(std::string_view text)
    {
#if defined(__SSE2__)
        if (text.size() >= 16) {
            const auto bad_bytes = [&](std::size_t at) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
                // Below 0x20 or past 0x7F (below 0 as signed bytes); 0x7F, '"', '\\'.
                const __m128i low = _mm_cmplt_epi8(x, _mm_set1_epi8(0x20));
                const __m128i del = _mm_cmpeq_epi8(x, _mm_set1_epi8(0x7F));
                const __m128i quote = _mm_cmpeq_epi8(x, _mm_set1_epi8('"'));
                const __m128i backslash = _mm_cmpeq_epi8(x, _mm_set1_epi8('\\'));
                return _mm_or_si128(_mm_or_si128(low, del), _mm_or_si128(quote, backslash));
            };
            __m128i bad = _mm_setzero_si128();
            std::size_t i = 0;
            for (; i + 16 <= text.size(); i += 16)
                bad = _mm_or_si128(bad, bad_bytes(i));
            // The bytes left, as the last sixteen (some looked at twice).
            if (i != text.size())
                bad = _mm_or_si128(bad, bad_bytes(text.size() - 16));
            return _mm_movemask_epi8(bad) == 0;
        }
#endif
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHigh = 0x8080808080808080u;
        // A lane's high bit for a zero byte of x (exact when no lane is above 0x80).
        const auto zero_lane = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
        const auto bad_lanes = [&](std::size_t at) {
            std::uint64_t lanes;
            std::memcpy(&lanes, text.data() + at, sizeof lanes);
            // Non-ASCII; below 0x20 (x + 0x60 has no high bit); 0x7F, '"', '\\'.
            return lanes | ~(lanes + 0x6060606060606060u) | zero_lane(lanes ^ (0x7F * kOnes)) | zero_lane(lanes ^ ('"' * kOnes))
                | zero_lane(lanes ^ ('\\' * kOnes));
        };
        std::size_t i = 0;
        std::uint64_t bad = 0;
        for (; i + 8 <= text.size(); i += 8)
            bad |= bad_lanes(i);
        // The bytes left, as the last eight (some looked at twice).
        if (i != text.size() && text.size() >= 8) {
            bad |= bad_lanes(text.size() - 8);
            i = text.size();
        }
        if ((bad & kHigh) != 0)
            return false;
        for (; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\')
                return false;
        }
        return true;
    }

    // Items of the innermost object or array written as one piece by
    // write(at), which returns the place after them: a run of keys and values
    // in a loop (a row of a discard table) with the place in a register.
    // Room for `most` bytes is made first, and a run that wrote more stops the
    // program before anything else is written. What follows is an item after
    // them.
    template <class Write>
    void Items(std::size_t most, Write write)
    {
        Run(most, write);
        m_has_item = true;
    }
    // The same for text outside JSON: the lines of a discard table.
    template <class Write>
    void Run(std::size_t most, Write write)
    {
        char* at = Room(most);
        char* end = write(at);
        if (end < at || static_cast<std::size_t>(end - at) > most) [[unlikely]]
            Overran();
        m_at = end;
    }

    // For writers that fill a buffer of their own: the most bytes of a
    // number, a number in decimal at `at`, and a kind's name in quotes (4
    // bytes); each returns the place after what it wrote.
    static constexpr std::size_t kNumberBytes = 11;
    static char* NumberAt(char* at, int n) { return Digits(at, n); }
    static char* QuotedTileAt(char* at, TileIndex k)
    {
        std::memcpy(at, kQuotedNames[static_cast<std::size_t>(k)].data(), 4);
        return at + 4;
    }

private:
    // Each kind's name in quotes, "\"5m\"", four bytes copied at once.
    static constexpr std::array<std::array<char, 4>, kTileKinds> kQuotedNames = [] {
        std::array<std::array<char, 4>, kTileKinds> names {};
        for (TileIndex k = 0; k < kTileKinds; ++k)
            names[static_cast<std::size_t>(k)] = { '"', static_cast<char>('1' + k % 9), kSuitLetters[static_cast<std::size_t>(k / 9)], '"' };
        return names;
    }();

    // The most bytes of an int in decimal.
    static constexpr std::size_t kMostDigits = kNumberBytes;

    // Writes n in decimal at `at`, which has room for kMostDigits; returns
    // the place after it.
    static char* Digits(char* at, int n)
    {
        if (static_cast<unsigned>(n) < 10) { // most numbers here: counts, shanten
            *at = static_cast<char>('0' + n);
            return at + 1;
        }
        if (static_cast<unsigned>(n) < 100) { // sizes, totals
            at[0] = static_cast<char>('0' + n / 10);
            at[1] = static_cast<char>('0' + n % 10);
            return at + 2;
        }
        unsigned value = static_cast<unsigned>(n);
        if (n < 0) {
            *at++ = '-';
            value = 0u - value;
        }
        if (value >= 100 && value < 1000) { // fu, points of a few hundred
            *at = static_cast<char>('0' + value / 100);
            std::memcpy(at + 1, kDigitPairs.data() + 2 * (value % 100), 2);
            return at + 3;
        }
        if (value >= 100 && value < 10000) { // most points
            std::memcpy(at, kDigitPairs.data() + 2 * (value / 100), 2);
            std::memcpy(at + 2, kDigitPairs.data() + 2 * (value % 100), 2);
            return at + 4;
        }
        char digits[10];
        int length = 0;
        do {
            digits[length++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (length > 0)
            *at++ = digits[--length];
        return at;
    }
    // "00" to "99", two bytes each.
    static constexpr std::array<char, 200> kDigitPairs = [] {
        std::array<char, 200> pairs {};
        for (int i = 0; i < 100; ++i) {
            pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
            pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();
    // Copies text to `at` (an empty text may have no bytes at all); returns
    // the place after it.
    static char* Copy(char* at, std::string_view text)
    {
        if (!text.empty())
            std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }
    // How many kinds a TileSet or a vector of them holds.
    template <class Kinds>
    static std::size_t CountOf(const Kinds& kinds)
    {
        if constexpr (requires { kinds.Size(); })
            return static_cast<std::size_t>(kinds.Size());
        else
            return kinds.size();
    }

    // The deepest nesting of JSON values one line may have (a bit each).
    static constexpr int kMaxDepth = 63;

    // The place to write `bytes` at; m_at is moved past them by the caller.
    char* Room(std::size_t bytes)
    {
        if (static_cast<std::size_t>(m_end - m_at) < bytes) [[unlikely]]
            Grow(bytes);
        return m_at;
    }
    // Makes room for `bytes` more, at least doubling the buffer.
    [[gnu::noinline, gnu::cold]] void Grow(std::size_t bytes);
    [[gnu::noinline]] void EscapedString(std::string_view text, std::string_view tail);
    [[noreturn, gnu::noinline, gnu::cold]] static void TooDeep();
    [[noreturn, gnu::noinline, gnu::cold]] static void Overran();

    // Before a value: its separator inside an array, none after a key.
    void Separate()
    {
        if (m_has_item)
            Put(std::string_view(", "));
        m_has_item = true;
    }
    void Open()
    {
        if (m_depth == kMaxDepth) [[unlikely]]
            TooDeep();
        ++m_depth;
        m_outer_items = (m_outer_items << 1) | static_cast<std::uint64_t>(m_has_item);
        m_has_item = false;
    }
    void Close()
    {
        if (m_depth == 0) [[unlikely]]
            return;
        --m_depth;
        m_has_item = (m_outer_items & 1) != 0;
        m_outer_items >>= 1;
    }
    void ResetJson()
    {
        m_depth = 0;
        m_outer_items = 0;
        m_has_item = false;
    }
    void Literal(std::string_view text)
    {
        Separate();
        Put(text);
    }

    std::unique_ptr<char[]> m_begin;
    char* m_at = nullptr;
    char* m_end = nullptr;
    int m_depth = 0; // of the open JSON objects and arrays
    // Whether the next item of the innermost open value (or of the line) is
    // preceded by ", ": it has an item already, and no key was just written.
    // The same for the values around it, the next one out in bit 0.
    bool m_has_item = false;
    std::uint64_t m_outer_items = 0;
};
