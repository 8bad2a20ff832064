/*
 * Registers the fields of Bonus by name during static initialisation, through a constant that
 * exists to run the registration.
 */
#include "game/menu/Bonus.h"

#include "engine/reflect/StructRegistration.h"
#include "engine/ui/Button.h"

namespace {
const bool registered = StructRegistration<Velkor::Bonus>("Bonus")
                            .Field("bonusType", &Velkor::Bonus::bonusType)
                            .Field("integer", &Velkor::Bonus::integer)
                            .Field("bonusButton", &Velkor::Bonus::bonusButton)
                            .Commit();
}
