#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/prefs/PrefsFixture.h"

namespace {

using PlayerPrefsKillTest = PrefsFixture;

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
    for (int i = 0; i < kEarlierWrites; ++i) EXPECT_EQ(PlayerPrefs::GetInt("earlier." + std::to_string(i), -1), i * 3);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
