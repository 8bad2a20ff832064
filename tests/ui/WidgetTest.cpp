// Sliders, scroll views and images doing what a player sees them do.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/PngWriter.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRegistry.h"
#include "tests/ui/UiFixture.h"

namespace {

class Widgets : public UiFixture {};

// A 400x40 slider centred on the screen, with a fill and a handle.
struct SliderParts {
    // These pointers refer to components of the scene and are not owned; they are of no use once
    // the scene is unloaded.
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
};

// On the 1920x1080 screen the bar runs from x = 760 to 1160, so a press at x stands for the
// fraction (x - 760) / 400. The tests take their pointer positions from this.
SliderParts MakeSlider(GameObject* canvas) {
    SliderParts s;
    GameObject* go = UiFixture::MakeImage("Volume", canvas, {0, 0}, {400, 40});
    s.slider = go->AddComponent<Slider>();
    // The fill has no size of its own: its extent comes from the anchors, which the slider moves.
    s.fill = UiFixture::MakeImage("Fill", go, {0, 0}, {0, 0})->GetComponent<RectTransform>();
    s.handle = UiFixture::MakeImage("Handle", go, {0, 0}, {20, 40})->GetComponent<RectTransform>();
    s.slider->fillRect = s.fill;
    s.slider->handleRect = s.handle;
    return s;
}

TEST_F(Widgets, PressingASliderSetsTheValueUnderThePointer) {
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        SliderDirection direction;
        float pressAtFraction;  // along the bar from its left edge
        float value;
    };
    // The fraction is counted from the left whatever the direction, so right to left turns 0.25
    // into 1 - 0.25 = 0.75. With whole numbers, 0.33 of 10 is 3.3 and becomes 3.
    const Case cases[] = {
        {"three quarters", 0, 1, false, SliderDirection::LeftToRight, 0.75f, 0.75f},
        {"a volume range", 0, 100, false, SliderDirection::LeftToRight, 0.25f, 25},
        {"whole numbers round", 0, 10, true, SliderDirection::LeftToRight, 0.33f, 3},
        {"right to left", 0, 1, false, SliderDirection::RightToLeft, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderParts s;
        std::vector<float> changes;
        Build([&] { s = MakeSlider(MakeCanvas("Canvas")); });
        s.slider->minValue = c.min;
        s.slider->maxValue = c.max;
        s.slider->wholeNumbers = c.whole;
        s.slider->direction = c.direction;
        s.slider->onValueChanged.push_back([&](float v) { changes.push_back(v); });
        events->Press({760 + 400 * c.pressAtFraction, 540}, 0);
        events->Release({760 + 400 * c.pressAtFraction, 540}, 0);
        EXPECT_NEAR(s.slider->value(), c.value, 1e-4f);
        // The release at the same spot must not notify a second time. The assertion stops the test
        // here because the next check reads the first element.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_NEAR(changes[0], c.value, 1e-4f);
        float t = s.slider->normalizedValue();
        // The filled part starts at the end where the value is lowest. Left to right, its right
        // anchor follows the value; right to left, its left anchor does, at 1 - t.
        if (c.direction == SliderDirection::LeftToRight) {
            EXPECT_NEAR(s.fill->anchorMax.x, t, 1e-5f);
            EXPECT_NEAR(s.handle->anchorMin.x, t, 1e-5f);
        } else {
            EXPECT_NEAR(s.fill->anchorMin.x, 1 - t, 1e-5f);
        }
        // The next slider is built in the same place, so this one has to go before it can take the
        // next press.
        rt.UnloadAllScenes();
    }
}

TEST_F(Widgets, DraggingASliderFollowsFromTheFirstMove) {
    SliderParts s;
    Build([&] { s = MakeSlider(MakeCanvas("Canvas")); });
    events->Press({960, 540}, 0);
    EXPECT_NEAR(s.slider->value(), 0.5f, 1e-5f);
    // Four pixels are 4 / 400 = 0.01 of the bar, so the value must change even before the movement
    // counts as a drag.
    events->Move({964, 545}, 0);  // below the drag threshold
    EXPECT_NEAR(s.slider->value(), 0.51f, 1e-5f);
    // Far past the right end, (2000 - 760) / 400 = 3.1 is cut to 1. The slider keeps following
    // although the pointer has left it.
    events->Move({2000, 545}, 0);
    EXPECT_EQ(s.slider->value(), 1.0f) << "clamped at the end of the bar";
    events->Release({2000, 545}, 0);
}

TEST_F(Widgets, ANonInteractableSliderKeepsItsValue) {
    SliderParts s;
    Build([&] { s = MakeSlider(MakeCanvas("Canvas")); });
    // Set while the slider is still interactable. The press at 1100 would otherwise give 0.85, and
    // the move to 1150 would give 0.975.
    s.slider->value(0.2f);
    s.slider->interactable = false;
    events->Press({1100, 540}, 0);
    events->Move({1150, 540}, 0);
    events->Release({1150, 540}, 0);
    EXPECT_FLOAT_EQ(s.slider->value(), 0.2f);
}

TEST_F(Widgets, SliderValueIsConstrainedAndNotifiesOnlyOnChange) {
    SliderParts s;
    Build([&] { s = MakeSlider(MakeCanvas("Canvas")); });
    int notified = 0;
    s.slider->onValueChanged.push_back([&](float) { ++notified; });
    s.slider->maxValue = 5;
    // The one change that notifies: 9 is cut to the maximum of 5. Setting 5 again changes nothing,
    // and the last setter is silent, so the count stays at 1.
    s.slider->value(9);
    EXPECT_EQ(s.slider->value(), 5.0f);
    s.slider->value(5);
    s.slider->SetValueWithoutNotify(2);
    EXPECT_EQ(s.slider->value(), 2.0f);
    EXPECT_EQ(notified, 1);
}

// What a replay needs to make again: the values a pointer gave, not those set by code.
TEST_F(Widgets, TheValueObserverHearsWhatAPointerGaveAndNothingElse) {
    SliderParts s;
    Scrollbar* bar = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        s = MakeSlider(canvas);
        // 300 units above the centre is y = 240 on the screen, clear of the slider at 540, so each
        // pointer reaches only its own widget.
        GameObject* lever = MakeImage("Lever", canvas, {0, 300}, {400, 40});
        bar = lever->AddComponent<Scrollbar>();
    });
    std::vector<std::pair<std::string, float>> heard;
    // The observer is static and hears from both widgets. It captures a local vector by reference,
    // so it is cleared below before that vector goes away.
    Selectable::SetValueObserver([&](Selectable& w, float v) { heard.emplace_back(w.gameObject->name, v); });
    // Neither of these may reach the observer, though both change a value.
    s.slider->value(0.9f);
    bar->value(0.9f);
    events->Press({860, 540}, 0);   // the slider, a quarter along
    events->Move({1060, 540}, 0);   // dragged to three quarters
    events->Release({1060, 540}, 0);
    events->Press({960, 240}, 1);   // the scroll bar's handle at its middle
    events->Move({1160, 240}, 1);   // dragged to the end
    events->Release({1160, 240}, 1);
    Selectable::SetValueObserver({});
    // Two from each widget, one for the press and one for the move; the releases and the values
    // set by code add none.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].first, "Volume");
    EXPECT_NEAR(heard[0].second, 0.25f, 1e-4f);
    EXPECT_NEAR(heard[1].second, 0.75f, 1e-4f);
    EXPECT_EQ(heard[3].first, "Lever");
    // A tolerance of 0 asks for the very number the bar ended with, not one close to it.
    EXPECT_NEAR(heard[3].second, bar->value(), 0);
    EXPECT_EQ(bar->value(), 1.0f);
}

// A 400x400 viewport with a 400x1200 list hanging from its top edge.
struct ScrollParts {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
};

// Inertia is off so that the list moves only by the drag itself or by its elastic return, which
// keeps the expected positions exact.
ScrollParts MakeScroll(GameObject* canvas, MovementType movement) {
    ScrollParts s;
    GameObject* view = UiFixture::MakeImage("Levels", canvas, {0, 0}, {400, 400});
    s.scroll = view->AddComponent<ScrollRect>();
    s.scroll->horizontal = false;
    s.scroll->movementType = movement;
    s.scroll->inertia = false;
    s.content = UiFixture::MakeRect("Content", view, {0, 0}, {400, 1200})->GetComponent<RectTransform>();
    // With anchors and pivot at the top middle, anchoredPosition.y is how far the list has been
    // scrolled: 0 shows its top and 1200 - 400 = 800 its bottom.
    s.content->anchorMin = s.content->anchorMax = s.content->pivot = {0.5f, 1};
    s.scroll->content = s.content;
    GameObject* bar = UiFixture::MakeImage("Bar", canvas, {220, 0}, {20, 400});
    s.bar = bar->AddComponent<Scrollbar>();
    // Bottom to top makes 1 the top of the list and 0 its end, the same sense as
    // verticalNormalizedPosition.
    s.bar->direction = SliderDirection::BottomToTop;
    s.scroll->verticalScrollbar = s.bar;
    return s;
}

TEST_F(Widgets, DraggingAClampedListMovesItWithinTheView) {
    ScrollParts s;
    Build([&] { s = MakeScroll(MakeCanvas("Canvas"), MovementType::Clamped); });
    struct Step {
        float dragUp;  // pixels the finger moves up
        float contentY;
    };
    // The steps build on each other: 0 + 100 = 100, then 100 - 300 is held at 0, then 5000 is held
    // at 800.
    const Step steps[] = {{100, 100}, {-300, 0}, {5000, 800}};
    int pointer = 0;
    for (const Step& st : steps) {
        events->Press({960, 540}, pointer);
        // Screen y grows downwards, so moving up subtracts. The drag is made in two moves, yet the
        // list must travel the full distance from the press.
        events->Move({960, 540 - st.dragUp / 2}, pointer);
        events->Move({960, 540 - st.dragUp}, pointer);
        events->Release({960, 540 - st.dragUp}, pointer);
        rt.RunFrames(1);
        EXPECT_NEAR(s.content->anchoredPosition.y, st.contentY, 1e-3f) << "after dragging up " << st.dragUp;
        EXPECT_EQ(s.content->anchoredPosition.x, 0) << "horizontal scrolling is off";
        ++pointer;
    }
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0, 1e-4f) << "the bottom end is shown";
    EXPECT_NEAR(s.bar->value(), 0, 1e-4f);
    // The handle takes the share of the list that is visible, a third here.
    EXPECT_NEAR(s.bar->size, 400.0f / 1200.0f, 1e-4f);
}

TEST_F(Widgets, AnElasticListSpringsBackAfterRelease) {
    ScrollParts s;
    Build([&] { s = MakeScroll(MakeCanvas("Canvas"), MovementType::Elastic); });
    // The finger goes down 100 pixels with the list already at its top, so y turns negative. The
    // elastic movement lets it follow only part of the way.
    events->Press({960, 540}, 0);
    events->Move({960, 600}, 0);
    events->Move({960, 640}, 0);
    float stretched = s.content->anchoredPosition.y;
    EXPECT_LT(stretched, 0) << "pulled past the top";
    EXPECT_GT(stretched, -100) << "but less than the finger moved";
    events->Release({960, 640}, 0);
    // With inertia off, only the spring can bring the list back. Half a unit is allowed, as it
    // need not have settled exactly.
    rt.RunSeconds(1.0);
    EXPECT_NEAR(s.content->anchoredPosition.y, 0, 0.5f);
}

TEST_F(Widgets, MovingTheScrollbarScrollsTheList) {
    ScrollParts s;
    Build([&] { s = MakeScroll(MakeCanvas("Canvas"), MovementType::Clamped); });
    // The bar is read after a frame has run, with the list still at its starting position.
    rt.RunFrames(1);
    EXPECT_NEAR(s.bar->value(), 1, 1e-4f) << "the list starts at its top";
    s.bar->value(0.5f);
    // Half of the 800 unit range is 400. Setting the normalized position on the scroll view,
    // further down, moves the list without waiting for a frame.
    rt.RunFrames(1);
    EXPECT_NEAR(s.content->anchoredPosition.y, 400, 1e-2f);
    s.scroll->verticalNormalizedPosition(0);
    EXPECT_NEAR(s.content->anchoredPosition.y, 800, 1e-2f);
}

TEST_F(Widgets, SetNativeSizeUsesTheSpriteSize) {
    Image* image = nullptr;
    Build([&] {
        GameObject* canvas = MakeCanvas("Canvas");
        image = MakeImage("Coin", canvas, {0, 0}, {10, 10})->GetComponent<Image>();
    });
    RectTransform* r = image->rectTransform();
    // Stretched anchors are set on purpose: while they are apart, the parent's size adds to the
    // rectangle, so the call has to bring them together to give the sprite's exact size.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    image->sprite = "circle";
    image->SetNativeSize();
    EXPECT_EQ(r->anchorMax, r->anchorMin);
    EXPECT_EQ(r->rect().size(), SpriteRegistry::Find("circle")->size);
    image->sprite = "sprites/not_there.png";
    image->SetNativeSize();
    EXPECT_EQ(r->rect().size(), SpriteRegistry::Find("circle")->size) << "an unknown sprite changes nothing";
}

TEST(Sprites, ContentSpriteSizesComeFromThePngHeader) {
    namespace fs = std::filesystem;
    // Creating the folders also succeeds when they are already there from an earlier run.
    fs::path dir = fs::temp_directory_path() / "propwash_sprite_test";
    fs::create_directories(dir / "sprites");
    {
        PixelImage badge;
        badge.width = 48;
        badge.height = 20;
        // Four bytes a pixel, so 48 * 20 * 4 = 3840 in all. Width and height differ so that
        // swapping them would show.
        badge.rgba.assign(48 * 20 * 4, 200);
        ASSERT_TRUE(PngWriter::Write((dir / "sprites" / "badge.png").string(), badge, true));
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the registry looks for it.
        std::ofstream(dir / "sprites" / "broken.png") << "not an image";
    }
    SpriteRegistry::SetContentRoot(dir.string());
    auto badge = SpriteRegistry::Find("sprites/badge.png");
    // Stops the test before the empty optional would be dereferenced below.
    ASSERT_TRUE(badge.has_value());
    EXPECT_EQ(badge->size, Vector2(48, 20));
    EXPECT_FALSE(SpriteRegistry::Find("sprites/broken.png").has_value());
    EXPECT_TRUE(SpriteRegistry::Find("rounded").has_value()) << "built-ins need no file";
    // The content root is static and would carry over into later tests, so it is set back before
    // the folder is deleted.
    SpriteRegistry::SetContentRoot("");
    fs::remove_all(dir);
}

}  // namespace
