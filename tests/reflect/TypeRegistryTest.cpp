// The registry that scene files, Instantiate, button bindings and the
// scenario runner go through: fields, properties and operations by name.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/reflect/RecordingFieldReader.h"
#include "tests/support/LogCapture.h"

// Checks the registry that reaches component fields, properties and operations by name. The probe
// types offer members of many kinds to try, and their registrations run before the tests do. A
// field read takes a JSON value and either stores it, reports a failure to the reader, or, for a
// reference, hands the reader a binder to be called later with the object. Operations are found by
// name and invoked with one argument, converted to what the member takes. The remaining tests
// cover inheritance, writing, cloning with remapped references, and a name registered twice.
enum class ProbeMode { Glide, Dive, Loop = 7 };
// The jump to 7 leaves numbers such as 5 unlisted, and a field refuses those although the enum's
// underlying type could hold them. Written values use the name, not the number.
REGISTER_ENUM(ProbeMode, {ProbeMode::Glide, "Glide"}, {ProbeMode::Dive, "Dive"}, {ProbeMode::Loop, "Loop"});

// An element for the route array that mixes a plain number, a reference and an enum. It stays an
// aggregate, so a test can write {45, nullptr, ProbeMode::Dive}.
struct ProbeWaypoint {
    float angle = 0;
    Ref<GameObject> target;
    ProbeMode mode = ProbeMode::Glide;
};

// The component under test. Much of it is plain data that the field tests read on a probe without
// any game object; the operations merely record their argument or count their calls, so a test can
// see which one ran and with what.
class RegistryProbe : public Behaviour {
public:
    int32_t count = 0;
    float speed = 1;
    bool armed = false;
    std::string label;
    ProbeMode mode = ProbeMode::Glide;
    Vector3 offset{0, 0, 0};
    Color tint;
    Quaternion tilt{1, 0, 0, 0};
    std::vector<ProbeWaypoint> route;
    Ref<RegistryProbe> partner;
    std::vector<Ref<GameObject>> items;

    // A property with a side effect: the setter clamps and counts.
    float power() const { return power_; }
    void power(float p) {
        power_ = Mathf::Clamp(p, 0.0f, 10.0f);
        // Counting the calls tells a value that went through the setter from one that was refused
        // before it.
        ++powerSets;
    }
    GameObject* focus() const { return focus_.get(); }
    void focus(GameObject* go) { focus_ = go; }
    int powerSets = 0;

    void Launch() { ++launches; }
    void SetCount(int32_t v) { count = v; }
    void SetMode(ProbeMode m) { mode = m; }
    void SetSpeed(float v) { speed = v; }
    void Arm(bool v) { armed = v; }
    void Rename(const std::string& v) { label = v; }
    void Follow(GameObject* go) { followed = go; }
    void Aim(RegistryProbe* p) { aimed = p; }
    int launches = 0;
    GameObject* followed = nullptr;
    RegistryProbe* aimed = nullptr;

private:
    float power_ = 0;
    Ref<GameObject> focus_;
};

class RegistryProbeChild : public RegistryProbe {
public:
    int32_t extra = 0;
};

namespace {
// The struct's own table is what lets the route field read an element's members by name and refuse
// names it does not list.
const bool waypointRegistered = StructRegistration<ProbeWaypoint>("ProbeWaypoint")
                                    .Field("angle", &ProbeWaypoint::angle)
                                    .Field("target", &ProbeWaypoint::target)
                                    .Field("mode", &ProbeWaypoint::mode)
                                    .Commit();
}  // namespace

// The order matters to the inheritance test, which expects count to come first. Operations have an
// argument kind that follows from the member's signature: Launch has none, SetMode counts as Int,
// Follow and Aim as Object. power and focus are overloaded as getter and setter, so they are
// registered through lambdas and not as member pointers.
template <>
const bool ComponentTable<RegistryProbe>::registered =
    ComponentRegistration<RegistryProbe>("RegistryProbe")
        .Field("count", &RegistryProbe::count)
        .Field("speed", &RegistryProbe::speed)
        .Field("armed", &RegistryProbe::armed)
        .Field("label", &RegistryProbe::label)
        .Field("mode", &RegistryProbe::mode)
        .Field("offset", &RegistryProbe::offset)
        .Field("tint", &RegistryProbe::tint)
        .Field("tilt", &RegistryProbe::tilt)
        .Field("route", &RegistryProbe::route)
        .Field("partner", &RegistryProbe::partner)
        .Field("items", &RegistryProbe::items)
        .Property<float>(
            "power", [](const RegistryProbe& p) { return p.power(); }, [](RegistryProbe& p, float v) { p.power(v); })
        .Property<Ref<GameObject>>(
            "focus", [](const RegistryProbe& p) { return Ref<GameObject>(p.focus()); },
            [](RegistryProbe& p, Ref<GameObject> v) { p.focus(v.get()); })
        .Op("Launch", &RegistryProbe::Launch)
        .Op("SetCount", &RegistryProbe::SetCount)
        .Op("SetMode", &RegistryProbe::SetMode)
        .Op("SetSpeed", &RegistryProbe::SetSpeed)
        .Op("Arm", &RegistryProbe::Arm)
        .Op("Rename", &RegistryProbe::Rename)
        .Op("Follow", &RegistryProbe::Follow)
        .Op("Aim", &RegistryProbe::Aim)
        .Commit();
// Defined after the base's table; within one file such constants are initialised from top to
// bottom, so RegistryProbe is already registered when this runs.
template <>
const bool ComponentTable<RegistryProbeChild>::registered = ComponentRegistration<RegistryProbeChild>("RegistryProbeChild")
                                 .Base<RegistryProbe>()
                                 .Field("extra", &RegistryProbeChild::extra)
                                 .Commit();

namespace {

const ComponentType& ProbeType() {
    const ComponentType* t = TypeRegistry::Find("RegistryProbe");
    EXPECT_NE(t, nullptr);
    return *t;
}

// Reads one field of `probe` by name through the registry.
RecordingFieldReader Read(RegistryProbe& probe, const std::string& field, const Json& value) {
    // Returned by value with the failures and binders it collected. The binders write into the
    // probe, so the probe has to live until the last one is called.
    RecordingFieldReader reader;
    const FieldInfo* f = ProbeType().FindField(field);
    EXPECT_NE(f, nullptr) << field;
    if (f) f->read(&probe, value, reader);
    return reader;
}

struct ReadCase {
    const char* name;
    const char* field;
    Json value;
    std::function<bool(const RegistryProbe&)> holds;
};

// GoogleTest finds this by overload and prints the case's name; without it a failing parameter
// would show as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class FieldRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FieldRead, StoresTheValue) {
    RegistryProbe probe;
    RecordingFieldReader reader = Read(probe, GetParam().field, GetParam().value);
    EXPECT_TRUE(reader.failures.empty()) << (reader.failures.empty() ? "" : reader.failures[0]);
    EXPECT_TRUE(GetParam().holds(probe));
}

bool Near(const Vector3& a, const Vector3& b) { return Vec3::Distance(a, b) < 1e-4f; }

// Several spellings can give one value. A float is taken for an int when it is whole, as 3.0 is. A
// vector object may name a single axis. In #ff000080 the last byte is alpha: 0x80 is 128, and 128
// / 255 is 0.502. A colour of three numbers gets alpha 1. A rotation of three numbers is Euler
// angles in degrees, and one of four is x, y, z, w: 0.7071068 for y and w is the quarter turn
// about y that carries forward to right.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldRead,
    ::testing::Values(
        ReadCase{"Int", "count", 7, [](const RegistryProbe& p) { return p.count == 7; }},
        ReadCase{"WholeFloatAsInt", "count", 3.0, [](const RegistryProbe& p) { return p.count == 3; }},
        ReadCase{"NegativeInt", "count", -2147483648LL, [](const RegistryProbe& p) { return p.count == INT32_MIN; }},
        ReadCase{"Float", "speed", 2.5, [](const RegistryProbe& p) { return p.speed == 2.5f; }},
        ReadCase{"IntAsFloat", "speed", 4, [](const RegistryProbe& p) { return p.speed == 4.0f; }},
        ReadCase{"Bool", "armed", true, [](const RegistryProbe& p) { return p.armed; }},
        ReadCase{"String", "label", "wing", [](const RegistryProbe& p) { return p.label == "wing"; }},
        ReadCase{"EnumByName", "mode", "Loop", [](const RegistryProbe& p) { return p.mode == ProbeMode::Loop; }},
        ReadCase{"EnumByListedNumber", "mode", 1, [](const RegistryProbe& p) { return p.mode == ProbeMode::Dive; }},
        ReadCase{"VectorArray", "offset", Json::array({1, 2, 3}),
                 [](const RegistryProbe& p) { return Near(p.offset, {1, 2, 3}); }},
        ReadCase{"VectorObject", "offset", Json{{"y", 5}},
                 [](const RegistryProbe& p) { return Near(p.offset, {0, 5, 0}); }},
        ReadCase{"ColourHex", "tint", "#ff000080",
                 [](const RegistryProbe& p) { return p.tint.r == 1 && p.tint.g == 0 && std::abs(p.tint.a - 0.502f) < 1e-3f; }},
        ReadCase{"ColourArray", "tint", Json::array({0.5, 0.25, 0}),
                 [](const RegistryProbe& p) { return p.tint == Color(0.5f, 0.25f, 0, 1); }},
        ReadCase{"RotationAsEuler", "tilt", Json::array({0, 90, 0}),
                 [](const RegistryProbe& p) { return Near(p.tilt * Vec3::forward, Vec3::right); }},
        ReadCase{"RotationAsQuaternion", "tilt", Json::array({0, 0.7071068, 0, 0.7071068}),
                 [](const RegistryProbe& p) { return Near(p.tilt * Vec3::forward, Vec3::right); }},
        ReadCase{"NullReference", "partner", nullptr, [](const RegistryProbe& p) { return !p.partner; }},
        ReadCase{"EmptyArray", "route", Json::array(), [](const RegistryProbe& p) { return p.route.empty(); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    const char* field;
    Json value;
    const char* message;
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class FieldReject : public ::testing::TestWithParam<RejectCase> {};

TEST_P(FieldReject, FailsWithAClearMessageAndKeepsTheOldValue) {
    RegistryProbe probe;
    // These values differ from the probe's defaults, so a failed read that reset the field to its
    // default would be noticed.
    probe.count = 11;
    probe.mode = ProbeMode::Dive;
    probe.offset = {9, 9, 9};
    RecordingFieldReader reader = Read(probe, GetParam().field, GetParam().value);
    ASSERT_EQ(reader.failures.size(), 1u);
    EXPECT_NE(reader.failures[0].find(GetParam().message), std::string::npos) << reader.failures[0];
    EXPECT_EQ(probe.count, 11);
    EXPECT_EQ(probe.mode, ProbeMode::Dive);
}

// 3000000000 is above the int32 maximum of 2147483647. 1e20 is whole but exceeds 64 bits too, so
// it has to be caught as a float before any conversion. 5 falls in the gap between Dive and Loop.
// The two route cases differ: an object in place of the array fails as a whole, while a wrong name
// inside an element is reported with the name of its struct.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldReject,
    ::testing::Values(RejectCase{"TextForInt", "count", "x", "expected an integer"},
                      RejectCase{"IntOutOfRange", "count", 3000000000LL, "integer out of range"},
                      RejectCase{"HugeWholeFloat", "count", 1e20, "integer out of range"},
                      RejectCase{"FractionForInt", "count", 2.5, "expected an integer"},
                      RejectCase{"UnknownEnumName", "mode", "Sideways", "unknown value 'Sideways'"},
                      RejectCase{"UnlistedEnumNumber", "mode", 5, "no enumeration value 5"},
                      RejectCase{"ShortVector", "offset", Json::array({1, 2}), "expected [x, y, z]"},
                      RejectCase{"BadColour", "tint", "#12", "colour"},
                      RejectCase{"ObjectForArray", "route", Json{{"angle", 1}}, "expected an array"},
                      RejectCase{"UnknownStructField", "route", Json::array({Json{{"nope", 1}}}),
                                 "unknown field 'nope' of ProbeWaypoint"},
                      RejectCase{"NumberForReference", "partner", 2.5, "expected a reference"}),
    [](const auto& info) { return std::string(info.param.name); });

class TypeRegistryTest : public ::testing::Test {
protected:
    Runtime rt;
};

TEST_F(TypeRegistryTest, StructArraysReadEachElementAndBindTheirReferencesLater) {
    RegistryProbe probe;
    GameObject* tower = GameObject::Create("Tower");
    RecordingFieldReader reader =
        Read(probe, "route",
             Json::array({Json{{"angle", 10}, {"target", "Tower"}}, Json{{"angle", 20}, {"mode", "Dive"}}}));
    ASSERT_TRUE(reader.failures.empty());
    ASSERT_EQ(probe.route.size(), 2u);
    EXPECT_EQ(probe.route[0].angle, 10.0f);
    EXPECT_EQ(probe.route[1].mode, ProbeMode::Dive);
    ASSERT_EQ(reader.deferred.size(), 1u);
    EXPECT_EQ(reader.deferred[0].value, "Tower");
    EXPECT_FALSE(probe.route[0].target) << "bound only once the whole file is read";
    std::string error;
    // The test plays the part of the loader here: it picks the object and calls the binder, which
    // writes into the element already stored in the array.
    EXPECT_TRUE(reader.deferred[0].bind(tower, error));
    EXPECT_EQ(probe.route[0].target.get(), tower);
    EXPECT_FALSE(probe.route[1].target);
}

TEST_F(TypeRegistryTest, AComponentReferenceBindsToThatComponentOrExplainsWhy) {
    RegistryProbe probe;
    GameObject* withProbe = GameObject::Create("Wing");
    auto* other = withProbe->AddComponent<RegistryProbe>();
    GameObject* bare = GameObject::Create("Bare");

    RecordingFieldReader reader = Read(probe, "partner", "Wing");
    ASSERT_EQ(reader.deferred.size(), 1u);
    std::string error;
    // The JSON value is just a name; the binder gets an object and looks for the component on it.
    // A refused bind leaves a message and does not use the binder up, so the same one is tried
    // again with Wing.
    EXPECT_FALSE(reader.deferred[0].bind(bare, error));
    EXPECT_NE(error.find("'Bare' has no component"), std::string::npos) << error;
    EXPECT_TRUE(reader.deferred[0].bind(withProbe, error));
    EXPECT_EQ(probe.partner.get(), other);
}

TEST_F(TypeRegistryTest, ArraysOfReferencesBindEachElement) {
    RegistryProbe probe;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    RecordingFieldReader reader = Read(probe, "items", Json::array({"A", nullptr, "B"}));
    // The null in the middle keeps its place in the array but has nothing to bind, so the second
    // binder belongs to index 2.
    ASSERT_EQ(reader.deferred.size(), 2u);
    std::string error;
    reader.deferred[0].bind(a, error);
    reader.deferred[1].bind(b, error);
    ASSERT_EQ(probe.items.size(), 3u);
    EXPECT_EQ(probe.items[0].get(), a);
    EXPECT_FALSE(probe.items[1]);
    EXPECT_EQ(probe.items[2].get(), b);
}

TEST_F(TypeRegistryTest, APropertyGoesThroughItsSetterAndAFailedValueNeverReachesIt) {
    RegistryProbe probe;
    // 25 is clamped to 10 by the setter; a direct write would have left 25 and a count of 0.
    RecordingFieldReader ok = Read(probe, "power", 25);
    EXPECT_TRUE(ok.failures.empty());
    EXPECT_EQ(probe.power(), 10.0f) << "the setter's clamp applies";
    EXPECT_EQ(probe.powerSets, 1);
    EXPECT_EQ(ProbeType().FindField("power")->write(&probe), Json(10.0f));

    // Text cannot become a float, so the read fails before the setter: the count stays at 1 and
    // the old 10 stands.
    RecordingFieldReader bad = Read(probe, "power", "lots");
    EXPECT_EQ(bad.failures.size(), 1u);
    EXPECT_EQ(probe.powerSets, 1);
    EXPECT_EQ(probe.power(), 10.0f);
}

TEST_F(TypeRegistryTest, AReferencePropertyIsSetOnceItsTargetIsBound) {
    RegistryProbe probe;
    GameObject* tower = GameObject::Create("Tower");
    RecordingFieldReader reader = Read(probe, "focus", "Tower");
    ASSERT_EQ(reader.deferred.size(), 1u);
    std::string error;
    // focus is registered as a getter and a setter, so the binder has to go through the setter to
    // store the object.
    EXPECT_TRUE(reader.deferred[0].bind(tower, error));
    EXPECT_EQ(probe.focus(), tower);
}

// The cases are built before the test's Runtime exists, so argument and holds are functions that
// get the objects when the test runs.
struct OpCase {
    const char* name;
    const char* op;
    OpInfo::Arg kind;
    std::function<OpArgument(GameObject* plain, GameObject* withProbe)> argument;
    std::function<bool(const RegistryProbe& self, GameObject* plain, GameObject* withProbe)> holds;
};

void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

class OpInvoke : public ::testing::TestWithParam<OpCase> {};

TEST_P(OpInvoke, CallsTheMemberWithItsArgument) {
    Runtime rt;
    GameObject* plain = GameObject::Create("Plain");
    GameObject* withProbe = GameObject::Create("Target");
    withProbe->AddComponent<RegistryProbe>();
    // Self receives the call; Target carries a second probe and Plain has none, which separates
    // finding a component from not finding it.
    auto* self = GameObject::Create("Self")->AddComponent<RegistryProbe>();
    const OpInfo* op = ProbeType().FindOp(GetParam().op);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->arg, GetParam().kind);
    op->invoke(*self, GetParam().argument(plain, withProbe));
    EXPECT_TRUE(GetParam().holds(*self, plain, withProbe));
}

OpArgument Arg(decltype(OpArgument::value) v) { return OpArgument{std::move(v)}; }

// The argument is converted to what the member takes. An int 7 becomes ProbeMode::Loop and an int
// 3 becomes 3.0f; an object given to Aim becomes its RegistryProbe, or null when it has none. An
// int for Rename has no such conversion, so the default stands in for it, an empty string.
INSTANTIATE_TEST_SUITE_P(
    Arguments, OpInvoke,
    ::testing::Values(
        OpCase{"NoArgument", "Launch", OpInfo::Arg::None, [](auto, auto) { return OpArgument{}; },
               [](const RegistryProbe& p, auto, auto) { return p.launches == 1; }},
        OpCase{"Int", "SetCount", OpInfo::Arg::Int, [](auto, auto) { return Arg(int32_t{42}); },
               [](const RegistryProbe& p, auto, auto) { return p.count == 42; }},
        OpCase{"EnumAsInt", "SetMode", OpInfo::Arg::Int, [](auto, auto) { return Arg(int32_t{7}); },
               [](const RegistryProbe& p, auto, auto) { return p.mode == ProbeMode::Loop; }},
        OpCase{"IntForFloat", "SetSpeed", OpInfo::Arg::Float, [](auto, auto) { return Arg(int32_t{3}); },
               [](const RegistryProbe& p, auto, auto) { return p.speed == 3.0f; }},
        OpCase{"Bool", "Arm", OpInfo::Arg::Bool, [](auto, auto) { return Arg(true); },
               [](const RegistryProbe& p, auto, auto) { return p.armed; }},
        OpCase{"String", "Rename", OpInfo::Arg::String, [](auto, auto) { return Arg(std::string("Ace")); },
               [](const RegistryProbe& p, auto, auto) { return p.label == "Ace"; }},
        OpCase{"Object", "Follow", OpInfo::Arg::Object, [](GameObject* plain, auto) { return Arg(Ref<GameObject>(plain)); },
               [](const RegistryProbe& p, GameObject* plain, auto) { return p.followed == plain; }},
        OpCase{"ObjectToItsComponent", "Aim", OpInfo::Arg::Object,
               [](auto, GameObject* t) { return Arg(Ref<GameObject>(t)); },
               [](const RegistryProbe& p, auto, GameObject* t) { return p.aimed == t->GetComponent<RegistryProbe>(); }},
        OpCase{"ObjectWithoutTheComponent", "Aim", OpInfo::Arg::Object,
               [](GameObject* plain, auto) { return Arg(Ref<GameObject>(plain)); },
               [](const RegistryProbe& p, auto, auto) { return p.aimed == nullptr; }},
        OpCase{"MismatchedArgumentGivesTheDefault", "Rename", OpInfo::Arg::String,
               [](auto, auto) { return Arg(int32_t{5}); },
               [](const RegistryProbe& p, auto, auto) { return p.label.empty(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypeRegistryTest, ADerivedTypeInheritsTheFieldsAndOperationsOfItsBase) {
    const ComponentType* child = TypeRegistry::Find("RegistryProbeChild");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->FindField("extra"), nullptr);
    ASSERT_NE(child->FindField("count"), nullptr);
    ASSERT_NE(child->FindOp("Launch"), nullptr);
    EXPECT_EQ(child->FindField("nothing"), nullptr);
    std::vector<const FieldInfo*> all = child->AllFields();
    // Fields of the base come first and the child's own follow, so the list is longer by one and
    // ends with extra.
    ASSERT_EQ(all.size(), ProbeType().AllFields().size() + 1);
    EXPECT_EQ(all.front()->name, "count");
    EXPECT_EQ(all.back()->name, "extra");

    RegistryProbeChild c;
    RecordingFieldReader reader;
    child->FindField("count")->read(&c, 5, reader);
    child->FindField("extra")->read(&c, 6, reader);
    EXPECT_EQ(c.count, 5);
    EXPECT_EQ(c.extra, 6);
}

TEST_F(TypeRegistryTest, WrittenFieldsReadBackToTheSameValues) {
    RegistryProbe original;
    original.count = -3;
    original.speed = 0.125f;
    original.armed = true;
    original.label = "x";
    original.mode = ProbeMode::Loop;
    original.offset = {1, -2, 3.5f};
    original.tint = Color(0.25f, 0.5f, 0.75f, 1);
    original.tilt = Quat::Euler(10, 20, 30);
    original.route = {{45, nullptr, ProbeMode::Dive}};
    Json written = Json::object();
    // Writing and reading both go through the registry's list, so a newly registered field joins
    // the round trip by itself, though its value still needs a check below.
    for (const FieldInfo* f : ProbeType().AllFields()) written[f->name] = f->write(&original);
    EXPECT_EQ(written["mode"], "Loop");

    RegistryProbe copy;
    RecordingFieldReader reader;
    for (const FieldInfo* f : ProbeType().AllFields()) f->read(&copy, written[f->name], reader);
    EXPECT_TRUE(reader.failures.empty());
    EXPECT_EQ(copy.count, -3);
    EXPECT_EQ(copy.speed, 0.125f);
    EXPECT_TRUE(copy.armed);
    EXPECT_EQ(copy.label, "x");
    EXPECT_EQ(copy.mode, ProbeMode::Loop);
    EXPECT_TRUE(Near(copy.offset, original.offset));
    EXPECT_EQ(copy.tint, original.tint);
    EXPECT_LT(Quat::Angle(copy.tilt, original.tilt), 0.01f);
    ASSERT_EQ(copy.route.size(), 1u);
    EXPECT_EQ(copy.route[0].mode, ProbeMode::Dive);
}

TEST_F(TypeRegistryTest, FindsTypesByNameAndTypeAndBuildsComponents) {
    const ComponentType& type = ProbeType();
    // The registry holds one entry for the type, so the lookups by name, by type and by component
    // can be compared by address.
    EXPECT_EQ(TypeRegistry::Find(std::type_index(typeid(RegistryProbe))), &type);
    EXPECT_EQ(TypeRegistry::Find("NoSuchComponent"), nullptr);
    GameObject* go = GameObject::Create("Host");
    Component* added = type.add(*go);
    EXPECT_EQ(go->GetComponent<RegistryProbe>(), added);
    EXPECT_EQ(TypeRegistry::Of(*added), &type);
}

TEST_F(TypeRegistryTest, ACloneCopiesFieldsAndRemapsReferencesIntoTheCopy) {
    GameObject* src = GameObject::Create("Src");
    auto* original = src->AddComponent<RegistryProbe>();
    original->count = 9;
    // A reference to the object being cloned is the case that needs remapping: the copy should
    // point at itself, not at the source.
    original->items = {src};
    original->Launch();
    GameObject* dst = GameObject::Create("Dst");
    const ComponentType& type = ProbeType();
    Component* clone = type.clone(*original, *dst);
    ASSERT_NE(clone, nullptr);
    auto* copy = static_cast<RegistryProbe*>(clone);
    EXPECT_EQ(copy->gameObject, dst);
    EXPECT_EQ(copy->count, 9);
    // References are redirected in this second pass. Fields that hold some offer a remap, and a
    // plain one such as count has null there, hence the test before the call. The function turns
    // src into dst and returns other objects unchanged, so a reference to something outside the
    // clone stays as it was.
    for (const FieldInfo* f : type.AllFields())
        if (f->remap) f->remap(copy, [&](Object* o) -> Object* { return o == src ? dst : o; });
    ASSERT_EQ(copy->items.size(), 1u);
    EXPECT_EQ(copy->items[0].get(), dst);
    EXPECT_EQ(original->items[0].get(), src);
    EXPECT_EQ(type.FindField("count")->remap, nullptr) << "a plain field needs no remap";
}

TEST_F(TypeRegistryTest, RegisteringANameTwiceKeepsTheFirstAndSaysSo) {
    LogCapture capture;
    const ComponentType* before = TypeRegistry::Find("RegistryProbe");
    // Commit is where the clash is reported. A different class is registered under the taken name,
    // so a replaced entry would show in the type index checked below.
    ComponentRegistration<RegistryProbeChild>("RegistryProbe").Field("extra", &RegistryProbeChild::extra).Commit();
    EXPECT_TRUE(capture.ErrorContains("'RegistryProbe' registered twice"));
    EXPECT_EQ(TypeRegistry::Find("RegistryProbe"), before);
    EXPECT_EQ(TypeRegistry::Find("RegistryProbe")->type, std::type_index(typeid(RegistryProbe)));
}

}  // namespace
