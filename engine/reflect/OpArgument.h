#pragma once
// The argument of a button binding.

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

struct OpArgument {
    std::variant<std::monostate, int32_t, float, bool, std::string, Ref<GameObject>> value;
};
