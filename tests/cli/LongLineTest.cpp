// A line far longer than one read of standard input takes few reads, as
// many with --jobs as with one thread: the reads grow as the line goes on.

#include "tests/cli/CliProcess.h"
#include "tests/cli/RunningCli.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cli_test::RunningCli;

TEST(CliLongLine, ReadsGrowAsTheLineGoesOn)
{
    // Two lines of 512 kB, all of them in the pipe before the program starts
    // (a pipe holds up to 1 MiB), so that each read takes as much as it asks
    // for; in reads of 512 bytes they took 2,048. What follows a long line is
    // still answered line for line.
    const std::string line = std::string((1 << 19) - 64, ' ') + "1m";
    const std::string one_m = "{\"hand\": \"1m\", \"tiles\": 1, \"shanten\": {\"least\": 0, \"regular\": 0, \"pairs\": null, \"orphans\": null}, \"header\": null, \"rows\": []}\n";
    for (const char* jobs : { "1", "2", "8" }) {
        SCOPED_TRACE(std::string("-J ") + jobs);
        RunningCli cli({ "--json", "-J", jobs }, line + "\n1m\n" + line + "\n1m");
        cli.WriteAndReadLines("", 3, 20);
        ASSERT_EQ(cli.output, one_m + one_m + one_m);
        const long reads = cli.ReadCalls();
        EXPECT_GT(reads, 0);
        EXPECT_LT(reads, 64) << "reads of 1 MiB of input";
        cli.WriteAndReadLines("\n", 4, 20);
        EXPECT_EQ(cli.output, one_m + one_m + one_m + one_m);
    }
}

TEST(CliLongLine, ManyThreadsAnswerAsOne)
{
    // Long lines of every size around a read's, each followed by short ones
    // that the reads past its end carry: refused and analysed, in text and
    // JSON, the same bytes with threads as with one.
    std::string input;
    int i = 0;
    for (const std::size_t length : { 400, 513, 1100, 5000, 70000, 140000, 300000, 600000 }) {
        for (const char* hand : { "1m", "1112345678999m", "1mx" }) {
            input += std::string(length, ' ') + hand + "\n";
            for (int k = 0; k < 200; ++k, ++i)
                input += i % 3 == 0 ? "123456789m123p55s\n" : (i % 3 == 1 ? "0z\n" : "\n");
        }
    }
    for (const char* form : { "--furiten", "--json" }) {
        const CliResult one = RunCli({ form, "-J", "1" }, input);
        EXPECT_EQ(one.status, 1);
        for (const char* jobs : { "2", "8" }) {
            const CliResult many = RunCli({ form, "-J", jobs }, input);
            EXPECT_EQ(many.status, one.status) << form << " -J " << jobs;
            EXPECT_TRUE(many.out == one.out) << form << " -J " << jobs << ": standard output differs";
            EXPECT_TRUE(many.err == one.err) << form << " -J " << jobs << ": standard error differs";
        }
    }
}

} // namespace
