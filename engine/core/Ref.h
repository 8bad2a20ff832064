#pragma once
// A weak reference to a game object or component. It reads as none once the
// target is destroyed, including when the target's scene is unloaded. Every
// reference held across frames is a Ref.

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::Lookup(handle_)); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Identity of the target, also after it is gone.
    ObjectHandle handle() const { return handle_; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    // Exact for a plain pointer, so `ref == ptr` does not tie with the
    // built-in pointer comparison.
    bool operator==(T* p) const requires(!std::is_const_v<T>) { return get() == p; }

private:
    ObjectHandle handle_;
};
