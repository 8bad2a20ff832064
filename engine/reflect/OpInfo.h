#pragma once
// A bindable operation of a registered component (a button's action).

#include <functional>
#include <string>

#include "engine/reflect/OpArgument.h"

class Component;

struct OpInfo {
    enum class Arg { None, Int, Float, Bool, String, Object };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(Component& target, const OpArgument& argument)> invoke;
};
