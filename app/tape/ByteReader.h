#pragma once
// Reads what ByteWriter wrote, never past the end: the first read that does
// not fit, or a varint longer than its type, marks the reader failed, and
// every read after that returns 0. The caller checks failed() once a part is read.

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    uint8_t U8() {
        if (at_ >= bytes_.size()) {
            failed_ = true;
            return 0;
        }
        return static_cast<uint8_t>(bytes_[at_++]);
    }
    uint16_t U16() { return static_cast<uint16_t>(Fixed(2)); }
    uint32_t U32() { return Fixed(4); }
    int32_t I32() { return static_cast<int32_t>(Fixed(4)); }
    float F32() { return std::bit_cast<float>(Fixed(4)); }
    uint64_t Var() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = U8();
            if (failed_) return 0;
            if (shift == 63 && b > 1) break;  // bits past the 64th
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        failed_ = true;
        return 0;
    }
    int64_t SignedVar() {
        const uint64_t v = Var();
        return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
    // At most `maxLength` bytes; a longer one fails the reader.
    std::string String(std::size_t maxLength) {
        const uint64_t n = Var();
        if (failed_ || n > maxLength || n > bytes_.size() - at_) {
            failed_ = true;
            return {};
        }
        std::string s(bytes_.substr(at_, n));
        at_ += n;
        return s;
    }
    // Marks the reader failed, for a value that was read but makes no sense.
    void Fail() { failed_ = true; }

    bool failed() const { return failed_; }
    bool atEnd() const { return at_ == bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - at_; }

private:
    uint32_t Fixed(int width) {
        uint32_t v = 0;
        for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
        return failed_ ? 0 : v;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};
