/*
 * Stores the player's consent answer and passes it to the ad and analytics services. Start either
 * opens the dialog or goes straight to Initialise; the two answer buttons go through Answer to
 * Record, which writes the preferences and then calls Initialise. ConsentAccepted says whether the
 * question was answered, ConsentGiven what the answer was.
 */
#include "game/menu/ConsentScript.h"

#include "engine/core/UrlOpener.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistration.h"
#include "engine/scene_io/ContentSettings.h"
#include "game/menu/MMScript.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"

void ConsentScript::Start() {
    // Without a child the registered reference is kept, and ShowDialog accepts an empty one.
    if (transform->childCount() > 0) dilog = transform->GetChild(0)->gameObject;
    // A missing key reads as 0, so a fresh store leads to the question.
    if (PlayerPrefs::GetInt(PrefKeys::ConsentAccepted, 0) == 0) {
        ShowDialog(true);
        return;
    }
    ShowDialog(false);
    Initialise(StoredConsent());
}

bool ConsentScript::StoredConsent() { return PlayerSettings::On(Setting::ConsentGiven); }

void ConsentScript::Yes() { Answer(true); }

void ConsentScript::No() { Answer(false); }

void ConsentScript::Answer(bool consent) {
    SoundManager::PlayFX(FX::ButtonClick);
    Record(consent);
    ShowDialog(false);
}

void ConsentScript::Record(bool consent) {
    // Set for a refusal too; otherwise a player who said no would be asked again at every start.
    PlayerPrefs::SetInt(PrefKeys::ConsentAccepted, 1);
    PlayerPrefs::SetInt(PrefKeys::ConsentGiven, consent ? 1 : 0);
    Initialise(consent);
}

void ConsentScript::Initialise(bool consent) {
    // The services start once per run; a second call only hands on a changed answer.
    AdsUtility::initialize(consent);
    CustomAnalytics::SetConsent(consent);
    // This comes last so that both services have the answer before AdsCaller shows its banner and
    // DailyBonus opens its panel, which both wait for this flag.
    if (MMScript* mm = MMScript::mm.get()) mm->isInitialized = true;
}

void ConsentScript::openPrivacyPolicy() {
    SoundManager::PlayFX(FX::ButtonClick);
    UrlOpener::Open(ContentSettings::GetString("privacyPolicyUrl"));
}

void ConsentScript::openTermPolicy() {
    SoundManager::PlayFX(FX::ButtonClick);
    UrlOpener::Open(TermConditionsLink.empty() ? ContentSettings::GetString("termsUrl") : TermConditionsLink);
}

void ConsentScript::ChangeAnswer() {
    SoundManager::PlayFX(FX::ButtonClick);
    // The stored answer stays in force until Yes or No replaces it.
    ShowDialog(true);
}

void ConsentScript::ShowDialog(bool value) {
    if (GameObject* d = dilog.get()) d->SetActive(value);
}

template <>
const bool ComponentTable<ConsentScript>::registered = ComponentRegistration<ConsentScript>("ConsentScript")
                            .Field("TermConditionsLink", &ConsentScript::TermConditionsLink)
                            .Field("dilog", &ConsentScript::dilog)
                            .Op("Yes", &ConsentScript::Yes)
                            .Op("No", &ConsentScript::No)
                            .Op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
                            .Op("openTermPolicy", &ConsentScript::openTermPolicy)
                            .Op("ChangeAnswer", &ConsentScript::ChangeAnswer)
                            .Commit();
