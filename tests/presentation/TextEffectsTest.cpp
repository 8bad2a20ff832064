// The one-call text effects: the typewriter, counting texts, a delayed
// toggle, fades, the coin-ticking increment, and whole numbers written the
// way the player's locale writes them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/Extensions.h"
#include "game/presentation/NumberFormat.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/TweenWrapper.h"
#include "tests/prefs/ScopedEnv.h"

namespace {

// 1/60 is not exact in binary, so the tests run a little past an effect's end, such as 1.1 s for a
// 1 s count, before checking its final value.
constexpr double kFrame = 1.0 / 60.0;

// Supplies a tween engine, a sound manager whose only source is the coin sound, and one text and
// one image for the effects to work on. The content root is set before the scene is built, so the
// coin clip can be found once its source needs it.
class TextEffects : public ::testing::Test {
protected:
    TextEffects() {
        runtime.GetOrAddSystem<TweenEngine>();
        runtime.GetOrAddSystem<AudioSystem>().clips().SetContentRoot(PROPWASH_CONTENT_DIR);
        runtime.BuildScene("texts", [this] {
            GameObject* sounds = GameObject::Create("SoundManager");
            auto* manager = sounds->AddComponent<SoundManager>();
            auto* coin = GameObject::Create("CoinAdd", sounds->transform)->AddComponent<AudioSource>();
            coin->clip = "sounds/coin_add.wav";
            manager->coinAddSound = coin;
            text = GameObject::Create("Label")->AddComponent<Text>();
            image = GameObject::Create("Icon")->AddComponent<Image>();
        });
    }
    // The time scale is static and outlives the fixture; without this reset the 0.001 set by some
    // tests would slow the tests that follow.
    ~TextEffects() override { Time::timeScale(1); }
    // Counts the coin sounds since the events were last cleared, not since the latest effect
    // began.
    int CoinTicks() {
        return static_cast<int>(
            AudioSystem::Current()->nullBackend()->EventsOf(AudioEvent::Kind::Play, "sounds/coin_add.wav").size());
    }

    Runtime runtime;
    Text* text = nullptr;
    Image* image = nullptr;
};

TEST_F(TextEffects, TypeWriterRevealsInOneOverSpeedSeconds) {
    TweenWrapper::TypeWriter(text, "Well flown", 2);  // 10 characters in 0.5 s
    runtime.RunSeconds(0.25, kFrame);
    EXPECT_GT(text->text.size(), 0u);
    EXPECT_LT(text->text.size(), 10u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // shown text is a prefix of the full one.
    EXPECT_EQ(std::string("Well flown").rfind(text->text, 0), 0u);  // always a prefix
    runtime.RunSeconds(0.3, kFrame);
    EXPECT_EQ(text->text, "Well flown");

    // The old text is there to be replaced: without it an effect that did nothing would pass the
    // check for an empty result.
    text->text = "old";
    TweenWrapper::TypeWriter(text, "", 2);
    runtime.RunSeconds(1, kFrame);
    EXPECT_EQ(text->text, "");

    text->text = "";
    // At speed 0 the one-over-speed duration has no finite value. The text must stay empty for the
    // whole 3 s, not jump to its end.
    TweenWrapper::TypeWriter(text, "never", 0);
    runtime.RunSeconds(3, kFrame);
    EXPECT_EQ(text->text, "");
}

TEST_F(TextEffects, TypeWriterCountsInUtf16UnitsAndNeverSplitsACharacter) {
    EXPECT_EQ(TweenWrapper::Utf16Length("Caf\u00e9 \U0001F6E9"), 7);  // the aeroplane takes two units
    EXPECT_EQ(TweenWrapper::Utf16Prefix("Caf\u00e9 \U0001F6E9", 4), "Caf\u00e9");
    // The first five characters take one unit each and the aeroplane takes units 6 and 7. A limit
    // of 6 would cut that pair in half, so the prefix falls back to five units.
    EXPECT_EQ(TweenWrapper::Utf16Prefix("Caf\u00e9 \U0001F6E9", 6), "Caf\u00e9 ");
    EXPECT_EQ(TweenWrapper::Utf16Prefix("Caf\u00e9 \U0001F6E9", 7), "Caf\u00e9 \U0001F6E9");
}

TEST_F(TextEffects, CountingTextsCountUpAndDownInGameTime) {
    // The numeric overload takes the end value first and the start value second: this counts down
    // from 10 to 0 within 1 s.
    TweenWrapper::TypeWriter(text, 0, 10, 1);
    runtime.RunSeconds(0.5, kFrame);
    const int midway = std::stoi(text->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 10);
    runtime.RunSeconds(0.6, kFrame);
    EXPECT_EQ(text->text, "0");

    Time::timeScale(0.001f);
    // Counts up from 100 to 500. Two real seconds at a scale of 0.001 are 0.002 s of game time, so
    // the number has hardly left 100; a count in real time would already show 500.
    TweenWrapper::TypeWriter(text, 500, 100, 1);
    runtime.RunSeconds(2, kFrame);
    EXPECT_LT(std::stoi(text->text), 110);
}

TEST_F(TextEffects, ToggleShowsOrHidesAfterItsDelay) {
    GameObject* badge = text->gameObject;
    TweenWrapper::Toggle(badge, false, 0.5f);
    runtime.RunSeconds(0.4, kFrame);
    EXPECT_TRUE(badge->activeSelf());
    runtime.RunSeconds(0.2, kFrame);
    EXPECT_FALSE(badge->activeSelf());
    // The badge is inactive when this second delay begins, so the wait cannot depend on the
    // badge's own updates.
    TweenWrapper::Toggle(badge, true, 0.25f);
    runtime.RunSeconds(0.3, kFrame);
    EXPECT_TRUE(badge->activeSelf());
}

TEST_F(TextEffects, FadesSetTheStartAtOnceAndKeepTheColour) {
    image->color = Color(0.2f, 0.4f, 0.6f, 1);
    // The target alpha comes before the starting alpha: this fades in from 0 to 1 over 2 s. The
    // start is checked before a frame has run, since a late start would show the image at its old
    // alpha for a moment.
    TweenWrapper::Fade(image, 1.0f, 0.0f, 2);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    runtime.RunSeconds(1, kFrame);
    EXPECT_GT(image->color.a, 0.3f);
    EXPECT_LT(image->color.a, 1.0f);
    runtime.RunSeconds(1.1, kFrame);
    EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 1));

    text->color = Color(1, 0.5f, 0, 1);
    TweenWrapper::Fade(text, 0.25f, 1.0f, 1);
    runtime.RunSeconds(1.1, kFrame);
    // Exact equality: the fade must land on 0.25 itself, with no rounding left over, and leave
    // red, green and blue untouched.
    EXPECT_EQ(text->color, Color(1, 0.5f, 0, 0.25f));
}

TEST_F(TextEffects, IncrementTicksTheCoinSoundInRealTime) {
    Time::timeScale(0.001f);  // paused: the count goes on at full speed
    // Here the start comes before the end, the reverse of the numeric TypeWriter: 100 climbs to
    // 300 in 2 s.
    Extensions::Increment(text, 100, 300, 2);
    runtime.RunSeconds(1, kFrame);
    const int midway = std::stoi(text->text);
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 300);
    runtime.RunSeconds(1.1, kFrame);
    EXPECT_EQ(text->text, "300");
    // A tick on every 8th frame at 60 frames per second.
    EXPECT_GE(CoinTicks(), 14);
    // The 2 s count lasts about 120 frames, and 120 / 8 = 15 ticks; the band of 14 to 16 allows
    // for a frame more or less at either end.
    EXPECT_LE(CoinTicks(), 16);

    AudioSystem::Current()->nullBackend()->ClearEvents();
    // With equal ends the number has nowhere to go, yet the effect still runs its full second. The
    // 50 frames below stay inside it and give 50 / 8, so at least 6 ticks.
    Extensions::Increment(text, 100, 100, 1);
    for (int i = 0; i < 50; ++i) {
        runtime.RunFrames(1, kFrame);
        ASSERT_EQ(text->text, "100");
    }
    EXPECT_GE(CoinTicks(), 6);
}

// glibc keeps the locale folder it was given in LOCPATH for the rest of the
// process; the leak checker is told not to count it.
extern "C" void __lsan_disable() __attribute__((weak));
// A weak symbol that nothing defines has a null address, so a build without the leak checker still
// links and the callers test the pointer before calling.
extern "C" void __lsan_enable() __attribute__((weak));
// Turns leak counting off for its own lifetime. It is declared before the LOCPATH setting and is
// therefore destroyed after it, which covers each locale lookup made with that folder.
struct LocaleFolderKept {
    LocaleFolderKept() { if (__lsan_disable) __lsan_disable(); }
    ~LocaleFolderKept() { if (__lsan_enable) __lsan_enable(); }
};

// Writes the whole number in the locale the environment names, by building
// that locale where the machine has its sources; false when it cannot.
bool BuildLocale(const std::filesystem::path& where, const char* name) {
    std::filesystem::create_directories(where);
    // The output folder is named after the locale with .UTF-8 added, the same name the test later
    // puts in LC_ALL, so the lookup under LOCPATH finds it.
    const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 " + (where / (std::string(name) + ".UTF-8")).string() + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(NumberFormatN0, FollowsTheLocaleAndWritesEnglishGroupsWithoutOne) {
    // Each byte of the last argument is a group size counted from the right, and the final size
    // repeats. So 3 then 2 splits 12345678 into 678, 45, 23 and 1.
    EXPECT_EQ(NumberFormat::Grouped(12000, ",", "\3"), "12,000");
    EXPECT_EQ(NumberFormat::Grouped(1234567, ".", "\3"), "1.234.567");
    EXPECT_EQ(NumberFormat::Grouped(12345678, ",", std::string("\3\2", 2)), "1,23,45,678");  // Indian grouping
    // The magnitude 2147483648 does not fit in 32 bits, so this case needs the wider argument; the
    // sign stays outside the grouping.
    EXPECT_EQ(NumberFormat::Grouped(-2147483648LL, ",", "\3"), "-2,147,483,648");
    EXPECT_EQ(NumberFormat::Grouped(999, ",", "\3"), "999");
    EXPECT_EQ(NumberFormat::Grouped(0, ",", "\3"), "0");

    // These locales define no thousands separator, so the comma has to come from the English
    // fallback.
    for (const char* plain : {"C", "POSIX"}) {
        SCOPED_TRACE(plain);
        ScopedEnv all("LC_ALL", plain);
        EXPECT_EQ(NumberFormat::N0(12000), "12,000");
        EXPECT_EQ(NumberFormat::N0(0), "0");
    }
    {
        ScopedEnv all("LC_ALL", "xx_NOWHERE.UTF-8");  // a locale that does not exist
        EXPECT_EQ(NumberFormat::N0(12000), "12,000");
    }

    const std::filesystem::path locales = std::filesystem::temp_directory_path() / "propwash-locales";
    // This comes after the cases that need no built locale, so those are checked even on a machine
    // where the rest is skipped.
    if (!BuildLocale(locales, "de_DE") || !BuildLocale(locales, "en_US"))
        GTEST_SKIP() << "localedef cannot build de_DE and en_US here; the locale-specific cases are skipped";
    LocaleFolderKept kept;
    ScopedEnv path("LOCPATH", locales.string());
    {
        ScopedEnv all("LC_ALL", "en_US.UTF-8");
        EXPECT_EQ(NumberFormat::N0(12000), "12,000");
    }
    {
        ScopedEnv all("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(NumberFormat::N0(12000), "12.000");
        EXPECT_EQ(NumberFormat::N0(1000000), "1.000.000");
    }
    {
        // LC_ALL outranks LC_NUMERIC, so a value inherited from the environment would hide the
        // German setting under test.
        ScopedEnv all("LC_ALL", std::nullopt);
        ScopedEnv numeric("LC_NUMERIC", "de_DE.UTF-8");
        EXPECT_EQ(NumberFormat::N0(3000), "3.000");
    }
}

}  // namespace
