/*
 * Turns the sound names a script uses into the path of the scene object behind a field of the
 * sound manager. Two fixed tables map a script name to a field name and also supply the name
 * lists. SourcePath finds the manager among the loaded objects, looks the field up in the type
 * registry and reads it as JSON, taking the string it gets as the path. No result is kept between
 * calls, so the search starts afresh each time.
 */
#include "app/scenario/SoundProbe.h"

#include <array>
#include <utility>

#include "app/scenario/ObjectFinder.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace {
using Pair = std::pair<const char*, const char*>;
constexpr std::array kEffects{
    Pair{"ButtonClick", "buttonClick"},
    Pair{"LevelFail", "levelFail"},
    Pair{"LevelComplete", "levelComplete"},
    Pair{"DialogBox", "dialogBox"},
    Pair{"Stamp", "stampSound"},
    Pair{"Whoosh", "whooshSound"},
    Pair{"WeaponUnlock", "weaponUnlockSound"},
    Pair{"WeaponEquip", "weaponEquipSound"},
    Pair{"ChapterUnlock", "chapterUnlockSound"},
    Pair{"CoinAdd", "coinAddSound"},
    Pair{"CashAdd", "cashAddSound"},
    Pair{"WelcomeBack", "welcomeBackSound"},
};
constexpr std::array kMusic{Pair{"MainMenu", "mainMenu"}, Pair{"GamePlay", "gamePlay"}};

template <std::size_t N>
const char* Lookup(const std::array<Pair, N>& table, std::string_view name) {
    // Matching is exact and case-sensitive: "Stamp" gives "stampSound", while "stamp" falls
    // through to null.
    for (const auto& [key, field] : table)
        if (name == key) return field;
    return nullptr;
}

template <std::size_t N>
std::string Names(const std::array<Pair, N>& table) {
    std::string out;
    // The separator goes before every name but the first, so kMusic gives "MainMenu, GamePlay".
    for (const auto& [key, field] : table) out += (out.empty() ? "" : ", ") + std::string(key);
    return out;
}
}  // namespace

const char* SoundProbe::FieldForEffect(std::string_view effect) { return Lookup(kEffects, effect); }
const char* SoundProbe::FieldForMusic(std::string_view music) { return Lookup(kMusic, music); }
std::string SoundProbe::EffectNames() { return Names(kEffects); }
std::string SoundProbe::MusicNames() { return Names(kMusic); }

Component* SoundProbe::FindManager(std::string_view managerType) {
    const ComponentType* type = TypeRegistry::Find(managerType);
    if (!type) return nullptr;
    for (GameObject* g : ObjectFinder::AllObjects())
        for (const auto& c : g->components()) {
            // typeid on a reference to the object gives its dynamic type. The comparison is exact,
            // so a component of a class derived from the registered one is not found.
            const Component& component = *c;
            if (std::type_index(typeid(component)) == type->type) return c.get();
        }
    return nullptr;
}

bool SoundProbe::SourcePath(std::string_view field, std::string& path, std::string& error,
                            std::string_view managerType) {
    const std::string typeName(managerType);
    Component* manager = FindManager(managerType);
    if (!manager) {
        // FindManager returns null for two reasons; asking the registry again tells an
        // unregistered type from one with no instance loaded.
        error = TypeRegistry::Find(managerType) ? "no " + typeName + " in the loaded scenes"
                                                : "no component type " + typeName + " is registered";
        return false;
    }
    const FieldInfo* info = TypeRegistry::Of(*manager)->FindField(field);
    if (!info) {
        error = typeName + " has no field '" + std::string(field) + "'";
        return false;
    }
    Json value = info->write(manager);
    // A reference that was written as null is no string, so it is reported as empty just like "".
    if (!value.is_string() || value.get<std::string>().empty()) {
        error = typeName + "." + std::string(field) + " is empty";
        return false;
    }
    path = value.get<std::string>();
    return true;
}
