// press-probe: how long torvanel takes from a click to the first changed
// pixel of what the click changes, on the X display of the environment
// (bench/press runs it under a private Xvfb with no window manager).
//
//   press-probe ROUNDS TORVANEL
//
// Starts TORVANEL, enters thirteen orphans with the 1 of East doubled
// (119m19p19s1234567z), then for each round clicks, in turn:
//   the check box "フリテンあり" (ticking it): the box's mark appears;
//   "おす": 13 rows, one for each discard, appear under "上がっています";
//   the check box again (unticking it);
//   "おす" again: the rows go, the header stays;
//   the last tile of the strip, right button: it leaves the strip;
//   the last tile of the sheet (Red): it comes back into the strip.
// Each click is sent through XTest after the pointer has rested on its place
// (so that hover effects are drawn before), and timed from the flush of the
// button events to the first change in the pixels that click changes, read
// straight from the X server. Prints the medians of each kind and the ratios
// to the check-box click, the floor of any click in the window.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The window's client area opens at (206, 107) of the screen without a
// window manager; the places below are in client coordinates.
constexpr int kClientX = 206;
constexpr int kClientY = 107;

struct Place {
    int x, y;
};
struct Area {
    int x, y, w, h;
};

constexpr Place kCheckBox { 300, 96 };
constexpr Place kCalcButton { 392, 136 };
constexpr Area kCheckBoxMark { 294, 90, 12, 12 };
constexpr Area kFirstRow { 2, 235 + 20, 120, 34 }; // below the header line
constexpr Area kStripEnd { 8 + 29 * 13, 185, 29, 39 }; // the strip's 14th place

Place SheetCell(int k) { return Place { 11 + 29 * (k % 9) + 14, 11 + 39 * (k / 9) + 19 }; }
Place StripSlot(int s) { return Place { 8 + 29 * s + 14, 185 + 19 }; }

std::vector<unsigned long> Read(Display* display, const Area& area)
{
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display, DefaultRootWindow(display), kClientX + area.x, kClientY + area.y,
        static_cast<unsigned>(area.w), static_cast<unsigned>(area.h), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(area.w * area.h));
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x)
            pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return pixels;
}

void MoveTo(Display* display, const Place& place)
{
    XTestFakeMotionEvent(display, -1, kClientX + place.x, kClientY + place.y, CurrentTime);
    XSync(display, False);
    // Hover effects are drawn before the click is timed.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
}

// Clicks at `place` with `button` and returns the milliseconds from the
// button events' flush to the first change in `watch` (-1: none in 2 s).
double TimedClick(Display* display, const Place& place, unsigned button, const Area& watch)
{
    MoveTo(display, place);
    const std::vector<unsigned long> before = Read(display, watch);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
    const auto t0 = Clock::now();
    const auto deadline = t0 + std::chrono::seconds(2);
    double ms = -1;
    while (Clock::now() < deadline) {
        if (Read(display, watch) != before) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            break;
        }
        // The X server answers the window and this probe in one thread: a
        // short pause keeps the probe from slowing the window's own requests.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // Let the rest of the paint settle before the next click.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return ms;
}

void Click(Display* display, const Place& place, unsigned button = 1)
{
    MoveTo(display, place);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    // Past the double-click interval, so that no two clicks at one place merge.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: press-probe ROUNDS TORVANEL\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    int event_base, error_base, major, minor;
    if (!display || !XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "press-probe: no X display with XTest\n");
        return 1;
    }
    char* program_argv[] = { argv[2], nullptr };
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, program_argv, environ) != 0) {
        std::fprintf(stderr, "press-probe: cannot start %s\n", argv[2]);
        return 1;
    }
    int status = 1;
    // The first paint: the result area turns green.
    const Area green { 200, 300, 1, 1 };
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && Read(display, green) != std::vector<unsigned long> { 0x008000 })
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    for (int k : { 0, 8, 9, 17, 18, 26, 27, 27, 28, 29, 30, 31, 32, 33 })
        Click(display, SheetCell(k));

    std::vector<double> tick, rows, untick, header, remove, add;
    bool ok = true;
    for (int r = 0; r < rounds && ok; ++r) {
        const auto round_start = Clock::now();
        const double samples[] = {
            TimedClick(display, kCheckBox, 1, kCheckBoxMark),
            TimedClick(display, kCalcButton, 1, kFirstRow),
            TimedClick(display, kCheckBox, 1, kCheckBoxMark),
            TimedClick(display, kCalcButton, 1, kFirstRow),
            TimedClick(display, StripSlot(13), 3, kStripEnd),
            TimedClick(display, SheetCell(33), 1, kStripEnd),
        };
        for (double s : samples)
            ok = ok && s >= 0;
        tick.push_back(samples[0]);
        rows.push_back(samples[1]);
        untick.push_back(samples[2]);
        header.push_back(samples[3]);
        remove.push_back(samples[4]);
        add.push_back(samples[5]);
        // Two clicks on the sheet's Red a round apart are never one double click.
        std::this_thread::sleep_for(std::chrono::milliseconds(450) - (Clock::now() - round_start));
    }
    if (!ok) {
        std::fprintf(stderr, "press-probe: a click changed nothing on the screen\n");
    } else {
        std::vector<double> boxes = tick;
        boxes.insert(boxes.end(), untick.begin(), untick.end());
        const double box = Median(boxes);
        const auto line = [&](const char* what, const std::vector<double>& v) {
            std::printf("press-probe %-34s median %6.2f ms (min %6.2f, max %7.2f), %.2f x the check box\n", what,
                Median(v), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()),
                Median(v) / box);
        };
        std::printf("press-probe: %d rounds, click (XTest) to the first changed pixel\n", rounds);
        line("check box (both ways)", boxes);
        line("おす, 13 rows", rows);
        line("おす, header only", header);
        line("adding a tile (sheet)", add);
        line("taking a tile out (strip)", remove);
        status = 0;
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return status;
}
