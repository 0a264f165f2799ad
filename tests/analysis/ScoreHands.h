#pragma once

#include "analysis/Meld.h"
#include "analysis/Mpsz.h"
#include "analysis/Score.h"
#include "analysis/Situation.h"
#include "analysis/SituationWords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

// Hands with calls and situations for the scoring tests: read from the
// players' text ("234m406p2234s2s [777=z]", "riichi tsumo dora=3m"), written
// back as text for failure messages, and dealt at random.

namespace score_hands {

inline int Digit(char c) { return c == '0' ? 5 : c - '0'; }

inline TileIndex KindOf(int rank, char suit)
{
    const int s = suit == 'm' ? 0 : suit == 'p' ? 1
        : suit == 's'                           ? 2
                                                : 3;
    return 9 * s + rank - 1;
}

// "234m406p2234s2s [777=z] (1111p)": the concealed tiles, the winning tile
// last, then the calls in the order made. Every text is the test's own.
inline WinningHand ReadHand(const std::string& text)
{
    WinningHand hand;
    std::size_t at = 0;
    std::string digits;
    while (at < text.size() && text[at] != ' ') {
        const char c = text[at++];
        if (c >= '0' && c <= '9') {
            digits += c;
            continue;
        }
        for (char d : digits) {
            const TileIndex k = KindOf(Digit(d), c);
            ++hand.concealed[static_cast<std::size_t>(k)];
            hand.winning = k;
            if (d == '0') {
                ++hand.concealed_reds;
                hand.concealed_red_suits = static_cast<std::uint8_t>(hand.concealed_red_suits | 1 << (k / 9));
            }
        }
        digits.clear();
    }
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const char open = text[at++];
        std::vector<int> ranks;
        int marked = -1, reds = 0;
        CalledFrom from = CalledFrom::None;
        char suit = 'm';
        while (text[at] != ']' && text[at] != ')') {
            const char c = text[at++];
            if (c >= '0' && c <= '9') {
                ranks.push_back(Digit(c));
                reds += c == '0';
            } else if (c == '-' || c == '=' || c == '+') {
                marked = ranks.back();
                from = c == '-' ? CalledFrom::Left : c == '=' ? CalledFrom::Across
                                                              : CalledFrom::Right;
            } else {
                suit = c;
            }
        }
        ++at;
        Meld m;
        m.first = KindOf(ranks[0], suit);
        for (int r : ranks)
            m.first = std::min(m.first, KindOf(r, suit));
        m.reds = static_cast<std::uint8_t>(reds);
        if (ranks.size() == 3 && ranks[0] != ranks[1]) {
            m.kind = MeldKind::Chi;
            m.from = CalledFrom::Left;
            m.called = KindOf(marked < 0 ? ranks[0] : marked, suit);
        } else if (ranks.size() == 3) {
            m.kind = MeldKind::Pon;
            m.from = from == CalledFrom::None ? CalledFrom::Left : from;
            m.called = m.first;
        } else if (open == '[' && from != CalledFrom::None) {
            m.kind = MeldKind::OpenQuad;
            m.from = from;
            m.called = m.first;
        } else {
            m.kind = MeldKind::ClosedQuad;
        }
        hand.melds.items[static_cast<std::size_t>(hand.melds.count++)] = m;
    }
    return hand;
}

inline Situation ReadSituation(const std::string& words)
{
    SituationWords said;
    std::string error;
    if (!ReadSituationWords(words, said, error))
        return Situation {}; // the tests' own words always read
    return ResolveSituation(SituationWords {}, said);
}

inline std::string HandText(const WinningHand& h)
{
    TileCounts rest = h.concealed;
    --rest[static_cast<std::size_t>(h.winning)];
    std::string text = ToMpsz(rest) + TileName(h.winning);
    for (const Meld& m : h.melds) {
        text += m.kind == MeldKind::ClosedQuad ? " (" : " [";
        const char suit = kSuitLetters[static_cast<std::size_t>(m.first / 9)];
        for (int i = 0; i < m.Tiles(); ++i) {
            const int rank = (m.first + (m.kind == MeldKind::Chi ? i : 0)) % 9 + 1;
            text += static_cast<char>('0' + rank);
            const bool called = (m.kind == MeldKind::Chi && i == m.called - m.first) || (m.kind != MeldKind::Chi && i == 2 && m.kind != MeldKind::ClosedQuad);
            if (called)
                text += m.from == CalledFrom::Left ? '-' : m.from == CalledFrom::Across ? '='
                                                                                        : '+';
        }
        text += suit;
        text += m.kind == MeldKind::ClosedQuad ? ")" : "]";
    }
    if (h.concealed_reds)
        text += " (reds " + std::to_string(h.concealed_reds) + " concealed)";
    return text;
}

inline std::string SituationText(const Situation& s)
{
    static const char* const kWinds[] = { "E", "S", "W", "N" };
    static const char* const kFrom[] = { "none", "left", "across", "right" };
    std::string t = s.tsumo ? "tsumo" : std::string("ron=") + kFrom[static_cast<int>(s.ron_from)];
    t += std::string(" seat=") + kWinds[static_cast<int>(s.seat)] + " round=" + kWinds[static_cast<int>(s.round)];
    const auto flag = [&](bool on, const char* word) {
        if (on)
            t += std::string(" ") + word;
    };
    flag(s.riichi, "riichi");
    flag(s.double_riichi, "double-riichi");
    flag(s.ippatsu, "ippatsu");
    flag(s.haitei, "haitei");
    flag(s.houtei, "houtei");
    flag(s.rinshan, "rinshan");
    flag(s.chankan, "chankan");
    flag(s.tenhou, "tenhou");
    flag(s.chiihou, "chiihou");
    const auto tiles = [&](const char* word, const std::array<TileIndex, kMaxIndicators>& list, int n) {
        if (n == 0)
            return;
        t += std::string(" ") + word + "=";
        for (int i = 0; i < n; ++i)
            t += TileName(list[static_cast<std::size_t>(i)]);
    };
    tiles("dora", s.dora, s.dora_count);
    tiles("ura", s.ura, s.ura_count);
    t += " honba=" + std::to_string(s.honba) + " sticks=" + std::to_string(s.sticks);
    const Rules& r = s.rules;
    t += std::string(r.aka ? " aka" : " no-aka") + (r.open_tanyao ? " open-tanyao" : " no-open-tanyao") + (r.kazoe ? " kazoe" : " no-kazoe")
        + (r.yakuman_stacking ? " yakuman-stacking" : " no-yakuman-stacking") + (r.double_yakuman ? " double-yakuman" : " no-double-yakuman")
        + (r.kiriage ? " kiriage" : " no-kiriage") + (r.pao ? " pao" : " no-pao") + " double-wind-fu=" + std::to_string(r.double_wind_fu);
    return t;
}

// Complete hands with calls and situations from a seed. Now and then the
// tiles come from a narrow pool (one suit, honours, terminals, greens,
// dragons and winds) so that the rarer yaku and yakuman turn up.
class Dealer {
public:
    explicit Dealer(std::uint64_t seed)
        : m_rng(seed)
    {
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool Chance(int percent) { return Uniform(0, 99) < percent; }

    WinningHand Hand()
    {
        for (;;) {
            WinningHand h;
            if (Special(h))
                return h;
            if (Regular(h))
                return h;
        }
    }

    // A situation a real game can have with the hand's calls.
    Situation SituationFor(const WinningHand& h)
    {
        for (;;) {
            Situation s;
            s.tsumo = Chance(50);
            s.ron_from = static_cast<CalledFrom>(Uniform(1, 3));
            s.seat = static_cast<Wind>(Uniform(0, 3));
            s.round = static_cast<Wind>(Chance(70) ? Uniform(0, 1) : Uniform(0, 3));
            const bool closed = !h.melds.Open();
            bool quad = false;
            for (const Meld& m : h.melds)
                quad = quad || m.IsQuad();
            if (closed && Chance(40)) {
                (Chance(15) ? s.double_riichi : s.riichi) = true;
                s.ippatsu = Chance(25);
            }
            if (Chance(8))
                (s.tsumo ? s.haitei : s.houtei) = true;
            if (s.tsumo && quad && !s.haitei && Chance(30))
                s.rinshan = true;
            if (!s.tsumo && !s.houtei && Chance(4))
                s.chankan = true;
            if (s.tsumo && h.melds.Empty() && Chance(4)) {
                (s.seat == Wind::East ? s.tenhou : s.chiihou) = true;
                s.riichi = s.double_riichi = s.ippatsu = s.haitei = s.rinshan = false;
            }
            s.dora_count = Chance(60) ? Uniform(1, 5) : 0;
            for (int i = 0; i < s.dora_count; ++i)
                s.dora[static_cast<std::size_t>(i)] = Uniform(0, 33);
            s.ura_count = Chance(40) ? Uniform(1, 5) : 0;
            for (int i = 0; i < s.ura_count; ++i)
                s.ura[static_cast<std::size_t>(i)] = Uniform(0, 33);
            s.honba = Chance(50) ? Uniform(1, 5) : 0;
            s.sticks = Chance(40) ? Uniform(1, 3) : 0;
            Rules& r = s.rules;
            r.aka = Chance(80);
            r.open_tanyao = Chance(80);
            r.kazoe = Chance(70);
            r.yakuman_stacking = Chance(70);
            r.double_yakuman = Chance(40);
            r.kiriage = Chance(30);
            r.pao = Chance(70);
            r.double_wind_fu = Chance(70) ? 4 : 2;
            if (SituationRefusal(h.melds, s) == nullptr)
                return s;
        }
    }

private:
    bool Special(WinningHand& h)
    {
        const int form = Uniform(0, 39);
        if (form == 0) {
            std::array<int, kTileKinds> kinds {};
            for (int k = 0; k < kTileKinds; ++k)
                kinds[static_cast<std::size_t>(k)] = k;
            std::shuffle(kinds.begin(), kinds.end(), m_rng);
            const int narrow = Uniform(0, 2); // now and then seven pairs of one suit and honours
            int placed = 0;
            for (int k : kinds) {
                if (placed == 7)
                    break;
                if (narrow == 0 && k < 27 && k / 9 != 0)
                    continue;
                h.concealed[static_cast<std::size_t>(k)] = 2;
                ++placed;
            }
            if (placed < 7)
                return false;
            PickWinning(h);
            AddReds(h);
            return true;
        }
        if (form == 1) {
            for (TileIndex k : kOrphanKinds)
                h.concealed[static_cast<std::size_t>(k)] = 1;
            ++h.concealed[static_cast<std::size_t>(kOrphanKinds[static_cast<std::size_t>(Uniform(0, 12))])];
            PickWinning(h);
            return true;
        }
        if (form == 2) {
            // Nine gates: 1112345678999 and one more of the suit.
            const int suit = Uniform(0, 2);
            const int shape[9] = { 3, 1, 1, 1, 1, 1, 1, 1, 3 };
            for (int r = 0; r < 9; ++r)
                h.concealed[static_cast<std::size_t>(9 * suit + r)] = shape[r];
            ++h.concealed[static_cast<std::size_t>(9 * suit + Uniform(0, 8))];
            PickWinning(h);
            AddReds(h);
            return true;
        }
        return false;
    }

    std::vector<TileIndex> Pool()
    {
        std::vector<TileIndex> pool;
        const int kind = Uniform(0, 9);
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            bool in = true;
            switch (kind) {
            case 0:
                in = k < 9 || k >= 27;
                break; // one suit and honours
            case 1:
                in = k < 9;
                break; // one suit
            case 2:
                in = k >= 27 || k % 9 == 0 || k % 9 == 8;
                break; // terminals and honours
            case 3:
                in = k == 19 || k == 20 || k == 21 || k == 23 || k == 25 || k == 32;
                break; // greens
            case 4:
                in = k >= 27 || k < 9;
                break;
            case 5:
                in = k >= 27;
                break; // honours
            default:
                break; // everything
            }
            if (in)
                pool.push_back(k);
        }
        return pool;
    }

    bool Regular(WinningHand& h)
    {
        const std::vector<TileIndex> pool = Pool();
        const auto pick = [&] { return pool[static_cast<std::size_t>(Uniform(0, static_cast<int>(pool.size()) - 1))]; };
        const auto in_pool = [&](TileIndex k) { return std::find(pool.begin(), pool.end(), k) != pool.end(); };
        TileCounts all {};
        struct S {
            bool run;
            TileIndex first;
        };
        std::vector<S> sets;
        const TileIndex pair = pick();
        all[static_cast<std::size_t>(pair)] += 2;
        for (int i = 0; i < 4; ++i) {
            TileIndex k = pick();
            bool run = k < 27 && Chance(50);
            if (run && k % 9 > 6)
                k -= 2;
            if (run && !(in_pool(k) && in_pool(k + 1) && in_pool(k + 2)))
                run = false, k = pick();
            sets.push_back({ run, k });
            for (int j = 0; j < 3; ++j)
                ++all[static_cast<std::size_t>(k + (run ? j : 0))];
        }
        for (int v : all)
            if (v > 4)
                return false;
        const int calls = Chance(40) ? 0 : Uniform(1, 4);
        h.concealed[static_cast<std::size_t>(pair)] += 2;
        for (int i = 0; i < 4; ++i) {
            const S& set = sets[static_cast<std::size_t>(i)];
            if (i >= calls) {
                for (int j = 0; j < 3; ++j)
                    ++h.concealed[static_cast<std::size_t>(set.first + (set.run ? j : 0))];
                continue;
            }
            Meld m;
            m.first = set.first;
            if (set.run) {
                m.kind = MeldKind::Chi;
                m.from = CalledFrom::Left;
                m.called = set.first + Uniform(0, 2);
            } else if (all[static_cast<std::size_t>(set.first)] == 3 && Chance(40)) {
                ++all[static_cast<std::size_t>(set.first)];
                m.kind = Chance(50) ? MeldKind::ClosedQuad : MeldKind::OpenQuad;
            } else {
                m.kind = MeldKind::Pon;
            }
            if (m.kind == MeldKind::Pon || m.kind == MeldKind::OpenQuad) {
                m.from = static_cast<CalledFrom>(Uniform(1, 3));
                m.called = m.first;
            }
            h.melds.items[static_cast<std::size_t>(h.melds.count++)] = m;
        }
        // The calls in a random order of making.
        std::shuffle(h.melds.items.begin(), h.melds.items.begin() + h.melds.count, m_rng);
        PickWinning(h);
        AddReds(h);
        return true;
    }

    void PickWinning(WinningHand& h)
    {
        int n = Uniform(1, TotalTiles(h.concealed));
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            n -= h.concealed[static_cast<std::size_t>(k)];
            if (n <= 0) {
                h.winning = k;
                return;
            }
        }
    }

    // One red five a suit at most, in the concealed tiles or a call.
    void AddReds(WinningHand& h)
    {
        for (int suit = 0; suit < 3; ++suit) {
            const TileIndex five = 9 * suit + 4;
            if (!Chance(50))
                continue;
            std::vector<int> places; // -1 the concealed tiles, else a call
            if (h.concealed[static_cast<std::size_t>(five)] > 0)
                places.push_back(-1);
            for (int i = 0; i < h.melds.count; ++i) {
                const Meld& m = h.melds.items[static_cast<std::size_t>(i)];
                if (m.kind == MeldKind::Chi ? five >= m.first && five <= m.first + 2 : m.first == five)
                    places.push_back(i);
            }
            if (places.empty())
                continue;
            const int at = places[static_cast<std::size_t>(Uniform(0, static_cast<int>(places.size()) - 1))];
            if (at < 0) {
                ++h.concealed_reds;
                h.concealed_red_suits = static_cast<std::uint8_t>(h.concealed_red_suits | 1 << suit);
            } else {
                ++h.melds.items[static_cast<std::size_t>(at)].reds;
            }
        }
    }

    std::mt19937_64 m_rng;
};

} // namespace score_hands
