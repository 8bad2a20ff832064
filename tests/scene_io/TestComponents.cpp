/*
 * Registers the test structs and components under the names scene JSON uses, so that their fields
 * can be set and their operations called by name. Each registration chain runs as the initializer
 * of a static bool, so no test has to call it.
 */
#include "tests/scene_io/TestComponents.h"

#include "engine/reflect/TypeRegistry.h"

// Null until a fixture points it at its own list; Record drops calls while it is null.
std::vector<std::string>* HookLog::sink = nullptr;

namespace {
// Comes before SioProbe, whose links field is a list of these; the initializers run in order of
// definition.
const bool link = StructRegistration<SioLink>("SioLink")
                      .Field("weight", &SioLink::weight)
                      .Field("to", &SioLink::to)
                      .Commit();

}  // namespace

template <>
const bool ComponentTable<SioProbe>::registered = ComponentRegistration<SioProbe>("SioProbe")
                       .Field("count", &SioProbe::count)
                       .Field("speed", &SioProbe::speed)
                       .Field("flag", &SioProbe::flag)
                       .Field("label", &SioProbe::label)
                       .Field("tint", &SioProbe::tint)
                       .Field("spin", &SioProbe::spin)
                       .Field("target", &SioProbe::target)
                       .Field("peer", &SioProbe::peer)
                       .Field("anchor", &SioProbe::anchor)
                       .Field("items", &SioProbe::items)
                       .Field("links", &SioProbe::links)
                       .Commit();

template <>
const bool ComponentTable<SioPanel>::registered =
    ComponentRegistration<SioPanel>("SioPanel").Field("onClick", &SioPanel::onClick).Commit();

// The operations differ in parameter: none, int, float, bool, string and object.
template <>
const bool ComponentTable<SioCounter>::registered = ComponentRegistration<SioCounter>("SioCounter")
                         .Field("total", &SioCounter::total)
                         .Op("Bump", &SioCounter::Bump)
                         .Op("Add", &SioCounter::Add)
                         .Op("Scale", &SioCounter::Scale)
                         .Op("Toggle", &SioCounter::Toggle)
                         .Op("Say", &SioCounter::Say)
                         .Op("Pick", &SioCounter::Pick)
                         .Commit();

// Its copy constructor is deleted, so registration must compile for a type that can't be copied.
template <>
const bool ComponentTable<SioLocked>::registered = ComponentRegistration<SioLocked>("SioLocked").Commit();
