// Peak memory of reading a tile sheet that is huge or no file at all: each
// file is read by a fresh process (this program with --read), and its peak
// resident memory and time are set beside those of reading a sheet of the
// window's own size, in the same run. Target: every row at most 1.10 x the
// plain sheet's memory.
//
//   bench-bmp-memory [FOLDER]   (FOLDER for the scratch files, /tmp by default)
#include "platform/BmpFile.h"
#include "platform/Exception.h"
#include "tests/platform/BmpTestFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Builds scratch files in a new directory, then measures each one by starting this same executable
// again with --read, so one program is both bench and reader. The rows tie the two halves
// together: each pairs a label with a path, and the loop at the end hands the path to Run, which
// turns the child's exit status and resource usage into a Measure. The first row sets the base for
// every ratio, so the plain sheet must stay in front. In bench mode the exit status is 0 only if
// each reader ended normally and each ratio kept to the limit.
extern char** environ;

namespace {

// A refusal thrown as Exception gives status 0, just as a picture does; an exception of another
// type would escape main and end the child abnormally, which Run reports as not ok.
int ReadOne(const char* path)
{
    try {
        ReadBmpFile(path, BmpTest::kSheet);
    } catch (const Exception&) {
        // the refusals count as much as the pictures
    }
    return 0;
}

struct Measure {
    long peak_kb = 0;
    double ms = 0;
    bool ok = false;
};

// posix_spawn does not search PATH, so self must be a path that opens as it stands. If the spawn
// or the wait fails, ok stays false and the numbers mean nothing.
Measure Run(const char* self, const std::string& path)
{
    Measure m;
    const char* argv[] = { self, "--read", path.c_str(), nullptr };
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return m;
    int status = 0;
    rusage usage {};
    // wait4 gives the usage of this child alone; RUSAGE_CHILDREN would keep the largest peak so
    // far and carry one big row into the later ones.
    if (wait4(pid, &status, 0, &usage) != pid)
        return m;
    m.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    m.peak_kb = usage.ru_maxrss;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

BmpTest::FileLayout Layout(int bits, int colours, int width, int height, bool top_down)
{
    BmpTest::FileLayout layout;
    layout.bits = bits;
    layout.colours = colours;
    layout.width = width;
    layout.height = height;
    layout.top_down = top_down;
    return layout;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0)
        return ReadOne(argv[2]);
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    char scratch_name[] = "/bench-bmp-memory-XXXXXX";
    std::string pattern = folder + scratch_name;
    if (!mkdtemp(pattern.data())) {
        std::perror("bench-bmp-memory: mkdtemp");
        return 1;
    }
    const std::string dir = pattern;
    auto path = [&](const char* name) { return dir + "/" + name; };

    struct Row {
        const char* name;
        std::string path;
    };
    std::vector<Row> rows;
    {
        const std::vector<unsigned char> sheet = BmpTest::Build(Layout(24, 20, 261, 156, false));
        std::ofstream(path("sheet.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(sheet.data()), static_cast<std::streamsize>(sheet.size()));
        rows.push_back({ "plain sheet 261 x 156, 24 bits", path("sheet.bmp") });
    }
    BmpTest::WriteHugeFile(path("one-bit.bmp"), Layout(1, 2, 46000, 46000, false), BmpTest::kSheet);
    rows.push_back({ "46000 x 46000, 1 bit (265 MB)", path("one-bit.bmp") });
    BmpTest::WriteHugeFile(path("bottom-up.bmp"), Layout(24, 20, 30000, 23000, false), BmpTest::kSheet);
    rows.push_back({ "30000 x 23000, 24 bits bottom-up (2.1 GB)", path("bottom-up.bmp") });
    BmpTest::WriteHugeFile(path("top-down.bmp"), Layout(24, 20, 30000, 23000, true), BmpTest::kSheet);
    rows.push_back({ "30000 x 23000, 24 bits top-down (2.1 GB)", path("top-down.bmp") });
    {
        std::vector<unsigned char> rle = BmpTest::BuildRle(Layout(8, 20, 261, 156, false), { .absolute = true });
        BmpTest::Patch32(rle, BmpTest::kWidthField, 46000);
        BmpTest::Patch32(rle, BmpTest::kHeightField, 46000);
        std::ofstream(path("rle8.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(rle.data()), static_cast<std::streamsize>(rle.size()));
        rows.push_back({ "46000 x 46000, RLE8, a sheet's runs", path("rle8.bmp") });
    }
    {
        // Each zero byte pair after the headers ends a row: the picture ends
        // with its top row, long before the file does.
        std::vector<unsigned char> rle = BmpTest::BuildRle(Layout(8, 20, 261, 156, false), {});
        rle.resize(rle[BmpTest::kOffsetField] | (rle[BmpTest::kOffsetField + 1] << 8));
        std::ofstream(path("rle8-sparse.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(rle.data()), static_cast<std::streamsize>(rle.size()));
        std::filesystem::resize_file(path("rle8-sparse.bmp"), std::uintmax_t { 64 } << 30);
        rows.push_back({ "261 x 156 RLE8 headers, 64 GB of zeros", path("rle8-sparse.bmp") });
    }
    std::ofstream(path("zeros.bmp")).close();
    std::filesystem::resize_file(path("zeros.bmp"), std::uintmax_t { 2 } << 30);
    rows.push_back({ "2 GB of zeros", path("zeros.bmp") });
    std::filesystem::create_symlink("/dev/zero", path("dev-zero.bmp"));
    rows.push_back({ "a link to /dev/zero", path("dev-zero.bmp") });
    ::mkfifo(path("fifo.bmp").c_str(), 0600);
    rows.push_back({ "a FIFO", path("fifo.bmp") });

    constexpr int kRounds = 5;
    std::printf("bench-bmp-memory: peak RSS and time of one read by a fresh process, medians of %d rounds\n", kRounds);
    bool all_within = true;
    long base_kb = 0;
    for (const Row& row : rows) {
        std::vector<long> peaks;
        std::vector<double> times;
        for (int round = 0; round < kRounds; ++round) {
            const Measure m = Run(argv[0], row.path);
            if (!m.ok) {
                std::printf("bench-bmp-memory: %s: the reader did not end normally\n", row.name);
                return 1;
            }
            peaks.push_back(m.peak_kb);
            times.push_back(m.ms);
        }
        std::sort(peaks.begin(), peaks.end());
        std::sort(times.begin(), times.end());
        const long peak = peaks[kRounds / 2];
        if (base_kb == 0)
            base_kb = peak;
        const double ratio = static_cast<double>(peak) / static_cast<double>(base_kb);
        all_within = all_within && ratio <= 1.10;
        std::printf("  %-44s peak RSS %7ld kB (%.2f x the plain sheet), %7.1f ms\n", row.name, peak, ratio, times[kRounds / 2]);
    }
    std::filesystem::remove_all(dir);
    std::printf("bench-bmp-memory: %s\n", all_within ? "every file within 1.10 x the plain sheet" : "SOME FILE ABOVE 1.10 x the plain sheet");
    return all_within ? 0 : 1;
}
