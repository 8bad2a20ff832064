// Scene changes by build index: deferred, asynchronous, refused.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "tests/core/LogComponent.h"
#include "tests/support/LogCapture.h"

namespace {

// Three scenes built in code; each holds one object "Level<i>" with a logger,
// and scene 0 also a survivor "Keeper".
class SceneManagerTest : public ::testing::Test {
protected:
    // Loads scene 0 before each test, so a test starts with Level0 and Keeper alive and an empty
    // log.
    void SetUp() override {
        rt.SetSceneLoader(
            [this](int index, Scene& into) {
                into.name = "level" + std::to_string(index);
                // The name is set but no object has been created at this point, so a failing load
                // leaves a scene with nothing in it.
                if (index == failingIndex) return false;
                GameObject* go = GameObject::Create("Level" + std::to_string(index));
                go->AddComponent<LogComponent>(&log, "L" + std::to_string(index));
                if (index == 0) DontDestroyOnLoad(GameObject::Create("Keeper"));
                return true;
            },
            3);
        rt.LoadSceneNow(0);
        // This bare pointer is good only while scene 0 is loaded; tests use it to script hooks
        // before they change scenes.
        level0 = GameObject::Find("Level0")->GetComponent<LogComponent>();
        // Drops the entries scene 0 wrote while it was loading, so tests compare only what happens
        // afterwards.
        log.clear();
    }

    int ActiveIndex() { return SceneManager::GetActiveScene().buildIndex; }

    // Declared before rt and so destroyed after it: loggers that are still alive when the runtime
    // goes away hold a pointer to this log.
    CallLog log;
    Runtime rt;
    LogComponent* level0 = nullptr;
    // -1 equals no index the loader is given, so loads succeed until a test sets this.
    int failingIndex = -1;
};

TEST_F(SceneManagerTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
    int indexInLateUpdate = -1;
    bool oldObjectInLateUpdate = false;
    // The request is made in Update and observed in LateUpdate of the same frame, which shows that
    // the old scene stays whole until the frame's hooks are done.
    level0->Once("Update", [] { SceneManager::LoadScene(1); });
    level0->Once("LateUpdate", [&] {
        indexInLateUpdate = SceneManager::GetActiveScene().buildIndex;
        oldObjectInLateUpdate = GameObject::Find("Level0") != nullptr;
    });

    rt.RunFrames(1);

    EXPECT_EQ(indexInLateUpdate, 0);
    EXPECT_TRUE(oldObjectInLateUpdate);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(GameObject::Find("Level0"), nullptr);
    EXPECT_NE(GameObject::Find("Level1"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // The old scene is torn down completely before the new one wakes, and L1.Start already runs
    // within the same RunFrames(1). The loggers leave out per-frame hooks, so no Update entries
    // appear.
    EXPECT_EQ(log, (CallLog{"L0.OnDisable", "L0.OnDestroy", "L1.Awake", "L1.OnEnable", "L1.Start"}));
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
}

TEST_F(SceneManagerTest, LoadSceneAsyncHoldsTheSceneBackUntilActivationIsAllowed) {
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(2);
    // Must be cleared before the next frame runs, since an allowed operation activates at the end
    // of that frame.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.0f);
    EXPECT_FALSE(op->isDone);

    for (int frame = 0; frame < 5; ++frame) {
        rt.RunFrames(1);
        // Progress waits at 0.9 for as long as activation is held back, and reaches 1 only with
        // the activation itself. A loading screen therefore has to test for 0.9, not 1, before it
        // allows activation.
        EXPECT_FLOAT_EQ(op->progress, 0.9f);
        EXPECT_FALSE(op->isDone);
        EXPECT_EQ(ActiveIndex(), 0);
    }
    op->allowSceneActivation = true;
    rt.RunFrames(1);

    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("Level0"), nullptr);
}

TEST_F(SceneManagerTest, LoadSceneAsyncAllowedAtOnceActivatesAtTheEndOfTheFrame) {
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(1);
    EXPECT_EQ(ActiveIndex(), 0);
    rt.RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(ActiveIndex(), 1);
}

TEST_F(SceneManagerTest, TheLatestRequestWins) {
    auto op = SceneManager::LoadSceneAsync(1);
    op->allowSceneActivation = false;
    SceneManager::LoadScene(2);
    // More frames than the switch needs, so a held request that came back later would show up as a
    // wrong active index or a finished operation.
    rt.RunFrames(3);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_FALSE(op->isDone);
}

struct RefusedCase {
    int index;
    bool async;
};

// GoogleTest finds this by argument type and prints the case with it instead of dumping its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << (c.async ? "async " : "") << c.index; }

class RefusedIndex : public SceneManagerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedIndex, IsReportedAndLeavesTheSceneAlone) {
    LogCapture capture;
    // Stays null in the deferred cases, which is why the last check is conditional.
    std::shared_ptr<AsyncOperation> op;
    if (GetParam().async)
        op = SceneManager::LoadSceneAsync(GetParam().index);
    else
        SceneManager::LoadScene(GetParam().index);
    rt.RunFrames(2);
    EXPECT_TRUE(capture.ErrorContains("no scene with build index " + std::to_string(GetParam().index)));
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_NE(GameObject::Find("Level0"), nullptr);
    // No hook was called on Level0, so it was not even disabled and enabled again.
    EXPECT_TRUE(log.empty());
    if (op) {
        EXPECT_TRUE(op->isDone) << "a loading screen waiting on it must not hang";
    }
}

// The fixture's loader is set up with 3 scenes, so the valid indices are 0 to 2 and 3 is the first
// one past the end. The name generator spells out a negative index because a minus sign is not
// allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Indices, RefusedIndex,
                         ::testing::Values(RefusedCase{-1, false}, RefusedCase{3, false}, RefusedCase{7, true}),
                         [](const auto& info) {
                             return std::string(info.param.async ? "Async" : "Deferred") +
                                    (info.param.index < 0 ? "Negative" : std::to_string(info.param.index));
                         });

TEST_F(SceneManagerTest, LoadSceneNowRefusesAnIndexOutsideTheBuild) {
    LogCapture capture;
    EXPECT_FALSE(rt.LoadSceneNow(9));
    EXPECT_EQ(ActiveIndex(), 0);
    EXPECT_NE(GameObject::Find("Level0"), nullptr);
}

TEST_F(SceneManagerTest, ALoaderThatFailsLeavesAnEmptySceneAndKeepsSurvivors) {
    LogCapture capture;
    failingIndex = 1;
    EXPECT_FALSE(rt.LoadSceneNow(1));
    EXPECT_TRUE(capture.ErrorContains("scene 1 failed to load"));
    // The index moves to 1 even though the load failed: scene 0 has already been unloaded by then,
    // and there is no way back to it.
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 0u);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // The runtime must still be able to run frames with an empty active scene.
    rt.RunFrames(2);
}

TEST(SceneLoader, ALoaderThatThrowsIsReportedAndItsPartialSceneFreed) {
    LogCapture capture;
    CallLog log;
    Runtime rt;
    rt.SetSceneLoader(
        [&](int, Scene& into) -> bool {
            into.name = "broken";
            // The object exists, component included, before the throw, so the clean-up has real
            // work to do.
            GameObject::Create("Half")->AddComponent<LogComponent>(&log, "Half");
            throw std::runtime_error("bad bytes at 12");
        },
        1);
    EXPECT_FALSE(rt.LoadSceneNow(0));
    // The text of the exception must reach the error log, so that the cause of a failed load can
    // be read there.
    EXPECT_TRUE(capture.ErrorContains("bad bytes at 12"));
    EXPECT_EQ(GameObject::Find("Half"), nullptr);
    EXPECT_TRUE(log.empty()) << "a half-built scene is never woken";
    rt.RunFrames(1);
}

TEST(SceneLoader, WithoutALoaderSceneRequestsAreRefused) {
    LogCapture capture;
    Runtime rt;
    GameObject::Create("Here");
    // With no loader set there are no valid indices, so even 0 is refused and the current objects
    // stay.
    SceneManager::LoadScene(0);
    rt.RunFrames(1);
    EXPECT_TRUE(capture.ErrorContains("no scene with build index 0"));
    EXPECT_NE(GameObject::Find("Here"), nullptr);
}

}  // namespace
