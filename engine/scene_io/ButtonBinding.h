#pragma once
// One entry of a button's click list: call operation `op` of the component
// registered as `component` on `target`, with an optional argument.
//
// For the Button widget: declare `std::vector<ButtonBinding> onClick;`,
// register it with `.Field("onClick", &Button::onClick)`, and on a click call
// `Invoke()` on each entry in order (iterate over a copy of the list if an
// operation may change it). Everything else is done here: reading from scene
// files with load-time checks (the type exists, the operation exists on it,
// the argument fits, the target object carries the component), re-pointing the
// target and an object argument on Instantiate, and a logged error instead of a
// crash when the target is gone at click time.
//
// In a scene file:
//   {"target": "Canvas/Pause", "component": "Lamp", "op": "Toggle"}
//   {"target": "#handler", "component": "Lamp", "op": "SetBrightness", "arg": 3}
//   {"target": ".", "component": "Menu", "op": "ShowLabel", "arg": {"ref": "Label"}}
// `arg` may be an integer, a number, true/false, a string or {"ref": path}.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"

struct ButtonBinding {
    Ref<GameObject> target;  // none once the object is destroyed
    std::string component;   // registered type name on the target
    std::string op;          // registered operation of that type
    OpArgument arg;          // empty for operations without argument

    // False, with an error logged, when the target or its component is gone.
    bool Invoke() const;
};

// An operation argument: 3, 0.5, true, "text" or {"ref": path}.
// Declared here because ButtonBinding is its only user; a field of type
// OpArgument must see this header.
template <>
struct FieldCodec<OpArgument> {
    static void Read(const Json& j, OpArgument& out, FieldReader& r);
    static Json Write(const OpArgument& v);
    static void Remap(OpArgument& v, const RefRemap& m);
};

template <>
struct FieldCodec<ButtonBinding> {
    static void Read(const Json& j, ButtonBinding& out, FieldReader& r);
    static Json Write(const ButtonBinding& v);
    static void Remap(ButtonBinding& v, const RefRemap& m);
};
