#pragma once
// Names of an enumeration's values, for scene files and bindings:
//   REGISTER_ENUM(Mode, {Mode::Glide, "Glide"}, {Mode::Dive, "Dive"});

#include <utility>
#include <vector>

template <class E>
struct EnumNames;  // specialise with: static const std::vector<std::pair<E, const char*>>& list();

#define REGISTER_ENUM(E, ...)                                                     \
    template <>                                                                   \
    struct EnumNames<E> {                                                         \
        static const std::vector<std::pair<E, const char*>>& list() {             \
            static const std::vector<std::pair<E, const char*>> l{__VA_ARGS__};   \
            return l;                                                             \
        }                                                                         \
    }
