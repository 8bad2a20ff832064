/*
 * Turns a FlightTape into bytes and back, and moves those bytes to and from disk. Encode writes
 * the body through the Write functions, deflates it, and wraps it in a header and a checksum;
 * Decode undoes this in reverse and hands the body to the Read functions. Each Write function has
 * a Read twin that must take the same fields in the same order. The readers lean on what came
 * before them: the header's step count bounds them, and the inputs need the channel list.
 */
#include "app/tape/TapeFile.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <cmath>
#include <fstream>
#include <system_error>

#include "app/tape/ByteReader.h"
#include "app/tape/ByteWriter.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kMagic = "PWTAPE";
// Limits what Inflate allocates, since the unpacked size comes from the file itself.
constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxPrefs = 4096;
constexpr std::size_t kMaxKeyBytes = 1024;
constexpr std::size_t kMaxPrefStringBytes = 65536;
constexpr std::size_t kMaxNameBytes = 256;
constexpr std::size_t kMaxPathBytes = 4096;

enum class PrefTag : uint8_t { Int = 1, Float = 2, String = 3 };
// The kind uses the low bits and this flag the top one, so kind 3 between frames is stored as
// 0x83.
constexpr uint8_t kBetweenFrames = 0x80;  // in an event's kind byte

// Adds a delta read from the file to `value` when the sum is a 32-bit value.
// `value` is within three times the 32-bit range (a straight-line guess from
// two 32-bit values), so neither bound below overflows, while a sum of any
// 64-bit delta could.
bool AddWithinInt32(int64_t& value, int64_t delta) {
    // The sum is tested before it is made. With value 2000000000 the upper bound is 147483647, so
    // a delta of 200000000 is refused and value stays as it was.
    if (delta < int64_t{INT32_MIN} - value || delta > int64_t{INT32_MAX} - value) return false;
    value += delta;
    return true;
}

uint32_t Crc(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt: the file is far below its limit.
    return static_cast<uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Writes the preferences in the order they stand. ReadPrefs accepts only strictly ascending keys,
// so the tape must already hold them sorted and without duplicates.
void WritePrefs(ByteWriter& w, const FlightTape& t) {
    w.Var(t.prefs.size());
    for (const FlightTape::Pref& p : t.prefs) {
        w.String(p.key);
        if (const int32_t* i = std::get_if<int32_t>(&p.value.value)) {
            w.U8(static_cast<uint8_t>(PrefTag::Int));
            w.I32(*i);
        } else if (const float* f = std::get_if<float>(&p.value.value)) {
            w.U8(static_cast<uint8_t>(PrefTag::Float));
            w.F32(*f);
        } else {
            w.U8(static_cast<uint8_t>(PrefTag::String));
            w.String(std::get<std::string>(p.value.value));
        }
    }
}

void WriteChannels(ByteWriter& w, const FlightTape& t) {
    w.Var(t.channels.size());
    for (const FlightTape::Channel& c : t.channels) {
        w.U8(c.button ? 1 : 0);
        w.String(c.name);
        w.Var(c.firstStep);
    }
}

// Each entry is a varint whose lowest bit tells its sort: 0 for a run of unchanged steps, 1 for a
// mask of changed channels. Five quiet steps give 10; a change in channels 0 and 2 gives mask 5,
// written as 11, then two deltas. The flag takes one of the 64 bits, which leaves 63 for channels.
void WriteInputs(ByteWriter& w, const FlightTape& t) {
    // Channels start from 0 on both sides. ReadInputs refuses a change before a channel's
    // firstStep, so ValueAt has to give 0 for those steps.
    std::vector<int32_t> previous(t.channels.size(), 0);
    uint64_t run = 0;  // unchanged steps not yet written
    std::vector<int64_t> deltas;
    for (uint32_t step = 0; step < t.stepCount; ++step) {
        uint64_t mask = 0;
        deltas.clear();
        for (std::size_t c = 0; c < t.channels.size(); ++c) {
            const int32_t v = t.ValueAt(t.channels[c], step);
            if (v == previous[c]) continue;
            mask |= uint64_t{1} << c;
            // Widened first, because the difference of two 32-bit values can need 33 bits.
            deltas.push_back(static_cast<int64_t>(v) - previous[c]);
            previous[c] = v;
        }
        if (mask == 0) {
            ++run;
            continue;
        }
        // The pending run goes out before the mask, since the reader knows a step's number only by
        // counting the entries before it.
        if (run > 0) w.Var(run << 1);
        run = 0;
        w.Var((mask << 1) | 1);
        for (int64_t d : deltas) w.SignedVar(d);
    }
    // A tape that ends on unchanged steps still owes their run; without it the reader would come
    // up short of stepCount.
    if (run > 0) w.Var(run << 1);
}

void WriteEvents(ByteWriter& w, const FlightTape& t) {
    w.Var(t.events.size());
    uint32_t last = 0;
    for (const FlightTape::Event& e : t.events) {
        // Steps are stored as gaps, so 10, 10, 25 become 10, 0, 15. The subtraction is unsigned:
        // events must be in step order or it wraps to a huge gap.
        w.Var(e.step - last);
        w.Var(e.frame);
        w.U8(static_cast<uint8_t>(static_cast<uint8_t>(e.kind) | (e.between ? kBetweenFrames : 0)));
        w.String(e.path);
        // The payload depends on the kind: three floats for an acceleration, none for a click, one
        // for the rest. ReadEvents makes the same choice to know how much to read.
        if (e.kind == FlightTape::Event::Kind::Acceleration) {
            for (int i = 0; i < 3; ++i) w.F32(e.acceleration[i]);
        } else if (e.kind != FlightTape::Event::Kind::Click) {
            w.F32(e.value);
        }
        last = e.step;
    }
}

void WriteChecksums(ByteWriter& w, const FlightTape& t) {
    w.Var(t.checksums.size());
    for (uint32_t c : t.checksums) w.U32(c);
}

// Each of the seven numbers as its difference to a straight-line guess from the two before.
void WritePoses(ByteWriter& w, const FlightTape& t) {
    w.Var(t.poses.size());
    std::array<int64_t, 7> last{}, beforeLast{};
    for (std::size_t i = 0; i < t.poses.size(); ++i) {
        const FlightTape::Pose& p = t.poses[i];
        const std::array<int64_t, 7> v{p.position[0], p.position[1], p.position[2], p.rotation[0],
                                       p.rotation[1], p.rotation[2], p.rotation[3]};
        for (int k = 0; k < 7; ++k) {
            // The first pose is written whole and the second as a plain difference. A coordinate
            // going 100, 110, 120, 131 is written as 100, 10, 0, 1.
            const int64_t guess = i == 0 ? 0 : i == 1 ? last[k] : 2 * last[k] - beforeLast[k];
            w.SignedVar(v[k] - guess);
        }
        beforeLast = last;
        last = v;
    }
}

// This order is part of the format and ReadBody follows it; nothing in the body marks where one
// part ends and the next begins.
std::string Body(const FlightTape& t) {
    ByteWriter w;
    WritePrefs(w, t);
    WriteChannels(w, t);
    WriteInputs(w, t);
    WriteEvents(w, t);
    WriteChecksums(w, t);
    WritePoses(w, t);
    return w.Take();
}

// ---------------------------------------------------------------- reading

bool ReadPrefs(ByteReader& r, FlightTape& t, std::string& error) {
    const uint64_t n = r.Var();
    // A preference takes at least one byte, so a count above the bytes left is false. Testing it
    // before the resize keeps a damaged count from asking for a large allocation.
    if (r.failed() || n > kMaxPrefs || n > r.remaining())
        return (error = "its preference list is cut short or too long", false);
    t.prefs.resize(n);
    for (FlightTape::Pref& p : t.prefs) {
        p.key = r.String(kMaxKeyBytes);
        switch (static_cast<PrefTag>(r.U8())) {
            case PrefTag::Int:
                p.value.value = r.I32();
                break;
            case PrefTag::Float:
                p.value.value = r.F32();
                break;
            case PrefTag::String:
                p.value.value = r.String(kMaxPrefStringBytes);
                break;
            default:
                // An unknown tag fails the reader, so the one check below covers it together with
                // truncated keys and values.
                r.Fail();
        }
        if (r.failed()) return (error = "a saved preference in it is damaged", false);
    }
    // Strictly ascending, so a repeated key is refused as well.
    for (std::size_t i = 1; i < t.prefs.size(); ++i)
        if (!(t.prefs[i - 1].key < t.prefs[i].key)) return (error = "its preferences are out of order", false);
    return true;
}

bool ReadChannels(ByteReader& r, FlightTape& t, std::string& error) {
    const uint64_t n = r.Var();
    if (r.failed() || n > FlightTape::kMaxChannels) return (error = "its input channel list is damaged", false);
    t.channels.resize(n);
    for (FlightTape::Channel& c : t.channels) {
        const uint8_t kind = r.U8();
        c.button = kind == 1;
        c.name = r.String(kMaxNameBytes);
        const uint64_t first = r.Var();
        // A first step equal to stepCount is allowed: such a channel exists but ends up with no
        // values.
        if (r.failed() || kind > 1 || first > t.stepCount) return (error = "an input channel in it is damaged", false);
        c.firstStep = static_cast<uint32_t>(first);
    }
    return true;
}

// Replays the entries into full value lists. current holds the running value of each channel, and
// every step, changed or not, appends it to the channels that have begun.
bool ReadInputs(ByteReader& r, FlightTape& t, std::string& error) {
    const std::size_t channels = t.channels.size();
    std::vector<int64_t> current(channels, 0);
    // Nothing is stored before firstStep, so the value for a step sits at index step - firstStep.
    auto emit = [&](uint32_t step) {
        for (std::size_t c = 0; c < channels; ++c)
            if (step >= t.channels[c].firstStep) t.channels[c].values.push_back(static_cast<int32_t>(current[c]));
    };
    uint32_t step = 0;
    while (step < t.stepCount) {
        const uint64_t h = r.Var();
        if (r.failed()) return (error = "its inputs are cut short", false);
        if ((h & 1) == 0) {
            const uint64_t run = h >> 1;
            // A zero run would take no step forward, and WriteInputs never writes one. Comparing
            // with the steps left, not with step + run, avoids an overflow from a huge run.
            if (run == 0 || run > t.stepCount - step) return (error = "its inputs run past the last step", false);
            for (uint64_t i = 0; i < run; ++i) emit(step++);
            continue;
        }
        const uint64_t mask = h >> 1;
        // An empty mask is refused because an unchanged step belongs in a run. The test against 64
        // is needed since shifting a 64-bit value by 64 is undefined.
        if (mask == 0 || (channels < 64 && (mask >> channels) != 0))
            return (error = "its inputs name a channel it does not have", false);
        for (std::size_t c = 0; c < channels; ++c) {
            if (!(mask & (uint64_t{1} << c))) continue;
            // A change before firstStep is refused; it would otherwise go unseen until it shifted
            // the channel's first stored value.
            if (!AddWithinInt32(current[c], r.SignedVar()) || r.failed() || step < t.channels[c].firstStep)
                return (error = "its inputs are damaged at step " + std::to_string(step), false);
        }
        emit(step++);
    }
    return true;
}

bool ReadEvents(ByteReader& r, FlightTape& t, std::string& error) {
    const uint64_t n = r.Var();
    // An event needs at least four bytes: one each for the step gap, the frame, the kind and the
    // length of its path.
    if (r.failed() || n > r.remaining() / 4)
        return (error = "its list of clicks, moves and frame inputs is damaged", false);
    t.events.resize(n);
    uint64_t step = 0;
    for (FlightTape::Event& e : t.events) {
        // Events come in step order, each before the tape's last step.
        const uint64_t gap = r.Var();
        // step stays below stepCount, so the subtraction cannot wrap. With 100 steps and step at
        // 90, a gap of 9 reaches 99 and a gap of 10 is refused; a tape of no steps can hold no
        // events.
        if (gap >= t.stepCount - step) r.Fail();
        else step += gap;
        const uint64_t frame = r.Var();
        const uint8_t tag = r.U8();
        const uint8_t kind = tag & ~kBetweenFrames;
        e.path = r.String(kMaxPathBytes);
        if (kind == static_cast<uint8_t>(FlightTape::Event::Kind::Acceleration)) {
            for (int i = 0; i < 3; ++i) e.acceleration[i] = r.F32();
        } else if (kind != static_cast<uint8_t>(FlightTape::Event::Kind::Click)) {
            e.value = r.F32();
        }
        // The values are judged as plain numbers here, before they are narrowed to 32 bits or cast
        // to Kind below.
        if (r.failed() || frame > UINT32_MAX || kind > 4)
            return (error = "a click, move or frame input in it is damaged", false);
        e.step = static_cast<uint32_t>(step);
        e.frame = static_cast<uint32_t>(frame);
        e.kind = static_cast<FlightTape::Event::Kind>(kind);
        e.between = (tag & kBetweenFrames) != 0;
    }
    return true;
}

bool ReadChecksums(ByteReader& r, FlightTape& t, std::string& error) {
    const uint64_t n = r.Var();
    // There is one checksum for each whole second and none for a part of one: 130 steps at 50 a
    // second need exactly 2. TapePlayer::FixedStep indexes the list by second and relies on this.
    if (r.failed() || n != t.stepCount / t.stepsPerSecond() || n > r.remaining() / 4)
        return (error = "it has " + std::to_string(n) + " checksums for " + std::to_string(t.stepCount) + " steps",
                false);
    t.checksums.resize(n);
    for (uint32_t& c : t.checksums) c = r.U32();
    if (r.failed()) return (error = "its checksums are cut short", false);
    return true;
}

bool ReadPoses(ByteReader& r, FlightTape& t, std::string& error) {
    const uint64_t n = r.Var();
    // A tape has either no poses or the full set for its length. Each pose is seven varints of at
    // least a byte, hence the division by 7.
    if (r.failed() || (n != 0 && n != FlightTape::PoseCount(t.stepCount)) || n > r.remaining() / 7)
        return (error = "it has " + std::to_string(n) + " poses for " + std::to_string(t.stepCount) + " steps", false);
    t.poses.resize(n);
    std::array<int64_t, 7> last{}, beforeLast{};
    for (std::size_t i = 0; i < n; ++i) {
        std::array<int64_t, 7> v{};
        for (int k = 0; k < 7; ++k) {
            // v starts as the same guess WritePoses made, and the stored difference is added to
            // it. Each sum is held to 32 bits, which keeps the next guess within the range
            // AddWithinInt32 asks for.
            v[k] = i == 0 ? 0 : i == 1 ? last[k] : 2 * last[k] - beforeLast[k];
            if (!AddWithinInt32(v[k], r.SignedVar())) r.Fail();
        }
        if (r.failed()) return (error = "its poses are damaged at step " + std::to_string(i), false);
        FlightTape::Pose& p = t.poses[i];
        for (int k = 0; k < 3; ++k) p.position[k] = static_cast<int32_t>(v[k]);
        for (int k = 0; k < 4; ++k) p.rotation[k] = static_cast<int32_t>(v[3 + k]);
        // beforeLast must take the old last before last is overwritten, or each guess would just
        // repeat the previous pose.
        beforeLast = last;
        last = v;
    }
    return true;
}

// Stops at the first part that fails, leaving that part's message in error. Bytes left over at the
// end are refused too, as a sign that the parts were not read as they were written.
bool ReadBody(const std::string& body, FlightTape& t, std::string& error) {
    ByteReader r(body);
    if (!ReadPrefs(r, t, error) || !ReadChannels(r, t, error) || !ReadInputs(r, t, error) || !ReadEvents(r, t, error) ||
        !ReadChecksums(r, t, error) || !ReadPoses(r, t, error))
        return false;
    if (!r.atEnd()) return (error = std::to_string(r.remaining()) + " bytes follow the last part of its body", false);
    return true;
}

bool Inflate(std::string_view packed, uint32_t bodyBytes, std::string& body, std::string& error) {
    if (bodyBytes > kMaxBodyBytes) return (error = "its body would be " + std::to_string(bodyBytes) + " bytes", false);
    body.assign(bodyBytes, '\0');
    uLongf produced = bodyBytes;
    uLong consumed = packed.size();
    const int rc = uncompress2(reinterpret_cast<Bytef*>(body.data()), &produced,
                               reinterpret_cast<const Bytef*>(packed.data()), &consumed);
    // Unpacking without an error is not enough: the result must have exactly the promised size and
    // use up all the packed bytes.
    if (rc != Z_OK || produced != bodyBytes || consumed != packed.size())
        return (error = "its body does not unpack", false);
    return true;
}

// Runs before the body is read, because the readers take stepCount as a trusted bound for their
// loops and allocations.
bool CheckHeader(const FlightTape& t, std::string& error) {
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // refused too.
    if (!(t.stepSeconds > 0.0f) || !std::isfinite(t.stepSeconds) || t.stepSeconds > 1.0f)
        return (error = "its step length is not a time", false);
    if (t.stepCount > TapeFile::kMaxSteps)
        return (error = "it is longer than a tape can be (" + std::to_string(TapeFile::kMaxSteps) + " steps)", false);
    if (t.releaseStep != FlightTape::kNone && t.releaseStep >= t.stepCount)
        return (error = "its take-off lies past its last step", false);
    if (t.finishStep != FlightTape::kNone && t.finishStep >= t.stepCount)
        return (error = "its finish lies past its last step", false);
    return true;
}
}  // namespace

std::string TapeFile::Encode(const FlightTape& t) {
    const std::string body = Body(t);
    // compressBound gives the largest size the deflated body can take. compress2 then sets
    // packedBytes to the real size, and the string is cut to it.
    uLongf packedBytes = compressBound(static_cast<uLong>(body.size()));
    std::string packed(packedBytes, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedBytes, reinterpret_cast<const Bytef*>(body.data()),
              static_cast<uLong>(body.size()), Z_BEST_COMPRESSION);
    packed.resize(packedBytes);

    // The magic and version take 8 bytes and the ten 4-byte fields after them 40, which makes the
    // 48 of kHeaderBytes. A field added here must be added to that constant and to Decode.
    ByteWriter w;
    w.Raw(kMagic);
    w.U16(kVersion);
    w.I32(t.scene);
    w.I32(t.level);
    w.I32(t.plane);
    w.U32(t.seed);
    w.F32(t.stepSeconds);
    w.U32(t.stepCount);
    w.U32(t.releaseStep);
    w.U32(t.finishStep);
    w.U32(static_cast<uint32_t>(body.size()));
    w.U32(static_cast<uint32_t>(packed.size()));
    w.Raw(packed);
    // The checksum is computed over the writer's bytes before it is appended itself, so it covers
    // the header and the packed body.
    w.U32(Crc(w.bytes()));
    return w.Take();
}

bool TapeFile::Decode(const std::string& bytes, FlightTape& out, std::string& error) {
    // The shortest length is 52 bytes. Past this check the header reads cannot run out, nor can
    // the size minus 4 below wrap.
    if (bytes.size() < kHeaderBytes + 4)
        return (error = "it is " + std::to_string(bytes.size()) + " bytes long, shorter than any tape (" +
                        std::to_string(kHeaderBytes + 4) + ")",
                false);
    if (std::string_view(bytes).substr(0, kMagic.size()) != kMagic) return (error = "it is not a flight tape", false);
    ByteReader r(std::string_view(bytes).substr(kMagic.size()));
    const uint16_t version = r.U16();
    if (version != kVersion)
        return (error = "it is a tape of version " + std::to_string(version) + "; this game reads version " +
                        std::to_string(kVersion),
                false);
    // Decoding fills a local tape, which is moved to out only after the last check, so a refused
    // file never leaves a half-read one there.
    FlightTape t;
    t.scene = r.I32();
    t.level = r.I32();
    t.plane = r.I32();
    t.seed = r.U32();
    t.stepSeconds = r.F32();
    t.stepCount = r.U32();
    t.releaseStep = r.U32();
    t.finishStep = r.U32();
    const uint32_t bodyBytes = r.U32();
    const uint32_t packedBytes = r.U32();
    const std::size_t expected = kHeaderBytes + std::size_t{packedBytes} + 4;
    // The sizes must match exactly: a packed body of 1000 bytes needs a file of 1052, so both a
    // cut file and one with bytes added are refused.
    if (bytes.size() != expected)
        return (error = "it is " + std::to_string(bytes.size()) + " bytes long where its header promises " +
                        std::to_string(expected) + (bytes.size() < expected ? " (cut short)" : ""),
                false);
    const std::string_view covered = std::string_view(bytes).substr(0, bytes.size() - 4);
    ByteReader trailer(std::string_view(bytes).substr(bytes.size() - 4));
    if (trailer.U32() != Crc(covered)) return (error = "its checksum does not match its contents (damaged)", false);
    if (!CheckHeader(t, error)) return false;

    std::string body;
    if (!Inflate(std::string_view(bytes).substr(kHeaderBytes, packedBytes), bodyBytes, body, error)) return false;
    if (!ReadBody(body, t, error)) return false;
    out = std::move(t);
    return true;
}

bool TapeFile::Save(const FlightTape& tape, const fs::path& path, std::string& error) {
    const std::string bytes = Encode(tape);
    fs::path temporary = path;
    // Appends to the whole name, so flight.tape gives flight.tape.new. Staying in the same folder
    // lets the rename replace the file without copying it across file systems.
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail only when they reach the disk, so they are flushed before the
        // stream is tested. The block around it closes the file before the rename.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return (error = "cannot write " + temporary.string(), false);
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return (error = "cannot put the tape at " + path.string() + ": " + ec.message(), false);
    }
    return true;
}

bool TapeFile::Load(const fs::path& path, FlightTape& tape, std::string& error) {
    const std::string refused = "the tape " + path.string() + " is refused: ";
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return (error = "no tape at " + path.string(), false);
    if (!fs::is_regular_file(status)) return (error = refused + "it is not a file", false);
    const auto size = fs::file_size(path, ec);
    if (ec) return (error = refused + ec.message(), false);
    // Checked before the string below is allocated to the file's size.
    if (size > kMaxFileBytes) return (error = refused + "it is larger than any tape can be", false);
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size()))
        return (error = refused + "it could not be read", false);
    std::string why;
    if (!Decode(bytes, tape, why)) return (error = refused + why, false);
    return true;
}

// Encodes the whole tape and then writes each part again into a writer of its own. The parts are
// not deflated, so they do not add up to file; the channel list counts as inputs.
TapeFile::Sizes TapeFile::Measure(const FlightTape& t) {
    Sizes s;
    s.file = Encode(t).size();
    auto part = [&](void (*write)(ByteWriter&, const FlightTape&)) {
        ByteWriter w;
        write(w, t);
        return w.bytes().size();
    };
    s.prefs = part(WritePrefs);
    s.inputs = part(WriteChannels) + part(WriteInputs);
    s.events = part(WriteEvents);
    s.checksums = part(WriteChecksums);
    s.poses = part(WritePoses);
    return s;
}
