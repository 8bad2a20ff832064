#pragma once
// The file form of a FlightTape, version 1, little-endian:
//
//   "PWTAPE", u16 version, i32 scene, i32 level, i32 plane, u32 seed,
//   f32 step seconds, u32 steps, u32 take-off step, u32 finish step,
//   u32 body bytes, u32 packed bytes      (48 bytes)
//   the body, deflated                     (packed bytes)
//   u32 CRC-32 of everything before it
//
// The body holds, in order: the preferences, the input channels, the inputs
// of each step as changes only (a run of unchanged steps is one varint; a
// changed step is a mask of the changed channels and their zigzag deltas),
// the events between steps (step, frame, kind, path, value), the checksums, and the poses as second differences
// (a steady flight's are zeros).
//
// Reading checks the length, the version and the CRC before anything else,
// then every count and step against the header; a file that fails any check
// is refused with one message and the tape passed in is left as it was.

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/tape/FlightTape.h"

class TapeFile {
public:
    static constexpr uint16_t kVersion = 1;
    static constexpr std::size_t kHeaderBytes = 48;
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;  // far above the longest tape
    static constexpr uint32_t kMaxSteps = 7200u * 50u;  // two simulated hours of 0.02 s steps; a recording stops there

    static std::string Encode(const FlightTape& tape);
    // False with `error` (why, without the file's name) when the bytes are no sound tape.
    static bool Decode(const std::string& bytes, FlightTape& tape, std::string& error);

    // Written whole or not at all: a new file beside the old one, renamed over it.
    static bool Save(const FlightTape& tape, const std::filesystem::path& path, std::string& error);
    static bool Load(const std::filesystem::path& path, FlightTape& tape, std::string& error);

    // Sizes of the parts of an encoded tape, for the bytes a minute costs.
    struct Sizes {
        std::size_t file = 0;
        std::size_t prefs = 0, inputs = 0, events = 0, checksums = 0, poses = 0;  // in the body, before deflating
    };
    static Sizes Measure(const FlightTape& tape);
};
