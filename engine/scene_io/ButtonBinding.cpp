/*
 * Reads, checks, writes, re-points and runs the click bindings of buttons. Reading checks the
 * component type, the operation and the argument against the type registry at once; the target can
 * only be resolved later, so a deferred reference stores it and then checks that it carries the
 * component. The argument codec keeps the kind the JSON value has, and FitArgument then brings it
 * to the kind the operation takes. Invoke looks up the target, type, operation and component again
 * on each call, since objects may have gone since loading.
 */
#include "engine/scene_io/ButtonBinding.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/scene_io/ComponentLookup.h"

namespace {
const bool registered = StructRegistration<ButtonBinding>("ButtonBinding")
                            .Field("target", &ButtonBinding::target)
                            .Field("component", &ButtonBinding::component)
                            .Field("op", &ButtonBinding::op)
                            .Field("arg", &ButtonBinding::arg)
                            .Commit();

// Lists the type's own operations first, then those of its registered bases, so the error message
// also offers inherited ones. A name registered at two levels appears twice.
std::string OperationNames(const ComponentType& type) {
    std::string names;
    for (const ComponentType* t = &type; t; t = t->base ? TypeRegistry::Find(*t->base) : nullptr)
        for (const OpInfo& op : t->ops) names += (names.empty() ? "" : ", ") + op.name;
    return names.empty() ? "none" : names;
}

const char* ArgumentKind(OpInfo::Arg arg) {
    switch (arg) {
        case OpInfo::Arg::None: return "no argument";
        case OpInfo::Arg::Int: return "an integer";
        case OpInfo::Arg::Float: return "a number";
        case OpInfo::Arg::Bool: return "true or false";
        case OpInfo::Arg::String: return "a string";
        case OpInfo::Arg::Object: return "an object {\"ref\": path}";
    }
    // Reached only by a value outside the enum; the switch has no default, which lets the compiler
    // warn when a new kind is added.
    return "?";
}

// Brings a number to the operation's own kind (3 for a float operation,
// 2.0 for an integer one) and refuses any other mismatch.
bool FitArgument(const OpInfo& op, OpArgument& a, std::string& error) {
    // A reference, so a conversion below changes the binding's stored argument and Invoke later
    // passes the converted value.
    auto& v = a.value;
    bool fits = false;
    switch (op.arg) {
        case OpInfo::Arg::None: fits = std::holds_alternative<std::monostate>(v); break;
        case OpInfo::Arg::Int:
            // Only whole numbers below 2.0e9 in size are converted, which keeps the cast within
            // int32_t (up to 2147483647). 2.0 becomes 2, while 2.5 stays a float and is refused by
            // the test that follows. NaN and infinity fail these conditions too.
            if (auto* f = std::get_if<float>(&v); f && std::floor(*f) == *f && std::fabs(*f) < 2.0e9f)
                v = static_cast<int32_t>(*f);
            fits = std::holds_alternative<int32_t>(v);
            break;
        case OpInfo::Arg::Float:
            // A float holds whole numbers exactly only up to 16777216; a larger integer may be
            // rounded, as 16777217 is to 16777216.
            if (auto* i = std::get_if<int32_t>(&v)) v = static_cast<float>(*i);
            fits = std::holds_alternative<float>(v);
            break;
        case OpInfo::Arg::Bool: fits = std::holds_alternative<bool>(v); break;
        case OpInfo::Arg::String: fits = std::holds_alternative<std::string>(v); break;
        case OpInfo::Arg::Object: fits = std::holds_alternative<Ref<GameObject>>(v); break;
    }
    if (!fits) error = "operation '" + op.name + "' takes " + ArgumentKind(op.arg);
    return fits;
}
}  // namespace

bool ButtonBinding::Invoke() const {
    const std::string what = "button binding " + component + "." + op;
    GameObject* go = target.get();
    if (!go) {
        Debug::LogError(what + ": the target object is gone");
        return false;
    }
    // Looked up by name here and not kept from loading, so a binding filled in by code without
    // Read gets the same checks.
    const ComponentType* type = TypeRegistry::Find(component);
    const OpInfo* info = type ? type->FindOp(op) : nullptr;
    if (!info) {
        Debug::LogError(what + ": no such registered operation");
        return false;
    }
    Component* c = ComponentLookup::Find(*go, *type);
    if (!c) {
        Debug::LogError(what + ": object '" + go->Path() + "' has no component '" + component + "'");
        return false;
    }
    // The argument goes in as stored. Its kind was fitted in Read, so code that sets `arg` itself
    // has to choose the kind the operation takes.
    info->invoke(*c, arg);
    return true;
}

void FieldCodec<OpArgument>::Read(const Json& j, OpArgument& out, FieldReader& r) {
    auto& v = out.value;
    if (j.is_null()) {
        v = std::monostate{};
    } else if (j.is_boolean()) {
        // The integer test has to come before the general number test, which integers pass as
        // well: 3 is stored as int32_t and 3.0 as float. The kind the operation wants is not known
        // here.
        v = j.get<bool>();
    } else if (j.is_number_integer()) {
        int32_t i = 0;
        FieldCodec<int32_t>::Read(j, i, r);
        v = i;
    } else if (j.is_number()) {
        v = j.get<float>();
    } else if (j.is_string()) {
        v = j.get<std::string>();
    } else if (j.is_object() && j.size() == 1 && j.contains("ref")) {
        const Json& path = j["ref"];
        if (!path.is_string() && !path.is_number_integer())
            return r.Fail("expected {\"ref\": path or id}");
        // The empty reference gives the argument its object kind right away, because FitArgument
        // tests the kind before the deferred call has found the object. That call writes through
        // `out`, so the argument must stay at its address until references are resolved; a vector
        // of bindings must not reallocate in between.
        v = Ref<GameObject>();
        r.DeferRef(path, [&out](GameObject* go, std::string&) {
            out.value = Ref<GameObject>(go);
            return true;
        });
    } else {
        r.Fail("expected an argument: integer, number, true/false, string or {\"ref\": path}");
    }
}

Json FieldCodec<OpArgument>::Write(const OpArgument& a) {
    return std::visit(
        [](const auto& v) -> Json {
            using V = std::decay_t<decltype(v)>;
            // An object reference needs the {"ref": ...} wrapper, since a bare path would be read
            // back as a plain string argument.
            if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<V, Ref<GameObject>>) return Json{{"ref", FieldCodec<Ref<GameObject>>::Write(v)}};
            else return v;
        },
        a.value);
}

void FieldCodec<OpArgument>::Remap(OpArgument& a, const RefRemap& m) {
    // The other kinds hold plain values, which mean the same in a copy.
    if (auto* ref = std::get_if<Ref<GameObject>>(&a.value)) FieldCodec<Ref<GameObject>>::Remap(*ref, m);
}

void FieldCodec<ButtonBinding>::Read(const Json& j, ButtonBinding& out, FieldReader& r) {
    if (!j.is_object()) return r.Fail("expected a binding {\"target\": ..., \"component\": ..., \"op\": ...}");
    // Starts from an empty binding, so a key absent from the JSON leaves no value of an earlier
    // read behind.
    out = ButtonBinding{};
    // Only noted during the loop and resolved at the end: keys may come in any order, and checking
    // the target needs the component type.
    const Json* target = nullptr;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "target") {
            target = &it.value();
        } else if (key == "component" || key == "op") {
            if (!it.value().is_string()) return r.Fail("binding '" + key + "' must be a string");
            (key == "op" ? out.op : out.component) = it.value().get<std::string>();
        } else if (key == "arg") {
            FieldCodec<OpArgument>::Read(it.value(), out.arg, r);
        } else {
            return r.Fail("unknown key '" + key + "' in a binding (keys: target, component, op, arg)");
        }
    }
    if (!target || target->is_null()) return r.Fail("binding without a 'target'");
    if (!target->is_string() && !target->is_number_integer())
        return r.Fail("binding 'target' must be a path or an id");
    if (out.component.empty()) return r.Fail("binding without a 'component'");
    if (out.op.empty()) return r.Fail("binding without an 'op'");
    const ComponentType* type = TypeRegistry::Find(out.component);
    if (!type) return r.Fail("unknown component type '" + out.component + "'");
    const OpInfo* op = type->FindOp(out.op);
    if (!op)
        return r.Fail("unknown operation '" + out.op + "' of '" + type->name + "' (operations: " +
                      OperationNames(*type) + ")");
    std::string error;
    // This may change `out.arg`: "arg": 3 for a float operation is stored as 3.0. A binding
    // without "arg" holds the empty kind, which fits only an operation that takes no argument.
    if (!FitArgument(*op, out.arg, error)) return r.Fail(error);
    // Runs once the path can be resolved, after this function has returned, so the binding must
    // not move until then. The target is assigned before the component check and stays set when
    // that check fails.
    r.DeferRef(*target, [&out, type](GameObject* go, std::string& err) {
        out.target = go;
        if (ComponentLookup::Find(*go, *type)) return true;
        err = "object '" + go->Path() + "' has no component '" + type->name + "'";
        return false;
    });
}

Json FieldCodec<ButtonBinding>::Write(const ButtonBinding& b) {
    Json o{{"target", FieldCodec<Ref<GameObject>>::Write(b.target)}, {"component", b.component}, {"op", b.op}};
    // The key is left out for an empty argument; reading the result gives the empty kind again.
    if (!std::holds_alternative<std::monostate>(b.arg.value)) o["arg"] = FieldCodec<OpArgument>::Write(b.arg);
    return o;
}

void FieldCodec<ButtonBinding>::Remap(ButtonBinding& b, const RefRemap& m) {
    FieldCodec<Ref<GameObject>>::Remap(b.target, m);
    FieldCodec<OpArgument>::Remap(b.arg, m);
}
