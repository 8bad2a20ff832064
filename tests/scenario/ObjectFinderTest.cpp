/*
 * Checks how a query string is turned into one object of the loaded scenes. The fixture builds a
 * small tree with repeated names, an inactive branch and an object outside the active scene, and
 * the tests look up full paths and suffixes in it. A failed lookup gives a null object and an
 * error text, so both are checked together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenario/ObjectFinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

class ObjectFinderTest : public ::testing::Test {
protected:
    // The names are chosen to collide: OK exists under Panel and under Dialog, and B exists both
    // as a root and under A. Adding another object with one of these names can make a query
    // ambiguous that is unique now.
    void SetUp() override {
        rt.BuildScene("Menu", [] {
            GameObject* canvas = GameObject::Create("Canvas");
            GameObject* panel = GameObject::Create("Panel", canvas->transform);
            GameObject::Create("OK", panel->transform);
            GameObject* dialog = GameObject::Create("Dialog", canvas->transform);
            GameObject::Create("OK", dialog->transform);
            GameObject::Create("Title", dialog->transform);
            dialog->SetActive(false);
            GameObject::Create("B");
            GameObject* a = GameObject::Create("A");
            GameObject::Create("B", a->transform);
        });
        // Made outside the Menu builder and moved to the surviving scene, so that finding it
        // proves the search goes beyond the active scene.
        GameObject* audio = GameObject::Create("Audio");
        DontDestroyOnLoad(audio);
    }
    Runtime rt;
};

TEST_F(ObjectFinderTest, FindsByFullPathOrUniqueSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"Title", "Canvas/Dialog/Title"},  // inactive objects are found too
        {"Dialog/OK", "Canvas/Dialog/OK"},
        {"Panel/OK", "Canvas/Panel/OK"},
        {"Panel", "Canvas/Panel"},  // inner objects too
        {"Canvas/Panel/OK", "Canvas/Panel/OK"},
        {"B", "B"},  // a full path beats a longer path ending with it
        {"A/B", "A/B"},
        {"Audio", "Audio"},  // the surviving scene is searched too
    };
    for (const auto& [query, path] : cases) {
        // A suffix may start at any name of the path: "Dialog/OK" picks one OK where "OK" alone
        // would match two.
        ObjectFinder::Result r = ObjectFinder::Find(query);
        ASSERT_NE(r.object, nullptr) << query << ": " << r.error;
        EXPECT_EQ(r.object->Path(), path) << query;
    }
}

TEST_F(ObjectFinderTest, AnAmbiguousSuffixListsEveryCandidate) {
    ObjectFinder::Result r = ObjectFinder::Find("OK");
    EXPECT_EQ(r.object, nullptr);
    EXPECT_NE(r.error.find("ambiguous"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("'Canvas/Panel/OK'"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("'Canvas/Dialog/OK'"), std::string::npos) << r.error;
}

TEST_F(ObjectFinderTest, AMissingPathOffersSimilarNames) {
    // A suffix must end at a '/': "anel/OK" is not part of "Panel/OK".
    ObjectFinder::Result r = ObjectFinder::Find("anel/OK");
    EXPECT_EQ(r.object, nullptr);
    EXPECT_NE(r.error.find("no object 'anel/OK'"), std::string::npos) << r.error;

    // Nor is a path longer than the object's own, or with a name in it cut short.
    for (const char* query : {"Root/Canvas/Panel/OK", "Canvas/Pane/OK", "Canvas/Panel/O"}) {
        r = ObjectFinder::Find(query);
        // The message reads r.object, which is null when the check passes. That works because
        // gtest evaluates the streamed text just on failure, when there is an object.
        EXPECT_EQ(r.object, nullptr) << query << " found '" << r.object->Path() << "'";
    }

    // Matching is case-sensitive, so "ok" finds nothing, but the suggestions ignore that
    // difference and still offer the OK under Panel.
    r = ObjectFinder::Find("ok");
    EXPECT_EQ(r.object, nullptr);
    EXPECT_NE(r.error.find("similar"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("'Canvas/Panel/OK'"), std::string::npos) << r.error;

    // A trailing '/' leaves no last name, so the query is refused as malformed and not reported as
    // missing.
    r = ObjectFinder::Find("Canvas/");
    EXPECT_EQ(r.object, nullptr);
    EXPECT_NE(r.error.find("not an object path"), std::string::npos) << r.error;
}

TEST_F(ObjectFinderTest, NamesTheSceneOfObjectsOutsideTheActiveOne) {
    ObjectFinder::Result audio = ObjectFinder::Find("Audio");
    ASSERT_NE(audio.object, nullptr);
    std::string text = ObjectFinder::Describe({audio.object});
    EXPECT_NE(text.find("DontDestroyOnLoad"), std::string::npos) << text;
}

}  // namespace
