// The motion presets of panels and buttons: each starts when its object is
// shown, from its start value to its end value over its duration, on real
// or game time, and runs its completion action.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/ScaleTween.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/TweenManager.h"
#include "game/presentation/TweenManager3D.h"
#include "game/presentation/btnShine.h"

namespace {

// Puts motion presets on hidden UI panels and scene objects, shows them, steps the Runtime at 60
// frames a second and reads the animated value back. The fixture supplies the canvas, the sound
// and fresh objects; a table describes one preset per row, and a single test runs the rows in
// normal and in nearly stopped game time. The remaining tests cover completion sounds, reopening,
// shaking, fading and looping. The order matters throughout: configure the preset, set the time
// scale, then show the object, because showing it is what starts the motion.
constexpr double kFrame = 1.0 / 60.0;

class MotionPreset : public ::testing::Test {
public:
    MotionPreset() {
        // The tween engine and the audio system go in before the scene, and the clip root before
        // the source that names a clip relative to it. The whoosh source hangs below the sound
        // manager, which is where a preset's sound is expected to come from.
        runtime.GetOrAddSystem<TweenEngine>();
        runtime.GetOrAddSystem<AudioSystem>().clips().SetContentRoot(PROPWASH_CONTENT_DIR);
        runtime.BuildScene("panels", [this] {
            GameObject* sounds = GameObject::Create("SoundManager");
            auto* manager = sounds->AddComponent<SoundManager>();
            auto* source = GameObject::Create("Whoosh", sounds->transform)->AddComponent<AudioSource>();
            source->clip = "sounds/whoosh.wav";
            manager->whooshSound = source;
            canvas = GameObject::Create("Canvas");
            canvas->AddComponent<RectTransform>();
            canvas->AddComponent<Canvas>();
        });
        // Both are made after the scene, because a panel needs the canvas as its parent. The table
        // test replaces them for each row.
        panel = MakePanel();
        model = MakeModel();
    }
    ~MotionPreset() override { Time::timeScale(1); }

    // Counts the Play events the null audio backend has recorded for this clip since the test
    // began. The number only grows, so a test compares totals and does not expect it to return to
    // zero.
    int Whooshes() {
        return static_cast<int>(
            AudioSystem::Current()->nullBackend()->EventsOf(AudioEvent::Kind::Play, "sounds/whoosh.wav").size());
    }
    // A hidden panel with an image, and an icon and a caption below it.
    GameObject* MakePanel() {
        GameObject* p = GameObject::Create("Panel", canvas->transform);
        // Hidden before any component is added, so a preset attached later does not start until
        // the test shows the panel. The position (10, 20) is the resting place that later checks
        // measure from.
        p->SetActive(false);
        p->AddComponent<RectTransform>()->anchoredPosition = {10, 20};
        p->AddComponent<Image>()->color = Color(0.2f, 0.4f, 0.6f, 0.9f);
        GameObject* icon = GameObject::Create("Icon", p->transform);
        icon->AddComponent<RectTransform>();
        icon->AddComponent<Image>();
        GameObject* caption = GameObject::Create("Caption", p->transform);
        caption->AddComponent<RectTransform>();
        caption->AddComponent<Text>();
        return p;
    }
    // A hidden scene object standing at z = 5.
    static GameObject* MakeModel() {
        GameObject* m = GameObject::Create("Model");
        m->SetActive(false);
        m->transform->localPosition({1, 2, 5});
        return m;
    }
    RectTransform* rect() const { return panel->GetComponent<RectTransform>(); }
    // Null means the panel itself, otherwise a direct child by name. An Image is preferred and a
    // Text is the fallback; the object must have one of the two, because the Text is used without
    // a check.
    float Alpha(const char* child) const {
        GameObject* o = child ? panel->transform->Find(child)->gameObject : panel;
        if (auto* image = o->GetComponent<Image>()) return image->color.a;
        return o->GetComponent<Text>()->color.a;
    }

    Runtime runtime;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* model = nullptr;
};

// One row of the table test. The read function may fold a second condition into the animated
// value, so that one comparison with start or end covers both.
struct Preset {
    const char* name;
    bool onModel;                                       // the scene object rather than the UI panel
    std::function<void(GameObject*)> add;               // puts the configured preset on the object
    std::function<float(MotionPreset&, GameObject*)> read;  // the animated value
    float start, end;
    double seconds;  // until the end value, delays included
    bool realTime;
};

// Built once, on first use, and shared by both passes. The rows hold functions rather than
// components, so each pass can put the same settings on a new object.
const std::vector<Preset>& Presets() {
    static const std::vector<Preset> presets{
        {"slide in y, whoosh at the end", false,
         [](GameObject* o) {
             auto* t = o->AddComponent<Velkor::TweenManager>();
             // The end comes after 0.25 s of delay and 0.5 s of movement, which is the row's 0.75.
             // The start value must already show during the delay, as it is read as soon as the
             // panel appears.
             t->startY = -300, t->endY = 40, t->duration = 0.5f, t->ease = Ease::OutCubic, t->isSound = true;
             t->positionDelay = 0.25f;
         },
         [](MotionPreset& f, GameObject*) { return f.rect()->anchoredPosition.y; }, -300, 40, 0.75, true},
        {"slide in x keeps y", false,
         [](GameObject* o) {
             auto* t = o->AddComponent<Velkor::TweenManager>();
             // Only x moves, so y must stay at the panel's 20. The reader adds 1000 times any
             // difference in y: one unit off would shift the result by 1000, far outside the
             // tolerance.
             t->isX = true, t->isY = false, t->startX = 500, t->endX = -60, t->duration = 0.4f;
         },
         [](MotionPreset& f, GameObject*) { return f.rect()->anchoredPosition.x + 1000 * (f.rect()->anchoredPosition.y - 20); },
         500, -60, 0.4, true},
        {"pop from double size", false,
         [](GameObject* o) {
             auto* t = o->AddComponent<Velkor::TweenManager>();
             // The scale values and the duration are left at their defaults: from 2 to 1 in one
             // second, which with the 0.2 s delay gives 1.2.
             t->isPosition = false, t->isScale = true, t->delayDuration = 0.2f;
         },
         [](MotionPreset&, GameObject* o) { return o->transform->localScale().x; }, 2, 1, 1.2, true},
        {"fade of the panel and everything below", false,
         [](GameObject* o) {
             auto* t = o->AddComponent<Velkor::TweenManager>();
             // The reader averages the alpha of the panel, the icon and the caption, so a child
             // left at its own alpha would pull the result away from the expected value.
             t->isPosition = false, t->isFade = true, t->startFadeVal = 1, t->endFadeVal = 0.25f;
             t->duration = 0.5f;
         },
         [](MotionPreset& f, GameObject*) { return (f.Alpha(nullptr) + f.Alpha("Icon") + f.Alpha("Caption")) / 3; },
         1, 0.25f, 0.5, true},
        {"3D rise, z placed at once", true,
         [](GameObject* o) {
             auto* t = o->AddComponent<Velkor::TweenManager3D>();
             // z is not animated but still has to go to endZ at once. The model starts at z = 5
             // and the reader adds 100 * z, so a z left alone would read as -4 + 500 = 496 at the
             // start instead of -4.
             t->isZ = false, t->startY = -4, t->endY = 3, t->endZ = 0, t->duration = 0.5f;
         },
         [](MotionPreset&, GameObject* o) { return o->transform->localPosition().y + 100 * o->transform->localPosition().z; },
         -4, 3, 0.5, false},
        {"3D grow to natural size", true,
         [](GameObject* o) {
             auto* t = o->AddComponent<Velkor::TweenManager3D>();
             t->isPosition = false, t->isScale = true, t->startScale = 3, t->duration = 0.5f;
         },
         [](MotionPreset&, GameObject* o) { return o->transform->localScale().y; }, 3, 1, 0.5, false},
        {"scale tween once", false,
         [](GameObject* o) {
             auto* t = o->AddComponent<Velkor::ScaleTween>();
             // Looping is switched off so that the value comes to rest at 1.5 and can be compared
             // after the run.
             t->isX = true, t->startX = 1, t->endX = 1.5f, t->isLoop = false, t->duration = 0.5f;
         },
         [](MotionPreset&, GameObject* o) { return o->transform->localScale().x; }, 1, 1.5f, 0.5, true},
        {"shine across once", false,
         [](GameObject* o) {
             auto* t = o->AddComponent<Velkor::btnShine>();
             t->isX = true, t->startX = -200, t->endX = 200, t->isLoop = false, t->duration = 0.5f;
         },
         [](MotionPreset& f, GameObject*) { return f.rect()->anchoredPosition.x; }, -200, 200, 0.5, true},
    };
    return presets;
}

TEST_F(MotionPreset, EachPresetRunsFromItsStartToItsEndOnItsTimeBase) {
    // Eight presets at two time scales give 16 runs. The trace names the preset and the pass,
    // since a failure inside the loop would otherwise not say which row it came from.
    for (float scale : {1.0f, 0.001f}) {
        for (const Preset& p : Presets()) {
            SCOPED_TRACE(std::string(p.name) + (scale < 1 ? ", game paused" : ""));
            // New objects for each run, so no earlier preset or changed position leaks in. The
            // members are replaced too, because the readers reach the panel through the fixture.
            panel = MakePanel();
            model = MakeModel();
            GameObject* o = p.onModel ? model : panel;
            p.add(o);
            Time::timeScale(scale);
            o->SetActive(true);
            // Read before any frame has run: the preset must apply its start value when it is
            // shown, or the panel would flash at its old place.
            EXPECT_NEAR(p.read(*this, o), p.start, 1e-3f);
            // Two extra frames absorb rounding at the end of the tween.
            runtime.RunSeconds(p.seconds + 2 * kFrame, kFrame);
            // With the game all but paused, a preset on real time still has to finish, while one
            // on game time should barely have left its start. About 0.53 s then counts as 0.0005
            // s, a thousandth of the 0.5 s tween; the allowance is 1% of the range, or 0.07 for
            // the rise from -4 to 3.
            if (p.realTime || scale == 1.0f)
                EXPECT_NEAR(p.read(*this, o), p.end, 1e-3f);
            else
                EXPECT_NEAR(p.read(*this, o), p.start, std::abs(p.end - p.start) * 0.01f);
            Time::timeScale(1);
        }
    }
}

TEST_F(MotionPreset, TheSlideWhooshesOnlyWhenItEnds) {
    auto* slide = panel->AddComponent<Velkor::TweenManager>();
    slide->startY = -300, slide->endY = 0, slide->duration = 0.5f, slide->isSound = true;
    panel->SetActive(true);
    // The slide takes 0.5 s, so the checks at 0.4 s and 0.6 s lie on either side of its end.
    runtime.RunSeconds(0.4, kFrame);
    EXPECT_EQ(Whooshes(), 0);
    runtime.RunSeconds(0.2, kFrame);
    EXPECT_EQ(Whooshes(), 1);

    // A looping slide never ends, so it never whooshes.
    panel->SetActive(false);
    // Changed while the panel is hidden, so the next showing starts the slide as a loop. The count
    // stays at the 1 from the first run.
    slide->isLoopable = true;
    panel->SetActive(true);
    runtime.RunSeconds(3, kFrame);
    EXPECT_EQ(Whooshes(), 1);
}

TEST_F(MotionPreset, ReopeningAPanelRestartsItsSlideInsteadOfStackingASecond) {
    auto* slide = panel->AddComponent<Velkor::TweenManager>();
    // The pop runs alongside the slide, so the test also shows that the scale goes back to its
    // start.
    slide->startY = -300, slide->endY = 0, slide->duration = 1, slide->isScale = true;
    panel->SetActive(true);
    runtime.RunSeconds(0.5, kFrame);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(rect()->anchoredPosition.y, -300);
    EXPECT_FLOAT_EQ(panel->transform->localScale().x, 2);
    runtime.RunSeconds(0.5, kFrame);
    // If the first slide were still running, it would have had its full second by now and y would
    // be 0. A value strictly between the ends shows that the restarted slide is the one in charge.
    const float halfway = rect()->anchoredPosition.y;
    EXPECT_GT(halfway, -300);
    EXPECT_LT(halfway, 0);
    runtime.RunSeconds(0.6, kFrame);
    EXPECT_FLOAT_EQ(rect()->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(panel->transform->localScale().x, 1);
}

TEST_F(MotionPreset, ThePopEndsInAShakeThatRunsInGameTime) {
    auto* pop = panel->AddComponent<Velkor::TweenManager>();
    pop->isPosition = false, pop->isScale = true, pop->duration = 0.25f;
    pop->isShake = true, pop->strength = 40, pop->shakeDuration = 1;
    // The two parts are told apart by their clocks: at this scale the 0.25 s pop finishes on real
    // time, while the shake that follows it has hardly begun.
    Time::timeScale(0.001f);
    panel->SetActive(true);
    runtime.RunSeconds(0.5, kFrame);
    EXPECT_FLOAT_EQ(panel->transform->localScale().x, 1);  // the pop is on real time
    EXPECT_NEAR(glm::distance(rect()->anchoredPosition, Vector2(10, 20)), 0, 1.0f);  // the shake barely moves
    Time::timeScale(1);
    // The largest distance over 30 frames is kept, because a shaking panel passes close to its
    // resting place and a single reading could miss the movement.
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        runtime.RunFrames(1, kFrame);
        furthest = std::max(furthest, glm::distance(rect()->anchoredPosition, Vector2(10, 20)));
    }
    EXPECT_GT(furthest, 5.0f);
    // By now two seconds of game time have passed, twice the shake's length, so the panel must be
    // back at exactly where it started, with no offset left.
    runtime.RunSeconds(1.5, kFrame);
    EXPECT_NEAR(glm::distance(rect()->anchoredPosition, Vector2(10, 20)), 0, 1e-3f);

    // A looping pop never ends, so it never shakes.
    panel->SetActive(false);
    pop->isScaleLoop = true;
    panel->SetActive(true);
    // Each frame is checked and the test stops at the first one that moves, since a brief shake
    // could be missed by looking only at the end.
    for (int i = 0; i < 120; ++i) {
        runtime.RunFrames(1, kFrame);
        ASSERT_NEAR(glm::distance(rect()->anchoredPosition, Vector2(10, 20)), 0, 1e-3f);
    }
}

TEST_F(MotionPreset, AFadeWithoutAnImageOfItsOwnStillFadesWhatIsBelow) {
    panel->GetComponent<Image>()->enabled(false);
    Destroy(panel->GetComponent<Image>());
    // A frame is run after Destroy so the Image is gone before the fade is attached. From here on
    // only the children can be read through Alpha, as the panel has neither an Image nor a Text.
    runtime.RunFrames(1, kFrame);
    auto* fade = panel->AddComponent<Velkor::TweenManager>();
    fade->isPosition = false, fade->isFade = true, fade->startFadeVal = 0, fade->endFadeVal = 1, fade->duration = 0.5f;
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(Alpha("Icon"), 0);
    EXPECT_FLOAT_EQ(Alpha("Caption"), 0);
    runtime.RunSeconds(0.6, kFrame);
    EXPECT_FLOAT_EQ(Alpha("Icon"), 1);
    EXPECT_FLOAT_EQ(Alpha("Caption"), 1);
}

TEST_F(MotionPreset, AScaleTweenLeavesNoDepthAndLoopsForEverByDefault) {
    auto* pulse = panel->AddComponent<Velkor::ScaleTween>();
    // Only x and y are switched on, and z then reads 0 rather than 1. With yoyo, a half-second leg
    // goes up to 1.2 and the next returns to 1, which gives the two checks half a second apart.
    pulse->isX = pulse->isY = true, pulse->startX = pulse->startY = 1, pulse->endX = pulse->endY = 1.2f;
    pulse->isYoYo = true, pulse->duration = 0.5f;
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(panel->transform->localScale().z, 0);
    runtime.RunSeconds(0.5, kFrame);
    EXPECT_NEAR(panel->transform->localScale().x, 1.2f, 1e-2f);
    runtime.RunSeconds(0.5, kFrame);
    EXPECT_NEAR(panel->transform->localScale().x, 1.0f, 1e-2f);
    runtime.RunSeconds(10, kFrame);
    // Twenty more legs have passed by now; a tween still registered for the transform shows that
    // the loop has no end.
    EXPECT_TRUE(Tweens::IsTweening(panel->transform));
}

}  // namespace
