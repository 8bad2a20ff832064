#pragma once
// Base of everything a Ref can point at: game objects and components.
// Each live object owns a slot in one table; a handle names the slot and the
// object's serial number, which is never reused, so a handle to a destroyed
// object can never match a later one.

#include <cstdint>
#include <vector>

#include "engine/core/ObjectHandle.h"


class Object {
public:
    Object();
    // A copy is a new object with its own handle.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle handle() const { return handle_; }

    // The live object behind a handle, or null.
    static Object* Lookup(ObjectHandle h) {
        if (h.serial == 0 || h.slot >= table_.size()) return nullptr;
        const Entry& e = table_[h.slot];
        return e.serial == h.serial ? e.object : nullptr;
    }

private:
    struct Entry {
        Object* object = nullptr;
        uint32_t serial = 0;
    };
    void Register();

    ObjectHandle handle_;
    static inline std::vector<Entry> table_;
    static inline std::vector<uint32_t> free_;
    static inline uint32_t nextSerial_ = 1;
};
