#pragma once
// The consent dialog of the first start. Either answer is stored, the answer
// itself with it, and initialises the ad and analytics services with it;
// every later start initialises them at once with the stored answer,
// without asking. Initialising marks the main menu as initialised, which
// releases its top banner and the daily bonus. The menu's privacy button
// asks again (ChangeAnswer); a new answer reaches the services at once.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ConsentScript : public Behaviour {
public:
    std::string TermConditionsLink;  // address of the terms page; empty: "termsUrl" of settings.json
    Ref<GameObject> dilog;           // the dialog: the first child, taken at start

    void Start() override;

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();
    void ChangeAnswer();

    // The stored answer: true unless the player refused. A store from before
    // the answer was kept holds only that it was given, and counts as consent;
    // a damaged answer counts as a refusal.
    static bool StoredConsent();
    // An answer given anywhere (this dialog, the settings panel): stored, and
    // handed to the services at once.
    static void Record(bool consent);

private:
    void Answer(bool consent);
    static void Initialise(bool consent);
    void ShowDialog(bool value);
};
