#pragma once
// A small tape with something in every part, and byte surgery on encoded
// tapes for the tests that damage them.

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/tape/FlightTape.h"

// 230 steps: an axis from the start, a button from step 40, an axis from
// step 100 with long steady runs, clicks, a lever moved, frame inputs, four checksums, 46 poses.
inline FlightTape SampleTape() {
    FlightTape t;
    t.scene = 1;
    t.level = 3;
    t.plane = 2;
    t.seed = 0xdeadbeef;
    t.stepCount = 230;
    t.releaseStep = 10;
    t.finishStep = 200;
    t.prefs = {{"CurrentLevel", PrefValue{int32_t{3}}},
               {"Name", PrefValue{std::string("Ünï \"quoted\"")}},
               {"Ratio", PrefValue{0.25f}}};
    FlightTape::Channel roll{"Horizontal", false, 0, {}};
    FlightTape::Channel brakes{"Fire1", true, 40, {}};
    FlightTape::Channel pitch{"Vertical", false, 100, {}};
    for (uint32_t s = 0; s < t.stepCount; ++s) {
        roll.values.push_back(FlightTape::QuantiseAxis(std::sin(s * 0.05f) * (s % 60 < 30 ? 1.0f : -0.3f)));
        if (s >= 40) brakes.values.push_back((s / 17) % 2);
        if (s >= 100) pitch.values.push_back(s < 150 ? -4096 : s < 151 ? 123 : 0);
    }
    t.channels = {roll, brakes, pitch};
    using Kind = FlightTape::Event::Kind;
    t.events = {{0, 1, Kind::Click, true, "Canvas/ObjDialoguebg/Panel/OK", 0},
                {120, 2, Kind::Click, false, "Canvas/Pause", 0},
                {120, 2, Kind::Value, false, "Canvas/Guide/ThrottleSlider", 0.375f},
                {120, 3, Kind::Axis, false, "Mouse Y", -1.0f},
                {120, 4, Kind::Button, false, "Fire1", 1.0f},
                {120, 4, Kind::Acceleration, true, "", 0, {-0.9f, 0.25f, -0.3f}},
                {120, 5, Kind::Click, true, "Canvas/GamePausedbg/Resume", 0}};
    t.checksums = {0x12345678, 0x9abcdef0, 0, 0xffffffff};
    for (std::size_t i = 0; i < FlightTape::PoseCount(t.stepCount); ++i) {
        const float s = static_cast<float>(i);
        t.poses.push_back(FlightTape::QuantisePose({100 + 4 * s, 50 + std::sin(s * 0.1f) * 5, -20 + s * s * 0.01f},
                                                   Quat::Euler({s, 2 * s, -s})));
    }
    return t;
}

// Puts a right CRC-32 on bytes that were changed on purpose.
inline void Reseal(std::string& bytes) {
    const uint32_t crc = static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size() - 4)));
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
}

inline void PutU32(std::string& bytes, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// `file`'s header over another body, packed, with the lengths and the CRC-32 to match.
inline std::string WithBody(const std::string& file, const std::string& body) {
    uLongf packedBytes = compressBound(static_cast<uLong>(body.size()));
    std::string packed(packedBytes, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedBytes, reinterpret_cast<const Bytef*>(body.data()),
              static_cast<uLong>(body.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(packedBytes);
    std::string bytes = file.substr(0, 48) + packed + std::string(4, '\0');
    PutU32(bytes, 40, static_cast<uint32_t>(body.size()));
    PutU32(bytes, 44, static_cast<uint32_t>(packed.size()));
    Reseal(bytes);
    return bytes;
}
