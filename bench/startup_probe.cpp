// startup-probe: how long a window program takes from exec to its first paint,
// and its peak resident memory, on the X display of the environment (bench/startup
// runs it under a private Xvfb with no window manager).
//
//   startup-probe RUNS X Y RGB PROGRAM [PROGRAM...]
//
// A PROGRAM with spaces is a command: its first word the program, the rest
// its arguments.
// For each run and each program in turn: exec the program, then read the one
// screen pixel (X, Y) straight from the X server (XGetImage on the root window,
// a few microseconds) until it shows the colour RGB (hex, e.g. 008000): that
// is the first paint. Then the program is left running for a moment, its VmHWM
// read from /proc, and it is killed. Prints one line a run and the medians.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

unsigned long PixelAt(Display* display, int x, int y)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

long PeakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Sample {
    double ms = -1;
    long peak_kb = -1;
};

Sample Measure(Display* display, const std::string& program, int x, int y, unsigned long want)
{
    using Clock = std::chrono::steady_clock;
    Sample s;
    std::vector<std::string> words;
    for (std::size_t at = 0; at < program.size();) {
        std::size_t end = program.find(' ', at);
        if (end == std::string::npos)
            end = program.size();
        if (end > at)
            words.push_back(program.substr(at, end - at));
        at = end + 1;
    }
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // The screen must not show the colour before the program has drawn it.
    if (PixelAt(display, x, y) == want) {
        std::fprintf(stderr, "startup-probe: (%d, %d) already shows the colour\n", x, y);
        return s;
    }
    pid_t pid = -1;
    auto t0 = Clock::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return s;
    auto deadline = t0 + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        if (PixelAt(display, x, y) == want) {
            s.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        // The X server answers the program and this probe in one thread:
        // reading without a pause would slow the program's own requests.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (pid > 0) {
        // Memory still grows a little after the first paint (the idle event
        // loop, the rest of the window); read the peak once it has settled.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        s.peak_kb = PeakKb(pid);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // Wait for the window to leave the screen before the next run.
    while (PixelAt(display, x, y) == want && Clock::now() < deadline + std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: startup-probe RUNS X Y RGB PROGRAM [PROGRAM...]\n");
        return 2;
    }
    int runs = std::atoi(argv[1]);
    int x = std::atoi(argv[2]);
    int y = std::atoi(argv[3]);
    unsigned long want = std::strtoul(argv[4], nullptr, 16);
    std::vector<std::string> programs(argv + 5, argv + argc);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup-probe: no X display\n");
        return 1;
    }
    std::vector<std::vector<double>> ms(programs.size()), kb(programs.size());
    // One warm-up run each, so that the first program does not pay for cold
    // file caches alone.
    for (const auto& p : programs)
        Measure(display, p, x, y, want);
    for (int r = 0; r < runs; ++r) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            Sample s = Measure(display, programs[i], x, y, want);
            if (s.ms < 0) {
                std::fprintf(stderr, "startup-probe: %s never painted (%d, %d)\n", programs[i].c_str(), x, y);
                return 1;
            }
            ms[i].push_back(s.ms);
            kb[i].push_back(static_cast<double>(s.peak_kb));
        }
    }
    for (std::size_t i = 0; i < programs.size(); ++i)
        std::printf("%s: first paint median %.1f ms (min %.1f, max %.1f), peak RSS median %.0f kB, %d runs\n",
            programs[i].c_str(), Median(ms[i]), *std::min_element(ms[i].begin(), ms[i].end()),
            *std::max_element(ms[i].begin(), ms[i].end()), Median(kb[i]), runs);
    // The machine's speed may drift during a long run; the programs take
    // turns, so the ratio within each round is also given, as its median.
    for (std::size_t i = 1; i < programs.size(); ++i) {
        std::vector<double> paired;
        for (int r = 0; r < runs; ++r)
            paired.push_back(ms[0][r] / ms[i][r]);
        std::printf("ratio %s / %s: first paint %.2f x (median of the rounds' ratios %.2f x), peak RSS %.2f x\n",
            programs[0].c_str(), programs[i].c_str(), Median(ms[0]) / Median(ms[i]), Median(paired),
            Median(kb[0]) / Median(kb[i]));
    }
    XCloseDisplay(display);
    return 0;
}
