// torvanel-soak: the real window (offscreen) under a long run of seeded random
// presses on the tile sheet, the hand strip, both buttons and the check box,
// each sent as a Qt mouse event through the platform's event bridge and
// followed by the repaint it asks for. After every press the hand must still
// be a hand (TileCount = sum of Hand, counts 0..4, at most 14 tiles); after
// the first 1,000 presses the peak resident memory must not grow by more than
// 1 MB. Then it times BtncalcClik on the largest outcome and a press that adds
// a tile through its repaint, and prints the medians.
//
//   torvanel-soak [--presses N] [--seed S] [--no-timing] [--no-memory-check]
//
// --no-memory-check is for sanitizer builds, whose quarantine of freed blocks
// makes the peak grow by design.
// Exit status 0 when every check held.
#include "platform/Application.h"
#include "tests/support/Mouse.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// VmHWM (peak) or VmRSS (now) of this process, in kB.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

void Press(TControl* control, Qt::MouseButton button, int x, int y) { Press(WidgetOf(*control), button, QPoint(x, y)); }

void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

std::string HandText(const HandState& s)
{
    std::string text;
    for (int k = 0; k < 34; ++k)
        text += std::to_string(s.Hand[static_cast<std::size_t>(k)]);
    return text + " TileCount " + std::to_string(s.TileCount);
}

bool HandHolds(const HandState& s)
{
    int sum = 0;
    for (auto c : s.Hand) {
        if (c < 0 || c > 4)
            return false;
        sum += c;
    }
    return sum == s.TileCount && s.TileCount <= 14;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

using Clock = std::chrono::steady_clock;
double MicrosSince(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

void SetHand(TForm1* form, const char* kinds)
{
    Press(form->Btnclear, Qt::LeftButton, 10, 10);
    for (const char* k = kinds; *k; k += 2) {
        int kind = (k[0] - '0') * 10 + (k[1] - '0');
        Press(form->Image1, Qt::LeftButton, 29 * (kind % 9) + 14, 39 * (kind / 9) + 19);
    }
    Settle();
}

} // namespace

int main(int argc, char** argv)
{
    long presses = 100000;
    unsigned long seed = 20261218;
    bool timing = true;
    bool memory_check = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--presses" && i + 1 < argc)
            presses = std::atol(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--no-timing")
            timing = false;
        else if (a == "--no-memory-check")
            memory_check = false;
        else {
            std::fprintf(stderr, "usage: torvanel-soak [--presses N] [--seed S] [--no-timing] [--no-memory-check]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    TApplication app(argc, argv);
    int errors = 0;
    TApplication::SetErrorReporter([&](const std::string&, const std::string& text) {
        // The sheet beside this program is the build's pai.bmp; any box is a fault.
        std::fprintf(stderr, "error box: %s\n", text.c_str());
        ++errors;
    });
    Application->Initialize();
    Application->CreateForm(Form1);
    Form1->Show();
    Settle();

    long paints = 0;
    TNotifyEvent paint = Form1->OnPaint;
    Form1->OnPaint = [&](TObject* sender) {
        ++paints;
        paint(sender);
    };

    // The press mix keeps the hand moving between empty and full so that every
    // outcome size is drawn: the sheet mostly with the left button, some
    // presses a little outside the controls, which must change nothing.
    std::mt19937_64 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const Qt::MouseButton buttons[] = { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton };
    long hwm_after_warmup = 0;
    long counts[6] = {};
    auto start = Clock::now();
    for (long n = 0; n < presses; ++n) {
        int what = uniform(0, 99);
        if (what < 50) {
            int b = uniform(0, 9);
            Press(Form1->Image1, buttons[b < 7 ? 0 : b < 9 ? 1
                                                           : 2],
                uniform(-3, 263), uniform(-3, 158));
            ++counts[0];
        } else if (what < 72) {
            int b = uniform(0, 9);
            Press(Form1->PaintBox1, buttons[b < 7 ? 1 : b < 9 ? 0
                                                              : 2],
                uniform(-3, 407), uniform(0, 38));
            ++counts[1];
        } else if (what < 88) {
            Press(Form1->Button1, Qt::LeftButton, 32, 24);
            ++counts[2];
        } else if (what < 92) {
            Press(Form1->Btnclear, Qt::LeftButton, 32, 24);
            ++counts[3];
        } else {
            Press(Form1->CheckBox1, Qt::LeftButton, 6, 8);
            ++counts[4];
        }
        Settle();
        if (!HandHolds(Form1->State)) {
            std::fprintf(stderr, "press %ld broke the hand: %s\n", n + 1, HandText(Form1->State).c_str());
            return 1;
        }
        if (n + 1 == 1000)
            hwm_after_warmup = StatusKb("VmHWM:");
        if ((n + 1) % 20000 == 0)
            std::printf("  %7ld presses: VmRSS %ld kB, VmHWM %ld kB, %ld repaints\n", n + 1, StatusKb("VmRSS:"),
                StatusKb("VmHWM:"), paints);
    }
    double seconds = MicrosSince(start) / 1e6;
    long hwm_end = StatusKb("VmHWM:");
    std::printf("soak: %ld presses (sheet %ld, strip %ld, calc %ld, clear %ld, check box %ld) in %.1f s, seed %lu\n",
        presses, counts[0], counts[1], counts[2], counts[3], counts[4], seconds, seed);
    bool memory_flat = !memory_check || presses <= 1000 || hwm_end - hwm_after_warmup <= 1024;
    if (memory_check && presses > 1000)
        std::printf("soak: peak RSS %ld kB after 1,000 presses, %ld kB at the end: %+ld kB (%s)\n", hwm_after_warmup,
            hwm_end, hwm_end - hwm_after_warmup, memory_flat ? "flat" : "GREW by more than 1 MB");
    std::printf("soak: hand invariants held after every press; %d error boxes\n", errors);

    if (timing) {
        const int kRuns = 300;
        // A complete hand with furiten on: a header and 13 rows, 462 pixels.
        SetHand(Form1, "000102030405060708091011"
                       "2222");
        Form1->CheckBox1->SetChecked(true);
        std::vector<double> handler, through_paint;
        for (int i = 0; i < kRuns; ++i) {
            auto t = Clock::now();
            Form1->BtncalcClik(Form1);
            handler.push_back(MicrosSince(t));
            Settle();
        }
        for (int i = 0; i < kRuns; ++i) {
            auto t = Clock::now();
            Press(Form1->Button1, Qt::LeftButton, 32, 24);
            Settle();
            through_paint.push_back(MicrosSince(t));
        }
        std::printf("timing: BtncalcClik, 13 rows (Image2 %d high): median %.1f us, p99 %.1f us\n",
            Form1->Image2->Height(), Median(handler), Percentile(handler, 0.99));
        std::printf("timing: click on \"おす\" through the repaint, 13 rows: median %.1f us, p99 %.1f us\n",
            Median(through_paint), Percentile(through_paint, 0.99));

        // Twelve tiles, then one more added by a press and taken out again.
        SetHand(Form1, "000102030405060708091011");
        std::vector<double> add;
        int cell = 20;
        for (int i = 0; i < kRuns; ++i) {
            long before = paints;
            auto t = Clock::now();
            Press(Form1->Image1, Qt::LeftButton, 29 * (cell % 9) + 14, 39 * (cell / 9) + 19);
            Settle();
            double us = MicrosSince(t);
            if (paints == before || Form1->State.TileCount != 13) {
                std::fprintf(stderr, "the press added no tile or did not repaint\n");
                return 1;
            }
            add.push_back(us);
            Press(Form1->Image1, Qt::RightButton, 29 * (cell % 9) + 14, 39 * (cell / 9) + 19);
            Settle();
        }
        std::printf("timing: press adding a tile through its repaint: median %.1f us, p99 %.1f us\n", Median(add),
            Percentile(add, 0.99));
    }
    return memory_flat && errors == 0 ? 0 : 1;
}
