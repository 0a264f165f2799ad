// bench-longline PREFIX FILL COUNT SUFFIX: writes one line, PREFIX, COUNT
// copies of the byte FILL, SUFFIX and a newline, in large blocks, for the
// CLI's memory benchmark (bench/cli_memory).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

bool WriteAll(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || std::strlen(argv[2]) != 1) {
        std::fputs("usage: bench-longline PREFIX FILL COUNT SUFFIX\n", stderr);
        return 2;
    }
    unsigned long long left = std::strtoull(argv[3], nullptr, 10);
    const std::string block(1 << 20, argv[2][0]);
    bool ok = WriteAll(argv[1], std::strlen(argv[1]));
    while (ok && left > 0) {
        const std::size_t n = left < block.size() ? static_cast<std::size_t>(left) : block.size();
        ok = WriteAll(block.data(), n);
        left -= n;
    }
    ok = ok && WriteAll(argv[4], std::strlen(argv[4])) && WriteAll("\n", 1);
    return ok ? 0 : 1;
}
