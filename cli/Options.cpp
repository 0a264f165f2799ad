#include "cli/Options.h"

#include "cli/ScoreHelp.h"
#include "cli/TileList.h"

#include "analysis/SituationWords.h"

#include <algorithm>
#include <charconv>
#include <getopt.h>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// One command-line option: its getopt_long entry, its line in each help text,
// and what it sets. A new option is a row of kOptions.
struct CliOption {
    const char* name; // the long form, --name
    char letter; // the short form, -l, or 0 for a long option alone
    const char* argument; // the name of its argument in the help, or nullptr
    const char* english;
    const char* japanese;
    // Takes the option (and its argument, or nullptr) into options; a
    // refusal is a usage error, the returned message. Null for a situation
    // word of --score, which sets every line's default.
    std::string (*set)(Options& options, const char* argument) = nullptr;
    bool optional = false; // the argument may be left out (--ron, --ron=across)
};

// The long-only options return this plus their index in kOptions from
// getopt_long.
constexpr int kLongOnly = 256;

std::string SetTileList(TileCounts& counts, std::string_view option, const char* argument)
{
    std::string error;
    if (!ReadTileList(argument, counts, error))
        return std::string(option) + ": " + error;
    return {};
}

// A whole number 1..kMaxJobs, nothing else: digits alone (no sign, no
// space), and a number too large for any type refused like any other out of
// range.
std::string SetJobs(Options& options, const char* argument)
{
    const std::string_view text = argument;
    int n = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n);
    const bool digits = !text.empty() && text.front() >= '0' && text.front() <= '9';
    if (!digits || error != std::errc() || stop != end || n < 1 || n > kMaxJobs)
        return "invalid --jobs argument '" + std::string(text) + "' (a number from 1 to " + std::to_string(kMaxJobs) + ")";
    options.jobs = n;
    return {};
}

constexpr CliOption kOptions[] = {
    { "furiten", 'f', nullptr, "list a discard also when it waits on its own kind", "自分の待ちの牌を切る打牌も出す (「フリテンあり」)",
        [](Options& o, const char*) {
            o.report.answer.furiten = true;
            return std::string();
        } },
    { "json", 'j', nullptr, "one JSON object a line", "一行に一つの JSON オブジェクトで出す",
        [](Options& o, const char*) {
            o.report.Use(Format::Json);
            return std::string();
        } },
    { "efficiency", 'e', nullptr, "the shanten and the effective tiles, best discard first", "向聴数と受け入れを出す (良い打牌から)",
        [](Options& o, const char*) {
            o.report.answer.efficiency = true;
            return std::string();
        } },
    { "river", 'r', "TILES", "your own discards (mpsz): remaining copies and furiten", "自分の捨て牌 (mpsz): 残り枚数とフリテンに数える",
        [](Options& o, const char* argument) { return SetTileList(o.report.answer.seen.river, "--river", argument); } },
    { "seen", 's', "TILES", "tiles seen elsewhere (mpsz): remaining copies", "ほかに見えている牌 (mpsz): 残り枚数に数える",
        [](Options& o, const char* argument) { return SetTileList(o.report.answer.seen.elsewhere, "--seen", argument); } },
    { "explain", 'x', nullptr, "under each row, every split of each wait and its shape", "各行の下に、待ちごとの面子の分け方と待ちの形を出す",
        [](Options& o, const char*) {
            o.report.answer.explain = true;
            return std::string();
        } },
    { "jobs", 'J', "N", "analyse in N threads, the answers in input order (default 1)", "N 個のスレッドで調べる (答えは入力の順、既定 1)",
        SetJobs },
    { "score", 'S', nullptr, "score a complete hand; value every wait of a waiting one", "上がった手の点数と、待ちごとの点数を出す",
        [](Options& o, const char*) {
            o.report.answer.score = true;
            return std::string();
        } },
    // The situation words as options: each sets every line's default.
    { "tsumo", 0, nullptr, "won by self-draw (ツモ)", "ツモで上がった" },
    { "ron", 0, "FROM", "won by ron, from left, across or right (default: ron from the left)",
        "ロンで上がった (left 上家, across 対面, right 下家。既定は上家からロン)", nullptr, true },
    { "seat", 0, "WIND", "the seat wind, E S W or N (E is the dealer; default S)", "自風 E S W N (E が親、既定 S)" },
    { "round", 0, "WIND", "the round wind, E S W or N (default E)", "場風 E S W N (既定 E)" },
    { "riichi", 0, nullptr, "立直", "立直" },
    { "double-riichi", 0, nullptr, "ダブル立直", "ダブル立直" },
    { "ippatsu", 0, nullptr, "一発", "一発" },
    { "haitei", 0, nullptr, "海底摸月: a tsumo of the wall's last tile", "海底摸月" },
    { "houtei", 0, nullptr, "河底撈魚: a ron on the last discard", "河底撈魚" },
    { "rinshan", 0, nullptr, "嶺上開花: a tsumo after a quad", "嶺上開花" },
    { "chankan", 0, nullptr, "槍槓: a ron on a tile added to a pon", "槍槓" },
    { "tenhou", 0, nullptr, "天和: the dealer's first draw", "天和" },
    { "chiihou", 0, nullptr, "地和: a non-dealer's first draw", "地和" },
    { "dora", 0, "TILES", "the dora indicators (mpsz, at most 5)", "ドラ表示牌 (mpsz、5枚まで)" },
    { "ura", 0, "TILES", "the ura-dora indicators (mpsz, at most 5)", "裏ドラ表示牌 (mpsz、5枚まで)" },
    { "honba", 0, "N", "honba counters (300 a ron, 100 a payer on a tsumo)", "本場 (ロン 300点、ツモ 1人 100点)" },
    { "sticks", 0, "N", "riichi sticks on the table, 1,000 each to the winner", "供託のリーチ棒 (1本 1000点、上がった人に)" },
    { "rules", 0, "SET", "the rule set: tenhou (default) or majsoul", "ルール: tenhou (既定) か majsoul" },
    { "kiriage", 0, nullptr, "4 han 30 fu and 3 han 60 fu are 満貫", "切り上げ満貫 (4翻30符・3翻60符は満貫)" },
    { "no-kiriage", 0, nullptr, "no kiriage", "切り上げ満貫なし" },
    { "double-yakuman", 0, nullptr, "the double forms count twice", "ダブル役満あり (十三面・単騎・純正・大四喜)" },
    { "no-double-yakuman", 0, nullptr, "every yakuman counts once", "ダブル役満なし" },
    { "open-tanyao", 0, nullptr, "断幺九 counts in an open hand", "喰いタンあり" },
    { "no-open-tanyao", 0, nullptr, "断幺九 only in a closed hand", "喰いタンなし" },
    { "kazoe", 0, nullptr, "13 han or more is 数え役満", "数え役満あり" },
    { "no-kazoe", 0, nullptr, "13 han or more is 三倍満", "数え役満なし (三倍満)" },
    { "yakuman-stacking", 0, nullptr, "the yakuman of one hand add up", "役満の複合あり" },
    { "no-yakuman-stacking", 0, nullptr, "a yakuman hand pays one yakuman", "役満の複合なし (1倍まで)" },
    { "pao", 0, nullptr, "the feeder of 大三元's or 大四喜's last call pays for it", "責任払いあり (大三元・大四喜)" },
    { "no-pao", 0, nullptr, "no pao", "責任払いなし" },
    { "aka", 0, nullptr, "each red five is one han", "赤ドラあり" },
    { "no-aka", 0, nullptr, "red fives count as fives", "赤ドラなし" },
    { "double-wind-fu", 0, "FU", "a pair of a double wind: 2 or 4 fu", "連風牌の雀頭: 2符か4符" },
    { "help", 'h', nullptr, "show this text", "この説明を出す",
        [](Options& o, const char*) {
            o.action = Options::Action::Help;
            return std::string();
        } },
    { "version", 'V', nullptr, "show the version", "バージョンを出す",
        [](Options& o, const char*) {
            o.action = Options::Action::Version;
            return std::string();
        } },
};

// The help in one language: the text around the option lines.
struct HelpTexts {
    const char* usage;
    const char* about; // between the usage line and the options
    const char* after; // after the options
};

constexpr HelpTexts kEnglishHelp = {
    "Usage: torvanel-cli [OPTION...] [HAND...]\n",
    "Analyses Japanese mahjong hands written in mpsz notation, as the Torvanel\n"
    "window does: a 14-tile hand is complete or not, with every discard that\n"
    "leaves a waiting hand and its waits; a 13-tile hand waits on some tiles or\n"
    "is not waiting. Other sizes are not analysed.\n"
    "\n"
    "With --efficiency a hand of 3n+1 or 3n+2 tiles (1 to 14; the sets it lacks\n"
    "count as called) also gets its shanten (regular, seven pairs, thirteen\n"
    "orphans) and its effective tiles, the draws that lower it, with their\n"
    "remaining copies: for 3n+2 tiles one row a discard, best first. --river and\n"
    "--seen take the tiles you have seen out of the remaining copies; a waiting\n"
    "row that waits on a tile of your river, or on the tile it discards, is\n"
    "furiten. A kind counted more than 4 times in all refuses the hand.\n"
    "\n"
    "HAND is digits, each group closed by a suit letter: m, p, s for the suits,\n"
    "z for the honours 1z..7z (East South West North White Green Red); 0 is a\n"
    "red five. Example: 123m456p789s1122z. Full-width digits, letters and spaces\n"
    "(１２３ｍ　４５６ｐ) are read as their ASCII forms. With no HAND, or for a\n"
    "HAND \"-\", one hand a line is read from standard input.\n"
    "\n"
    "Calls follow the concealed tiles, each one set: [ three or four tiles of one\n"
    "suit ], with a mark right after the called tile for whom it came from: - the\n"
    "left, = across, + the right. A run is a chi, three of a kind a pon, four with\n"
    "a mark an open quad ([555=5m]: a pon and its added tile), four without one or\n"
    "in ( ) a closed quad: 234m406p2234s2s [777=z], 55m [34-0m] [111+z] (9999p).\n"
    "The size is the concealed tiles and three a call; beside calls only the\n"
    "regular form counts, and the calls' tiles count toward the four copies.\n"
    "\n",
    "\n"
    "Exit status: 0 every hand was analysed; 1 some hand was refused (or standard\n"
    "input could not be read); 2 usage error; 3 the output could not be written;\n"
    "130 or 143 stopped by SIGINT or SIGTERM, after the answers to whole lines.\n",
};

constexpr HelpTexts kJapaneseHelp = {
    "使い方: torvanel-cli [オプション...] [手牌...]\n",
    "mpsz 表記で書いた麻雀の手牌を Torvanel のウィンドウと同じように調べます。\n"
    "14枚の手は上がっているかどうかと、聴牌になる打牌とその待ちを、13枚の手は\n"
    "待ちを出します。ほかの枚数の手は調べません。\n"
    "\n"
    "--efficiency を付けると、3n+1 枚か 3n+2 枚 (1〜14枚、足りない面子は鳴いた\n"
    "ものとします) の手に向聴数 (一般形・七対子・国士無双) と、向聴数を下げる\n"
    "受け入れとその残り枚数を出します。3n+2 枚の手は打牌ごとに一行、良い順です。\n"
    "--river と --seen に書いた見えている牌は残り枚数から除き、自分の捨て牌や\n"
    "切る牌で上がる聴牌の行はフリテンと出します。一種類が合わせて4枚を超える\n"
    "手は受け付けません。\n"
    "\n"
    "手牌は数字を並べ、まとまりごとに種類の文字で閉じて書きます: m 萬子、p 筒子、\n"
    "s 索子、z 字牌 (1z..7z = 東 南 西 北 白 發 中)。0 は赤五です。\n"
    "例: 123m456p789s1122z。全角の数字・文字・空白 (１２３ｍ　４５６ｐ) も\n"
    "半角と同じに読みます。手牌を書かないとき、また手牌が \"-\" のときは、\n"
    "標準入力から一行に一つずつ手牌を読みます。\n"
    "\n"
    "鳴いた面子は手牌の後に書きます: [ 一つの色 (m p s z) の牌3枚か4枚 ] の、\n"
    "鳴いた牌の直後にどこから鳴いたかの印 (- 上家、= 対面、+ 下家) を付けます。\n"
    "順子はチー、刻子はポン、印のある4枚は明槓 ([555=5m] はポンに加えた加槓)、\n"
    "印のない4枚と ( ) の4枚は暗槓です: 234m406p2234s2s [777=z]、\n"
    "55m [34-0m] [111+z] (9999p)。枚数は手牌と面子一つにつき3枚で数え、鳴きの\n"
    "ある手は一般形だけを調べます。面子の牌も4枚の数に入ります。\n"
    "\n",
    "\n"
    "終了ステータス: 0 すべての手牌を調べた、1 受け付けない手牌があった (または\n"
    "標準入力を読めなかった)、2 使い方の誤り、3 出力を書き込めなかった、\n"
    "130 か 143 SIGINT か SIGTERM で止めた (答えは行ごとに欠けずに出す)。\n",
};

constexpr const char* kTryHelp = "Try 'torvanel-cli --help'.\n";

std::string OptionForms(const CliOption& option)
{
    std::string forms = option.letter != 0 ? std::string("-") + option.letter + ", --" + option.name
                                           : std::string("    --") + option.name;
    if (option.argument != nullptr)
        forms += option.optional ? std::string("[=") + option.argument + "]" : std::string("=") + option.argument;
    return forms;
}

// What getopt_long returns for an option.
int ValueOf(const CliOption& option)
{
    return option.letter != 0 ? option.letter : kLongOnly + static_cast<int>(&option - kOptions);
}

// A situation word of --score given as an option: the option's name, and
// its argument after '='.
std::string SetSituationWord(Options& options, const CliOption& o, const char* argument)
{
    std::string word = o.name;
    if (argument != nullptr)
        word += std::string("=") + argument;
    std::string error;
    if (ReadSituationWord(word, options.report.answer.situation, error))
        return {};
    // The reason names the word as a line writes it, in quotes and made
    // printable: name the option in that form.
    const std::size_t named = error.find("': ");
    if (error.front() == '\'' && named != std::string::npos)
        return "--" + error.substr(1, named - 1) + ": " + error.substr(named + 3);
    return error;
}

const CliOption* FindLongOption(std::string_view name, bool& ambiguous)
{
    const CliOption* found = nullptr;
    int prefixed = 0;
    for (const CliOption& option : kOptions) {
        const std::string_view long_name = option.name;
        if (long_name == name)
            return &option;
        if (long_name.substr(0, name.size()) == name) {
            found = &option;
            ++prefixed;
        }
    }
    ambiguous = prefixed > 1;
    return prefixed == 1 ? found : nullptr;
}

// The option getopt_long returned value for, or null.
const CliOption* FindValue(int value)
{
    for (const CliOption& option : kOptions)
        if (ValueOf(option) == value)
            return &option;
    return nullptr;
}

// The message for what getopt_long refused (it returned '?' or ':').
std::string RefusedOption(int returned, char** argv)
{
    const std::string_view last = optind > 1 ? argv[optind - 1] : "";
    const bool long_form = last.substr(0, 2) == "--";
    std::string_view name; // of a long option, without "--" and "=value"
    if (long_form)
        name = last.substr(2, last.find('=') - 2);
    bool ambiguous = false;
    const CliOption* option = long_form ? FindLongOption(name, ambiguous) : nullptr;
    if (returned == ':') {
        if (option != nullptr && ValueOf(*option) == optopt)
            return "option '--" + std::string(option->name) + "' needs an argument";
        return std::string("option '-") + static_cast<char>(optopt) + "' needs an argument";
    }
    if (optopt == 0) {
        if (ambiguous)
            return "option '" + std::string(last.substr(0, name.size() + 2)) + "' is ambiguous";
        return "unknown option '" + std::string(last.substr(0, name.size() + 2)) + "'";
    }
    if (option != nullptr && ValueOf(*option) == optopt && last.find('=') != std::string_view::npos)
        return "option '--" + std::string(option->name) + "' takes no argument";
    return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
}

} // namespace

int ParseOptions(int argc, char** argv, Options& options, std::string& error)
{
    std::string letters = ":"; // ':' for a missing argument, '?' for the rest
    std::vector<option> long_options;
    for (const CliOption& o : kOptions) {
        if (o.letter != 0) {
            letters += o.letter;
            if (o.argument != nullptr)
                letters += ':';
        }
        const int has_arg = o.argument == nullptr ? no_argument : o.optional ? optional_argument
                                                                             : required_argument;
        long_options.push_back({ o.name, has_arg, nullptr, ValueOf(o) });
    }
    long_options.push_back({ nullptr, 0, nullptr, 0 });
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, letters.c_str(), long_options.data(), nullptr)) != -1;) {
        const CliOption* option = c == '?' || c == ':' ? nullptr : FindValue(c);
        if (option == nullptr) {
            error = RefusedOption(c, argv);
            return -1;
        }
        error = option->set != nullptr ? option->set(options, optarg) : SetSituationWord(options, *option, optarg);
        if (!error.empty())
            return -1;
        if (options.action != Options::Action::Answer)
            break;
    }
    return optind;
}

std::string HelpText(bool japanese)
{
    const HelpTexts& text = japanese ? kJapaneseHelp : kEnglishHelp;
    std::size_t width = 0;
    for (const CliOption& option : kOptions)
        width = std::max(width, OptionForms(option).size());
    std::string help = std::string(text.usage) + text.about + ScoreHelp(japanese);
    for (const CliOption& option : kOptions) {
        const std::string forms = OptionForms(option);
        help += "  " + forms + std::string(width - forms.size() + 2, ' ');
        help += japanese ? option.japanese : option.english;
        help += '\n';
    }
    return help + text.after;
}

std::string UsageTail()
{
    return std::string(kEnglishHelp.usage) + kTryHelp;
}
