// The event log hands each listener only the kinds of event it asked for, in
// the order they happen, and writes every kind to its file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenario/EventLog.h"
#include "engine/prefs/PrefValue.h"
#include "tests/support/ScratchDir.h"

namespace {
// Makes five calls in a fixed order: click, sound, pref, pref, click. The expected lists in both
// tests follow this order and count, so a change here changes them too.
void TellOneOfEach(EventLog& log) {
    log.Clicked("Menu/Play");
    log.SoundPlayed("sounds/ding.wav", "Ring", 0.5f, false);
    log.PrefWritten("Coins", PrefValue{int32_t{300}});
    log.PrefDeleted("");
    log.Clicked("Menu/Garage");
}

// Reduces an event to "event:path", or "event:key" when it has no path. A sound carries neither,
// so it comes out as "sound:", while a write to Coins gives "pref:Coins".
std::vector<std::string> Kinds(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> kinds;
    for (const auto& e : events) kinds.push_back(e.value("event", "") + ":" + e.value("path", e.value("key", "")));
    return kinds;
}
}  // namespace

// The masks overlap on purpose: a click goes to two of the three listeners, and the one added
// without a mask hears all five calls.
TEST(EventLog, EachListenerHearsTheKindsItAskedForInOrder) {
    EventLog log;
    std::vector<nlohmann::json> clicks, prefsAndSounds, everything;
    log.AddListener([&](const nlohmann::json& e) { clicks.push_back(e); }, EventLog::Clicks);
    log.AddListener([&](const nlohmann::json& e) { prefsAndSounds.push_back(e); }, EventLog::Prefs | EventLog::Sounds);
    const int all = log.AddListener([&](const nlohmann::json& e) { everything.push_back(e); });
    TellOneOfEach(log);

    EXPECT_EQ(Kinds(clicks), (std::vector<std::string>{"click:Menu/Play", "click:Menu/Garage"}));
    EXPECT_EQ(Kinds(prefsAndSounds), (std::vector<std::string>{"sound:", "pref:Coins", "pref:"}));
    EXPECT_EQ(Kinds(everything).size(), 5u);
    EXPECT_EQ(prefsAndSounds[0].value("clip", ""), "sounds/ding.wav");
    EXPECT_EQ(prefsAndSounds[1].value("value", 0), 300);
    EXPECT_TRUE(prefsAndSounds[2].value("deleted", false));

    // The id returned by AddListener takes off that listener alone. The sixth event therefore
    // leaves everything at 5, while clicks grows from 2 to 3.
    log.RemoveListener(all);
    log.Clicked("Menu/Back");
    EXPECT_EQ(everything.size(), 5u);
    EXPECT_EQ(clicks.size(), 3u);
}

// The listener asks for clicks and hears 2 of the 5 events, yet the file must hold all 5: the mask
// belongs to the listener and not to the log.
TEST(EventLog, TheFileGetsEveryKindWhateverTheListenersAskFor) {
    ScratchDir dir("event-log");
    ASSERT_FALSE(dir.path().empty());
    const std::string path = (dir.path() / "events.jsonl").string();
    {
        EventLog log;
        std::string error;
        ASSERT_TRUE(log.OpenFile(path, error)) << error;
        int heard = 0;
        log.AddListener([&](const nlohmann::json&) { ++heard; }, EventLog::Clicks);
        TellOneOfEach(log);
        EXPECT_EQ(heard, 2);
    }
    // The log has gone out of scope by now, so the file is read after its writer is finished. A
    // line that is not JSON makes parse throw, which fails the test.
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    EXPECT_EQ(Kinds(lines), (std::vector<std::string>{"click:Menu/Play", "sound:", "pref:Coins", "pref:", "click:Menu/Garage"}));
}
