#pragma once
// The getter and setter of the value a tween animates, kept together in one
// small buffer (on the heap only when the pair is large). Values travel as a
// Vector4 (float: x; Vector2: xy; Vector3: xyz; Color: rgba; Quaternion: xyzw)
// or as an int32_t, so the tween's arithmetic is the same for every type.
// The entry point of a frame's usual work, the lerp between two values and
// the setter, sits beside the buffer: a frame calls it without another load,
// and it works in the value's own type (a float tween lerps one float).

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"

template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, int32_t> ||
                                   std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                                   std::is_same_v<T, Color> || std::is_same_v<T, Quaternion>;

class TweenAccessor {
public:
    static constexpr std::size_t kCapacity = 48;  // two lambdas of three pointers each

    TweenAccessor() = default;
    TweenAccessor(const TweenAccessor&) = delete;
    TweenAccessor& operator=(const TweenAccessor&) = delete;
    ~TweenAccessor() { Reset(); }

    template <class T> static Vector4 Pack(const T& v) {
        if constexpr (std::is_same_v<T, float>) return {v, 0, 0, 0};
        else if constexpr (std::is_same_v<T, Vector2>) return {v.x, v.y, 0, 0};
        else if constexpr (std::is_same_v<T, Vector3>) return {v.x, v.y, v.z, 0};
        else if constexpr (std::is_same_v<T, Color>) return {v.r, v.g, v.b, v.a};
        else return {v.x, v.y, v.z, v.w};
    }
    template <class T> static T Unpack(const Vector4& v) {
        if constexpr (std::is_same_v<T, float>) return v.x;
        else if constexpr (std::is_same_v<T, Vector2>) return {v.x, v.y};
        else if constexpr (std::is_same_v<T, Vector3>) return {v.x, v.y, v.z};
        else if constexpr (std::is_same_v<T, Color>) return {v.x, v.y, v.z, v.w};
        else return Quaternion(v.w, v.x, v.y, v.z);
    }

    template <class T, class G, class S>
    void Bind(G&& getter, S&& setter) {
        static_assert(kTweenable<T>, "tweens animate float, int32_t, Vector2, Vector3, Color or Quaternion");
        struct Pair {
            std::decay_t<G> get;
            std::decay_t<S> set;
        };
        constexpr bool inlined = sizeof(Pair) <= kCapacity && alignof(Pair) <= alignof(std::max_align_t);
        using Storage = Stored<Pair, inlined>;
        static constexpr Ops ops = {
            [](void* b, const Vector4& v) {
                if constexpr (!std::is_same_v<T, int32_t>) Storage::Of(b).set(Unpack<T>(v));
            },
            [](void* b) -> Vector4 {
                if constexpr (std::is_same_v<T, int32_t>) return {};
                else return Pack<T>(static_cast<T>(Storage::Of(b).get()));
            },
            [](void* b) -> int32_t {
                if constexpr (std::is_same_v<T, int32_t>) return static_cast<int32_t>(Storage::Of(b).get());
                else return 0;
            },
            [](void* b, int32_t v) {
                if constexpr (std::is_same_v<T, int32_t>) Storage::Of(b).set(v);
            },
            [](void* b) { Storage::Destroy(b); },
        };
        Reset();
        Storage::Create(buffer_, Pair{std::forward<G>(getter), std::forward<S>(setter)});
        lerp_ = [](void* b, const Vector4& from, const Vector4& to, float t) {
            if constexpr (!std::is_same_v<T, int32_t> && !std::is_same_v<T, Quaternion>)
                Storage::Of(b).set(Lerp<T>(from, to, t));
        };
        ops_ = &ops;
    }

    void Reset() {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
        lerp_ = nullptr;
    }

    explicit operator bool() const { return ops_ != nullptr; }
    Vector4 Get() const { return ops_->get(buffer_); }
    void Set(const Vector4& v) const { ops_->set(buffer_, v); }
    // Sets from * (1 - t) + to * t, each channel of T worked alone: the same
    // bits as the Vector4 lerp. Not for int32_t or Quaternion values.
    void SetLerp(const Vector4& from, const Vector4& to, float t) const { lerp_(buffer_, from, to, t); }
    int32_t GetInt() const { return ops_->getInt(buffer_); }
    void SetInt(int32_t v) const { ops_->setInt(buffer_, v); }

private:
    struct Ops {
        void (*set)(void*, const Vector4&);
        Vector4 (*get)(void*);
        int32_t (*getInt)(void*);
        void (*setInt)(void*, int32_t);
        void (*destroy)(void*);
    };

    // The pair in the buffer itself, or on the heap with its address in the buffer.
    template <class P, bool Inline> struct Stored {
        static P& Of(void* b) {
            if constexpr (Inline) return *std::launder(static_cast<P*>(b));
            else return **static_cast<P**>(b);
        }
        static void Create(void* b, P&& pair) {
            if constexpr (Inline) ::new (b) P(std::move(pair));
            else *static_cast<P**>(b) = new P(std::move(pair));
        }
        static void Destroy(void* b) {
            if constexpr (Inline) Of(b).~P();
            else delete *static_cast<P**>(b);
        }
    };

    template <class T> static T Lerp(const Vector4& a, const Vector4& b, float t) {
        const float s = 1.0f - t;
        if constexpr (std::is_same_v<T, float>) return a.x * s + b.x * t;
        else if constexpr (std::is_same_v<T, Vector2>) return {a.x * s + b.x * t, a.y * s + b.y * t};
        else if constexpr (std::is_same_v<T, Vector3>)
            return {a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t};
        else return {a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t};
    }

    void (*lerp_)(void*, const Vector4&, const Vector4&, float) = nullptr;
    const Ops* ops_ = nullptr;
    alignas(std::max_align_t) mutable unsigned char buffer_[kCapacity];
};
