#pragma once

// What torvanel-cli's JSON lines are, as its documentation names them (the
// man page, cli/JsonReport.h): each line one object read by a real JSON
// parser, its keys in their order, each of its type, and no other key.
// JsonLineProblem names the first thing wrong with a line, or is empty.
// Used by the tests' runs of the real binary and by the fuzz target.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace json_shape {

using Json = nlohmann::ordered_json;

// A problem found at a path ("rows[2].waits"), or empty.
struct Problem {
    std::string text;
    explicit operator bool() const { return !text.empty(); }
};

inline Problem At(const std::string& path, const std::string& what) { return { path + ": " + what }; }

inline bool IsTile(const Json& v)
{
    if (!v.is_string())
        return false;
    const std::string& s = v.get_ref<const std::string&>();
    return s.size() == 2 && s[0] >= '1' && s[0] <= '9' && (s[1] == 'm' || s[1] == 'p' || s[1] == 's' || (s[1] == 'z' && s[0] <= '7'));
}

inline bool IsInt(const Json& v) { return v.is_number_integer(); }

using Check = std::function<Problem(const Json&, const std::string&)>;

inline Problem Expect(bool ok, const std::string& path, const char* what) { return ok ? Problem {} : At(path, std::string("not ") + what); }

inline Check Int()
{
    return [](const Json& v, const std::string& p) { return Expect(IsInt(v), p, "a whole number"); };
}
inline Check Bool()
{
    return [](const Json& v, const std::string& p) { return Expect(v.is_boolean(), p, "true or false"); };
}
inline Check String()
{
    return [](const Json& v, const std::string& p) { return Expect(v.is_string(), p, "a string"); };
}
inline Check Tile()
{
    return [](const Json& v, const std::string& p) { return Expect(IsTile(v), p, "a tile (\"1m\".. \"7z\")"); };
}
inline Check OneOf(std::initializer_list<const char*> values)
{
    std::vector<std::string> allowed(values.begin(), values.end());
    return [allowed](const Json& v, const std::string& p) {
        if (v.is_string())
            for (const std::string& a : allowed)
                if (v.get_ref<const std::string&>() == a)
                    return Problem {};
        return At(p, "not one of the documented strings: " + v.dump());
    };
}
inline Check OrNull(Check check)
{
    return [check](const Json& v, const std::string& p) { return v.is_null() ? Problem {} : check(v, p); };
}
inline Check ArrayOf(Check item)
{
    return [item](const Json& v, const std::string& p) {
        if (!v.is_array())
            return At(p, "not an array");
        for (std::size_t i = 0; i < v.size(); ++i)
            if (Problem problem = item(v[i], p + "[" + std::to_string(i) + "]"))
                return problem;
        return Problem {};
    };
}

// One key of an object: its name, whether it may be left out, its check.
struct Key {
    const char* name;
    bool optional;
    Check check;
};

// An object whose keys are these, in this order, the optional ones left out
// or not, and no other.
inline Check Object(std::vector<Key> keys)
{
    return [keys](const Json& v, const std::string& p) {
        if (!v.is_object())
            return At(p, "not an object");
        std::size_t next = 0;
        for (auto item = v.begin(); item != v.end(); ++item) {
            while (next < keys.size() && item.key() != keys[next].name) {
                if (!keys[next].optional)
                    return At(p, std::string("no key \"") + keys[next].name + "\" before \"" + item.key() + "\"");
                ++next;
            }
            if (next == keys.size())
                return At(p, "a key not documented there, or out of its order: \"" + item.key() + "\"");
            if (Problem problem = keys[next].check(item.value(), p + "." + item.key()))
                return problem;
            ++next;
        }
        for (; next < keys.size(); ++next)
            if (!keys[next].optional)
                return At(p, std::string("no key \"") + keys[next].name + "\"");
        return Problem {};
    };
}

inline Check Split()
{
    const Check shapes = ArrayOf(OneOf({ "tanki", "shanpon", "kanchan", "penchan", "ryanmen", "kokushi", "kokushi13" }));
    const Check block = [](const Json& v, const std::string& p) {
        return Expect(v.is_string() && v.get_ref<const std::string&>().size() >= 3, p, "a block (\"123m\", \"11z\")");
    };
    const Check regular = Object({ { "form", false, OneOf({ "regular" }) }, { "pair", false, Tile() }, { "sets", false, ArrayOf(block) },
        { "shapes", true, shapes } });
    const Check pairs = Object({ { "form", false, OneOf({ "seven_pairs" }) }, { "pairs", false, ArrayOf(Tile()) }, { "shapes", true, shapes } });
    const Check orphans = Object({ { "form", false, OneOf({ "thirteen_orphans" }) }, { "pair", false, Tile() }, { "shapes", true, shapes } });
    return [=](const Json& v, const std::string& p) {
        const std::string form = v.is_object() && v.contains("form") && v["form"].is_string() ? v["form"].get<std::string>() : "";
        if (form == "seven_pairs")
            return pairs(v, p);
        if (form == "thirteen_orphans")
            return orphans(v, p);
        return regular(v, p);
    };
}

// A score of --score: the keys of a scored hand, or of one without a yaku
// (an empty "yaku", "no_yaku" true, null for the rest).
inline Check Score()
{
    const Check yaku = [](const Json& v, const std::string& p) {
        const Check han = Object({ { "name", false, String() }, { "han", false, Int() } });
        const Check yakuman = Object({ { "name", false, String() }, { "yakuman", false, Int() } });
        return v.is_object() && v.contains("yakuman") ? yakuman(v, p) : han(v, p);
    };
    const Check fu_part = Object({ { "part", false, String() }, { "fu", false, Int() }, { "tile", true, Tile() } });
    const Check pay = [](const Json& v, const std::string& p) {
        if (!v.is_object())
            return At(p, "not an object");
        for (auto item = v.begin(); item != v.end(); ++item) {
            if (item.key() != "E" && item.key() != "S" && item.key() != "W" && item.key() != "N")
                return At(p, "a payer other than E, S, W, N: " + item.key());
            if (!IsInt(item.value()))
                return At(p + "." + item.key(), "not a whole number");
        }
        return Problem {};
    };
    const Check scored = Object({ { "yaku", false, ArrayOf(yaku) }, { "yakuman", false, Int() }, { "han", false, OrNull(Int()) },
        { "fu", false, OrNull(Int()) }, { "fu_parts", false, ArrayOf(fu_part) }, { "limit", false, OrNull(String()) },
        { "base", false, Int() }, { "pay", false, pay }, { "total", false, Int() }, { "reading", false, ArrayOf(String()) },
        { "wait", false, String() } });
    const auto null = [](const Json& v, const std::string& p) { return Expect(v.is_null(), p, "null"); };
    const auto empty = [](const Json& v, const std::string& p) { return Expect(v.is_array() && v.empty(), p, "an empty array"); };
    const auto yes = [](const Json& v, const std::string& p) { return Expect(v == true, p, "true"); };
    const Check no_yaku = Object({ { "yaku", false, empty }, { "no_yaku", false, yes }, { "yakuman", false, null }, { "han", false, null },
        { "fu", false, null }, { "fu_parts", false, null }, { "limit", false, null }, { "base", false, null }, { "pay", false, null },
        { "total", false, null }, { "reading", false, null }, { "wait", false, null } });
    return [=](const Json& v, const std::string& p) { return v.is_object() && v.contains("no_yaku") ? no_yaku(v, p) : scored(v, p); };
}

// Two arrays of the same length: the tiles and their remaining copies.
inline Problem SameLength(const Json& v, const char* a, const char* b, const std::string& p)
{
    if (v.is_object() && v.contains(a) && v.contains(b) && v[a].is_array() && v[b].is_array() && v[a].size() != v[b].size())
        return At(p, std::string("\"") + a + "\" and \"" + b + "\" differ in length");
    return {};
}

inline Check Line()
{
    const Check shanten = Object({ { "least", false, Int() }, { "regular", false, Int() }, { "pairs", false, OrNull(Int()) },
        { "orphans", false, OrNull(Int()) } });
    const Check wait_explained = Object({ { "wait", false, Tile() }, { "splits", false, ArrayOf(Split()) } });
    const Check value = Object({ { "tile", false, Tile() }, { "ron", false, OrNull(Score()) }, { "tsumo", false, Score() } });
    const Check row_keys = Object({ { "discard", false, OrNull(Tile()) }, { "waits", false, ArrayOf(Tile()) },
        { "remaining", false, ArrayOf(Int()) }, { "explain", true, ArrayOf(wait_explained) }, { "values", true, ArrayOf(value) } });
    const Check row = [=](const Json& v, const std::string& p) {
        if (Problem problem = row_keys(v, p))
            return problem;
        return SameLength(v, "waits", "remaining", p);
    };
    const Check efficiency_keys = Object({ { "discard", false, OrNull(Tile()) }, { "shanten", false, Int() }, { "tiles", false, ArrayOf(Tile()) },
        { "remaining", false, ArrayOf(Int()) }, { "total", false, Int() }, { "furiten", false, Bool() },
        { "values", true, ArrayOf(value) } });
    const Check efficiency_row = [=](const Json& v, const std::string& p) {
        if (Problem problem = efficiency_keys(v, p))
            return problem;
        return SameLength(v, "tiles", "remaining", p);
    };
    // A call in mpsz: "[34-0m]", "[777=z]", "(5555p)".
    const auto call = [](const Json& v, const std::string& p) {
        const bool text = v.is_string() && v.get_ref<const std::string&>().size() >= 5;
        const char first = text ? v.get_ref<const std::string&>().front() : 0;
        const char last = text ? v.get_ref<const std::string&>().back() : 0;
        return Expect((first == '[' && last == ']') || (first == '(' && last == ')'), p, "a call (\"[777=z]\", \"(5555p)\")");
    };
    const Check answer = Object({ { "hand", false, String() }, { "tiles", false, Int() }, { "calls", true, ArrayOf(call) }, { "shanten", false, OrNull(shanten) },
        { "header", false, OrNull(OneOf({ "complete", "not_waiting" })) }, { "complete_splits", true, OrNull(ArrayOf(Split())) },
        { "rows", false, ArrayOf(row) }, { "score", true, OrNull(Score()) }, { "efficiency", true, OrNull(ArrayOf(efficiency_row)) },
        { "keep", true, OrNull(ArrayOf(Tile())) } });
    const Check refused = Object({ { "hand", false, String() }, { "error", false, String() } });
    return [=](const Json& v, const std::string& p) { return v.is_object() && v.contains("error") ? refused(v, p) : answer(v, p); };
}

} // namespace json_shape

// The first thing wrong with a JSON line of torvanel-cli (without its
// newline), or an empty string.
inline std::string JsonLineProblem(std::string_view line)
{
    const json_shape::Json parsed = json_shape::Json::parse(line.begin(), line.end(), nullptr, false);
    if (parsed.is_discarded())
        return "not JSON: " + std::string(line.substr(0, 200));
    static const json_shape::Check line_shape = json_shape::Line();
    if (json_shape::Problem problem = line_shape(parsed, "line"))
        return problem.text + " in " + std::string(line.substr(0, 400));
    return {};
}
