#include "analysis/SituationWords.h"

#include "analysis/Mpsz.h"
#include "analysis/Utf8.h"

#include <array>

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

// A word that turns one thing on (or, with no-, off).
struct FlagWord {
    std::string_view english;
    std::string_view japanese; // empty when there is none
    SituationField field;
};

constexpr FlagWord kFlags[] = {
    { "riichi", "リーチ", SituationField::Riichi },
    { "double-riichi", "ダブリー", SituationField::DoubleRiichi },
    { "ippatsu", "一発", SituationField::Ippatsu },
    { "haitei", "海底", SituationField::Haitei },
    { "houtei", "河底", SituationField::Houtei },
    { "rinshan", "嶺上", SituationField::Rinshan },
    { "chankan", "槍槓", SituationField::Chankan },
    { "tenhou", "天和", SituationField::Tenhou },
    { "chiihou", "地和", SituationField::Chiihou },
};

// The single rules, each with its no- form.
constexpr FlagWord kRuleFlags[] = {
    { "aka", "", SituationField::Aka },
    { "open-tanyao", "", SituationField::OpenTanyao },
    { "kazoe", "", SituationField::Kazoe },
    { "yakuman-stacking", "", SituationField::YakumanStacking },
    { "double-yakuman", "", SituationField::DoubleYakuman },
    { "kiriage", "", SituationField::Kiriage },
    { "pao", "", SituationField::Pao },
};

bool* FlagOf(Situation& s, SituationField field)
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

bool SameValue(SituationField field, const Situation& a, const Situation& b)
{
    Situation copy = b;
    CopyField(field, a, copy);
    return copy == b;
}

// The character at the start of text with a full-width form (U+FF01..U+FF5E)
// read as its ASCII one.
struct Symbol {
    char32_t code;
    std::size_t length; // 0 for a byte that starts no well-formed sequence
};

Symbol FirstSymbol(std::string_view text)
{
    const Utf8Char c = DecodeUtf8(text);
    if (c.length == 0)
        return { 0, 0 };
    if (c.code >= 0xFF01 && c.code <= 0xFF5E)
        return { c.code - 0xFEE0, c.length };
    return { c.code, c.length };
}

// The word with full-width ASCII forms made ASCII ("ドラ＝１ｍ" -> "ドラ=1m").
std::string Narrow(std::string_view word)
{
    std::string narrow;
    for (std::size_t i = 0; i < word.size();) {
        const Symbol s = FirstSymbol(word.substr(i));
        if (s.length == 0) {
            narrow += word[i++];
            continue;
        }
        if (s.code < 0x80 && s.length > 1)
            narrow += static_cast<char>(s.code);
        else
            narrow.append(word.substr(i, s.length));
        i += s.length;
    }
    return narrow;
}

bool ReadWind(std::string_view value, Wind& wind)
{
    static constexpr std::string_view kLetters[] = { "E", "S", "W", "N" };
    static constexpr std::string_view kKanji[] = { "東", "南", "西", "北" };
    for (int w = 0; w < 4; ++w) {
        if (value == kLetters[w] || value == kKanji[w]) {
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
        if (value == kEnglish[f] || value == kJapanese[f]) {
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

bool ReadIndicators(std::string_view value, std::array<TileIndex, kMaxIndicators>& tiles, int& count,
    std::string_view word, std::string& error)
{
    tiles = {};
    count = 0;
    const MpszParse parsed = ParseMpsz(value);
    if (!parsed.ok) {
        error = "'" + std::string(word) + "': " + parsed.error;
        return false;
    }
    if (parsed.hand.count > kMaxIndicators) {
        error = "'" + std::string(word) + "': more than " + std::to_string(kMaxIndicators)
            + " indicators (a table shows at most " + std::to_string(kMaxIndicators) + ")";
        return false;
    }
    count = parsed.hand.count;
    for (int i = 0; i < count; ++i)
        tiles[static_cast<std::size_t>(i)] = parsed.hand.tiles[static_cast<std::size_t>(i)];
    return true;
}

// What one word says, into a fresh situation; false when it is no word.
struct WordMeaning {
    Situation values {};
    RuleSet rule_set = RuleSet::Tenhou;
    std::uint32_t said = 0;
};

bool Mean(std::string_view word, WordMeaning& m, std::string& error)
{
    const auto say = [&](SituationField field) { m.said |= Bit(field); };
    const auto unknown = [&] {
        error = "unknown situation word '" + std::string(word) + "'";
        return false;
    };
    if (word == "tsumo" || word == "ツモ") {
        m.values.tsumo = true;
        say(SituationField::Win);
        return true;
    }
    if (word == "ron" || word == "ロン") {
        m.values.tsumo = false;
        say(SituationField::Win);
        return true;
    }
    for (const FlagWord& flag : kFlags) {
        if (word == flag.english || word == flag.japanese) {
            *FlagOf(m.values, flag.field) = true;
            say(flag.field);
            return true;
        }
    }
    for (const FlagWord& flag : kRuleFlags) {
        const bool off = word.substr(0, 3) == "no-";
        if ((off ? word.substr(3) : word) == flag.english) {
            *FlagOf(m.values, flag.field) = !off;
            say(flag.field);
            return true;
        }
    }
    static constexpr std::string_view kSeats[] = { "東家", "南家", "西家", "北家" };
    static constexpr std::string_view kRounds[] = { "東場", "南場", "西場", "北場" };
    for (int w = 0; w < 4; ++w) {
        if (word == kSeats[w]) {
            m.values.seat = static_cast<Wind>(w);
            say(SituationField::Seat);
            return true;
        }
        if (word == kRounds[w]) {
            m.values.round = static_cast<Wind>(w);
            say(SituationField::Round);
            return true;
        }
    }
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos)
        return unknown();
    const std::string_view name = word.substr(0, equals);
    const std::string_view value = word.substr(equals + 1);
    const auto bad_value = [&](const char* expected) {
        error = "'" + std::string(word) + "': " + expected;
        return false;
    };
    if (name == "ron" || name == "ロン") {
        if (!ReadFrom(value, m.values.ron_from))
            return bad_value("ron= takes left, across or right (上家, 対面, 下家)");
        m.values.tsumo = false;
        say(SituationField::Win);
        say(SituationField::RonFrom);
        return true;
    }
    if (name == "seat" || name == "round") {
        if (!ReadWind(value, name == "seat" ? m.values.seat : m.values.round))
            return bad_value("a wind is E, S, W or N (東, 南, 西, 北)");
        say(name == "seat" ? SituationField::Seat : SituationField::Round);
        return true;
    }
    if (name == "dora" || name == "ドラ") {
        say(SituationField::Dora);
        return ReadIndicators(value, m.values.dora, m.values.dora_count, word, error);
    }
    if (name == "ura" || name == "裏ドラ") {
        say(SituationField::Ura);
        return ReadIndicators(value, m.values.ura, m.values.ura_count, word, error);
    }
    if (name == "honba" || name == "本場" || name == "sticks" || name == "供託") {
        const bool honba = name == "honba" || name == "本場";
        if (!ReadCount(value, honba ? m.values.honba : m.values.sticks))
            return bad_value("a count is a whole number from 0 to 999");
        say(honba ? SituationField::Honba : SituationField::Sticks);
        return true;
    }
    if (name == "rules") {
        if (value == "tenhou")
            m.rule_set = RuleSet::Tenhou;
        else if (value == "majsoul")
            m.rule_set = RuleSet::Majsoul;
        else
            return bad_value("the rule sets are tenhou and majsoul");
        say(SituationField::RuleSet);
        return true;
    }
    if (name == "double-wind-fu") {
        if (value != "2" && value != "4")
            return bad_value("a double wind pair is 2 or 4 fu");
        m.values.rules.double_wind_fu = value[0] - '0';
        say(SituationField::DoubleWindFu);
        return true;
    }
    return unknown();
}

bool IsSeparator(std::string_view text, std::size_t i, std::size_t& length)
{
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
        length = 1;
        return true;
    }
    if (text.substr(i, 3) == "\u3000") {
        length = 3;
        return true;
    }
    return false;
}

bool IsLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether a token that starts here is a word rather than tiles or a call.
bool StartsWord(std::string_view token)
{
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

bool ReadSituationWord(std::string_view word, SituationWords& words, std::string& error)
{
    WordMeaning m;
    const std::string narrow = Narrow(word);
    if (!Mean(narrow, m, error))
        return false;
    for (unsigned f = 0; f < kFieldNames.size(); ++f) {
        const auto field = static_cast<SituationField>(f);
        if ((m.said & Bit(field)) == 0)
            continue;
        if (words.Said(field)) {
            const bool same = field == SituationField::RuleSet ? words.rule_set == m.rule_set
                                                               : SameValue(field, m.values, words.values);
            if (!same) {
                error = "'" + std::string(word) + "': a second word for " + kFieldNames[f];
                return false;
            }
        }
        if (field == SituationField::RuleSet)
            words.rule_set = m.rule_set;
        else
            CopyField(field, m.values, words.values);
        words.said |= Bit(field);
    }
    return true;
}

bool ReadSituationWords(std::string_view text, SituationWords& words, std::string& error)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 0;
        if (IsSeparator(text, i, length)) {
            i += length;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsSeparator(text, end, length))
            ++end;
        if (!ReadSituationWord(text.substr(i, end - i), words, error))
            return false;
        i = end;
    }
    return true;
}

Situation ResolveSituation(const SituationWords& defaults, const SituationWords& line)
{
    Situation s;
    const RuleSet set = line.Said(SituationField::RuleSet) ? line.rule_set
        : defaults.Said(SituationField::RuleSet)           ? defaults.rule_set
                                                           : RuleSet::Tenhou;
    s.rules = RulesOf(set);
    for (const SituationWords* words : { &defaults, &line }) {
        for (unsigned f = 0; f < kFieldNames.size(); ++f) {
            const auto field = static_cast<SituationField>(f);
            if (words->Said(field))
                CopyField(field, words->values, s);
        }
    }
    return s;
}

HandAndWords SplitSituationWords(std::string_view line)
{
    bool after_space = true;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 0;
        if (IsSeparator(line, i, length)) {
            after_space = true;
            i += length;
            continue;
        }
        if (after_space && StartsWord(line.substr(i)))
            return { line.substr(0, i), line.substr(i) };
        after_space = false;
        const Symbol s = FirstSymbol(line.substr(i));
        i += s.length == 0 ? 1 : s.length;
    }
    return { line, {} };
}
