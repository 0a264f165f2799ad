// Writes the shanten part tables (analysis/ShantenTable.h) as a C++ source file.
// Usage: gen-shantentable OUTPUT.cpp
//
// For one part and one number of sets m and pairs p, the shapes that m sets
// and p pairs of that part can be (no kind held more than four times) are
// listed first. A shape shares all its tiles with one of them exactly when it
// lies below one of them; the shapes below are found from the top down, one
// tile taken at a time. The most tiles a shape can share is then its own total
// when it lies below, or else the best of the shapes one tile smaller.

#include "analysis/ShantenTable.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

namespace {

using Shape = std::array<std::int32_t, kSuitKinds>;

int Total(const Shape& shape, int positions)
{
    int total = 0;
    for (int j = 0; j < positions; ++j)
        total += shape[static_cast<std::size_t>(j)];
    return total;
}

// A part: its positions, whether runs form in it, and how its shapes are
// numbered. Shapes hold 0..4 of a kind and at most 14 tiles.
struct Part {
    int positions;
    bool runs;
    std::uint32_t size;
    std::function<std::uint32_t(const Shape&)> index;
};

struct Combo {
    int sets;
    int pairs;
};

// Marks, in `valid`, bit `combo` of every shape that exactly `sets` sets and
// `pairs` pairs of the part make, one set type at a time in ascending order.
void MarkComplete(const Part& part, int combo, int sets_left, int pairs_left, int first_type, Shape& shape,
    std::vector<std::uint16_t>& valid)
{
    const int triplets = part.positions;
    const int run_types = part.runs ? part.positions - 2 : 0;
    if (sets_left == 0) {
        if (pairs_left == 0) {
            valid[part.index(shape)] |= static_cast<std::uint16_t>(1u << combo);
            return;
        }
        for (int j = 0; j < part.positions; ++j) {
            if (shape[static_cast<std::size_t>(j)] + 2 > kMaxCopies)
                continue;
            shape[static_cast<std::size_t>(j)] += 2;
            MarkComplete(part, combo, 0, 0, 0, shape, valid);
            shape[static_cast<std::size_t>(j)] -= 2;
        }
        return;
    }
    for (int type = first_type; type < triplets + run_types; ++type) {
        if (type < triplets) {
            if (shape[static_cast<std::size_t>(type)] + 3 > kMaxCopies)
                continue;
            shape[static_cast<std::size_t>(type)] += 3;
            MarkComplete(part, combo, sets_left - 1, pairs_left, type, shape, valid);
            shape[static_cast<std::size_t>(type)] -= 3;
        } else {
            const int start = type - triplets;
            bool fits = true;
            for (int j = start; j < start + 3; ++j)
                fits = fits && shape[static_cast<std::size_t>(j)] < kMaxCopies;
            if (!fits)
                continue;
            for (int j = start; j < start + 3; ++j)
                ++shape[static_cast<std::size_t>(j)];
            MarkComplete(part, combo, sets_left - 1, pairs_left, type, shape, valid);
            for (int j = start; j < start + 3; ++j)
                --shape[static_cast<std::size_t>(j)];
        }
    }
}

std::vector<ShantenPartEntry> BuildTable(const Part& part)
{
    // Every shape of the part, grouped by total.
    std::vector<std::vector<Shape>> by_total(kSuitShapeMaxTiles + 1);
    Shape shape {};
    for (;;) {
        const int total = Total(shape, part.positions);
        if (total <= kSuitShapeMaxTiles)
            by_total[static_cast<std::size_t>(total)].push_back(shape);
        int i = part.positions - 1;
        while (i >= 0 && shape[static_cast<std::size_t>(i)] == kMaxCopies)
            shape[static_cast<std::size_t>(i--)] = 0;
        if (i < 0)
            break;
        ++shape[static_cast<std::size_t>(i)];
    }

    std::vector<std::uint16_t> below(part.size, 0); // bit combo: lies below a complete shape
    for (int m = 0; m <= kMaxTilesInHand / 3; ++m) {
        for (int p = 0; p <= 1; ++p) {
            Shape empty {};
            MarkComplete(part, ShantenCombo(m, p), m, p, 0, empty, below);
        }
    }
    for (int total = kSuitShapeMaxTiles - 1; total >= 0; --total) {
        for (Shape& s : by_total[static_cast<std::size_t>(total)]) {
            std::uint16_t bits = 0;
            for (int j = 0; j < part.positions; ++j) {
                auto& c = s[static_cast<std::size_t>(j)];
                if (c == kMaxCopies)
                    continue;
                ++c;
                bits |= below[part.index(s)];
                --c;
            }
            below[part.index(s)] |= bits;
        }
    }

    std::vector<std::array<std::uint8_t, kShantenCombos>> share(part.size);
    for (int total = 0; total <= kSuitShapeMaxTiles; ++total) {
        for (Shape& s : by_total[static_cast<std::size_t>(total)]) {
            std::array<std::uint8_t, kShantenCombos> best {};
            for (int j = 0; j < part.positions; ++j) {
                auto& c = s[static_cast<std::size_t>(j)];
                if (c == 0)
                    continue;
                --c;
                const auto& smaller = share[part.index(s)];
                ++c;
                for (int i = 0; i < kShantenCombos; ++i)
                    best[static_cast<std::size_t>(i)] = std::max(best[static_cast<std::size_t>(i)], smaller[static_cast<std::size_t>(i)]);
            }
            const std::uint16_t bits = below[part.index(s)];
            for (int i = 0; i < kShantenCombos; ++i)
                if (bits & (1u << i))
                    best[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(total);
            share[part.index(s)] = best;
        }
    }

    std::vector<ShantenPartEntry> table(part.size, ShantenPartEntry { { 0, 0 } });
    for (int total = 0; total <= kSuitShapeMaxTiles; ++total) {
        for (Shape& s : by_total[static_cast<std::size_t>(total)]) {
            const std::uint32_t at = part.index(s);
            ShantenPartFacts facts;
            for (int i = 1; i < kShantenCombos; ++i)
                facts.share[static_cast<std::size_t>(i)] = share[at][static_cast<std::size_t>(i)];
            for (int j = 0; j < part.positions; ++j) {
                const bool orphan = !part.runs || j == 0 || j == part.positions - 1;
                facts.kinds += s[static_cast<std::size_t>(j)] > 0;
                facts.pairs += s[static_cast<std::size_t>(j)] > 1;
                facts.orphan_kinds += orphan && s[static_cast<std::size_t>(j)] > 0;
                facts.orphan_pairs += orphan && s[static_cast<std::size_t>(j)] > 1;
            }
            if (total < kSuitShapeMaxTiles) {
                for (int j = 0; j < part.positions; ++j) {
                    auto& c = s[static_cast<std::size_t>(j)];
                    if (c == kMaxCopies)
                        continue;
                    ++c;
                    const auto& larger = share[part.index(s)];
                    --c;
                    for (int i = 1; i < kShantenCombos; ++i) {
                        const int gain = larger[static_cast<std::size_t>(i)] - share[at][static_cast<std::size_t>(i)];
                        if (gain < 0 || gain > 1) {
                            std::fprintf(stderr, "gen-shantentable: one tile changed a share by %d\n", gain);
                            std::exit(1);
                        }
                        facts.gains[static_cast<std::size_t>(i)] |= static_cast<std::uint32_t>(gain) << j;
                    }
                }
            }
            const ShantenPartEntry entry = EncodeShantenPart(facts);
            if (DecodeShantenPart(entry) != facts) {
                std::fprintf(stderr, "gen-shantentable: an entry does not hold its facts\n");
                std::exit(1);
            }
            table[at] = entry;
        }
    }
    return table;
}

void WriteTable(std::ofstream& out, const char* name, const char* size, const std::vector<ShantenPartEntry>& table)
{
    out << "extern const ShantenPartEntry " << name << "[" << size << "] = {\n";
    for (std::size_t r = 0; r < table.size(); ++r) {
        out << '{' << table[r].word[0] << "u," << table[r].word[1] << "u}";
        out << ((r % 8 == 7 || r + 1 == table.size()) ? ",\n" : ",");
    }
    out << "};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    const Part suit { kSuitKinds, true, kSuitShapes, [](const Shape& s) { return SuitShapeRank(s.data()); } };
    const Part honours { kHonourKinds, false, kHonourShapeCodes, [](const Shape& s) { return HonourShapeCode(s.data()); } };
    const std::vector<ShantenPartEntry> suit_table = BuildTable(suit);
    const std::vector<ShantenPartEntry> honour_table = BuildTable(honours);

    std::ofstream out(argv[1]);
    out << "// Generated by tools/shantentable/GenShantenTable.cpp; do not edit.\n"
           "#include \"analysis/ShantenTable.h\"\n\n";
    WriteTable(out, "kShantenSuitTable", "kSuitShapes", suit_table);
    WriteTable(out, "kShantenHonourTable", "kHonourShapeCodes", honour_table);
    out.close();
    if (!out) {
        std::fprintf(stderr, "gen-shantentable: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
