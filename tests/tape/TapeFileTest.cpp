// The tape file: what is written reads back the same, and whatever is wrong
// with a file is refused with a message that says what, leaving the tape
// being read into as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "app/tape/ByteWriter.h"
#include "app/tape/TapeFile.h"
#include "tests/tape/TapeSamples.h"

namespace fs = std::filesystem;

namespace {
// Header offsets of the fields the cases patch.
constexpr std::size_t kVersionAt = 6, kStepSecondsAt = 24, kStepsAt = 28, kBodyBytesAt = 40;

TEST(TapeFile, ReadsBackWhatItWrote) {
    const FlightTape tape = SampleTape();
    FlightTape read;
    std::string error;
    ASSERT_TRUE(TapeFile::Decode(TapeFile::Encode(tape), read, error)) << error;
    EXPECT_TRUE(read == tape);
    // The sample has 230 steps, so 190 values mean that this channel begins at step 40.
    EXPECT_EQ(read.channels[1].values.size(), 190u) << "a channel holds values from its first step on";
}

TEST(TapeFile, ATapeWithoutPosesOrInputsReadsBack) {
    FlightTape tape;
    tape.stepCount = 120;
    // One checksum stands for each full 50 steps: 120 steps need two, and the last 20 have none.
    tape.checksums = {1, 2};
    // Starting from a filled tape shows that Decode replaces old poses and inputs instead of
    // leaving them behind.
    FlightTape read = SampleTape();
    std::string error;
    ASSERT_TRUE(TapeFile::Decode(TapeFile::Encode(tape), read, error)) << error;
    EXPECT_TRUE(read == tape);
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> harm;
    const char* says;  // part of the message
};

// The cases come in two groups. Those not resealed are caught by the size, the opening bytes, the
// version or the checksum; the resealed ones carry a right checksum, so they reach the checks
// behind it. The file kind and version have to be judged before the checksum, or those two cases
// would report a mismatch instead of their own message.
TEST(TapeFile, ADamagedOrCutFileIsRefusedAndChangesNothing) {
    const std::string good = TapeFile::Encode(SampleTape());
    const Damage cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, "shorter than any tape"},
        {"header only", [](std::string& b) { b.resize(20); }, "shorter than any tape"},
        {"cut in half", [](std::string& b) { b.resize(b.size() / 2); }, "(cut short)"},
        {"last byte missing", [](std::string& b) { b.pop_back(); }, "(cut short)"},
        {"a byte too many", [](std::string& b) { b.push_back('x'); }, "where its header promises"},
        {"another file", [](std::string& b) { b[0] = 'X'; }, "not a flight tape"},
        {"a later version", [](std::string& b) { b[kVersionAt] = 2; }, "version 2; this game reads version 1"},
        {"a body byte flipped", [](std::string& b) { b[60] ^= 0x10; }, "checksum does not match"},
        {"the checksum flipped", [](std::string& b) { b.back() ^= 1; }, "checksum does not match"},
        {"steps past the limit, resealed",
         [](std::string& b) {
             // One past the limit is the smallest step count that must be refused.
             PutU32(b, kStepsAt, TapeFile::kMaxSteps + 1);
             Reseal(b);
         },
         "longer than a tape can be"},
        {"a step length of nan, resealed",
         [](std::string& b) {
             PutU32(b, kStepSecondsAt, 0x7fc00000);
             Reseal(b);
         },
         "step length"},
        {"a body too large to unpack, resealed",
         [](std::string& b) {
             // Only the size claimed in the header changes, to 104857600 bytes; the packed body
             // stays as it was.
             PutU32(b, kBodyBytesAt, 100u << 20);
             Reseal(b);
         },
         "its body would be"},
        {"a body a byte shorter than packed, resealed",
         [](std::string& b) {
             // The casts to uint8_t keep a byte of 0x80 or more from being sign-extended and
             // spoiling the sum. The three low bytes are enough while the sample's body is smaller
             // than 2^24 bytes.
             const uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(b[kBodyBytesAt])) |
                                static_cast<uint32_t>(static_cast<uint8_t>(b[kBodyBytesAt + 1])) << 8 |
                                static_cast<uint32_t>(static_cast<uint8_t>(b[kBodyBytesAt + 2])) << 16;
             PutU32(b, kBodyBytesAt, n - 1);
             Reseal(b);
         },
         "does not unpack"},
        {"more steps than the body holds, resealed",
         [](std::string& b) {
             // For 400 steps the body would need 8 checksums and 80 poses, but it was written for
             // 230 steps, with 4 and 46.
             PutU32(b, kStepsAt, 400);
             Reseal(b);
         },
         "its "},
    };
    // These values differ from the sample's, so even a partly filled result would show in the
    // comparison.
    const FlightTape before = [] {
        FlightTape t;
        t.level = 42;
        t.stepCount = 50;
        t.checksums = {7};
        return t;
    }();
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        // Each case harms a fresh copy, so damage does not add up from one case to the next.
        std::string bytes = good;
        d.harm(bytes);
        FlightTape into = before;
        std::string error;
        EXPECT_FALSE(TapeFile::Decode(bytes, into, error));
        EXPECT_NE(error.find(d.says), std::string::npos) << error;
        EXPECT_TRUE(into == before) << "a refused tape leaves the one read into alone";
    }
}

TEST(TapeFile, AHeaderThatContradictsItselfIsRefused) {
    struct Case {
        const char* name;
        std::function<void(FlightTape&)> change;
        const char* says;
    };
    // Steps count from 0, so the last of 230 is 229 and a finish at 230 is the first one out of
    // range. The tape needs 230 / 50 = 4 checksums, and 46 poses, one every 5 steps from step 0 to
    // 225; the last two cases miss those counts by one.
    const Case cases[] = {
        {"finish after the last step", [](FlightTape& t) { t.finishStep = t.stepCount; }, "its finish lies past"},
        {"take-off after the last step", [](FlightTape& t) { t.releaseStep = t.stepCount + 9; },
         "its take-off lies past"},
        {"a checksum missing", [](FlightTape& t) { t.checksums.pop_back(); }, "3 checksums for 230 steps"},
        {"a pose too many", [](FlightTape& t) { t.poses.push_back({}); }, "47 poses for 230 steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightTape tape = SampleTape();
        c.change(tape);
        FlightTape into;
        std::string error;
        // Encode writes the contradiction without objecting, under a matching checksum, so it is
        // Decode that has to notice it.
        EXPECT_FALSE(TapeFile::Decode(TapeFile::Encode(tape), into, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A delta in the body is added to a value read before it: one that would
// carry the sum out of 64 bits, or an event's step round past the largest,
// is damage like any other (the tape fuzz target found the first). Each body
// reads with a small delta in its place.
TEST(TapeFile, ADeltaThatWouldOverflowIsRefused) {
    FlightTape six;
    // Poses fall on steps 0 and 5, and 6 steps are too few for a checksum, which keeps the bodies
    // below short.
    six.stepCount = 6;  // no checksum, two poses
    const std::string header = TapeFile::Encode(six);
    struct Case {
        const char* name;
        // Writes a whole body by hand in the order given here; only the delta differs between the
        // sound and the harmful run.
        std::function<void(ByteWriter&, int64_t)> body;  // prefs, channels, inputs, events, checksums, poses
        int64_t harmful;
        const char* says;
    };
    const Case cases[] = {
        {"an input change", [](ByteWriter& w, int64_t delta) {
             w.Var(0);
             w.Var(1); w.U8(0); w.String("Horizontal"); w.Var(0);
             // The -5 makes the running value negative first: the smallest int64_t added to zero
             // would still fit, but added to -5 it leaves the 64-bit range. The 4 << 1 covers the
             // four steps left of the six.
             w.Var(3); w.SignedVar(-5); w.Var(3); w.SignedVar(delta); w.Var(4 << 1);
             w.Var(0); w.Var(0); w.Var(0);
         },
         std::numeric_limits<int64_t>::min(), "its inputs are damaged at step 1"},
        {"a pose change", [](ByteWriter& w, int64_t delta) {
             w.Var(0); w.Var(0); w.Var(6 << 1); w.Var(0); w.Var(0);
             w.Var(2);
             // A pose is seven numbers, three for position and four for rotation. All start at -5,
             // and the second pose then puts delta on the first of them.
             for (int k = 0; k < 7; ++k) w.SignedVar(-5);
             w.SignedVar(delta);
             for (int k = 1; k < 7; ++k) w.SignedVar(0);
         },
         std::numeric_limits<int64_t>::min(), "its poses are damaged at step 1"},
        {"an event's step", [](ByteWriter& w, int64_t delta) {
             w.Var(0); w.Var(0); w.Var(6 << 1);
             w.Var(2);
             w.Var(3); w.Var(1); w.U8(0); w.String("Canvas/Pause");
             // The first event is at step 3. A delta of 1 puts this one at step 4, but -2 as
             // unsigned is 2^64 - 2, and 3 plus that wraps round to step 1, before the event it
             // follows.
             w.Var(static_cast<uint64_t>(delta)); w.Var(1); w.U8(0); w.String("Canvas/GamePausedbg/Resume");
             w.Var(0); w.Var(0);
         },
         -2, "a click, move or frame input in it is damaged"},  // a gap of 2^64 - 2 steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteWriter sound;
        c.body(sound, 1);
        FlightTape read;
        std::string error;
        EXPECT_TRUE(TapeFile::Decode(WithBody(header, sound.Take()), read, error)) << error;

        ByteWriter harmful;
        c.body(harmful, c.harmful);
        // The sound body has just overwritten this tape, so it is filled again to show that the
        // refusal leaves it alone.
        read = SampleTape();
        EXPECT_FALSE(TapeFile::Decode(WithBody(header, harmful.Take()), read, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(read == SampleTape());
    }
}

TEST(TapeFile, SavesWholeAndLoadsWithTheFileNamedInEveryRefusal) {
    const fs::path dir = fs::temp_directory_path() / ("propwash-tapefile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Creates the test folder as well as a directory that Load is later asked to read as if it
    // were a tape.
    fs::create_directories(dir / "a folder");
    const FlightTape tape = SampleTape();
    std::string error;
    ASSERT_TRUE(TapeFile::Save(tape, dir / "flight.tape", error)) << error;
    EXPECT_FALSE(fs::exists(dir / "flight.tape.new")) << "the new file took the old one's place";
    FlightTape read;
    ASSERT_TRUE(TapeFile::Load(dir / "flight.tape", read, error)) << error;
    EXPECT_TRUE(read == tape);

    // The tape loaded above is deliberately kept through the three failing loads, so one
    // comparison after them covers all three.
    EXPECT_FALSE(TapeFile::Load(dir / "missing.tape", read, error));
    EXPECT_NE(error.find("no tape at"), std::string::npos) << error;
    EXPECT_FALSE(TapeFile::Load(dir / "a folder", read, error));
    EXPECT_NE(error.find("is refused: it is not a file"), std::string::npos) << error;
    {
        // The stream must close at the end of this scope, or Load might see fewer than the 100
        // bytes written.
        std::ofstream cut(dir / "cut.tape", std::ios::binary);
        const std::string bytes = TapeFile::Encode(tape);
        cut.write(bytes.data(), 100);
    }
    EXPECT_FALSE(TapeFile::Load(dir / "cut.tape", read, error));
    EXPECT_NE(error.find((dir / "cut.tape").string() + " is refused"), std::string::npos) << error;
    EXPECT_TRUE(read == tape);
    // Save does not create missing parent folders; it fails and gives a message.
    EXPECT_FALSE(TapeFile::Save(tape, dir / "no such folder" / "x.tape", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    fs::remove_all(dir);
}

TEST(FlightTape, ValuesAreKeptAsTheGameReadsThem) {
    // An axis rounds to a whole quantum, and what is fed back rounds to itself.
    for (float v : {0.0f, 1.0f, -1.0f, 0.3f, -0.70001f, 1e-5f, 3.5f}) {
        SCOPED_TRACE(v);
        const int32_t q = FlightTape::QuantiseAxis(v);
        // Rounding to the nearest quantum is off by at most half of one. The 3.5 among the inputs
        // shows that values beyond 1 are not cut down to the usual stick range.
        EXPECT_LE(std::fabs(FlightTape::AxisValue(q) - v), FlightTape::kAxisQuantum / 2);
        EXPECT_EQ(FlightTape::QuantiseAxis(FlightTape::AxisValue(q)), q);
    }
    // Converting nan or an infinity to an integer is undefined in C++, so these need fixed
    // results: zero for nan, and the limit of 2^24 quanta with the matching sign for the
    // infinities.
    EXPECT_EQ(FlightTape::QuantiseAxis(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(FlightTape::QuantiseAxis(std::numeric_limits<float>::infinity()), 1 << 24);
    EXPECT_EQ(FlightTape::QuantiseAxis(-std::numeric_limits<float>::infinity()), -(1 << 24));

    // A rotation and its negative turn alike and tape alike.
    const Quaternion q = Quat::Euler({10, 20, 30});
    EXPECT_TRUE(FlightTape::QuantisePose({1, 2, 3}, q) == FlightTape::QuantisePose({1, 2, 3}, -q));
    const Quaternion back = FlightTape::RotationOf(FlightTape::QuantisePose({1, 2, 3}, q));
    // The absolute value is needed because the rotation may come back as its negative, which makes
    // the dot product -1 for the same turn.
    EXPECT_NEAR(std::fabs(glm::dot(back, q)), 1.0f, 1e-6f);
}

TEST(FlightTape, PosesBetweenTapedOnesAreInterpolated) {
    FlightTape t;
    // With a pose every 5 steps, 11 steps have poses at 0, 5 and 10, which are the three below.
    t.stepCount = 11;
    t.poses = {FlightTape::QuantisePose({0, 0, 0}, Quaternion(1, 0, 0, 0)),
               FlightTape::QuantisePose({10, 0, 0}, Quaternion(1, 0, 0, 0)),
               FlightTape::QuantisePose({10, 20, 0}, Quaternion(1, 0, 0, 0))};
    Vector3 p;
    Quaternion r;
    ASSERT_TRUE(t.PoseAt(2, p, r));  // 2 of the 5 steps from the first pose to the second
    EXPECT_NEAR(p.x, 4.0f, 1e-4f);
    // Step 7.5 lies halfway between the poses at 5 and 10, so y is half of 20. Fractional steps
    // are allowed.
    ASSERT_TRUE(t.PoseAt(7.5, p, r));
    EXPECT_NEAR(p.y, 10.0f, 1e-4f);
    ASSERT_TRUE(t.PoseAt(400, p, r));
    EXPECT_EQ(p, Vector3(10, 20, 0)) << "past the end: the last pose";
    // With no poses there is nothing to hold or blend, so the call returns false.
    EXPECT_FALSE(FlightTape{}.PoseAt(0, p, r));
}
}  // namespace

namespace {
// Any one byte changed and the file resealed: refused with a reason, or read
// as a tape that writes and reads back as itself; never read out of bounds.
TEST(TapeFile, EveryByteChangedUnderARightChecksumIsHandled) {
    const std::string good = TapeFile::Encode(SampleTape());
    int refused = 0;
    // Stops before the last four bytes, which hold the checksum: Reseal would write over a change
    // made there.
    for (std::size_t i = 0; i + 4 < good.size(); ++i) {
        // The three masks flip the lowest bit, the highest bit and all eight bits of the byte.
        for (uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xff}}) {
            std::string bytes = good;
            bytes[i] = static_cast<char>(bytes[i] ^ flip);
            Reseal(bytes);
            FlightTape read;
            std::string error;
            if (!TapeFile::Decode(bytes, read, error)) {
                EXPECT_FALSE(error.empty()) << "byte " << i;
                ++refused;
                continue;
            }
            FlightTape again;
            // An accepted tape need not equal the sample, since the change may have altered a
            // plain value such as the seed. It only has to survive another round of writing and
            // reading.
            ASSERT_TRUE(TapeFile::Decode(TapeFile::Encode(read), again, error)) << "byte " << i << ": " << error;
            EXPECT_TRUE(again == read) << "byte " << i;
        }
    }
    // Guards against a decoder that accepts everything, which could otherwise get through the loop
    // unnoticed.
    EXPECT_GT(refused, 0);
}
}  // namespace
