/*
 * Turns the bytes of a WAV file into 16-bit samples, measures Ogg streams without decoding them,
 * and writes samples back out as a WAV file. Both readers work on a whole file in memory and
 * report unreadable input by throwing with the caller's label in front. WAV samples pass one by
 * one through a converter that brings integer and float widths to 16 bits. The writer has its data
 * size checked before it allocates anything. No state is kept between calls.
 */
#include "platform/sound/RecordingFile.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace plat {

namespace {

// Built byte by byte, so the host's byte order and the alignment of p do not matter; the caller
// must have checked that the bytes exist.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint64_t le64(const uint8_t* p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }

// Expects a width that readWav has let through: 32 or 64 bits for float, 8, 16, 24 or 32 for
// integers, which makes the default case 32 bits.
int16_t sampleAt(const uint8_t* p, int bits, bool isFloat)
{
    if (isFloat) {
        double f;
        if (bits == 32) {
            float x;
            std::memcpy(&x, p, 4);
            f = x;
        } else {
            std::memcpy(&f, p, 8);
        }
        // NaN would pass through the clamp and has no integer value, so it becomes silence, as do
        // infinities.
        if (!std::isfinite(f))
            f = 0;
        return int16_t(std::lrint(std::clamp(f, -1.0, 1.0) * 32767.0));
    }
    switch (bits) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        return int16_t((int(p[0]) - 128) << 8);
    case 16:
        return int16_t(le16(p));
    case 24:
        // The low byte comes first, so skipping it keeps the top 16 bits; the 32-bit case skips
        // two.
        return int16_t(le16(p + 1));
    default:
        return int16_t(le16(p + 2));
    }
}

[[noreturn]] void failWith(const std::string& label, const std::string& why)
{
    throw DeveloperError(label + ": " + why);
}

} // namespace

WavContents readWav(const std::vector<uint8_t>& b, const std::string& label)
{
    auto fail = [&](const std::string& why) { failWith(label, why); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        fail("not a WAV file (no RIFF/WAVE header)");

    bool haveFmt = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0, byteRate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* c = b.data() + pos;
        size_t size = le32(c + 4);
        size_t avail = b.size() - pos - 8;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            // The size is checked against the bytes present before any field is read.
            if (size < 16 || size > avail)
                fail("broken fmt chunk");
            format = le16(c + 8);
            channels = le16(c + 10);
            rate = le32(c + 12);
            byteRate = le32(c + 16);
            blockAlign = le16(c + 20);
            bits = le16(c + 22);
            if (format == 0xFFFE && size >= 40) // WAVE_FORMAT_EXTENSIBLE: the real tag starts the sub-format GUID
                format = le16(c + 32);
            haveFmt = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            data = c + 8;
            dataSize = std::min(size, avail); // a truncated file still plays what it has
            // The walk ends at the samples, so a fmt chunk is found only if it comes before them.
            break;
        }
        // Chunks are padded to an even length: one of 5 bytes moves pos on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!haveFmt)
        fail("no fmt chunk");
    if (!data)
        fail("no data chunk");
    if (channels == 0 || rate == 0 || rate > 384000 || blockAlign == 0)
        fail("impossible format (channels " + std::to_string(channels) + ", rate " + std::to_string(rate) + ")");

    WavContents out;
    out.lengthMs = byteRate ? double(dataSize) * 1000.0 / byteRate : 0.0;
    const bool isFloat = format == 3;
    const bool decodable = (format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
        || (isFloat && (bits == 32 || bits == 64));
    // The copy loop steps by bits / 8 without gaps, so frames with padding between samples must
    // not reach it.
    if (!decodable || channels > 2 || blockAlign != channels * (bits / 8))
        return out; // left to the desktop decoder; the length above serves the headless host
    PcmData pcm;
    pcm.sampleRate = int(rate);
    pcm.channels = channels;
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give 2 frames and leave 2
    // bytes unused.
    size_t frames = dataSize / blockAlign;
    pcm.samples.resize(frames * channels);
    const size_t step = bits / 8;
    for (size_t i = 0; i < frames * channels; ++i)
        pcm.samples[i] = sampleAt(data + i * step, bits, isFloat);
    // Counted from the samples, this replaces the estimate that relied on the header's byte rate.
    out.lengthMs = pcm.lengthMs();
    out.pcm = std::move(pcm);
    return out;
}

double probeOggLengthMs(const std::vector<uint8_t>& b, const std::string& label)
{
    auto fail = [&](const std::string& why) { failWith(label, why); };
    if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0)
        fail("not an Ogg file");
    // First page: the codec's identification header tells the rate.
    size_t segs = b[26];
    // A page header is 27 bytes plus one length byte for each segment.
    size_t body = 27 + segs;
    if (body + 19 > b.size())
        fail("truncated first page");
    const uint8_t* id = b.data() + body;
    double rate = 0;
    uint64_t preSkip = 0;
    if (std::memcmp(id, "\x01vorbis", 7) == 0) {
        rate = le32(id + 12);
    } else if (std::memcmp(id, "OpusHead", 8) == 0) {
        rate = 48000; // Opus granules always count 48 kHz samples
        preSkip = le16(id + 10);
    } else {
        fail("neither Vorbis nor Opus");
    }
    if (rate <= 0)
        fail("sample rate 0");
    // Last page: its granule position is the stream's length in samples.
    for (size_t i = b.size() - 27 + 1; i-- > 0;) {
        // Searching backwards finds the last page first; the version byte, which must be 0, helps
        // reject the same four letters inside packet data.
        if (std::memcmp(b.data() + i, "OggS", 4) == 0 && b[i + 4] == 0) {
            uint64_t granule = le64(b.data() + i + 6);
            if (granule == ~uint64_t(0))
                continue; // a page where no packet ends
            // Opus counts the samples to skip at the start: 48312 with a pre-skip of 312 leaves
            // 48000, or 1000 ms. The comparison keeps the unsigned subtraction from wrapping.
            granule = granule > preSkip ? granule - preSkip : 0;
            return double(granule) * 1000.0 / rate;
        }
    }
    // Called directly, not through the lambda, so the compiler knows that the function cannot end
    // here without a value.
    failWith(label, "no final page");
}

uint32_t wavDataBytes(size_t samples)
{
    // The RIFF size field counts the 36 header bytes after it as well as the data.
    constexpr size_t MOST = (size_t(UINT32_MAX) - 36) / 2;
    // Compared before doubling, so neither the product nor the later addition of 36 can overflow
    // 32 bits.
    if (samples > MOST)
        throw DeveloperError("encodeWav: " + std::to_string(samples) + " samples do not fit a WAV file (" +
                             std::to_string(MOST) + " at most)");
    return uint32_t(samples * 2);
}

std::vector<uint8_t> encodeWav(const PcmData& pcm)
{
    // Sized once and written in place: GCC's -O3 misreads a vector grown by
    // brace-list inserts as an overflow (-Wstringop-overflow).
    constexpr size_t HEADER = 44;
    const uint32_t dataBytes = wavDataBytes(pcm.samples.size());
    // The writes below are not bounds-checked; they must add up to exactly this size.
    std::vector<uint8_t> v(HEADER + size_t(dataBytes));
    uint8_t* p = v.data();
    auto tag = [&](const char (&t)[5]) {
        std::memcpy(p, t, 4);
        p += 4;
    };
    auto u32 = [&](uint32_t x) {
        for (int i = 0; i < 4; ++i)
            *p++ = uint8_t(x >> (8 * i));
    };
    auto u16 = [&](uint16_t x) {
        *p++ = uint8_t(x);
        *p++ = uint8_t(x >> 8);
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(uint16_t(pcm.channels));
    u32(uint32_t(pcm.sampleRate));
    u32(uint32_t(pcm.sampleRate * pcm.channels * 2));
    // Bytes per frame, which readWav compares with channels and bits: 2 for mono, 4 for stereo.
    u16(uint16_t(pcm.channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (int16_t s : pcm.samples)
        u16(uint16_t(s));
    return v;
}

} // namespace plat
