/*
 * Turns the aeroplane's first entry into a paid pickup: it raises the controller's shared counter,
 * writes that count as money, adds the pay to the saved total, then plays the effects and leaves
 * the hiding to a coroutine.
 */
#include "game/missions/BaloonCollectHandler.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/flight/RequiredComponent.h"
#include "game/progress/MyGameConstants.h"
#include "game/progress/SavedCounter.h"
#include "game/play/GameHandler.h"
#include "game/presentation/PopAnimation.h"

void BaloonCollectHandler::OnTriggerEnter(Collider& other) {
    if (OnceHere || !other.CompareTag("Player")) return;
    GameHandler* gh = GameHandler::gh.get();
    // Returns before OnceHere is set, so the balloon can still be taken on a later entry.
    if (!gh) {
        Debug::LogWarning("balloon '" + gameObject->Path() + "' taken with no level controller in the scene");
        return;
    }

    gh->RingCounter += 1;
    if (GameObject* coin = CoinModel.get()) coin->SetActive(true);

    // The money shown comes from the level's counter, not from the saved total: the third balloon
    // gives 3 * 500, shown as "1500$".
    const std::string money = std::to_string(gh->RingCounter * kCoinsPerBalloon) + "$";
    if (Text* progress = gh->RingText.get()) progress->text = money;
    if (Text* coins = gh->Coins.get()) coins->text = money;

    Coins = SavedCounter::Add(MyGameConstants::Coins, kCoinsPerBalloon);

    if (auto* pop = RequiredComponent<AudioSource>(*this, "AudioSource")) pop->Play();
    if (auto* clip = RequiredComponent<PopAnimation>(*this, "PopAnimation")) clip->Play();
    StartCoroutine(Vanish());
    OnceHere = true;
}

Routine BaloonCollectHandler::Vanish() {
    // Game time, so a pause holds this second back. The object itself stays active while its mesh
    // and the coin model disappear; OnceHere keeps the unseen trigger from paying again.
    co_await WaitForSeconds(1);
    if (auto* look = GetComponent<MeshRenderer>()) look->enabled(false);
    if (GameObject* coin = CoinModel.get()) coin->SetActive(false);
}

template <>
const bool ComponentTable<BaloonCollectHandler>::registered = ComponentRegistration<BaloonCollectHandler>("BaloonCollectHandler")
                            .Field("OnceHere", &BaloonCollectHandler::OnceHere)
                            .Field("Coins", &BaloonCollectHandler::Coins)
                            .Field("CoinModel", &BaloonCollectHandler::CoinModel)
                            .Commit();
