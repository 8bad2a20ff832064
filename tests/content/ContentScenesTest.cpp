// Every scene of the build list loads through the scene library with no
// warning or error, and the first frames run clean.

#include <gtest/gtest.h>

#include "tests/content/ContentFixture.h"

namespace {

class ContentScenes : public ContentFixture {};

TEST_F(ContentScenes, EverySceneOfTheBuildListLoadsAndRunsClean) {
    ASSERT_TRUE(installed) << Logged();
    const auto& scenes = SceneLibrary::Current()->scenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0], "scenes/main_menu.json");
    EXPECT_EQ(scenes[1], "scenes/gameplay.json");
    for (int i = 0; i < static_cast<int>(scenes.size()); ++i) {
        SCOPED_TRACE(scenes[i]);
        logged.clear();
        ASSERT_TRUE(Load(i)) << Logged();
        runtime.RunFrames(300, kStep);  // past the loading cover
        EXPECT_TRUE(logged.empty()) << Logged();
    }
}

}  // namespace
