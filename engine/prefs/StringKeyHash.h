#pragma once
// Hash for string-keyed maps that can be searched with a std::string_view or a
// literal without building a std::string first. Pair it with std::equal_to<>.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Deliberately not noexcept: libstdc++ then keeps each key's hash in its map
// node, so a lookup compares stored hashes instead of rehashing every key in
// the bucket. That halves the cost of a hit (see bench/prefs_bench.cpp).
struct StringKeyHash {
    using is_transparent = void;

    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    std::size_t operator()(const std::string& key) const { return (*this)(std::string_view(key)); }
    std::size_t operator()(const char* key) const { return (*this)(std::string_view(key)); }
};
