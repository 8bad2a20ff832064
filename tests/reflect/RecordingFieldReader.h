#pragma once
// A FieldReader that keeps the failures and the deferred references, so a
// test can bind them to objects of its choosing.

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

class RecordingFieldReader : public FieldReader {
public:
    struct Deferred {
        Json value;
        Binder bind;
    };
    void Fail(const std::string& message) override { failures.push_back(message); }
    void DeferRef(const Json& value, Binder bind) override { deferred.push_back({value, std::move(bind)}); }

    std::vector<std::string> failures;
    std::vector<Deferred> deferred;
};
