#pragma once
// Decompresses zlib streams (RFC 1950/1951: stored, fixed and dynamic
// Huffman blocks), for reading PNG files. Damaged input ends with a message,
// never with a read outside the buffers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Inflater {
public:
    // False with `error` set when the stream is damaged or larger than `limit` bytes.
    static bool Zlib(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out, std::string& error,
                     std::size_t limit = std::size_t{1} << 30);
};
