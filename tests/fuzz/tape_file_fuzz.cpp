// The flight-tape reader on any file, as --replay and the ghosts of best
// flights meet one. The first byte of an input gives its form:
//   0  the bytes of a tape file, read as they are;
//   1  a tape file with its body unpacked: the 48-byte header, then the body.
//      The target packs the body (stored, which is quick), writes its two
//      lengths into the header and signs it with a fresh CRC, so that a change
//      reaches the readers of the body instead of stopping at the checksum.
//
// What must hold besides "no crash, no sanitizer report, no hang":
// - a refused file says why and leaves the tape passed in as it was;
// - a tape that reads back encodes to a file that reads back as the same tape
//   (compared by its encoding, which keeps a float's bits);
// - what the replay and the ghosts ask of a tape (poses between steps, a
//   channel's value at a step, the time to the finish) is answered.

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "app/tape/FlightTape.h"
#include "app/tape/TapeFile.h"

namespace {
[[noreturn]] void Violated(const std::string& what) {
    std::cerr << "tape_file_fuzz: " << what << "\n";
    std::abort();
}

void PutU32(std::string& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// The header as given, the body packed behind it, the lengths and CRC made to fit.
std::string Signed(std::string_view header, std::string_view body) {
    uLongf packedBytes = compressBound(static_cast<uLong>(body.size()));
    std::string packed(packedBytes, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedBytes, reinterpret_cast<const Bytef*>(body.data()),
                  static_cast<uLong>(body.size()), Z_NO_COMPRESSION) != Z_OK)
        return std::string(header);
    packed.resize(packedBytes);
    std::string file(header);
    PutU32(file, 40, static_cast<uint32_t>(body.size()));
    PutU32(file, 44, static_cast<uint32_t>(packed.size()));
    file += packed;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(file.data()),
                            static_cast<uInt>(file.size()));
    file.resize(file.size() + 4);
    PutU32(file, file.size() - 4, static_cast<uint32_t>(crc));
    return file;
}

FlightTape Sentinel() {
    FlightTape t;
    t.level = 77;
    t.stepCount = 3;
    t.checksums = {1, 2, 3};
    t.prefs.push_back({"kept", PrefValue{int32_t{5}}});
    return t;
}

void AskAsAReplayWould(const FlightTape& tape) {
    Vector3 position;
    Quaternion rotation;
    for (double step : {0.0, 0.5, tape.stepCount / 2.0 + 0.25, static_cast<double>(tape.stepCount) + 7.0}) {
        if (tape.PoseAt(step, position, rotation) && !(rotation.w >= -1.001f && rotation.w <= 1.001f))
            Violated("a pose between steps is no rotation");
    }
    for (const FlightTape::Channel& c : tape.channels) {
        if (c.values.size() != tape.stepCount - c.firstStep) Violated("a channel without a value for each step");
        for (uint32_t step : {0u, c.firstStep, tape.stepCount - 1, tape.stepCount}) (void)tape.ValueAt(c, step);
    }
    (void)tape.finishSeconds();
    (void)tape.stepsPerSecond();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file;
    if ((data[0] & 1) && rest.size() >= TapeFile::kHeaderBytes)
        file = Signed(rest.substr(0, TapeFile::kHeaderBytes), rest.substr(TapeFile::kHeaderBytes));
    else
        file = std::string(rest);

    FlightTape tape = Sentinel();
    const std::string before = TapeFile::Encode(tape);
    std::string error;
    if (!TapeFile::Decode(file, tape, error)) {
        if (error.empty()) Violated("a refused tape without a reason");
        if (TapeFile::Encode(tape) != before) Violated("a refused tape changed the tape passed in: " + error);
        return 0;
    }
    AskAsAReplayWould(tape);
    const std::string again = TapeFile::Encode(tape);
    FlightTape reread;
    if (!TapeFile::Decode(again, reread, error)) Violated("a tape that read does not read from its own file: " + error);
    if (TapeFile::Encode(reread) != again) Violated("a tape read from its own file is another tape");
    return 0;
}
