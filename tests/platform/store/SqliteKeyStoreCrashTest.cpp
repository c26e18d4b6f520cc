/*
 * Kills a process in the middle of writing to a save and checks that the writes it reported are
 * there on reopening. The child sends an index through a pipe after its write returns; the parent
 * collects enough of them, sends SIGKILL, drains the pipe and compares the reopened store with
 * valueFor(). All five rounds use the same file, so later rounds write over keys left by earlier
 * ones.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include "StoreTestSupport.h"
#include "platform/store/SqliteKeyStore.h"

namespace bl::test {
namespace {

// The round is part of the value, so a key left from an earlier round does not pass for a write of
// this one: index 7 gives 7 in round 0 and 2000007 in round 2.
int valueFor(int round, int32_t index) { return round * 1'000'000 + index; }

// The child: writes k0, k1, ... and reports each index once its write has returned, until it
// is killed.
[[noreturn]] void writeUntilKilled(const fs::path& file, int round, int report) {
    auto opened = SqliteKeyStore::open(file);
    if (!opened.problem.empty()) {
        _exit(2);
    }
    for (int32_t index = 0;; ++index) {
        opened.store->writeInt("k" + std::to_string(index), valueFor(round, index));
        if (::write(report, &index, sizeof index) != sizeof index) {
            _exit(3);
        }
    }
}

// Reads reported indices until `wanted` have come or the writer has gone.
void readReports(int from, std::vector<int32_t>& reported, size_t wanted) {
    int32_t index = 0;
    // At the end of the pipe read() returns 0, but only once no process holds the write end. The
    // parent must therefore close its own copy, or the draining call with SIZE_MAX would wait
    // forever.
    while (reported.size() < wanted && ::read(from, &index, sizeof index) == sizeof index) {
        reported.push_back(index);
    }
}

using SqliteKeyStoreCrashTest = TempDirTest;

TEST_F(SqliteKeyStoreCrashTest, KilledWriterLosesNoWriteThatReturned) {
    const fs::path file = dir() / "save.db";
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            writeUntilKilled(file, round, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);

        const size_t wanted = 300 + 97 * round;
        std::vector<int32_t> reported;
        readReports(pipeEnds[0], reported, wanted);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Whatever was reported before the kill counts too.
        readReports(pipeEnds[0], reported, SIZE_MAX);
        ::close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        ASSERT_GE(reported.size(), wanted);

        auto reopened = SqliteKeyStore::open(file);
        ASSERT_EQ(reopened.problem, "");
        size_t lost = 0;
        for (int32_t index : reported) {
            // A missing key reads as -1, a value valueFor() does not give for these indices, so it
            // counts as lost.
            lost +=
                reopened.store->readInt("k" + std::to_string(index), -1) != valueFor(round, index);
        }
        EXPECT_EQ(lost, 0u) << "of " << reported.size() << " reported writes";
    }
}

}  // namespace
}  // namespace bl::test
