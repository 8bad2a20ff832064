// The consent dialog: asked once, the answer itself kept and used at every
// later start, the services started once per run, the answer changeable from
// the menu, the policy links, and the menu's top banner it releases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/UrlOpener.h"
#include "engine/scene_io/SceneLibrary.h"
#include "game/progress/PrefKeys.h"
#include "tests/menu/BonusMenu.h"

namespace {

using Consent = BonusMenu;

// Each test launches the menu, answers by calling Yes or No on the consent controller, and
// compares three results: the dialog on screen, the values left in PlayerPrefs, and what the ads
// and analytics services received. The stored answer is checked at once, but a service start only
// after two frames have run. A second Launch keeps the store and stands for a new start of the
// app, while ReloadMenu loads the menu again within the same run.
bool DialogShown(ConsentScript* c) { return c->dilog && c->dilog->activeInHierarchy(); }

TEST_F(Consent, TheFirstStartAsksAndAYesStartsTheServicesWithConsent) {
    Launch();
    Run(1);
    EXPECT_TRUE(DialogShown(consent));
    EXPECT_EQ(consent->dilog->name, "ConsentDialog");
    EXPECT_FALSE(mm->isInitialized);
    EXPECT_EQ(ads->initializeCalls(), 0);
    // Banner number 0 is the one the menu shows after an answer, so having no banner is a
    // different state from having banner 0.
    EXPECT_FALSE(ads->banner()) << "no top banner before an answer";

    consent->Yes();
    EXPECT_FALSE(DialogShown(consent));
    EXPECT_TRUE(mm->isInitialized);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ConsentAccepted, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ConsentGiven, -1), 1);
    runtime->RunFrames(2);
    EXPECT_TRUE(ads->initialized());
    EXPECT_TRUE(ads->consent());
    EXPECT_TRUE(ads->displayConsent());
    EXPECT_TRUE(analytics.consent());
    EXPECT_EQ(ads->videoRequests(), 1) << "a rewarded video is requested once the service is up";
    EXPECT_EQ(ads->banner(), 0);
}

TEST_F(Consent, ARefusalIsKeptAndEveryLaterStartRunsWithoutConsentWithoutAsking) {
    Launch();
    consent->No();
    // The default of -1 tells a stored refusal, 0, from an answer that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ConsentGiven, -1), 0);
    runtime->RunFrames(2);
    EXPECT_FALSE(ads->consent());
    EXPECT_EQ(ads->banner(), 0) << "a refusal releases the banner too";

    Launch();  // the app again
    runtime->RunFrames(2);
    EXPECT_FALSE(DialogShown(consent));
    EXPECT_TRUE(mm->isInitialized);
    EXPECT_TRUE(ads->initialized());
    EXPECT_FALSE(ads->consent());
    EXPECT_FALSE(ads->displayConsent());
    EXPECT_FALSE(analytics.consent());
}

TEST_F(Consent, AStoreThatKeptOnlyThatAnAnswerWasGivenStartsWithConsent) {
    // ConsentGiven stays absent here: an accepted flag without the answer itself counts as a yes
    // and must not bring the dialog back.
    PlayerPrefs::SetInt(PrefKeys::ConsentAccepted, 1);
    Launch();
    runtime->RunFrames(2);
    EXPECT_FALSE(DialogShown(consent));
    EXPECT_TRUE(ads->consent());
}

TEST_F(Consent, TheServicesStartOncePerRunThoughEveryMenuLoadIsInitialised) {
    Launch();
    consent->Yes();
    runtime->RunFrames(2);
    // Putting banner 1 up first makes the last check meaningful; otherwise a 0 left from the first
    // menu load would pass.
    AdsUtility::showBanner(1);  // a level's panel left its banner
    ReloadMenu();
    EXPECT_TRUE(mm->isInitialized) << "this scene's menu controller";
    runtime->RunFrames(2);
    EXPECT_EQ(ads->initializeCalls(), 1);
    EXPECT_EQ(ads->videoRequests(), 1);
    EXPECT_EQ(ads->banner(), 0) << "the menu puts its own banner back";
}

TEST_F(Consent, TheAnswerCanBeChangedFromTheMenuAndReachesTheServicesAtOnce) {
    Launch();
    consent->No();
    runtime->RunFrames(2);
    consent->ChangeAnswer();
    EXPECT_TRUE(DialogShown(consent));
    consent->Yes();
    EXPECT_FALSE(DialogShown(consent));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ConsentGiven, -1), 1);
    // No frame runs between Yes and these checks, so the new answer has to be passed on inside the
    // call itself.
    EXPECT_TRUE(ads->consent());
    EXPECT_TRUE(analytics.consent());
    EXPECT_EQ(ads->initializeCalls(), 1) << "changed, not started again";
}

TEST_F(Consent, ThePolicyLinksOpenTheConfiguredAddresses) {
    std::vector<std::string> opened;
    UrlOpener::SetHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Launch();
    SceneLibrary::Install(*runtime, PROPWASH_CONTENT_DIR);  // for content/settings.json
    consent->openPrivacyPolicy();
    consent->openTermPolicy();
    // A link set on the component wins over the configured one, so the same call now opens a
    // different address.
    consent->TermConditionsLink = "https://example.org/own-terms";
    consent->openTermPolicy();
    // The handler refers to the local vector, so it is removed before that vector goes out of
    // scope.
    UrlOpener::SetHandler({});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://propwash.example/privacy", "https://propwash.example/terms",
                                                "https://example.org/own-terms"}));
}

}  // namespace
