/*
 * Registers TestSoundManager and its audio source references with the type registry. Each field is
 * listed under the same name as its member, so code that looks fields up by name can reach them.
 */
#include "tests/scenario/TestSoundManager.h"

#include "engine/reflect/TypeRegistry.h"

// The registration chain is the initialiser of a static member, so it runs during static
// initialisation and no test has to call it. A source added to the class also needs a line here.
template <>
const bool ComponentTable<TestSoundManager>::registered = ComponentRegistration<TestSoundManager>("TestSoundManager")
                            .Field("mainMenu", &TestSoundManager::mainMenu)
                            .Field("gamePlay", &TestSoundManager::gamePlay)
                            .Field("buttonClick", &TestSoundManager::buttonClick)
                            .Field("levelFail", &TestSoundManager::levelFail)
                            .Field("levelComplete", &TestSoundManager::levelComplete)
                            .Field("dialogBox", &TestSoundManager::dialogBox)
                            .Field("stampSound", &TestSoundManager::stampSound)
                            .Field("whooshSound", &TestSoundManager::whooshSound)
                            .Field("weaponUnlockSound", &TestSoundManager::weaponUnlockSound)
                            .Field("weaponEquipSound", &TestSoundManager::weaponEquipSound)
                            .Field("chapterUnlockSound", &TestSoundManager::chapterUnlockSound)
                            .Field("coinAddSound", &TestSoundManager::coinAddSound)
                            .Field("cashAddSound", &TestSoundManager::cashAddSound)
                            .Field("welcomeBackSound", &TestSoundManager::welcomeBackSound)
                            .Commit();
