#pragma once
// A callable kept inside the owner when it fits in Capacity bytes (lambdas
// capturing a few pointers, a Ref, or a whole std::function), on the heap
// otherwise. Storing one allocates at most once; calling it never does.
// Neither copyable nor movable: it lives in pooled tween storage.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <class Signature, std::size_t Capacity = 32>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    template <class F>
    void Emplace(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(std::is_invocable_r_v<R, Fn&, Args...>, "the callable does not take these arguments");
        Reset();
        if constexpr (sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<Fn>) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            call_ = [](void* p, Args... args) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(args)...); };
            destroy_ = [](void* p) { static_cast<Fn*>(p)->~Fn(); };
            target_ = buffer_;
        } else {
            target_ = new Fn(std::forward<F>(f));
            call_ = [](void* p, Args... args) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(args)...); };
            destroy_ = [](void* p) { delete static_cast<Fn*>(p); };
        }
    }

    void Reset() {
        if (destroy_) destroy_(target_);
        call_ = nullptr;
        destroy_ = nullptr;
        target_ = nullptr;
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

private:
    using Call = R (*)(void*, Args...);
    using Destroy = void (*)(void*);

    Call call_ = nullptr;
    Destroy destroy_ = nullptr;
    void* target_ = nullptr;  // buffer_ or a heap copy
    alignas(std::max_align_t) unsigned char buffer_[Capacity];
};
