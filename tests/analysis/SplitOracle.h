#pragma once

#include "analysis/Mpsz.h"
#include "analysis/Tiles.h"
#include "tests/analysis/Oracle.h"

#include <cstddef>
#include <string>
#include <vector>

// A plain judge of the splits of a complete hand, written apart from
// analysis/Explain: the sets are the 55 candidates (a run and a triplet at
// each kind, in the order splits list them), the pair is tried on every kind
// held twice, and four sets are chosen in non-decreasing candidate order, so
// each multiset of blocks comes out once and in order. Splits are written as
// text: "11z 123m 456m 789p 234s", "pairs 11m 22m ..", "orphans 11z".

namespace oracle {

struct Candidate {
    bool run;
    TileIndex first;
};

inline const std::vector<Candidate>& SetCandidates()
{
    static const std::vector<Candidate> candidates = [] {
        std::vector<Candidate> list;
        for (TileIndex k = 0; k < kTileKinds; ++k) {
            if (k < 27 && k % 9 <= 6)
                list.push_back({ true, k });
            list.push_back({ false, k });
        }
        return list;
    }();
    return candidates;
}

inline std::string SetText(bool run, TileIndex first)
{
    std::string text;
    for (int j = 0; j < 3; ++j)
        text += static_cast<char>('1' + (first + (run ? j : 0)) % 9);
    text += "mpsz"[first / 9];
    return text;
}

inline std::string PairText(TileIndex k)
{
    const std::string name = TileName(k);
    return name.substr(0, 1) + name;
}

inline void ChooseSets(TileCounts& left, std::size_t from, int sets_left, std::vector<std::size_t>& chosen, const std::string& pair, std::vector<std::string>& out)
{
    const auto& candidates = SetCandidates();
    if (sets_left == 0) {
        // No count went below zero and 2 + 3 a set tiles were taken: none is left.
        std::string text = pair;
        for (std::size_t i : chosen)
            text += ' ' + SetText(candidates[i].run, candidates[i].first);
        out.push_back(text);
        return;
    }
    for (std::size_t i = from; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        const auto at = [&](int j) -> int& { return left[static_cast<std::size_t>(c.first + (c.run ? j : 0))]; };
        if (at(0) == 0)
            continue;
        bool fits = true;
        for (int j = 0; j < 3; ++j)
            fits = --at(j) >= 0 && fits;
        if (fits) {
            chosen.push_back(i);
            ChooseSets(left, i, sets_left - 1, chosen, pair, out);
            chosen.pop_back();
        }
        for (int j = 0; j < 3; ++j)
            ++at(j);
    }
}

// Every split of 3n + 2 tiles (counts 0..4) as text, in the order FindSplits
// promises: regular by pair then sets, seven pairs, thirteen orphans.
inline std::vector<std::string> AllSplits(const TileCounts& fourteen)
{
    std::vector<std::string> splits;
    const int total = TotalTiles(fourteen);
    if (total % 3 != 2)
        return splits;
    for (TileIndex pair = 0; pair < kTileKinds; ++pair) {
        if (fourteen[static_cast<std::size_t>(pair)] < 2)
            continue;
        TileCounts left = fourteen;
        left[static_cast<std::size_t>(pair)] -= 2;
        std::vector<std::size_t> chosen;
        ChooseSets(left, 0, (total - 2) / 3, chosen, PairText(pair), splits);
    }
    if (SevenPairs(fourteen)) {
        std::string text = "pairs";
        for (TileIndex k = 0; k < kTileKinds; ++k)
            if (fourteen[static_cast<std::size_t>(k)] == 2)
                text += ' ' + PairText(k);
        splits.push_back(text);
    }
    if (ThirteenOrphans(fourteen)) {
        for (TileIndex k : kOrphanKinds)
            if (fourteen[static_cast<std::size_t>(k)] == 2)
                splits.push_back("orphans " + PairText(k));
    }
    return splits;
}

} // namespace oracle
