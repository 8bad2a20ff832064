#pragma once
// Names an object's slot in the object table and its serial number.

#include <cstdint>

struct ObjectHandle {
    uint32_t slot = 0;
    uint32_t serial = 0;  // 0: no object
    bool operator==(const ObjectHandle&) const = default;
};
