/*
 * Reads the coin balance, 0 when none is stored, overwrites it whole, and registers the component
 * with no fields.
 */
#include "game/progress/MyGameConstants.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

int32_t MyGameConstants::GetCoins() { return PlayerPrefs::GetInt(Coins, 0); }
void MyGameConstants::SetCoins(int32_t coins) { PlayerPrefs::SetInt(Coins, coins); }

template <>
const bool ComponentTable<MyGameConstants>::registered =
    ComponentRegistration<MyGameConstants>("MyGameConstants").Commit();
