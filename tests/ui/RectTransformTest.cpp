// Where rectangles land on the screen: anchors, pivot, size and the canvas
// scale, at two screen sizes; nesting and the Transform's scale.

#include <gtest/gtest.h>

#include <array>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace {

using Corners = std::array<Vector2, 4>;  // bottom-left, top-left, top-right, bottom-right

// Both arrays must use the corner order of Corners, since the index also picks the name in the
// message. The checks do not stop at a failure, so one run shows which corners are wrong.
void ExpectCorners(const Corners& got, const Corners& want) {
    const char* names[] = {"bottom-left", "top-left", "top-right", "bottom-right"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << names[i];
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << names[i];
    }
}

// One rectangle placed directly on a canvas, with the corners it must have at each of the two
// screen sizes.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Corners at1920x1080;  // screen pixels, top-left origin
    Corners at960x540;
};

// Offsets are in canvas units with y up, corners in pixels with y down. The size is the anchor
// span plus sizeDelta: the stretched case is 1920 - 100 = 1820 wide, from 50 to 1870. In the
// top-right case the pivot sits 20 left of and 30 below the screen corner, at (1900, 30), and the
// rectangle reaches 300 left and 100 down from it. The second set is half the first, as the canvas
// scale is 0.5 there.
const LayoutCase kLayouts[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {{{860, 590}, {860, 490}, {1060, 490}, {1060, 590}}},
     {{{430, 295}, {430, 245}, {530, 245}, {530, 295}}}},
    {"bottom-left corner, moved up and right", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
     {{{10, 1060}, {10, 1010}, {110, 1010}, {110, 1060}}},
     {{{5, 530}, {5, 505}, {55, 505}, {55, 530}}}},
    {"stretched with a 50 unit margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100},
     {{{50, 1030}, {50, 50}, {1870, 50}, {1870, 1030}}},
     {{{25, 515}, {25, 25}, {935, 25}, {935, 515}}}},
    {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {300, 100},
     {{{1600, 130}, {1600, 30}, {1900, 30}, {1900, 130}}},
     {{{800, 65}, {800, 15}, {950, 15}, {950, 65}}}},
    {"bar along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 80},
     {{{0, 1040}, {0, 960}, {1920, 960}, {1920, 1040}}},
     {{{0, 520}, {0, 480}, {960, 480}, {960, 520}}}},
};

class RectLayout : public UiFixture {};

TEST_F(RectLayout, CornersFollowAnchorsPivotAndCanvasScale) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        RectTransform* r = nullptr;
        Build([&] {
            GameObject* canvas = MakeCanvas("Canvas");
            r = MakeRect("R", canvas, c.anchoredPosition, c.sizeDelta)->GetComponent<RectTransform>();
            // MakeRect sets only position and size, so the anchors and pivot of the case are put
            // in here before anything is measured.
            r->anchorMin = c.anchorMin;
            r->anchorMax = c.anchorMax;
            r->pivot = c.pivot;
        });
        // SetUp runs once for the whole loop and the previous case left the screen at 960x540, so
        // the size is set again for each case.
        Screen::SetSize(1920, 1080);
        ExpectCorners(r->GetWorldCorners(), c.at1920x1080);
        // The same rectangle is measured again without a rebuild, so its corners must follow the
        // new screen size.
        Screen::SetSize(960, 540);
        ExpectCorners(r->GetWorldCorners(), c.at960x540);
        // The screen is 960 wide by now, yet the width is compared with the corners at 1920, where
        // one unit is one pixel.
        EXPECT_NEAR(r->rect().width, c.at1920x1080[2].x - c.at1920x1080[0].x, 1e-3f) << "rect() is in canvas units";
        // Removes this case's canvas so that the next one starts from an empty scene.
        rt.UnloadAllScenes();
    }
}

// ScaleFor is static and takes all it needs as arguments, so no runtime or fixture is used.
TEST(CanvasScale, MatchWidthOrHeightBlendsInLogSpace) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio and 1 the height ratio. For 2160x1080 these are 2160 / 1920 =
    // 1.125 and 1080 / 1080 = 1; halfway in log space is their geometric mean, sqrt(1.125), about
    // 1.0607, where a plain average would give 1.0625. The tolerance is small enough to tell the
    // two apart.
    const Case cases[] = {
        {{1920, 1080}, 0, 1},   {{3840, 2160}, 0.5f, 2}, {{2160, 1080}, 0, 1.125f},
        {{2160, 1080}, 1, 1},   {{2160, 1080}, 0.5f, std::sqrt(1.125f)},
        {{1080, 1920}, 0, 0.5625f}, {{1080, 1920}, 1, 1.7777778f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1920, 1080}, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    // A zero reference would otherwise mean dividing the screen size by zero.
    EXPECT_EQ(Canvas::ScaleFor({1920, 1080}, {0, 0}, 0), 1.0f) << "a broken reference resolution scales by 1";
}

TEST_F(RectLayout, MatchingHeightKeepsTheCanvasHeight) {
    Canvas* canvas = nullptr;
    RectTransform* full = nullptr;
    Build([&] {
        GameObject* go = MakeCanvas("Canvas");
        canvas = go->GetComponent<Canvas>();
        // Only the height ratio counts now: 1080 / 1080 = 1, so the extra screen width becomes
        // extra canvas width. Matching the width would give a scale of 2400 / 1920 = 1.25 and a
        // canvas only 864 units high.
        canvas->matchWidthOrHeight = 1;
        full = MakeRect("Full", go, {0, 0}, {0, 0})->GetComponent<RectTransform>();
        // Anchors at opposite corners with a zero sizeDelta make the rectangle as large as the
        // canvas, so its rect shows the canvas size as children see it.
        full->anchorMin = {0, 0};
        full->anchorMax = {1, 1};
    });
    Screen::SetSize(2400, 1080);  // a tall phone in landscape
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(canvas->size().x, 2400.0f);
    EXPECT_FLOAT_EQ(full->rect().width, 2400.0f);
    EXPECT_FLOAT_EQ(full->rect().height, 1080.0f);
}

TEST_F(RectLayout, ChildrenLayOutInTheirParentAndTakeItsScale) {
    RectTransform* parent = nullptr;
    RectTransform* child = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* p = MakeRect("Panel", canvas, {0, 0}, {400, 400});
        parent = p->GetComponent<RectTransform>();
        child = MakeRect("Badge", p, {0, 0}, {50, 50})->GetComponent<RectTransform>();
        // The badge's centre is pinned to the panel's top-right corner, so it moves whenever that
        // corner does.
        child->anchorMin = child->anchorMax = {1, 1};
    });
    // The panel is centred at (960, 540) and reaches 200 units each way, which puts its top-right
    // corner at (1160, 340).
    Vector2 c = child->ScreenPoint({0.5f, 0.5f});
    EXPECT_NEAR(c.x, 1160, 1e-3f);
    EXPECT_NEAR(c.y, 340, 1e-3f);
    // Doubling the panel about its centre moves the corner to 960 + 400 = 1360 and 540 - 400 =
    // 140. The badge grows with it, from 50 to 100 pixels.
    parent->transform->localScale({2, 2, 1});
    c = child->ScreenPoint({0.5f, 0.5f});
    EXPECT_NEAR(c.x, 1360, 1e-3f);
    EXPECT_NEAR(c.y, 140, 1e-3f);
    EXPECT_NEAR(child->ScreenBounds().width, 100, 1e-3f);
    EXPECT_NEAR(child->screenScale(), 2, 1e-5f);
}

TEST_F(RectLayout, RotationAboutZTurnsCornersAboutThePivot) {
    RectTransform* r = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        r = MakeRect("Needle", canvas, {0, 0}, {200, 100})->GetComponent<RectTransform>();
    });
    r->transform->localEulerAngles({0, 0, 90});
    // A quarter turn anticlockwise: the bottom-left corner goes to the bottom-right.
    Corners got = r->GetWorldCorners();
    // With y up, the corner starts at (-100, -50) from the pivot and a quarter turn takes it to
    // (50, -100). On the screen, where y grows downwards, that is (960 + 50, 540 + 100).
    EXPECT_NEAR(got[0].x, 1010, 1e-2f);
    EXPECT_NEAR(got[0].y, 640, 1e-2f);
    // The turned rectangle is 100 wide and 200 high, so 80 pixels below the centre is inside and
    // 80 to the right is outside. Without the rotation both answers would be reversed.
    EXPECT_TRUE(r->ContainsScreenPoint({960, 620}));
    EXPECT_FALSE(r->ContainsScreenPoint({1040, 540}));
}

TEST_F(RectLayout, ScreenPositionAndLocalPointsRoundTrip) {
    RectTransform* r = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* p = MakeRect("Panel", canvas, {100, 50}, {400, 400});
        r = MakeRect("Coin", p, {10, 10}, {40, 40})->GetComponent<RectTransform>();
    });
    // At scale 0.5, mixing up pixels and canvas units gives wrong numbers, which scale 1 would
    // hide.
    Screen::SetSize(960, 540);
    // The setter has to work back through the canvas scale and the panel's offset to the coin's
    // own position.
    r->screenPosition({100, 80});
    EXPECT_NEAR(r->screenPosition().x, 100, 1e-3f);
    EXPECT_NEAR(r->screenPosition().y, 80, 1e-3f);
    Vector2 local;
    // The local point is measured from the coin's pivot, just placed at (100, 80).
    ASSERT_TRUE(r->ScreenPointToLocal({110, 80}, local));
    EXPECT_NEAR(local.x, 20, 1e-3f) << "10 pixels at scale 0.5 are 20 canvas units";
    EXPECT_NEAR(local.y, 0, 1e-3f);
}

TEST_F(RectLayout, SizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
    RectTransform* r = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* p = MakeRect("Panel", canvas, {0, 0}, {400, 300});
        r = MakeRect("Fill", p, {0, 0}, {0, 0})->GetComponent<RectTransform>();
        r->anchorMin = {0, 0};
        r->anchorMax = {0.5f, 1};
    });
    // The anchors span half of the 400 unit panel, which is 200, so a width of 150 needs a
    // sizeDelta of 150 - 200 = -50.
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_FLOAT_EQ(r->sizeDelta.x, -50);
    EXPECT_FLOAT_EQ(r->rect().width, 150);
}

TEST_F(RectLayout, DrawOrderIsCanvasOrderThenHierarchy) {
    std::vector<Graphic*> expected;
    Build([&] {
        // Made first but sorted last, so creation order alone would give the wrong list.
        GameObject* top = MakeCanvas("Top", 10);
        GameObject* back = MakeCanvas("Back", 0);
        GameObject* panel = MakeImage("Panel", back, {0, 0}, {10, 10});
        GameObject* label = MakeRect("Label", panel, {0, 0}, {10, 10});
        label->AddComponent<Text>();
        GameObject* later = MakeImage("Later", back, {0, 0}, {10, 10});
        GameObject* hidden = MakeImage("Hidden", back, {0, 0}, {10, 10});
        hidden->GetComponent<Image>()->enabled(false);
        GameObject* inactive = MakeImage("Inactive", back, {0, 0}, {10, 10});
        inactive->SetActive(false);
        GameObject* popup = MakeImage("Popup", top, {0, 0}, {10, 10});
        // Back (0) comes before Top (10). Within Back, a parent precedes its child and siblings
        // keep their order; the disabled image and the inactive object are left out.
        expected = {panel->GetComponent<Graphic>(), label->GetComponent<Graphic>(), later->GetComponent<Graphic>(),
                    popup->GetComponent<Graphic>()};
    });
    EXPECT_EQ(Canvas::AllGraphicsInDrawOrder(), expected);
}

// Ties in sorting order go by the walk of the scenes (loaded ones first, the
// objects kept across loads last; parents before children, siblings in
// order), whatever order the canvases were enabled in.
TEST_F(RectLayout, SortingRootsGoBySortingOrderThenSceneWalk) {
    GameObject *kept = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *inner = nullptr, *nested = nullptr,
               *off = nullptr;
    Build([&] {
        kept = MakeCanvas("Kept", 0);
        // Kept is made first, but moving it out of the scene puts it last among equal sorting
        // orders.
        DontDestroyOnLoad(kept);
        a = MakeCanvas("A", 0);
        b = MakeCanvas("B", 0);
        inner = MakeRect("Inner", b, {0, 0}, {10, 10});
        // Overriding the sorting makes a nested canvas a root in its own right, listed by its own
        // order.
        inner->AddComponent<Canvas>()->overrideSorting = true;
        nested = MakeRect("Nested", b, {0, 0}, {10, 10});
        nested->AddComponent<Canvas>();  // part of B: no sorting root of its own
        c = MakeCanvas("C", -1);
        off = MakeCanvas("Off", -5);
        off->SetActive(false);
    });
    auto roots = [] {
        std::vector<std::string> names;
        for (Canvas* canvas : Canvas::SortingRoots()) names.push_back(canvas->gameObject->name);
        return names;
    };
    using Names = std::vector<std::string>;
    // C leads with -1. The others tie at 0 and follow the walk, with Inner after its parent B. Off
    // is inactive and absent.
    EXPECT_EQ(roots(), (Names{"C", "A", "B", "Inner", "Kept"}));

    // Enabled again last, still walked in its place.
    a->GetComponent<Canvas>()->enabled(false);
    EXPECT_EQ(roots(), (Names{"C", "B", "Inner", "Kept"}));
    a->GetComponent<Canvas>()->enabled(true);
    // Switching B off and on also takes Inner out and back, and neither may end up after Kept.
    b->SetActive(false);
    b->SetActive(true);
    EXPECT_EQ(roots(), (Names{"C", "A", "B", "Inner", "Kept"}));

    off->SetActive(true);
    // Inner now ties with C at -1 and comes first, because the walk reaches B's children before C.
    inner->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(roots(), (Names{"Off", "Inner", "C", "A", "B", "Kept"}));
    Destroy(c);
    // A frame runs so that the destroyed canvas is gone before the list is read again.
    rt.RunFrames(1);
    EXPECT_EQ(roots(), (Names{"Off", "Inner", "A", "B", "Kept"}));
}

TEST_F(RectLayout, DrawColourCombinesTintAndGroupAlpha) {
    Graphic* g = nullptr;
    CanvasGroup* group = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {10, 10});
        group = panel->AddComponent<CanvasGroup>();
        g = MakeImage("Icon", panel, {0, 0}, {10, 10})->GetComponent<Graphic>();
    });
    g->color = {1, 0.5f, 1, 0.8f};
    g->tint = {0.5f, 1, 1, 1};
    group->alpha = 0.5f;
    // Channels multiply: red is 1 * 0.5, green 0.5 * 1, and alpha 0.8 * 1 * 0.5 = 0.4 once the
    // group's alpha is included.
    Color c = g->drawColor();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
}

}  // namespace
