// Currency icons sent in bursts to a target, and an object moved through
// its waypoints.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/scene_io/Instantiate.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/CurrencyTweener.h"
#include "game/presentation/PathTweener.h"

namespace {

// Runs tween-driven movement in a Runtime at 60 frames a second and checks where things are at
// chosen moments. The icon tests share a fixture with a canvas, a target and a hidden icon that
// serves as the template; a burst adds copies to a pool, and the tests compare their screen
// positions with the target's. The waypoint test builds its own small scene. In both cases the
// tween engine is added before the scene, so it is there when the first tween starts.
constexpr double kFrame = 1.0 / 60.0;

class IconFlight : public ::testing::Test {
protected:
    IconFlight() {
        // The screen size is set before the canvas is built because the checks use screen
        // positions. It is global state, so the destructor resets it for later tests.
        Screen::SetSize(1920, 1080);
        runtime.GetOrAddSystem<TweenEngine>();
        runtime.BuildScene("icons", [this] {
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<RectTransform>();
            canvas->AddComponent<Canvas>();
            GameObject* target = GameObject::Create("Wallet", canvas->transform);
            auto* targetRect = target->AddComponent<RectTransform>();
            targetRect->anchoredPosition = {700, 450};
            GameObject* icon = GameObject::Create("Coin", canvas->transform);
            icon->AddComponent<RectTransform>()->sizeDelta = {40, 40};
            icon->AddComponent<Image>();
            // The template stays hidden and is not itself part of the pool; the counts of 5 and 10
            // below are copies.
            icon->SetActive(false);
            GameObject* burst = GameObject::Create("Burst", canvas->transform);
            burst->AddComponent<RectTransform>();
            tweener = burst->AddComponent<CurrencyTweener>();
            tweener->targetTransform = targetRect;
            tweener->currencyPrefab = icon;
            tweener->currencyAmount = 5;
        });
    }
    ~IconFlight() override { Screen::Reset(); }
    Runtime runtime;
    CurrencyTweener* tweener = nullptr;
};

// A burst waits one second and then flies: at 0.9 s the icons are still more than 100 pixels away,
// and at 1.6 s they have arrived within one pixel.
TEST_F(IconFlight, EveryPooledIconFliesToTheTargetAndTheSecondBurstSendsTheFirstAgain) {
    const Vector2 target = tweener->targetTransform->screenPosition();
    tweener->AddCurrency();
    ASSERT_EQ(tweener->currencyPool.size(), 5u);
    runtime.RunSeconds(0.9, kFrame);  // the icons wait a second first
    for (const auto& icon : tweener->currencyPool) EXPECT_GT(glm::distance(icon->screenPosition(), target), 100.0f);
    runtime.RunSeconds(0.7, kFrame);
    for (const auto& icon : tweener->currencyPool) EXPECT_LT(glm::distance(icon->screenPosition(), target), 1.0f);

    // The first five icons are moved off the target, or they would pass the last check without
    // flying again. The second burst adds five more, and all ten must arrive, which shows that a
    // burst sends the whole pool and not just its new icons.
    for (const auto& icon : tweener->currencyPool) icon->anchoredPosition = {0, 0};
    tweener->AddCurrency();
    ASSERT_EQ(tweener->currencyPool.size(), 10u);
    runtime.RunSeconds(1.7, kFrame);
    for (const auto& icon : tweener->currencyPool) EXPECT_LT(glm::distance(icon->screenPosition(), target), 1.0f);

    // Shown again, the pool starts empty; the icons already spawned stay in the scene.
    tweener->gameObject->SetActive(false);
    tweener->gameObject->SetActive(true);
    EXPECT_TRUE(tweener->currencyPool.empty());
    EXPECT_EQ(tweener->transform->childCount(), 10);
}

TEST(PathTweenerTest, StepsThroughEachWaypointOneDurationApart) {
    Runtime runtime;
    runtime.GetOrAddSystem<TweenEngine>();
    GameObject* mover = nullptr;
    std::vector<Vector3> points{{10, 0, 0}, {10, 10, 0}, {0, 10, 5}};
    runtime.BuildScene("path", [&] {
        mover = GameObject::Create("Mover");
        // The mover is hidden while its waypoints are added, since the path is started by showing
        // it. Point i gets a heading of 30 * (i + 1) degrees, so the three turn to 30, 60 and 90,
        // and the final 90 shows that the last turn ran too.
        mover->SetActive(false);
        auto* path = mover->AddComponent<PathTweener>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject* p = GameObject::Create("Waypoint" + std::to_string(i));
            p->transform->position(points[i]);
            p->transform->eulerAngles({0, 30.0f * static_cast<float>(i + 1), 0});
            path->pathTransforms.emplace_back(p->transform);
        }
    });
    mover->SetActive(true);
    // Each waypoint is a move then a turn, and each carries i seconds of delay: in the sequence
    // the moves and turns follow one another, so the first is reached before the second starts.
    runtime.RunSeconds(1.0 + kFrame, kFrame);
    EXPECT_LT(glm::distance(mover->transform->position(), points[0]), 1e-3f);
    runtime.RunSeconds(30, kFrame);
    EXPECT_LT(glm::distance(mover->transform->position(), points[2]), 1e-3f);
    EXPECT_NEAR(mover->transform->eulerAngles().y, 90.0f, 1e-2f);
}

}  // namespace
