#include "analysis/SituationWords.h"

#include "analysis/Mpsz.h"
#include "analysis/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr unsigned Bit(SituationField field)
{
    return 1u << static_cast<unsigned>(field);
}

// The field names in the reasons, in SituationField's order.
constexpr std::array<const char*, 26> kFieldNames = {
    "how the hand was won",
    "whose discard was won on",
    "the seat wind",
    "the round wind",
    "riichi",
    "double-riichi",
    "ippatsu",
    "haitei",
    "houtei",
    "rinshan",
    "chankan",
    "tenhou",
    "chiihou",
    "the dora indicators",
    "the ura-dora indicators",
    "honba",
    "the riichi sticks",
    "the rule set",
    "aka",
    "open-tanyao",
    "kazoe",
    "yakuman-stacking",
    "double-yakuman",
    "kiriage",
    "pao",
    "double-wind-fu",
};
static_assert(kFieldNames.size() == static_cast<std::size_t>(SituationField::DoubleWindFu) + 1);

// What a fixed word (one without '=') does.
enum class WordAction : std::uint8_t {
    Tsumo,
    Ron,
    On, // turns its field on
    Off, // turns its field off (the no- forms of the rules)
    Seat, // the seat wind in `wind`
    Round,
};

struct FixedWord {
    std::string_view text;
    WordAction action;
    SituationField field;
    Wind wind = Wind::East;
};

constexpr FixedWord kFixedWords[] = {
    { "tsumo", WordAction::Tsumo, SituationField::Win },
    { "ron", WordAction::Ron, SituationField::Win },
    { "riichi", WordAction::On, SituationField::Riichi },
    { "double-riichi", WordAction::On, SituationField::DoubleRiichi },
    { "ippatsu", WordAction::On, SituationField::Ippatsu },
    { "haitei", WordAction::On, SituationField::Haitei },
    { "houtei", WordAction::On, SituationField::Houtei },
    { "rinshan", WordAction::On, SituationField::Rinshan },
    { "chankan", WordAction::On, SituationField::Chankan },
    { "tenhou", WordAction::On, SituationField::Tenhou },
    { "chiihou", WordAction::On, SituationField::Chiihou },
    { "aka", WordAction::On, SituationField::Aka },
    { "no-aka", WordAction::Off, SituationField::Aka },
    { "open-tanyao", WordAction::On, SituationField::OpenTanyao },
    { "no-open-tanyao", WordAction::Off, SituationField::OpenTanyao },
    { "kazoe", WordAction::On, SituationField::Kazoe },
    { "no-kazoe", WordAction::Off, SituationField::Kazoe },
    { "yakuman-stacking", WordAction::On, SituationField::YakumanStacking },
    { "no-yakuman-stacking", WordAction::Off, SituationField::YakumanStacking },
    { "double-yakuman", WordAction::On, SituationField::DoubleYakuman },
    { "no-double-yakuman", WordAction::Off, SituationField::DoubleYakuman },
    { "kiriage", WordAction::On, SituationField::Kiriage },
    { "no-kiriage", WordAction::Off, SituationField::Kiriage },
    { "pao", WordAction::On, SituationField::Pao },
    { "no-pao", WordAction::Off, SituationField::Pao },
    { "ツモ", WordAction::Tsumo, SituationField::Win },
    { "ロン", WordAction::Ron, SituationField::Win },
    { "リーチ", WordAction::On, SituationField::Riichi },
    { "ダブリー", WordAction::On, SituationField::DoubleRiichi },
    { "一発", WordAction::On, SituationField::Ippatsu },
    { "海底", WordAction::On, SituationField::Haitei },
    { "河底", WordAction::On, SituationField::Houtei },
    { "嶺上", WordAction::On, SituationField::Rinshan },
    { "槍槓", WordAction::On, SituationField::Chankan },
    { "天和", WordAction::On, SituationField::Tenhou },
    { "地和", WordAction::On, SituationField::Chiihou },
    { "東家", WordAction::Seat, SituationField::Seat, Wind::East },
    { "南家", WordAction::Seat, SituationField::Seat, Wind::South },
    { "西家", WordAction::Seat, SituationField::Seat, Wind::West },
    { "北家", WordAction::Seat, SituationField::Seat, Wind::North },
    { "東場", WordAction::Round, SituationField::Round, Wind::East },
    { "南場", WordAction::Round, SituationField::Round, Wind::South },
    { "西場", WordAction::Round, SituationField::Round, Wind::West },
    { "北場", WordAction::Round, SituationField::Round, Wind::North },
};

// The names of the words with a value (name=value).
enum class ValueName : std::uint8_t {
    Ron,
    Seat,
    Round,
    Dora,
    Ura,
    Honba,
    Sticks,
    Rules,
    DoubleWindFu,
};

struct NamedValue {
    std::string_view text;
    ValueName name;
};

constexpr NamedValue kValueNames[] = {
    { "ron", ValueName::Ron },
    { "seat", ValueName::Seat },
    { "round", ValueName::Round },
    { "dora", ValueName::Dora },
    { "ura", ValueName::Ura },
    { "honba", ValueName::Honba },
    { "sticks", ValueName::Sticks },
    { "rules", ValueName::Rules },
    { "double-wind-fu", ValueName::DoubleWindFu },
    { "ロン", ValueName::Ron },
    { "ドラ", ValueName::Dora },
    { "裏ドラ", ValueName::Ura },
    { "本場", ValueName::Honba },
    { "供託", ValueName::Sticks },
};

// Whether two short texts are the same, compared in place (a call of
// memcmp costs more than these few bytes).
constexpr bool Same(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The first eight bytes of a text as a number, the first in its lowest
// byte, zeros past the text's end: most words are eight bytes or fewer, and
// are told apart by this number and their length alone.
constexpr std::uint64_t KeyOf(std::string_view text)
{
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < text.size() && i < 8; ++i)
        key |= std::uint64_t { static_cast<unsigned char>(text[i]) } << (8 * i);
    return key;
}

// A word's slot in a table of 128, from its key and length: the factor
// spreads every word and name of the tables to a slot of its own (Slotted
// below checks it), so that a word is compared with one entry at most.
constexpr std::size_t kSlotCount = 128;
constexpr std::size_t SlotOf(std::uint64_t key, std::size_t size)
{
    return static_cast<std::size_t>(((key + size) * 0x1E06E6C80AEF0851u) >> 57);
}

// A table's slots (1 + the index of the entry that goes there, or 0) and its
// entries' keys.
template <std::size_t N>
struct Slotted {
    std::array<std::uint8_t, kSlotCount> slots {};
    std::array<std::uint64_t, N> keys {};
};

template <class Entry, std::size_t N>
constexpr Slotted<N> SlotsOf(const Entry (&table)[N])
{
    static_assert(N < 255);
    Slotted<N> slotted;
    for (std::size_t i = 0; i < N; ++i) {
        slotted.keys[i] = KeyOf(table[i].text);
        std::uint8_t& slot = slotted.slots[SlotOf(slotted.keys[i], table[i].text.size())];
        if (slot != 0)
            throw "two words share a slot: change SlotOf's factor";
        slot = static_cast<std::uint8_t>(i + 1);
    }
    return slotted;
}

constexpr auto kFixedSlots = SlotsOf(kFixedWords);
constexpr auto kNameSlots = SlotsOf(kValueNames);

// The entry of table whose text is text (whose key is key), or null.
template <class Entry, std::size_t N>
[[gnu::always_inline]] inline const Entry* Find(const Entry (&table)[N], const Slotted<N>& slotted, std::uint64_t key, std::string_view text)
{
    const std::uint8_t slot = slotted.slots[SlotOf(key, text.size())];
    if (slot == 0)
        return nullptr;
    const Entry& entry = table[slot - 1];
    if (slotted.keys[slot - 1] != key || entry.text.size() != text.size())
        return nullptr;
    if (text.size() > 8 && !Same(entry.text.substr(8), text.substr(8)))
        return nullptr;
    return &entry;
}

inline bool* FlagOf(Situation& s, SituationField field)
{
    switch (field) {
    case SituationField::Riichi:
        return &s.riichi;
    case SituationField::DoubleRiichi:
        return &s.double_riichi;
    case SituationField::Ippatsu:
        return &s.ippatsu;
    case SituationField::Haitei:
        return &s.haitei;
    case SituationField::Houtei:
        return &s.houtei;
    case SituationField::Rinshan:
        return &s.rinshan;
    case SituationField::Chankan:
        return &s.chankan;
    case SituationField::Tenhou:
        return &s.tenhou;
    case SituationField::Chiihou:
        return &s.chiihou;
    case SituationField::Aka:
        return &s.rules.aka;
    case SituationField::OpenTanyao:
        return &s.rules.open_tanyao;
    case SituationField::Kazoe:
        return &s.rules.kazoe;
    case SituationField::YakumanStacking:
        return &s.rules.yakuman_stacking;
    case SituationField::DoubleYakuman:
        return &s.rules.double_yakuman;
    case SituationField::Kiriage:
        return &s.rules.kiriage;
    case SituationField::Pao:
        return &s.rules.pao;
    default:
        return nullptr;
    }
}

// Copies one field's value from one situation to another.
void CopyField(SituationField field, const Situation& from, Situation& to)
{
    switch (field) {
    case SituationField::Win:
        to.tsumo = from.tsumo;
        return;
    case SituationField::RonFrom:
        to.ron_from = from.ron_from;
        return;
    case SituationField::Seat:
        to.seat = from.seat;
        return;
    case SituationField::Round:
        to.round = from.round;
        return;
    case SituationField::Dora:
        to.dora = from.dora;
        to.dora_count = from.dora_count;
        return;
    case SituationField::Ura:
        to.ura = from.ura;
        to.ura_count = from.ura_count;
        return;
    case SituationField::Honba:
        to.honba = from.honba;
        return;
    case SituationField::Sticks:
        to.sticks = from.sticks;
        return;
    case SituationField::DoubleWindFu:
        to.rules.double_wind_fu = from.rules.double_wind_fu;
        return;
    case SituationField::RuleSet:
        return; // the set is not a field of Situation: ResolveSituation applies it
    default:
        *FlagOf(to, field) = *FlagOf(const_cast<Situation&>(from), field);
        return;
    }
}

// The character at the start of text with a full-width form (U+FF01..U+FF5E)
// read as its ASCII one.
struct Symbol {
    char32_t code;
    std::size_t length; // 0 for a byte that starts no well-formed sequence
};

Symbol FirstSymbol(std::string_view text)
{
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return { lead, 1 };
    const Utf8Char c = DecodeUtf8(text);
    if (c.length == 0)
        return { 0, 0 };
    if (c.code >= 0xFF01 && c.code <= 0xFF5E)
        return { c.code - 0xFEE0, c.length };
    return { c.code, c.length };
}

// The longest word that is read: longer ones are no word.
constexpr std::size_t kLongestWord = 64;

// The word with full-width ASCII forms made ASCII ("ドラ＝１ｍ" -> "ドラ=1m"),
// into buffer; the word itself when it has none (their UTF-8 starts 0xEF).
std::string_view Narrow(std::string_view word, bool wide, std::array<char, kLongestWord>& buffer)
{
    if (!wide || word.size() > buffer.size())
        return word;
    std::size_t n = 0;
    for (std::size_t i = 0; i < word.size();) {
        const Symbol s = FirstSymbol(word.substr(i));
        if (s.length == 0) {
            buffer[n++] = word[i++];
            continue;
        }
        if (s.code < 0x80 && s.length > 1) {
            buffer[n++] = static_cast<char>(s.code);
        } else {
            for (std::size_t k = 0; k < s.length; ++k)
                buffer[n++] = word[i + k];
        }
        i += s.length;
    }
    return std::string_view(buffer.data(), n);
}

// A word in quotes for a reason, so that the reason stays printable and
// valid UTF-8 whatever the word holds: control characters (C0, DEL, C1) and
// bytes that start no well-formed character are written as \xNN.
std::string Quoted(std::string_view word)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "'";
    const auto escape = [&](unsigned char byte) {
        quoted += "\\x";
        quoted += kHex[byte >> 4];
        quoted += kHex[byte & 0xF];
    };
    for (std::size_t i = 0; i < word.size();) {
        const Utf8Char c = DecodeUtf8(word.substr(i));
        if (c.length == 0) {
            escape(static_cast<unsigned char>(word[i++]));
            continue;
        }
        if (c.code < 0x20 || c.code == 0x7F || IsC1Control(c.code)) {
            for (std::size_t k = 0; k < c.length; ++k)
                escape(static_cast<unsigned char>(word[i + k]));
        } else {
            quoted.append(word.substr(i, c.length));
        }
        i += c.length;
    }
    return quoted + "'";
}

bool ReadWind(std::string_view value, Wind& wind)
{
    static constexpr char kLetters[] = { 'E', 'S', 'W', 'N' };
    static constexpr std::string_view kKanji[] = { "東", "南", "西", "北" };
    for (int w = 0; w < 4; ++w) {
        if (value.size() == 1 ? value[0] == kLetters[w] : Same(value, kKanji[w])) {
            wind = static_cast<Wind>(w);
            return true;
        }
    }
    return false;
}

bool ReadFrom(std::string_view value, CalledFrom& from)
{
    static constexpr std::string_view kEnglish[] = { "left", "across", "right" };
    static constexpr std::string_view kJapanese[] = { "上家", "対面", "下家" };
    for (int f = 0; f < 3; ++f) {
        if (Same(value, kEnglish[f]) || Same(value, kJapanese[f])) {
            from = static_cast<CalledFrom>(f + 1);
            return true;
        }
    }
    return false;
}

// A whole number from 0 to 999, written in digits alone.
bool ReadCount(std::string_view value, int& n)
{
    if (value.empty() || value.size() > 3)
        return false;
    n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

// Reads one word into words; word is the word as written (for the reasons),
// narrow its ASCII form.
class WordReader {
public:
    WordReader(SituationWords& words, std::string_view word, std::string& error)
        : m_words(words)
        , m_word(word)
        , m_error(error)
    {
    }

    // equals: the place of the first '=' in narrow, or npos; key: KeyOf(narrow).
    [[gnu::always_inline]] bool Read(std::string_view narrow, std::size_t equals, std::uint64_t key);

private:
    // Sets a field, refused when the words have already said another value.
    template <class T>
    [[gnu::always_inline]] bool Put(SituationField field, T& slot, const T& value)
    {
        if (m_words.Said(field) && !(slot == value)) [[unlikely]]
            return Second(field);
        slot = value;
        m_words.said |= Bit(field);
        return true;
    }

    // The reasons, out of the way of the words that are read.
    [[gnu::noinline]] bool Second(SituationField field)
    {
        m_error = Quoted(m_word) + ": a second word for " + kFieldNames[static_cast<std::size_t>(field)];
        return false;
    }

    [[gnu::noinline]] bool BadValue(const char* expected)
    {
        m_error = Quoted(m_word) + ": " + expected;
        return false;
    }

    [[gnu::noinline]] bool Unknown()
    {
        m_error = "unknown situation word " + Quoted(m_word);
        return false;
    }

    [[gnu::always_inline]] bool ReadIndicators(SituationField field, std::string_view value, std::array<TileIndex, kMaxIndicators>& tiles, int& count,
        RedsBySuit& reds);
    [[gnu::noinline]] bool ReadIndicatorList(SituationField field, std::string_view value, std::array<TileIndex, kMaxIndicators>& tiles,
        int& count, RedsBySuit& reds);
    [[gnu::always_inline]] bool ReadValue(ValueName name, std::string_view value);

    SituationWords& m_words;
    std::string_view m_word;
    std::string& m_error;
};

inline bool WordReader::ReadIndicators(SituationField field, std::string_view value, std::array<TileIndex, kMaxIndicators>& tiles, int& count,
    RedsBySuit& reds)
{
    // One tile in plain ASCII, the common case, read at once; anything else
    // goes through the mpsz reader and its reasons.
    if (value.size() == 2 && value[0] >= '0' && value[0] <= '9') {
        const int suit = value[1] == 'm' ? 0 : value[1] == 'p' ? 1
            : value[1] == 's'                                  ? 2
            : value[1] == 'z'                                  ? 3
                                                               : -1;
        const int digit = value[0] - '0';
        const bool honour = suit == 3 && digit >= 1 && digit <= kTileKinds - kFirstHonour;
        if ((suit >= 0 && suit < 3) || honour) {
            const TileIndex k = 9 * suit + (digit == 0 ? 4 : digit - 1);
            const std::array<TileIndex, kMaxIndicators> read { k };
            if (m_words.Said(field) && (tiles != read || count != 1)) [[unlikely]]
                return Second(field);
            tiles = read;
            count = 1;
            reds = {};
            if (digit == 0)
                reds[static_cast<std::size_t>(suit)] = 1;
            m_words.said |= Bit(field);
            return true;
        }
    }
    return ReadIndicatorList(field, value, tiles, count, reds);
}

bool WordReader::ReadIndicatorList(SituationField field, std::string_view value, std::array<TileIndex, kMaxIndicators>& tiles,
    int& count, RedsBySuit& reds)
{
    const MpszListParse parsed = ParseMpszList(value);
    if (!parsed.ok)
        return BadValue(parsed.error.c_str());
    if (parsed.list.count > kMaxIndicators) {
        m_error = Quoted(m_word) + ": more than " + std::to_string(kMaxIndicators)
            + " indicators (a table shows at most " + std::to_string(kMaxIndicators) + ")";
        return false;
    }
    // By kind: what the indicators point at does not hang on their order.
    std::array<TileIndex, kMaxIndicators> read {};
    int n = 0;
    for (TileIndex k = 0; k < kTileKinds; ++k)
        for (int c = 0; c < parsed.list.counts[static_cast<std::size_t>(k)]; ++c)
            read[static_cast<std::size_t>(n++)] = k;
    if (m_words.Said(field) && (tiles != read || count != n))
        return Second(field);
    tiles = read;
    count = n;
    reds = parsed.list.reds;
    m_words.said |= Bit(field);
    return true;
}

inline bool WordReader::ReadValue(ValueName name, std::string_view value)
{
    Situation& v = m_words.values;
    switch (name) {
    case ValueName::Ron: {
        CalledFrom from;
        if (!ReadFrom(value, from))
            return BadValue("ron= takes left, across or right (上家, 対面, 下家)");
        return Put(SituationField::Win, v.tsumo, false) && Put(SituationField::RonFrom, v.ron_from, from);
    }
    case ValueName::Seat:
    case ValueName::Round: {
        Wind wind;
        if (!ReadWind(value, wind))
            return BadValue("a wind is E, S, W or N (東, 南, 西, 北)");
        return name == ValueName::Seat ? Put(SituationField::Seat, v.seat, wind) : Put(SituationField::Round, v.round, wind);
    }
    case ValueName::Dora:
        return ReadIndicators(SituationField::Dora, value, v.dora, v.dora_count, m_words.dora_reds);
    case ValueName::Ura:
        return ReadIndicators(SituationField::Ura, value, v.ura, v.ura_count, m_words.ura_reds);
    case ValueName::Honba:
    case ValueName::Sticks: {
        int n = 0;
        if (!ReadCount(value, n))
            return BadValue("a count is a whole number from 0 to 999");
        return name == ValueName::Honba ? Put(SituationField::Honba, v.honba, n) : Put(SituationField::Sticks, v.sticks, n);
    }
    case ValueName::Rules: {
        RuleSet set;
        if (Same(value, "tenhou"))
            set = RuleSet::Tenhou;
        else if (Same(value, "majsoul"))
            set = RuleSet::Majsoul;
        else
            return BadValue("the rule sets are tenhou and majsoul");
        return Put(SituationField::RuleSet, m_words.rule_set, set);
    }
    case ValueName::DoubleWindFu:
        if (!Same(value, "2") && !Same(value, "4"))
            return BadValue("a double wind pair is 2 or 4 fu");
        return Put(SituationField::DoubleWindFu, v.rules.double_wind_fu, value[0] - '0');
    }
    return Unknown();
}

inline bool WordReader::Read(std::string_view narrow, std::size_t equals, std::uint64_t key)
{
    Situation& v = m_words.values;
    if (equals == std::string_view::npos) {
        const FixedWord* w = Find(kFixedWords, kFixedSlots, key, narrow);
        if (!w)
            return Unknown();
        switch (w->action) {
        case WordAction::Tsumo:
            return Put(w->field, v.tsumo, true);
        case WordAction::Ron:
            return Put(w->field, v.tsumo, false);
        case WordAction::On:
            return Put(w->field, *FlagOf(v, w->field), true);
        case WordAction::Off:
            return Put(w->field, *FlagOf(v, w->field), false);
        case WordAction::Seat:
            return Put(w->field, v.seat, w->wind);
        case WordAction::Round:
            return Put(w->field, v.round, w->wind);
        }
        return Unknown();
    }
    // The name's key: the word's, cut at the '='.
    const std::uint64_t name_key = equals >= 8 ? key : key & ((std::uint64_t { 1 } << (8 * equals)) - 1);
    const NamedValue* n = Find(kValueNames, kNameSlots, name_key, narrow.substr(0, equals));
    if (!n)
        return Unknown();
    return ReadValue(n->name, narrow.substr(equals + 1));
}

// 1 for the white space of ASCII, 2 for the first byte of a full-width
// space (U+3000, E3 80 80), 0 for the rest.
constexpr std::array<std::uint8_t, 256> kSpaceBytes = [] {
    std::array<std::uint8_t, 256> bytes {};
    for (const char c : { ' ', '\t', '\r', '\n', '\v', '\f' })
        bytes[static_cast<unsigned char>(c)] = 1;
    bytes[0xE3] = 2;
    return bytes;
}();

inline bool IsSeparator(std::string_view text, std::size_t i, std::size_t& length)
{
    const std::uint8_t kind = kSpaceBytes[static_cast<unsigned char>(text[i])];
    if (kind == 0)
        return false;
    length = 1;
    if (kind == 1)
        return true;
    if (i + 3 > text.size() || text[i + 1] != '\x80' || text[i + 2] != '\x80')
        return false;
    length = 3;
    return true;
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHigh = 0x8080808080808080u;

// The high bit of each lane of x that holds a zero byte: exact up to the
// lowest such lane, which is all a scan looks at (above it a borrow may set
// more).
constexpr std::uint64_t ZeroLanes(std::uint64_t x)
{
    return (x - kOnes) & ~x & kHigh;
}

// The lanes of x where a scan for the end of a token stops: a byte below
// '!' (the white space of ASCII among them) or outside ASCII (a full-width
// space among them). Exact up to the lowest, as ZeroLanes.
constexpr std::uint64_t StopLanes(std::uint64_t x)
{
    return ((x - 0x21 * kOnes) | x) & kHigh;
}

// The eight bytes of text from `at` on (KeyOf them): one load where a
// machine word holds bytes in order (x86, ARM, WebAssembly). Nothing outside
// text is read: near its end they come from its last eight, shifted.
inline std::uint64_t LoadEight(std::string_view text, std::size_t at)
{
    const std::size_t n = text.size();
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t lanes;
        if (at + 8 <= n) {
            std::memcpy(&lanes, text.data() + at, sizeof lanes);
            return lanes;
        }
        if (n >= 8 && at < n) {
            std::memcpy(&lanes, text.data() + n - 8, sizeof lanes);
            return lanes >> (8 * (at - (n - 8)));
        }
    }
    return KeyOf(text.substr(std::min(at, n)));
}

// The place of the first byte at or after `from` where StopLanes stops, or
// text's size.
std::size_t NextMark(std::string_view text, std::size_t from)
{
    for (; from < text.size(); from += 8) {
        // Past the end LoadEight reads zeros, which stop the scan.
        if (const std::uint64_t stops = StopLanes(LoadEight(text, from)); stops != 0)
            return std::min(text.size(), from + static_cast<std::size_t>(std::countr_zero(stops)) / 8);
    }
    return text.size();
}

bool IsLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether a token that starts here is a word rather than tiles or a call.
bool StartsWord(std::string_view token)
{
    // Two bytes of ASCII, the common case, told at once: digits and calls
    // start no word, and neither does a letter before a digit or a space.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(token[i]); };
    if (byte(0) < 0x80 && (token.size() == 1 || byte(1) < 0x80)) {
        if (!IsLetter(byte(0)) || token.size() == 1)
            return false;
        return IsLetter(byte(1)) || byte(1) == '-' || byte(1) == '=';
    }
    const Symbol first = FirstSymbol(token);
    if (first.length == 0)
        return false; // a broken byte: the hand's reader names it
    if (first.code >= 0x80)
        return true; // a character no full-width form of mpsz makes ASCII
    if (!IsLetter(first.code))
        return false;
    if (token.size() == first.length)
        return false; // a lone suit letter closes the digits before it
    const Symbol second = FirstSymbol(token.substr(first.length));
    return second.length != 0 && (IsLetter(second.code) || second.code == '-' || second.code == '=');
}

} // namespace

namespace {

// One word; wide says whether it holds a full-width form (a byte 0xEF
// starts each), equals where its first '=' is (npos for none).
[[gnu::always_inline]] inline bool ReadWord(std::string_view word, bool wide, std::size_t equals, std::uint64_t key, SituationWords& words,
    std::string& error)
{
    std::array<char, kLongestWord> buffer;
    std::string_view narrow = word;
    if (wide) {
        narrow = Narrow(word, wide, buffer);
        equals = narrow.find('=');
        key = KeyOf(narrow);
    }
    return WordReader(words, word, error).Read(narrow, equals, key);
}

} // namespace

bool ReadSituationWord(std::string_view word, SituationWords& words, std::string& error)
{
    if (word.empty()) {
        error = "unknown situation word ''";
        return false;
    }
    return ReadWord(word, word.find('\xEF') != std::string_view::npos, word.find('='), KeyOf(word), words, error);
}

bool ReadSituationWords(std::string_view text, SituationWords& words, std::string& error)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t length = 0;
        if (IsSeparator(text, i, length)) {
            i += length;
            continue;
        }
        // The word's end, its first '=' and whether it holds a full-width
        // form, eight bytes at a time; its first eight are its key.
        std::uint64_t lanes = LoadEight(text, i);
        std::uint64_t key = lanes;
        std::size_t at = i;
        std::size_t equals = std::string_view::npos;
        bool wide = false;
        for (;;) {
            const std::uint64_t stops = StopLanes(lanes);
            // The '=' before the first stop (past it, a borrow may mark more).
            std::uint64_t signs = ZeroLanes(lanes ^ ('=' * kOnes));
            if (stops != 0)
                signs &= (stops & (0 - stops)) - 1;
            if (signs != 0 && equals == std::string_view::npos)
                equals = at - i + static_cast<std::size_t>(std::countr_zero(signs)) / 8;
            if (stops == 0) {
                at += 8;
                lanes = LoadEight(text, at);
                continue;
            }
            at += static_cast<std::size_t>(std::countr_zero(stops)) / 8;
            if (at >= n)
                break;
            // White space ends the word, and a full-width space; a byte 0xEF
            // starts a full-width form, and the rest are the word's.
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (kSpaceBytes[c] == 1 || (c == 0xE3 && IsSeparator(text, at, length)))
                break;
            wide = wide || c == 0xEF;
            lanes = LoadEight(text, ++at);
        }
        const std::size_t end = std::min(at, n);
        if (end - i < 8)
            key &= (std::uint64_t { 1 } << (8 * (end - i))) - 1;
        if (!ReadWord(text.substr(i, end - i), wide, equals, key, words, error))
            return false;
        // Past the space that ended it, the most common separator.
        i = end + (end < n && text[end] == ' ' ? 1 : 0);
    }
    return true;
}

Situation ResolveSituation(const SituationWords& defaults, const SituationWords& line)
{
    // With no defaults and no rule set of its own, a line's words are the
    // situation: the fields they did not say kept Situation's defaults, the
    // rules those of the default set with the line's single rules on them.
    if (defaults.said == 0 && !line.Said(SituationField::RuleSet))
        return line.values;
    Situation s;
    const RuleSet set = line.Said(SituationField::RuleSet) ? line.rule_set
        : defaults.Said(SituationField::RuleSet)           ? defaults.rule_set
                                                           : RuleSet::Tenhou;
    s.rules = RulesOf(set);
    for (const SituationWords* words : { &defaults, &line }) {
        for (std::uint32_t said = words->said; said != 0; said &= said - 1)
            CopyField(static_cast<SituationField>(std::countr_zero(said)), words->values, s);
    }
    return s;
}

RedsBySuit IndicatorReds(const SituationWords& defaults, const SituationWords& line)
{
    RedsBySuit reds {};
    const auto add = [&](SituationField field, const RedsBySuit& line_reds, const RedsBySuit& default_reds) {
        const RedsBySuit& from = line.Said(field) ? line_reds : default_reds;
        for (std::size_t s = 0; s < reds.size(); ++s)
            reds[s] = static_cast<std::uint8_t>(reds[s] + from[s]);
    };
    add(SituationField::Dora, line.dora_reds, defaults.dora_reds);
    add(SituationField::Ura, line.ura_reds, defaults.ura_reds);
    return reds;
}

HandAndWords SplitSituationWords(std::string_view line)
{
    // A character outside ASCII matters only where a token starts, and a
    // full-width space is the one separator among them.
    std::size_t i = 0, length = 0;
    while (i < line.size()) {
        if (IsSeparator(line, i, length)) {
            i += length;
            continue;
        }
        if (StartsWord(line.substr(i)))
            return { line.substr(0, i), line.substr(i) };
        do
            i = NextMark(line, i + 1);
        while (i < line.size() && !IsSeparator(line, i, length));
        i += length; // past the separator that ended the token (or past the end)
    }
    return { line, {} };
}
