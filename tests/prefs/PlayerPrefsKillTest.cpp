/*
 * Checks that saved preferences survive the sudden death of the process. A forked child opens the
 * store, writes, and reports through a pipe; the parent kills it with SIGKILL, waits for it, then
 * opens the same store and compares. The parent has no store open when it forks, because an SQLite
 * connection must not be carried across a fork. The tests cover single writes, a transaction cut
 * at a chosen point, and a stream of transactions cut at random moments.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "tests/prefs/PrefsFixture.h"

namespace {

using PlayerPrefsKillTest = PrefsFixture;

// Forks `child`, which reports one byte on the pipe when it is ready to be
// killed, then kills it with SIGKILL `delay` after that byte. Returns the
// byte, or 0 when the child never sent it.
template <typename Child>
char RunAndKill(Child child, std::chrono::microseconds delay = {}) {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        close(fds[0]);
        // The callable must never return. The child would run on into the parent's half, where its
        // pid of 0 makes kill() signal the whole process group, the test runner included.
        child(fds[1]);
    }
    // With the parent's write end closed, a child that dies without reporting gives end of file;
    // otherwise the read below would block forever.
    close(fds[1]);
    char status = 0;
    const ssize_t got = read(fds[0], &status, 1);
    if (delay.count() > 0) usleep(static_cast<useconds_t>(delay.count()));
    kill(pid, SIGKILL);
    int waitStatus = 0;
    // Reaps the child and makes sure it is gone, so its file locks are released before the caller
    // opens the store.
    waitpid(pid, &waitStatus, 0);
    close(fds[0]);
    // A child that exited by itself, for example through _exit(2) after a failed write, was not
    // killed at the intended point, so its byte does not count.
    if (got != 1 || !WIFSIGNALED(waitStatus) || WTERMSIG(waitStatus) != SIGKILL) return 0;
    return status;
}

// In the child: reports and waits for the kill.
[[noreturn]] void ReportAndWait(int reportFd, char status) {
    // _exit skips the exit handlers and static destructors copied from the test process.
    if (write(reportFd, &status, 1) != 1) _exit(2);
    // pause() returns after a handled signal, hence the loop.
    for (;;) pause();
}

constexpr int kEarlierWrites = 50;

// Runs in the forked child: no GoogleTest, no destructors, no exit handlers.
[[noreturn]] void WriteThenWaitForTheKill(const std::filesystem::path& dataDir, int reportFd) {
    char status = '0';
    if (PlayerPrefs::Open(dataDir)) {
        for (int i = 0; i < kEarlierWrites; ++i) PlayerPrefs::SetInt("earlier." + std::to_string(i), i * 3);
        PlayerPrefs::SetString("pilot", "Ada");
        PlayerPrefs::SetInt("coins", 4242);
        status = '1';
    }
    if (write(reportFd, &status, 1) != 1) _exit(2);
    for (;;) pause();
}

TEST_F(PlayerPrefsKillTest, WriteThatReturnedSurvivesSigkill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        WriteThenWaitForTheKill(dataDir, fds[1]);
    }
    close(fds[1]);
    char status = 0;
    const ssize_t got = read(fds[0], &status, 1);
    kill(child, SIGKILL);
    int waitStatus = 0;
    ASSERT_EQ(waitpid(child, &waitStatus, 0), child);
    close(fds[0]);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(status, '1') << "the child could not open the store";
    ASSERT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL);

    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 4242);
    EXPECT_EQ(PlayerPrefs::GetString("pilot"), "Ada");
    // The expected values are 0, 3, 6 up to 147, so the default of -1 cannot pass for a saved one.
    for (int i = 0; i < kEarlierWrites; ++i) EXPECT_EQ(PlayerPrefs::GetInt("earlier." + std::to_string(i), -1), i * 3);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());
}

// A purchase is two writes, ownership and coins. Killed between them, the
// store has neither; killed after, both.
TEST_F(PlayerPrefsKillTest, PurchaseKilledMidwayKeepsNeitherWriteAndAfterwardsBoth) {
    for (const bool killMidway : {true, false}) {
        SCOPED_TRACE(killMidway ? "killed between the two writes" : "killed after the transaction");
        // Each variant gets its own folder, so the second starts without the first one's entries.
        const std::filesystem::path folder = dataDir / (killMidway ? "midway" : "after");
        const char status = RunAndKill([&](int reportFd) {
            if (!PlayerPrefs::Open(folder)) ReportAndWait(reportFd, '0');
            PlayerPrefs::SetInt("Coins", 1000);
            PlayerPrefs::SetInt("Unlocked_Planes1", 0);
            PlayerPrefs::Transaction([&] {
                PlayerPrefs::SetInt("Unlocked_Planes1", 1);
                // Stops inside the transaction's callback, so the kill comes after the first write
                // and before any commit.
                if (killMidway) ReportAndWait(reportFd, '1');
                PlayerPrefs::SetInt("Coins", 1000 - 650);
            });
            ReportAndWait(reportFd, '1');
        });
        ASSERT_EQ(status, '1') << "the child could not open the store";

        ASSERT_TRUE(PlayerPrefs::Open(folder));
        if (killMidway) {
            // 0 and 1000 are the values saved before the transaction began. The default of -1
            // would mean that those were lost too.
            EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Planes1", -1), 0);
            EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 1000);
        } else {
            EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Planes1", -1), 1);
            EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 350);
        }
        PlayerPrefs::Close();
        // The next child is forked with a copy of this process's memory, so the entries are
        // cleared to keep them out of its run.
        PlayerPrefs::DeleteAll();
    }
    EXPECT_TRUE(errors.empty());
}

// Kills at arbitrary moments of a stream of purchases, commits included:
// every restart finds coins and aeroplanes adding up.
TEST_F(PlayerPrefsKillTest, PurchasesKilledAtRandomMomentsAlwaysAddUp) {
    constexpr int32_t kTotal = 1'000'000;
    constexpr int kKills = 25;
    // The fixed seed repeats the same delays, though where each kill lands still depends on
    // scheduling.
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int32_t bought = 0;
    for (int round = 0; round < kKills; ++round) {
        const char status = RunAndKill(
            [&](int reportFd) {
                if (!PlayerPrefs::Open(dataDir)) ReportAndWait(reportFd, '0');
                const char ready = '1';
                // Reported before the first purchase, so the delay of 0 to 4000 microseconds falls
                // within the stream of transactions.
                if (write(reportFd, &ready, 1) != 1) _exit(2);
                for (;;) {
                    // A purchase moves one unit from coins to planes, so the sum stays at kTotal:
                    // after three purchases, 3 + 999997. The defaults give the same sum before the
                    // first commit.
                    const int32_t owned = PlayerPrefs::GetInt("Planes", 0);
                    const int32_t coins = PlayerPrefs::GetInt("Coins", kTotal);
                    PlayerPrefs::Transaction([&] {
                        PlayerPrefs::SetInt("Planes", owned + 1);
                        PlayerPrefs::SetInt("Coins", coins - 1);
                    });
                }
            },
            std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(status, '1') << "round " << round;

        ASSERT_TRUE(PlayerPrefs::Open(dataDir));
        const int32_t owned = PlayerPrefs::GetInt("Planes", 0);
        EXPECT_EQ(owned + PlayerPrefs::GetInt("Coins", kTotal), kTotal) << "round " << round;
        // The store carries over from round to round, so the count may grow or stand still but
        // never fall below what the last restart read.
        EXPECT_GE(owned, bought) << "a committed purchase was lost in round " << round;
        bought = owned;
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }
    // Without one committed purchase the sums above would hold trivially on the defaults.
    EXPECT_GT(bought, 0) << "no purchase was ever committed";
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
