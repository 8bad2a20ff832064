/*
 * Keeps a shared reference to the most recently started instance and offers a way out to the main
 * menu; Restart loads that scene, not the current one again.
 */
#include "game/missions/AirCraftTester.h"

#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/progress/PrefKeys.h"

void AirCraftTester::Start() { ACT = this; }

void AirCraftTester::Restart() { SceneManager::LoadScene(SceneIndex::MainMenu); }

template <>
const bool ComponentTable<AirCraftTester>::registered = ComponentRegistration<AirCraftTester>("AirCraftTester")
                            .Field("AirCrafts", &AirCraftTester::AirCrafts)
                            .Op("Restart", &AirCraftTester::Restart)
                            .Commit();
