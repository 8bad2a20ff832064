// The failure flow of the level controller: the revive offer on the first
// failure, the failure dialog on the second or on a decline, the countdown of
// the two offers, and the rule that a level ends one way only.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/play/DoubleRewardTimer.h"
#include "tests/support/GameplayFixture.h"

namespace play_test {
namespace {

// Most tests here drive the same few calls on `gh`: LevelFailed() reports a crash, FailTheLevel()
// goes to the dialog without asking, and LevelCompleteHandler() reports a finish.
class Failure : public GameplayFixture {
protected:
    // What a revive does for the player (the rewarded video's part): the
    // panel closes and the aeroplane flies on at full speed of time.
    void PutTheAeroplaneBack() {
        // Only the panel, the body and the time scale are put back. The controller's own record
        // that a revive was offered stays, which is why the next LevelFailed() counts as the
        // second failure.
        levelFailed->SetActive(false);
        body->isKinematic(false);
        Time::timeScale(1);
    }

    // Both roads to the dialog are held to this one state. The clip counts are totals for the
    // whole test, so call it after a single failure dialog; a second one would raise them.
    void ExpectFailureDialog() {
        EXPECT_TRUE(levelFailed->activeSelf());
        EXPECT_TRUE(failedDialog->activeSelf());
        EXPECT_FALSE(reviveOffer->activeSelf());
        // Slowed to a thousandth rather than stopped: ten real seconds pass as 0.01 s of game
        // time.
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
        EXPECT_EQ(Plays(kLevelFailClip), 1);
        EXPECT_EQ(Plays(kDialogClip), 2) << "once for the objective dialog, once for this one";
        EXPECT_EQ(heard->EventsOf(AudioEvent::Kind::Stop, kMusicClip).size(), 1u) << "the gameplay music stops";
        EXPECT_FALSE(plane->GetComponent<AudioSource>()->enabled()) << "the aeroplane falls silent";
        EXPECT_TRUE(gh->LevelIsFailed());
    }
};

TEST_F(Failure, TheFirstFailureOffersARevivalWithTheTimeScaleUnchangedAndTheAeroplaneHeld) {
    Load();
    // Without speed the check of the hold would pass for nothing. At 30 units a second and a time
    // scale of 1.5, a body left free would drift some 45 units in the last second of this test.
    body->velocity({0, 0, 30});
    RunReal(0.2, kStep);
    // A scale other than 1 tells "left alone" apart from "reset to normal".
    Time::timeScale(1.5f);  // the speed toggle is on
    gh->LevelFailed();

    EXPECT_TRUE(gh->isReviveShown);
    EXPECT_TRUE(levelFailed->activeSelf());
    EXPECT_TRUE(reviveOffer->activeSelf());
    EXPECT_FALSE(failedDialog->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.5f);
    EXPECT_EQ(Plays(kLevelFailClip), 0);
    EXPECT_TRUE(heard->EventsOf(AudioEvent::Kind::Stop, kMusicClip).empty());
    EXPECT_TRUE(body->isKinematic());
    const Vector3 heldAt = plane->transform->position();
    RunReal(1, kStep);
    EXPECT_LT(Vec3::Distance(plane->transform->position(), heldAt), 1e-4f) << "held where it failed";
}

TEST_F(Failure, ASecondFailureAfterARevivalShowsTheFailureDialogAtOnce) {
    Load();
    gh->LevelFailed();
    PutTheAeroplaneBack();
    RunReal(1, kStep);

    // No frame runs between this call and the checks, so the dialog must be raised within the call
    // itself.
    gh->LevelFailed();
    ExpectFailureDialog();
}

TEST_F(Failure, DecliningTheRevivalShowsTheSameFailureDialog) {
    Load();
    gh->LevelFailed();
    // Just past the 8.25 s at which the decline appears, since a player could not press it
    // earlier.
    RunReal(8.5);
    ASSERT_TRUE(reviveDecline->activeSelf());
    revive->NoThanks();
    EXPECT_EQ(Plays(kClickClip), 1);
    ExpectFailureDialog();
}

TEST_F(Failure, TheReviveCountdownShowsItsFiguresThenRaisesTheButtonAndOffersTheDeclineAfter8_25s) {
    Load();
    gh->LevelFailed();
    // The built-in sprites of the figures, told apart by their native sizes.
    const std::array<float, kReviveFigures> sizes = {128, 64, 32, 20, 4};
    auto* figure = reviveFigure->GetComponent<RectTransform>();
    auto* button = reviveButton->GetComponent<RectTransform>();
    GameObject* clock = reviveFigure->transform->parent()->gameObject;
    double now = 0;
    // Takes a time counted from the failure and runs only the difference, so the times must rise:
    // runTo(5.8) after runTo(5.7) runs 0.1 s.
    auto runTo = [&](double t) {
        RunReal(t - now);
        now = t;
    };
    for (int i = 0; i < kReviveFigures; ++i) {
        SCOPED_TRACE("figure " + std::to_string(i));
        // Each figure stands for one second, so the samples at 0.5, 1.5 and on to 4.5 s fall
        // midway between two changes.
        runTo(i + 0.5);
        EXPECT_EQ(reviveFigure->sprite, revive->timerTextSprite[static_cast<std::size_t>(i)]);
        ASSERT_NE(figure, nullptr);
        // The right sprite could still be drawn at the previous figure's size; this shows that the
        // rectangle was resized along with it.
        EXPECT_EQ(figure->sizeDelta, Vector2(sizes[static_cast<std::size_t>(i)]));
        EXPECT_TRUE(reviveHint->activeSelf());
        EXPECT_FALSE(reviveDecline->activeSelf());
    }
    // Five figures of a second each and the 0.75 s pause put the hint's end at 5.75 s, so it is
    // looked at just before and just after.
    runTo(5.7);
    EXPECT_TRUE(reviveHint->activeSelf());
    runTo(5.8);
    EXPECT_FALSE(reviveHint->activeSelf()) << "child 0 of the offer goes 0.75 s after the last figure";
    EXPECT_TRUE(clock->activeSelf());
    runTo(6.3);
    EXPECT_FALSE(clock->activeSelf());
    // Strict bounds on both sides catch the button on its way: a jump straight to the end, or a
    // rise not yet begun, would fail one of them.
    EXPECT_GT(button->anchoredPosition.y, -200.0f);
    EXPECT_LT(button->anchoredPosition.y, 100.0f) << "rising over a second";
    runTo(7.3);
    EXPECT_FLOAT_EQ(button->anchoredPosition.y, 100.0f) << "300 above where it was";
    runTo(8.24);
    EXPECT_FALSE(reviveDecline->activeSelf());
    runTo(8.27);
    EXPECT_TRUE(reviveDecline->activeSelf()) << "5 figures: the decline shows at 8.25 s";
}

// --- a level ends one way ---

TEST_F(Failure, AFinishedLevelCannotFail) {
    Load();
    gh->LevelCompleteHandler();
    // Far enough for completion to be under way, yet before the run below brings its panel up.
    RunReal(0.5);
    // Both entrances to failure are tried, as FailTheLevel() does not pass through the revive
    // offer.
    gh->LevelFailed();
    gh->FailTheLevel();
    EXPECT_FALSE(levelFailed->activeSelf());
    EXPECT_EQ(Plays(kLevelFailClip), 0);
    RunReal(2);
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_FALSE(levelFailed->activeSelf());
    EXPECT_FALSE(gh->LevelIsFailed());
}

TEST_F(Failure, AFailedLevelCannotFinish) {
    kind.reward = 700;
    Load();
    gh->LevelFailed();
    // The offer alone does not close the level, as the next test shows; it takes the failure
    // dialog to bar completion.
    gh->FailTheLevel();
    gh->LevelCompleteHandler();
    // Time for a completion wrongly begun to play its sounds, show its panel and pay the 700
    // coins.
    RunReal(6);
    EXPECT_FALSE(gh->CompletionStarted());
    EXPECT_EQ(Plays(kFanfareClip), 0);
    EXPECT_EQ(Plays(kLevelCompleteClip), 0);
    EXPECT_FALSE(levelComplete->activeSelf());
    EXPECT_FALSE(fireWorks->activeSelf());
    // The defaults stand for "nothing saved", so no coins were paid and no further level was
    // unlocked.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Levels", 1), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_TRUE(failedDialog->activeSelf());
}

TEST_F(Failure, ARevivedAeroplaneCanStillFinish) {
    // The first failure only offers a revive: a revived aeroplane may still finish.
    kind.reward = 200;
    Load();
    gh->LevelFailed();
    PutTheAeroplaneBack();
    gh->LevelCompleteHandler();
    RunReal(3);
    EXPECT_TRUE(levelComplete->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 0), 200);
}

// --- the double-reward offer ---

class DoubleReward : public GameplayFixture {
protected:
    void SetUp() override {
        Load();
        offerObject = GameObject::Create("DoubleReward", levelComplete->transform);
        // Kept inactive while it is put together, so the timer has its fields, figures and cards
        // before a test first opens it.
        offerObject->SetActive(false);
        hint = GameObject::Create("Hint", offerObject->transform);
        GameObject* clock = GameObject::Create("Clock", offerObject->transform);
        GameObject* figureObject = GameObject::Create("Figure", clock->transform);
        figureObject->AddComponent<RectTransform>();
        auto* figure = figureObject->AddComponent<Image>();
        claim = GameObject::Create("Claim", offerObject->transform);
        // The rise of 400 is measured from here, so the button comes to rest at y = 150.
        claim->AddComponent<RectTransform>()->anchoredPosition = {0, -250};
        decline = GameObject::Create("NoThanks", offerObject->transform);
        decline->SetActive(false);
        offer = offerObject->AddComponent<DoubleRewardTimer>();
        offer->clockTimer = figure;
        offer->deedButton = claim;
        offer->cancelButton = decline;
        offer->timerTextSprite = {"circle", "rounded", "white"};
        for (int i = 0; i < 3; ++i) {
            GameObject* card = GameObject::Create("Card" + std::to_string(i), offerObject->transform);
            // Hidden from the start, so that a card found active was shown by the offer.
            card->SetActive(false);
            cards.push_back(card);
            offer->crossPromotionCards.push_back(card);
        }
        // The offer is a child of this panel and becomes active in the hierarchy only while the
        // panel is.
        levelComplete->SetActive(true);
    }

    // Once one card is found, a further one turns the result to -2 and it stays there: with cards
    // 0 and 2 active it goes 0, 0, -2. A result of 0 or more therefore means exactly one card.
    int ActiveCard() const {
        int shown = -1;
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (cards[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;  // -1 none, -2 several
    }

    GameObject* offerObject = nullptr;
    GameObject* hint = nullptr;
    GameObject* claim = nullptr;
    GameObject* decline = nullptr;
    DoubleRewardTimer* offer = nullptr;
    std::vector<GameObject*> cards;
};

TEST_F(DoubleReward, OpensWithOneRandomCardAndRaisesItsClaimButtonByFourHundredInRealTime) {
    // At this scale the whole test takes about 0.006 s of game time, so a countdown on game time
    // would never get past its first figure.
    Time::timeScale(0.001f);  // the level-complete dialog holds the game all but still
    offerObject->SetActive(true);
    EXPECT_GE(ActiveCard(), 0);

    // Three figures and the 0.75 s pause end at 3.75 s, just before this point.
    RunReal(3 + 0.8);
    EXPECT_FALSE(hint->activeSelf());
    RunReal(1.5);  // 5.3 s: risen
    EXPECT_FLOAT_EQ(claim->GetComponent<RectTransform>()->anchoredPosition.y, 150.0f) << "400 above where it was";
    // The running total is now 6.2 s, and 6.3 s after the next run, on either side of the 6.25 s
    // mark.
    RunReal(0.9);
    EXPECT_FALSE(decline->activeSelf());
    RunReal(0.1);
    EXPECT_TRUE(decline->activeSelf()) << "3 figures: the decline shows at 6.25 s";

    offer->NoThanks();
    EXPECT_FALSE(offerObject->activeSelf());
    EXPECT_EQ(Plays(kClickClip), 1);
    EXPECT_TRUE(levelComplete->activeSelf()) << "the dialog stays";
}

TEST_F(DoubleReward, EachCardIsPickedAsOftenAsTheOthers) {
    // A fixed seed makes the picks the same in every run, so the tolerance below cannot fail now
    // and then by chance.
    Random::InitState(5);
    std::array<int, 3> picks{};
    constexpr int kOpenings = 300;
    for (int i = 0; i < kOpenings; ++i) {
        offerObject->SetActive(true);
        const int shown = ActiveCard();
        // A card left over from the previous opening would show here as -2.
        ASSERT_GE(shown, 0) << "exactly one card at opening " << i;
        ++picks[static_cast<std::size_t>(shown)];
        offerObject->SetActive(false);
    }
    // An even share is 100, so 70 to 130 is accepted. The standard deviation is about 8, which
    // leaves wide room for a fair pick.
    for (int n : picks) EXPECT_NEAR(n, kOpenings / 3, 30);
}

TEST_F(DoubleReward, OpeningAgainStartsTheCountdownAfreshFromTheScenesLayout) {
    offerObject->SetActive(true);
    RunReal(6.5);
    ASSERT_TRUE(decline->activeSelf());
    ASSERT_FLOAT_EQ(claim->GetComponent<RectTransform>()->anchoredPosition.y, 150.0f);
    offerObject->SetActive(false);
    // Reopened with no frame in between, so the next three checks read what the opening itself
    // restores.
    offerObject->SetActive(true);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(decline->activeSelf());
    EXPECT_FLOAT_EQ(claim->GetComponent<RectTransform>()->anchoredPosition.y, -250.0f);
    RunReal(6.5);
    // Had the button started from where the first rise left it, it would now stand at 550.
    EXPECT_FLOAT_EQ(claim->GetComponent<RectTransform>()->anchoredPosition.y, 150.0f);
    EXPECT_TRUE(decline->activeSelf());
}

}  // namespace
}  // namespace play_test
