/*
 * Decompresses a zlib stream into a byte vector, with a cap on the output size. Zlib checks the
 * two header bytes, then runs Block until the block marked last, and finally compares the Adler-32
 * checksum. Block picks stored, fixed or dynamic coding, and the coded kinds share Codes, which
 * turns symbols into literal bytes or copies of earlier output. One BitReader carries the position
 * through all of it, so fields must be read in stream order. Bad input throws Damaged, which Zlib
 * catches and turns into an error message.
 */
#include "engine/render/Inflater.h"

#include <array>

#include "engine/render/ZlibStream.h"

namespace {
// Thrown only with string literals, so the pointer stays valid while the stack unwinds.
struct Damaged {
    const char* what;
};

class BitReader {
public:
    BitReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // Takes bits from the low end of each byte, and the first bit read becomes the lowest of the
    // result: a fresh byte 0x06 gives Bits(3) = 6. Bits(0) reads nothing and returns 0, which
    // codes without extra bits rely on.
    uint32_t Bits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (pos_ >= size_ * 8) throw Damaged{"the data ends early"};
            v |= static_cast<uint32_t>((data_[pos_ >> 3] >> (pos_ & 7)) & 1u) << i;
            ++pos_;
        }
        return v;
    }
    void AlignToByte() { pos_ = (pos_ + 7) & ~std::size_t{7}; }
    // Counts a partly read byte as used: after 9 bits this is 2.
    std::size_t bytePosition() const { return (pos_ + 7) >> 3; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Canonical Huffman decoding by code length (as in zlib's puff).
class Huffman {
public:
    // Sorts symbols by code length, then by value. Lengths {2, 1, 2} give symbols_ = {1, 0, 2}.
    // Each length must be at most 15, and 0 marks an unused symbol, which is why counts_[0] is
    // cleared.
    explicit Huffman(const uint8_t* lengths, int n) {
        counts_.fill(0);
        for (int i = 0; i < n; ++i) ++counts_[lengths[i]];
        counts_[0] = 0;
        std::array<int, 16> offsets{};
        for (int len = 1; len < 15; ++len) offsets[len + 1] = offsets[len] + counts_[len];
        symbols_.assign(static_cast<std::size_t>(n), 0);
        for (int s = 0; s < n; ++s)
            if (lengths[s]) symbols_[static_cast<std::size_t>(offsets[lengths[s]]++)] = static_cast<uint16_t>(s);
    }
    // Grows the code one bit at a time, first bit highest. `first` is the lowest code of the
    // current length and `index` its place in symbols_. With lengths {2, 1, 2}, bits 1, 1 miss at
    // length 1, leaving first = 2 and index = 1; at length 2 the code is 3, so the result is
    // symbols_[1 + 3 - 2] = 2.
    int Decode(BitReader& in) const {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= static_cast<int>(in.Bits(1));
            const int count = counts_[len];
            if (code - count < first) return symbols_[static_cast<std::size_t>(index + code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        throw Damaged{"an invalid Huffman code"};
    }

private:
    std::array<int, 16> counts_;
    std::vector<uint16_t> symbols_;
};

constexpr uint16_t kLengthBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Codes(BitReader& in, const Huffman& lit, const Huffman& dist, std::vector<uint8_t>& out, std::size_t limit) {
    for (;;) {
        const int sym = lit.Decode(in);
        if (sym < 256) {
            if (out.size() >= limit) throw Damaged{"the image data is larger than its header says"};
            out.push_back(static_cast<uint8_t>(sym));
        } else if (sym == 256) {
            return;
        } else {
            const int li = sym - 257;
            if (li >= 29) throw Damaged{"an invalid length code"};
            // Symbol 265 gives li = 8, base 11 and one extra bit, so a length of 11 or 12.
            const std::size_t length = kLengthBase[li] + in.Bits(kLengthExtra[li]);
            const int di = dist.Decode(in);
            if (di >= 30) throw Damaged{"an invalid distance code"};
            const std::size_t distance = kDistBase[di] + in.Bits(kDistExtra[di]);
            if (distance > out.size()) throw Damaged{"a back reference before the start"};
            if (out.size() + length > limit) throw Damaged{"the image data is larger than its header says"};
            // Copies byte by byte because the source may overlap what is being written: distance 1
            // with length 5 repeats the last byte five times.
            for (std::size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
        }
    }
}

void Block(BitReader& in, int type, std::vector<uint8_t>& out, std::size_t limit) {
    if (type == 0) {
        // A stored block's length starts on a byte boundary, so the bits left after the block
        // header are skipped.
        in.AlignToByte();
        const uint32_t length = in.Bits(16), check = in.Bits(16);
        // The second field is the complement of the first: length 5 needs 0xFFFA.
        if ((length ^ 0xFFFFu) != check) throw Damaged{"a stored block with a bad length"};
        if (out.size() + length > limit) throw Damaged{"the image data is larger than its header says"};
        for (uint32_t i = 0; i < length; ++i) out.push_back(static_cast<uint8_t>(in.Bits(8)));
    } else if (type == 1) {
        // The fixed code lengths never change, so both decoders are built once, on first use, and
        // kept.
        static const auto tables = [] {
            std::array<uint8_t, 288 + 30> l{};
            for (int i = 0; i < 288; ++i) l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            for (int i = 0; i < 30; ++i) l[288 + i] = 5;
            return l;
        }();
        static const Huffman lit(tables.data(), 288), dist(tables.data() + 288, 30);
        Codes(in, lit, dist, out, limit);
    } else if (type == 2) {
        const int hlit = static_cast<int>(in.Bits(5)) + 257, hdist = static_cast<int>(in.Bits(5)) + 1;
        const int hclen = static_cast<int>(in.Bits(4)) + 4;
        if (hlit > 286 || hdist > 30) throw Damaged{"too many codes in a dynamic block"};
        static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        uint8_t codeLengths[19] = {};
        // Lengths arrive in the sequence given by `order`; those past hclen stay 0, meaning
        // unused.
        for (int i = 0; i < hclen; ++i) codeLengths[order[i]] = static_cast<uint8_t>(in.Bits(3));
        const Huffman lengthCode(codeLengths, 19);
        std::vector<uint8_t> lengths;
        const std::size_t total = static_cast<std::size_t>(hlit + hdist);
        // Literal and distance lengths form one run, so a repeat may cross from one table into the
        // other. Symbols 0 to 15 are lengths themselves; 16 repeats the previous one 3 to 6 times,
        // 17 writes 3 to 10 zeros and 18 writes 11 to 138.
        while (lengths.size() < total) {
            const int sym = lengthCode.Decode(in);
            std::size_t repeat = 1;
            uint8_t value = static_cast<uint8_t>(sym);
            if (sym == 16) {
                if (lengths.empty()) throw Damaged{"a repeat with nothing to repeat"};
                value = lengths.back();
                repeat = 3 + in.Bits(2);
            } else if (sym == 17) {
                value = 0;
                repeat = 3 + in.Bits(3);
            } else if (sym == 18) {
                value = 0;
                repeat = 11 + in.Bits(7);
            }
            if (lengths.size() + repeat > total) throw Damaged{"code lengths run past their count"};
            lengths.insert(lengths.end(), repeat, value);
        }
        // Index 256 exists because hlit is at least 257. Without this code the loop in Codes could
        // never return normally.
        if (lengths[256] == 0) throw Damaged{"a block without an end code"};
        const Huffman lit(lengths.data(), hlit), dist(lengths.data() + hlit, hdist);
        Codes(in, lit, dist, out, limit);
    } else {
        throw Damaged{"an invalid block type"};
    }
}
}  // namespace

bool Inflater::Zlib(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out, std::string& error,
                    std::size_t limit) {
    out.clear();
    // Needs room for the header and checksum, the deflate method, a header divisible by 31 (0x789C
    // = 30876 = 31 * 996) and no preset dictionary.
    if (size < 6 || (data[0] & 0x0F) != 8 || ((data[0] << 8) | data[1]) % 31 != 0 || (data[1] & 0x20)) {
        error = "not a zlib stream";
        return false;
    }
    try {
        BitReader in(data + 2, size - 2);
        bool last = false;
        while (!last) {
            last = in.Bits(1) != 0;
            Block(in, static_cast<int>(in.Bits(2)), out, limit);
        }
        // The checksum starts at the next whole byte after the last block, highest byte first; the
        // 2 restores the header that the reader skipped.
        const std::size_t tail = 2 + in.bytePosition();
        if (tail + 4 > size) throw Damaged{"the checksum is missing"};
        const uint32_t expected = static_cast<uint32_t>(data[tail]) << 24 | static_cast<uint32_t>(data[tail + 1]) << 16 |
                                  static_cast<uint32_t>(data[tail + 2]) << 8 | data[tail + 3];
        if (ZlibStream::Adler32(out.data(), out.size()) != expected) throw Damaged{"the checksum does not match"};
    } catch (const Damaged& d) {
        error = std::string("damaged compressed data: ") + d.what;
        // Drops partial output, so a false return leaves `out` empty.
        out.clear();
        return false;
    }
    return true;
}
