/*
 * Turns a byte buffer into a complete zlib stream in one pass. Compress walks the input, finds
 * earlier copies of the next bytes through hash chains, and passes its choice to Literal or Match,
 * which encode it through one shared BitWriter into the output vector. The end-of-block symbol, a
 * flush to a byte boundary and the checksum of the uncompressed input close the stream, in that
 * order.
 */
#include "engine/render/ZlibStream.h"

#include <algorithm>

namespace {
constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kMaxChain = 48;
constexpr int kHashBits = 15;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    // Values go out least significant bit first.
    void Bits(uint32_t value, int count) {
        // Fewer than 8 bits are left over from earlier calls. The value must have no bits at or
        // above count, or they would be ORed into whatever is written next.
        acc_ |= static_cast<uint64_t>(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            filled_ -= 8;
        }
    }
    // Huffman codes go out most significant bit first.
    void Code(uint32_t code, int length) {
        // Bits sends the low bit first, so the code is mirrored beforehand: 0x30 in 8 bits becomes
        // 0x0C.
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    void Flush() {
        if (filled_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
        acc_ = 0;
        filled_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int filled_ = 0;
};

void Literal(BitWriter& w, int symbol) {
    if (symbol < 144) w.Code(0x30 + symbol, 8);
    else if (symbol < 256) w.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280) w.Code(symbol - 256, 7);
    else w.Code(0xC0 + symbol - 280, 8);
}

// Length 20 at distance 100: base 19 is entry 12, giving symbol 269 and the value 1 in 2 extra
// bits; base 97 is entry 13, giving code 13 and the value 3 in 5 extra bits.
void Match(BitWriter& w, int length, int distance) {
    int li = 28;
    while (kLengthBase[li] > length) --li;
    Literal(w, 257 + li);
    w.Bits(static_cast<uint32_t>(length - kLengthBase[li]), kLengthExtra[li]);
    int di = 29;
    while (kDistBase[di] > distance) --di;
    w.Code(static_cast<uint32_t>(di), 5);
    w.Bits(static_cast<uint32_t>(distance - kDistBase[di]), kDistExtra[di]);
}

// Reads three bytes, so callers first check that three are left; the top 15 bits of the product
// index head.
uint32_t Hash3(const uint8_t* p) {
    const uint32_t v = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}
}  // namespace

uint32_t ZlibStream::Adler32(const uint8_t* data, std::size_t size) {
    uint32_t a = 1, b = 0;
    while (size > 0) {
        // 5552 bytes is the most that cannot overflow b before the modulo.
        const std::size_t n = std::min<std::size_t>(size, 5552);
        for (std::size_t i = 0; i < n; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        data += n;
        size -= n;
    }
    return b << 16 | a;
}

std::vector<uint8_t> ZlibStream::Compress(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> out{0x78, 0x01};  // deflate, 32 KiB window, no dictionary; 0x7801 % 31 == 0
    out.reserve(size / 3 + 64);
    BitWriter w(out);
    w.Bits(1, 1);  // final block
    w.Bits(1, 2);  // fixed Huffman codes

    // head holds the newest position for each hash and prev the one before it, in a ring indexed
    // by position modulo the window; -1 ends a chain.
    std::vector<int32_t> head(std::size_t{1} << kHashBits, -1);
    std::vector<int32_t> prev(kWindow, -1);
    auto insert = [&](std::size_t pos) {
        if (pos + kMinMatch > size) return;
        const uint32_t h = Hash3(data + pos);
        prev[pos % kWindow] = head[h];
        head[h] = static_cast<int32_t>(pos);
    };

    std::size_t pos = 0;
    while (pos < size) {
        int bestLength = 0, bestDistance = 0;
        if (pos + kMinMatch <= size) {
            const int limit = static_cast<int>(std::min<std::size_t>(kMaxMatch, size - pos));
            int32_t candidate = head[Hash3(data + pos)];
            for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain) {
                const int distance = static_cast<int>(pos) - candidate;
                if (distance > kWindow - 1 || distance <= 0) break;
                const uint8_t* a = data + candidate;
                const uint8_t* b = data + pos;
                // A longer match must also agree at this index, so one comparison can reject the
                // candidate. bestLength is still below limit here, which keeps both reads inside
                // the input.
                if (a[bestLength] == b[bestLength]) {
                    // The two ranges may overlap: "aaaa" becomes one literal and a match of length
                    // 3 at distance 1.
                    int length = 0;
                    while (length < limit && a[length] == b[length]) ++length;
                    // On a tie the nearer candidate stays, which never needs more distance bits.
                    if (length > bestLength) {
                        bestLength = length;
                        bestDistance = distance;
                        if (length == limit) break;
                    }
                }
                const int32_t next = prev[static_cast<std::size_t>(candidate) % kWindow];
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLength >= kMinMatch) {
            Match(w, bestLength, bestDistance);
            // Positions inside the match are indexed too, so later matches can refer to them.
            for (int i = 0; i < bestLength; ++i) insert(pos + static_cast<std::size_t>(i));
            pos += static_cast<std::size_t>(bestLength);
        } else {
            Literal(w, data[pos]);
            insert(pos);
            ++pos;
        }
    }
    // Empty input comes straight here and yields 78 01 03 00 00 00 00 01.
    Literal(w, 256);
    w.Flush();
    const uint32_t adler = Adler32(data, size);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
    return out;
}
