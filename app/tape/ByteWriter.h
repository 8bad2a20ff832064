#pragma once
// Appends the tape file's primitives to a byte string: little-endian fixed
// widths, unsigned LEB128 varints, zigzag-signed varints and length-prefixed
// strings.

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

class ByteWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) { Fixed(v, 2); }
    void U32(uint32_t v) { Fixed(v, 4); }
    void I32(int32_t v) { Fixed(static_cast<uint32_t>(v), 4); }
    void F32(float v) { Fixed(std::bit_cast<uint32_t>(v), 4); }
    void Var(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    // Small magnitudes of either sign take few bytes: 0, -1, 1, -2, ... become 0, 1, 2, 3, ...
    void SignedVar(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void String(std::string_view s) {
        Var(s.size());
        bytes_.append(s);
    }
    void Raw(std::string_view s) { bytes_.append(s); }

    const std::string& bytes() const { return bytes_; }
    std::string Take() { return std::move(bytes_); }

private:
    void Fixed(uint32_t v, int width) {
        for (int i = 0; i < width; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }

    std::string bytes_;
};
