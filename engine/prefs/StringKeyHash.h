#pragma once
// Hash for string-keyed maps that can be searched with a std::string_view or a
// literal without building a std::string first. Pair it with std::equal_to<>.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct StringKeyHash {
    using is_transparent = void;

    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    std::size_t operator()(const std::string& key) const noexcept { return (*this)(std::string_view(key)); }
    std::size_t operator()(const char* key) const noexcept { return (*this)(std::string_view(key)); }
};
