/*
 * Turns a PNG held in memory into RGBA pixels. Decode walks the chunks, joins the IDAT bodies,
 * passes what follows the two-byte zlib header to an Inflater, compares the Adler-32 behind the
 * compressed data and then rebuilds the rows from top to bottom. An Inflater serves one stream:
 * its bit position and output carry on from block to block, because a block may copy bytes that an
 * earlier one produced. Its consumedBytes() is read after Run() to find the checksum. Detected
 * faults are thrown, so no partly decoded image is returned.
 */
#pragma once
// Reads back the PNG files the engine writes (8-bit RGB or RGBA, not
// interlaced): checks the signature and every chunk's CRC, inflates the
// image data (stored, fixed and dynamic Huffman blocks) and undoes the row
// filters. Independent of the writer's code on purpose.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/PixelImage.h"

namespace png_test {

inline uint32_t Crc(const uint8_t* p, std::size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in just for set bits, without a branch: 2 becomes 1, and 1 becomes 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

class Inflater {
public:
    explicit Inflater(const std::vector<uint8_t>& in) : in_(in) {}

    // Each block starts with a last-block flag and a two-bit type. The bits 1, 1, 0 therefore mean
    // a final block of type 1, with fixed codes.
    std::vector<uint8_t> Run() {
        bool last = false;
        while (!last) {
            last = Bits(1);
            const uint32_t type = Bits(2);
            if (type == 0) Stored();
            else if (type == 1) Fixed();
            else if (type == 2) Dynamic();
            else throw std::runtime_error("bad block type");
        }
        return out_;
    }
    // Rounds up, since a byte that was partly read is used up: after 17 bits the result is 3. The
    // zlib checksum starts at the next whole byte.
    std::size_t consumedBytes() const { return (bit_ + 7) / 8; }

private:
    // A canonical code: counts[n] is how many codes have n bits, and symbols lists the used
    // symbols by code length, then by value. The codes themselves follow from these two and are
    // not stored.
    struct Huffman {
        std::vector<uint16_t> counts, symbols;
    };
    // Takes bits from the low end of each byte and puts the first one lowest in the result. From
    // the byte 0b00000110, Bits(1) gives 0 and then Bits(2) gives 3. Bits(0) returns 0 and reads
    // nothing, which the extra-bit tables rely on.
    uint32_t Bits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (bit_ / 8 >= in_.size()) throw std::runtime_error("out of data");
            v |= static_cast<uint32_t>((in_[bit_ / 8] >> (bit_ % 8)) & 1u) << i;
            ++bit_;
        }
        return v;
    }
    // For the lengths {2, 1, 0, 2}, one code has 1 bit and two have 2, so offsets[1] is 0,
    // offsets[2] is 1 and symbols begins 1, 0, 3. Lengths must stay below 16, the size of counts.
    static Huffman Build(const std::vector<uint8_t>& lengths) {
        Huffman h;
        h.counts.assign(16, 0);
        for (uint8_t l : lengths) ++h.counts[l];
        // Length 0 marks an unused symbol. Left in, these would shift the offsets and leave a gap
        // at the front of symbols.
        h.counts[0] = 0;
        std::vector<uint16_t> offsets(16, 0);
        for (int i = 1; i < 16; ++i) offsets[i] = offsets[i - 1] + h.counts[i - 1];
        h.symbols.assign(lengths.size(), 0);
        for (std::size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s]) h.symbols[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
        return h;
    }
    // Reads a code one bit at a time, highest bit first. first is the lowest code of the current
    // length and index is where that length starts in symbols. With the table from the example in
    // Build, the bits 1, 1 match nothing at length 1; at length 2 code is 3, first is 2 and index
    // is 1, so the result is symbols[2], which is 3.
    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= static_cast<int>(Bits(1));
            const int count = h.counts[len];
            if (code - count < first) return h.symbols[static_cast<std::size_t>(index + (code - first))];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        throw std::runtime_error("bad code");
    }
    void Stored() {
        // Stored data starts on a byte boundary: bit 3 moves to 8, while 8 stays where it is.
        bit_ = (bit_ + 7) / 8 * 8;
        const uint32_t len = Bits(16), nlen = Bits(16);
        if ((len ^ 0xFFFF) != nlen) throw std::runtime_error("bad stored length");
        for (uint32_t i = 0; i < len; ++i) out_.push_back(static_cast<uint8_t>(Bits(8)));
    }
    void Fixed() {
        std::vector<uint8_t> l(288);
        for (int i = 0; i < 144; ++i) l[i] = 8;
        for (int i = 144; i < 256; ++i) l[i] = 9;
        for (int i = 256; i < 280; ++i) l[i] = 7;
        for (int i = 280; i < 288; ++i) l[i] = 8;
        // Five bits could name 32 distances but 30 are defined, so the patterns 30 and 31 match
        // nothing in Decode and end in an error.
        Codes(Build(l), Build(std::vector<uint8_t>(30, 5)));
    }
    void Dynamic() {
        const int hlit = static_cast<int>(Bits(5)) + 257, hdist = static_cast<int>(Bits(5)) + 1;
        const int hclen = static_cast<int>(Bits(4)) + 4;
        static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        std::vector<uint8_t> cl(19, 0);
        // Code lengths arrive in this fixed order, and those not sent stay 0, meaning unused.
        for (int i = 0; i < hclen; ++i) cl[order[i]] = static_cast<uint8_t>(Bits(3));
        const Huffman clh = Build(cl);
        std::vector<uint8_t> lengths;
        // Literal and distance lengths form one sequence, so a repeat may run across the border at
        // hlit; it is split after the loop.
        while (static_cast<int>(lengths.size()) < hlit + hdist) {
            const int sym = Decode(clh);
            if (sym < 16) lengths.push_back(static_cast<uint8_t>(sym));
            else if (sym == 16) {
                if (lengths.empty()) throw std::runtime_error("repeat with nothing before");
                const uint8_t prev = lengths.back();
                for (uint32_t r = 3 + Bits(2); r > 0; --r) lengths.push_back(prev);
            } else if (sym == 17) {
                for (uint32_t r = 3 + Bits(3); r > 0; --r) lengths.push_back(0);
            } else {
                for (uint32_t r = 11 + Bits(7); r > 0; --r) lengths.push_back(0);
            }
        }
        Codes(Build({lengths.begin(), lengths.begin() + hlit}), Build({lengths.begin() + hlit, lengths.end()}));
    }
    void Codes(const Huffman& lit, const Huffman& dist) {
        static const int lbase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int lextra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const int dbase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const int dextra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            const int sym = Decode(lit);
            if (sym < 256) out_.push_back(static_cast<uint8_t>(sym));
            else if (sym == 256) return;
            else {
                const int li = sym - 257;
                // The fixed table also gives codes to symbols 286 and 287, which have no length
                // entry and stop here.
                if (li >= 29) throw std::runtime_error("bad length code");
                // Symbol 266 gives li = 9, base 13 and one extra bit, so a length of 13 or 14. The
                // extra bits must be read before the distance code, as they come first in the
                // stream.
                const int len = lbase[li] + static_cast<int>(Bits(lextra[li]));
                const int di = Decode(dist);
                if (di >= 30) throw std::runtime_error("bad distance code");
                const std::size_t d = static_cast<std::size_t>(dbase[di] + static_cast<int>(Bits(dextra[di])));
                if (d > out_.size()) throw std::runtime_error("distance before the start");
                // Copies byte by byte because the source may overlap what is being written: after
                // "ab", distance 2 and length 5 append "ababa".
                for (int i = 0; i < len; ++i) out_.push_back(out_[out_.size() - d]);
            }
        }
    }
    // A reference, not a copy: the input vector must outlive the Inflater.
    const std::vector<uint8_t>& in_;
    std::size_t bit_ = 0;
    std::vector<uint8_t> out_;
};

inline uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

inline uint32_t Adler(const std::vector<uint8_t>& d) {
    uint32_t a = 1, b = 0;
    for (uint8_t v : d) {
        // Reducing at every step keeps both sums below 65521, so each fits in its half of the
        // result. The bytes 1, 2 give a = 4 and b = 6, that is 0x00060004.
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// Throws std::runtime_error naming the first fault.
inline PixelImage Decode(const std::vector<uint8_t>& file) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) throw std::runtime_error("signature");
    std::size_t pos = 8;
    PixelImage image;
    int channels = 0;
    std::vector<uint8_t> idat;
    bool ended = false;
    while (!ended) {
        // 12 bytes are the least a chunk can take: length, type and CRC of 4 bytes each.
        if (pos + 12 > file.size()) throw std::runtime_error("truncated chunk");
        const uint32_t length = Be32(&file[pos]);
        const std::string type(reinterpret_cast<const char*>(&file[pos + 4]), 4);
        if (pos + 12 + length > file.size()) throw std::runtime_error("truncated " + type);
        const uint8_t* body = &file[pos + 8];
        // The CRC covers the type and the body, but not the length field.
        if (Crc(&file[pos + 4], length + 4) != Be32(body + length)) throw std::runtime_error("CRC of " + type);
        if (type == "IHDR") {
            image.width = static_cast<int>(Be32(body));
            image.height = static_cast<int>(Be32(body + 4));
            if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[12] != 0) throw std::runtime_error("IHDR format");
            channels = body[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The image data may be split over several IDAT chunks at any byte, so they are joined
            // before inflating.
            idat.insert(idat.end(), body, body + length);
        } else if (type == "IEND") {
            ended = true;
        }
        pos += 12 + length;
    }
    if (channels == 0) throw std::runtime_error("no IHDR");
    // The first two bytes, read as one number, must be a multiple of 31, and the low four bits
    // must be 8 for deflate. 0x78 0x9C gives 30876 = 31 * 996.
    if (idat.size() < 6 || ((idat[0] << 8) | idat[1]) % 31 != 0 || (idat[0] & 0x0F) != 8) throw std::runtime_error("zlib header");
    std::vector<uint8_t> deflated(idat.begin() + 2, idat.end());
    Inflater inflater(deflated);
    const std::vector<uint8_t> raw = inflater.Run();
    const std::size_t tail = 2 + inflater.consumedBytes();
    if (tail + 4 > idat.size() || Be32(&idat[tail]) != Adler(raw)) throw std::runtime_error("Adler-32");
    const std::size_t row = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(channels);
    if (raw.size() != (row + 1) * static_cast<std::size_t>(image.height)) throw std::runtime_error("image data size");
    // Starting at 255 makes RGB images opaque, because the copy below then leaves the alpha byte
    // alone.
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
    // The row above the first one counts as zeros.
    std::vector<uint8_t> prev(row, 0), cur(row);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* src = &raw[static_cast<std::size_t>(y) * (row + 1)];
        const int filter = src[0];
        for (std::size_t i = 0; i < row; ++i) {
            // a is the same channel one pixel to the left, b the byte above and c the one above a;
            // outside the image they are 0.
            const int a = i >= static_cast<std::size_t>(channels) ? cur[i - channels] : 0;
            const int b = prev[i];
            const int c = i >= static_cast<std::size_t>(channels) ? prev[i - channels] : 0;
            int pred = 0;
            if (filter == 1) pred = a;
            else if (filter == 2) pred = b;
            else if (filter == 3) pred = (a + b) / 2;
            else if (filter == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // Paeth takes the neighbour closest to a + b - c, with ties going to a, then b.
                // For a = 10, b = 20, c = 12 the estimate is 18, so b is chosen.
                pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            } else if (filter != 0) throw std::runtime_error("filter type");
            // The sum wraps at 256, as the filter requires: 250 + 10 becomes 4.
            cur[i] = static_cast<uint8_t>(src[1 + i] + pred);
        }
        for (int x = 0; x < image.width; ++x)
            for (int k = 0; k < channels; ++k)
                image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + k] = cur[static_cast<std::size_t>(x * channels + k)];
        // The next row is predicted from decoded bytes, so the finished row becomes prev, and the
        // old buffer is fully overwritten.
        prev.swap(cur);
    }
    return image;
}

}  // namespace png_test
