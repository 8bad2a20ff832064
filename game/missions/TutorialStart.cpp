/*
 * Starts the steps of the tutorial that TH refers to when a collider tagged Player enters this
 * trigger; with TH empty the entry does nothing.
 */
#include "game/missions/TutorialStart.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/missions/TutorialHandler.h"

void TutorialStart::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (TutorialHandler* tutorial = TH.get()) tutorial->StartSteps();
}

template <>
const bool ComponentTable<TutorialStart>::registered =
    ComponentRegistration<TutorialStart>("TutorialStart").Field("TH", &TutorialStart::TH).Commit();
