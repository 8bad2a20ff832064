#pragma once
// A zlib stream (RFC 1950) around one deflate block with the fixed Huffman
// codes and greedy LZ77 matching (RFC 1951): a few times smaller than
// stored data for screenshots, with no library behind it.

#include <cstddef>
#include <cstdint>
#include <vector>

class ZlibStream {
public:
    static std::vector<uint8_t> Compress(const uint8_t* data, std::size_t size);
    static uint32_t Adler32(const uint8_t* data, std::size_t size);
};
