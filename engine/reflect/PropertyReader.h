#pragma once
// The reader a property's value goes through on its way to the setter.

#include <functional>
#include <string>
#include <utility>

#include "engine/reflect/FieldReader.h"

// Reads a property's value for its setter. References are bound after the
// whole file is read, so the value lives on beside its binders and the setter
// runs again once each has bound. A value that failed is never set.
class PropertyReader : public FieldReader {
public:
    PropertyReader(FieldReader& inner, std::function<void()> reapply) : inner_(inner), reapply_(std::move(reapply)) {}
    void Fail(const std::string& message) override {
        failed_ = true;
        inner_.Fail(message);
    }
    void DeferRef(const Json& value, Binder bind) override {
        inner_.DeferRef(value, [bind = std::move(bind), reapply = reapply_](GameObject* target, std::string& error) {
            if (!bind(target, error)) return false;
            reapply();
            return true;
        });
    }
    bool failed() const { return failed_; }

private:
    FieldReader& inner_;
    std::function<void()> reapply_;
    bool failed_ = false;
};
