#pragma once
// What a field's reader reports to the file loader, and the JSON values it reads.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class GameObject;

using Json = nlohmann::json;

// What a field's reader reports to the file loader.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // The value does not fit the field; the load fails with this message.
    virtual void Fail(const std::string& message) = 0;
    // `value` names an object (path or id); `bind` runs once the whole file is
    // read, with the object found, and returns false with `error` set when the
    // object does not fit (no such component).
    using Binder = std::function<bool(GameObject* target, std::string& error)>;
    virtual void DeferRef(const Json& value, Binder bind) = 0;
};
