// A purchase is one commit: a game killed while it saves the new aeroplane
// and the balance after its price keeps both or neither. The child process
// saves a purchase and is killed the moment the store reports the first of
// the two entries written, before the other could follow on its own.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PlayerPrefs.h"
#include "game/menu/MMScript.h"

namespace {

namespace fs = std::filesystem;

// Runs in the forked child: no GoogleTest, no destructors, no exit handlers.
[[noreturn]] void BuyThenWaitForTheKill(const fs::path& dataDir, int reportFd) {
    if (!PlayerPrefs::Open(dataDir)) _exit(2);
    PlayerPrefs::SetInt("Coins", 1500);
    PlayerPrefs::SetObserver([reportFd](std::string_view key, const void*) {
        if (key != "Unlocked_Planes1" && key != "Coins") return;
        const char reached = '1';
        if (write(reportFd, &reached, 1) != 1) _exit(3);
        for (;;) pause();
    });
    MMScript::CommitPurchase(1, 500);
    _exit(4);  // never heard a write: the parent sees no report
}

TEST(PurchaseKill, AKilledPurchaseKeepsTheAeroplaneAndTheBalanceTogether) {
    std::string pattern = (fs::temp_directory_path() / "propwash-purchase-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dataDir = pattern;
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        BuyThenWaitForTheKill(dataDir, fds[1]);
    }
    close(fds[1]);
    char reached = 0;
    const ssize_t got = read(fds[0], &reached, 1);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(fds[0]);
    ASSERT_EQ(got, 1) << "the child stopped before the purchase was saved (status " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    const bool owned = PlayerPrefs::GetInt("Unlocked_Planes1", 0) == 1;
    const int coins = PlayerPrefs::GetInt("Coins", -1);
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    fs::remove_all(dataDir);
    EXPECT_TRUE(owned ? coins == 500 : coins == 1500) << "owned " << owned << ", coins " << coins;
    EXPECT_TRUE(owned) << "the purchase had been committed when the store first reported it";
}

}  // namespace
