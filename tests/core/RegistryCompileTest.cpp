/*
 * Puts an enum, a struct and a component through the registration templates, with fields that
 * include numbers, references and vectors, and with operations taking no argument, a number or an
 * object pointer. Much of the check is therefore that it compiles. The registrations run as
 * initialisers of namespace-scope constants, before the test looks Thing up by its registered
 * name.
 */
#include <gtest/gtest.h>
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Runtime.h"

enum class Mode { A, B };
REGISTER_ENUM(Mode, {Mode::A, "A"}, {Mode::B, "B"});
struct Part { float angle = 0; Ref<GameObject> target; };
class Thing : public Behaviour {
public:
    int32_t count = 0; float speed = 1; Mode mode = Mode::A; std::vector<Part> parts; Ref<Thing> other;
    std::vector<Ref<GameObject>> items; Color c; Quaternion q{1,0,0,0};
    void Go() {} void Set(int32_t v) { count = v; } void Pick(GameObject*) {}
};
namespace {
const bool s = StructRegistration<Part>("Part").Field("angle", &Part::angle).Field("target", &Part::target).Commit();
const bool r = ComponentRegistration<Thing>("Thing").Field("count", &Thing::count).Field("speed", &Thing::speed)
  .Field("mode", &Thing::mode).Field("parts", &Thing::parts).Field("other", &Thing::other).Field("items", &Thing::items)
  .Field("c", &Thing::c).Field("q", &Thing::q).Op("Go", &Thing::Go).Op("Set", &Thing::Set).Op("Pick", &Thing::Pick).Commit();
}
TEST(Registry, Compiles) { ASSERT_NE(TypeRegistry::Find("Thing"), nullptr); }
