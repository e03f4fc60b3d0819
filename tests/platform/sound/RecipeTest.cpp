// Recipe parsing (errors name file, sound and field), what the synthesiser
// guarantees, and recordings that take a recipe's place.
#include "platform/core/Error.h"
#include "platform/sound/RecordingFile.h"
#include "platform/sound/SoundBank.h"
#include "platform/sound/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Checks the sound code from recipe text to loaded bank, with JSON, WAV and Ogg input built in
// memory. Recipe tests wrap a sound's body in a minimal document, then either read the parser's
// error text, where an empty string stands for acceptance, or synthesise the sound and measure its
// samples. Recording tests hand bytes made by the small builders to the readers, or write them to
// a temporary folder that a SoundBank loads. Expected lengths and sample values are worked out
// from the input rather than from stored reference files.
std::string messageOf(const std::string& json, const std::string& label = "sounds/test.json")
{
    try {
        parseRecipes(json, label);
    } catch (const DeveloperError& e) {
        return e.what();
    }
    // Reached when nothing was thrown, so callers must treat an empty result as "accepted". An
    // exception of another type is not caught here and fails the test that called.
    return "";
}

// The body is pasted in as raw JSON, not quoted, so it can be a value of the wrong kind too:
// one("[]") gives {"sounds": {"snd": []}}.
std::string one(const std::string& body) { return R"({"sounds": {"snd": )" + body + "}}"; }

TEST(RecipeParse, BrokenRecipesNameTheFileTheSoundAndTheField)
{
    struct Case {
        std::string json;
        std::vector<std::string> expected; // all must appear in the message
    };
    // Indices in the expected paths count from zero, so a fault in the second layer is reported as
    // layers[1]. The number 2E308 is valid JSON syntax but above the largest double, about
    // 1.8E308, hence "number overflow". In the crossfade case, 0.9 s is more than the 0.8 s
    // between loopStart 0.2 and the end.
    const Case cases[] = {
        {"{\"sounds\": {", {"sounds/test.json", "not valid JSON"}},
        {"[]", {"sounds/test.json", "\"sounds\""}},
        {one(R"({"length": 1, "layers": [{"type": "tone", "freq": 2E308}]})"),
         {"sounds/test.json", "\"snd\"", "\"layers[0].freq\"", "number overflow"}},
        {R"({"sounds": {}, "comment": -1e999})", {"sounds/test.json", "\"comment\"", "number overflow"}},
        {one(R"({"length": 1, "length": 2, "layers": [{"type": "noise"}]})"), {"\"snd\"", "\"length\"", "duplicate key"}},
        {R"({"sound": {}})", {"sounds/test.json", "\"sounds\""}},
        {R"({"sounds": {}, "extra": 1})", {"sounds/test.json", "\"extra\"", "unknown field"}},
        {one("[]"), {"\"snd\"", "expected an object"}},
        {one(R"({"layers": [{"type": "noise"}]})"), {"\"snd\"", "\"length\"", "missing"}},
        {one(R"({"length": -1, "layers": [{"type": "noise"}]})"), {"\"snd\"", "\"length\"", "got -1"}},
        {one(R"({"length": "1", "layers": [{"type": "noise"}]})"), {"\"length\"", "expected a number"}},
        {one(R"({"length": 1, "channels": 3, "layers": [{"type": "noise"}]})"), {"\"channels\""}},
        {one(R"({"length": 1})"), {"\"snd\"", "\"layers\"", "missing"}},
        {one(R"({"length": 1, "layers": []})"), {"\"layers\"", "non-empty"}},
        {one(R"({"length": 1, "lenght": 2, "layers": [{"type": "noise"}]})"), {"\"lenght\"", "unknown field"}},
        {one(R"({"length": 1, "layers": [{"wave": "sine"}]})"), {"\"layers[0].type\"", "missing"}},
        {one(R"({"length": 1, "layers": [{"type": "drum"}]})"), {"\"layers[0].type\"", "tone, noise, notes"}},
        {one(R"({"length": 1, "layers": [{"type": "noise"}, {"type": "tone"}]})"), {"\"layers[1].freq\"", "missing"}},
        {one(R"({"length": 1, "layers": [{"type": "tone", "freq": "high"}]})"), {"\"layers[0].freq\"", "expected a number"}},
        {one(R"({"length": 1, "layers": [{"type": "tone", "freq": 440, "wave": "pulse"}]})"), {"\"layers[0].wave\"", "sine"}},
        {one(R"({"length": 1, "layers": [{"type": "noise", "freq": 440}]})"), {"\"layers[0].freq\"", "unknown field"}},
        {one(R"({"length": 1, "layers": [{"type": "noise", "env": {"attack": -0.1}}]})"), {"\"layers[0].env.attack\""}},
        {one(R"({"length": 1, "layers": [{"type": "noise", "env": {"curve": "log"}}]})"), {"\"layers[0].env.curve\"", "exp"}},
        {one(R"({"length": 1, "layers": [{"type": "noise", "filter": {"freq": 300}}]})"), {"\"layers[0].filter.type\"", "missing"}},
        {one(R"({"length": 1, "layers": [{"type": "noise", "filter": {"type": "lowpass", "freq": 300, "q": 0}}]})"), {"\"layers[0].filter.q\""}},
        {one(R"({"length": 1, "layers": [{"type": "noise", "repeat": {"count": 2.5, "interval": 0.1}}]})"), {"\"layers[0].repeat.count\"", "whole"}},
        {one(R"({"length": 1, "layers": [{"type": "noise", "repeat": {"count": 2, "interval": 0}}]})"), {"\"layers[0].repeat.interval\""}},
        {one(R"({"length": 1, "layers": [{"type": "noise", "tremolo": {"rate": 3}}]})"), {"\"layers[0].tremolo.depth\"", "missing"}},
        {one(R"({"length": 1, "layers": [{"type": "noise", "start": 1}]})"), {"\"layers[0].start\"", "before the end"}},
        {one(R"({"length": 1, "layers": [{"type": "notes"}]})"), {"\"layers[0].notes\"", "missing"}},
        {one(R"({"length": 1, "layers": [{"type": "notes", "notes": [["H4", 0, 1]]}]})"), {"\"layers[0].notes[0][0]\"", "note name"}},
        {one(R"({"length": 1, "layers": [{"type": "notes", "notes": [["A4", 0, 1], ["A4", 0]]}]})"), {"\"layers[0].notes[1]\""}},
        {one(R"({"length": 1, "layers": [{"type": "notes", "notes": [["A4", 0, 0]]}]})"), {"\"layers[0].notes[0][2]\""}},
        {one(R"({"length": 1, "layers": [{"type": "tone", "freq": 100, "partials": [[0, 1]]}]})"), {"\"layers[0].partials[0]\""}},
        {one(R"({"length": 1, "loop": true, "crossfade": 0.9, "loopStart": 0.2, "layers": [{"type": "noise"}]})"), {"\"crossfade\""}},
        {one(R"({"length": 1, "aliases": ["ok", ""], "layers": [{"type": "noise"}]})"), {"\"aliases[1]\""}},
        {one(R"({"length": 1, "echo": {"feedback": 0.5}, "layers": [{"type": "noise"}]})"), {"\"echo.delay\"", "missing"}},
        {R"({"sounds": {"bad name": {"length": 1, "layers": [{"type": "noise"}]}}})", {"\"bad name\""}},
    };
    for (const Case& c : cases) {
        std::string msg = messageOf(c.json);
        SCOPED_TRACE(c.json);
        // An accepted recipe ends the whole test here, since there is no message left to examine;
        // the cases after it do not run.
        ASSERT_FALSE(msg.empty()) << "accepted";
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the label, also for cases that do not list the file name.
        EXPECT_EQ(msg.rfind("sounds/test.json: ", 0), 0u) << msg;
        // The parts are looked up independently, so their order in the message does not matter.
        for (const std::string& part : c.expected)
            EXPECT_NE(msg.find(part), std::string::npos) << "\"" << part << "\" not in: " << msg;
    }
}

TEST(RecipeParse, DefaultsAndNoteNames)
{
    // The one sound is copied out of the parsed list, so r stays valid after the list is gone.
    auto r = parseRecipes(one(R"({"length": 0.5, "layers": [{"type": "tone", "freq": 300, "env": {"decay": 0.1}}]})"), "f")[0];
    EXPECT_EQ(r.channels, 1);
    EXPECT_FALSE(r.loop);
    EXPECT_EQ(r.layers[0].env.sustain, 0) << "a decay without a sustain level is percussive";
    // The two recipes differ in length and in label but share the name "snd"; equal seeds show
    // that neither difference enters the seed.
    EXPECT_EQ(parseRecipes(one(R"({"length": 1, "layers": [{"type": "noise"}]})"), "f")[0].seed,
              parseRecipes(one(R"({"length": 2, "layers": [{"type": "noise"}]})"), "g")[0].seed)
        << "the default seed comes from the name";

    struct Note {
        const char* name;
        double hz;
    };
    // Equal temperament around A4 = 440 Hz: C4 lies nine semitones lower, 440 * 2^(-9/12) =
    // 261.626. B-1 has a negative octave and lies 58 semitones below A4, giving 15.434. A result
    // of 0 means the name was not understood: a letter that is no note, no octave, a two-digit
    // octave, no letter, or nothing.
    const Note notes[] = {{"A4", 440}, {"A3", 220}, {"C4", 261.626}, {"C#4", 277.183}, {"Db4", 277.183}, {"B-1", 15.434},
                          {"H4", 0}, {"A", 0}, {"A44", 0}, {"#4", 0}, {"", 0}};
    for (const Note& n : notes)
        EXPECT_NEAR(noteFrequency(n.name), n.hz, 0.01) << n.name;
}

// Parses and synthesises one sound body. A mistake in the body throws from the parser, so it shows
// up as a failed test and not as odd samples.
PcmData render(const std::string& body) { return renderRecipe(parseRecipes(one(body), "t")[0]); }

// Returns the largest magnitude in the half-open range from..to, counted in samples, not frames,
// so for stereo an index covers one channel. The end is clamped to the buffer, and an empty range
// gives 0. Full scale is 32767, so a sample of -32768 would come out slightly above 1.
double peakOf(const PcmData& p, size_t from = 0, size_t to = SIZE_MAX)
{
    double peak = 0;
    const size_t end = std::min(to, p.samples.size());
    for (size_t i = from; i < end; ++i)
        peak = std::max(peak, std::fabs(p.samples[i] / 32767.0));
    return peak;
}

TEST(Synth, LengthChannelsPeakAndDeterminism)
{
    PcmData a = render(R"({"length": 0.25, "peak": 0.5, "layers": [{"type": "noise", "color": "pink"}, {"type": "tone", "freq": 220, "wave": "saw"}]})");
    EXPECT_EQ(a.sampleRate, 44100);
    EXPECT_EQ(a.frames(), 11025u);
    EXPECT_NEAR(peakOf(a), 0.5, 0.001);
    // Noise is in the mix on purpose: two separate renders match sample for sample only if the
    // noise repeats from the same seed.
    EXPECT_EQ(a.samples, render(R"({"length": 0.25, "peak": 0.5, "layers": [{"type": "noise", "color": "pink"}, {"type": "tone", "freq": 220, "wave": "saw"}]})").samples);

    PcmData st = render(R"({"length": 0.1, "channels": 2, "layers": [{"type": "tone", "freq": 440, "pan": -1}]})");
    ASSERT_EQ(st.channels, 2);
    EXPECT_EQ(st.frames(), 4410u);
    double left = 0, right = 0;
    for (size_t i = 0; i < st.frames(); ++i) {
        // Stereo samples are interleaved, left first: frame i has its left sample at 2i and its
        // right one at 2i + 1.
        left = std::max(left, std::fabs(double(st.samples[2 * i])));
        right = std::max(right, std::fabs(double(st.samples[2 * i + 1])));
    }
    EXPECT_GT(left, 1000);
    // Samples are whole numbers, so a peak below 1 means the right channel is entirely zero.
    EXPECT_LT(right, 1) << "panned hard left";
}

TEST(Synth, EventsSitWhereTheRecipeSaysAndFadeOutWithoutAClick)
{
    // A 10 ms tick at 0.1 s and again at 0.3 s; silence elsewhere.
    PcmData p = render(R"({"length": 0.5, "layers": [{"type": "tone", "freq": 1000, "start": 0.1, "length": 0.01, "repeat": {"count": 2, "interval": 0.2}}]})");
    // Seconds to a sample index, which equals the frame index because the sound is mono. The first
    // tick covers 4410 up to 4851; the silent windows stop about 1 ms before a tick and start
    // about 1 ms after it, so rounding at the edges does not matter.
    auto at = [](double s) { return size_t(s * 44100); };
    EXPECT_EQ(peakOf(p, 0, at(0.099)), 0);
    EXPECT_GT(peakOf(p, at(0.1), at(0.11)), 0.5);
    EXPECT_EQ(peakOf(p, at(0.111), at(0.299)), 0);
    EXPECT_GT(peakOf(p, at(0.3), at(0.31)), 0.5);
    EXPECT_EQ(peakOf(p, at(0.311)), 0);

    // A sound-long layer ends in its release, not on a full-level sample.
    PcmData held = render(R"({"length": 0.2, "layers": [{"type": "tone", "freq": 300, "wave": "square"}]})");
    // A square wave stays near its positive or negative extreme, so a last sample under 200 of
    // 32767, about 0.6 %, has to come from the fade.
    EXPECT_LT(std::abs(held.samples.back()), 200);
}

TEST(Synth, ALoopMeetsItselfAtTheSeam)
{
    // A steady tone and tremolo: the sample after the last one is the sample at loopStart.
    PcmData p = render(R"({"length": 1.0, "loop": true, "loopStart": 0.08, "crossfade": 0.2,
        "layers": [{"type": "tone", "freq": 443, "tremolo": {"rate": 3.3, "depth": 0.5}}]})");
    // Sample 3528. The loop from there to the end lasts 0.92 s, which holds 407.56 cycles of the
    // tone and 3.036 of the tremolo. Neither is a whole number, so plain repetition would not line
    // up and the crossfade has to close the gap.
    const size_t start = size_t(0.08 * 44100);
    // The largest step between neighbouring samples tells how fast this signal moves anyway. Using
    // it as the yardstick keeps the seam check independent of the sound's level.
    double maxStep = 0;
    for (size_t i = 1; i < p.samples.size(); ++i)
        maxStep = std::max(maxStep, std::fabs(double(p.samples[i]) - p.samples[i - 1]));
    double seam = std::fabs(double(p.samples[start]) - p.samples.back());
    EXPECT_LE(seam, maxStep * 1.1) << "a click at the loop point";
    // Without the loop the same tone is cut off: a larger jump back to loopStart.
    PcmData cut = render(R"({"length": 1.0, "layers": [{"type": "tone", "freq": 443, "env": {"release": 0}}]})");
    // The release is set to 0 so that the end stays at its running level. This shows that the
    // chosen numbers do produce a jump when nothing joins the ends, so the check above can fail.
    EXPECT_GT(std::fabs(double(cut.samples[start]) - cut.samples.back()), maxStep * 2);
}

// ---- Recordings -------------------------------------------------------------

class TempDir {
public:
    TempDir()
    {
        // Must be constructed inside a running test, because current_test_info() is null
        // otherwise. The test's name keeps the folders of different tests apart.
        m_path = fs::temp_directory_path() / ("well-sound-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                                               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The path can be the same from one run to the next, so files left by an interrupted run
        // are removed first; a stray recording would otherwise be loaded into the bank.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    // Runs on an early return from a failed ASSERT as well, so the folder does not outlive the
    // test.
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        // Binary mode keeps the bytes unchanged. The stream is a temporary that closes at the end
        // of this statement, so the file is complete before a test loads the folder.
        std::ofstream(m_path / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) const { write(name, std::vector<uint8_t>(text.begin(), text.end())); }

private:
    fs::path m_path;
};

// Fills the buffer with a repeatable sawtooth from -10000 to 9999: it starts -10000, -9903 and
// wraps after 207 samples. Neighbours differ, also between the channels of a frame, so a swapped
// channel or a shift by one sample breaks an equality check.
PcmData ramp(int frames, int channels, int rate = 44100)
{
    PcmData p;
    p.sampleRate = rate;
    p.channels = channels;
    for (int i = 0; i < frames * channels; ++i)
        p.samples.push_back(int16_t((i * 97) % 20000 - 10000));
    return p;
}

/** A WAV of another encoding: fmt fields and raw sample bytes. */
std::vector<uint8_t> wavWith(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> v;
    // Writes the low byte first whatever the host's byte order, as WAV requires: 8000 becomes 40
    // 1F 00 00 in hex.
    auto p32 = [&](uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i))); };
    auto p16 = [&](uint16_t x) { v.push_back(uint8_t(x)); v.push_back(uint8_t(x >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) v.push_back(uint8_t(t[i])); };
    // Bytes per frame, for example 3 for 24-bit mono; the byte rate below is the sample rate times
    // this.
    uint16_t block = uint16_t(channels * (bits / 8));
    tag("RIFF");
    // The size counts what follows this field: 36 bytes for "WAVE", the fmt chunk and the data
    // chunk's header, 12 for the additional LIST chunk, and the data itself.
    p32(uint32_t(36 + data.size() + 12));
    tag("WAVE");
    tag("LIST"); // a chunk a reader must skip
    p32(4);
    tag("INFO");
    tag("fmt ");
    p32(16);
    p16(format);
    p16(channels);
    p32(rate);
    p32(rate * block);
    p16(block);
    p16(bits);
    tag("data");
    p32(uint32_t(data.size()));
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

TEST(Recording, WavEncodingsDecodeToSixteenBit)
{
    // A rate other than the usual 44100 shows that it is carried through the header and not
    // assumed.
    PcmData src = ramp(300, 2, 22050);
    WavContents round = readWav(encodeWav(src), "a.wav");
    ASSERT_TRUE(round.pcm);
    EXPECT_EQ(round.pcm->samples, src.samples);
    EXPECT_EQ(round.pcm->sampleRate, 22050);
    EXPECT_NEAR(round.lengthMs, 300 * 1000.0 / 22050, 1e-9);

    struct Case {
        uint16_t format, bits;
        std::vector<uint8_t> bytes;
        std::vector<int16_t> expected;
    };
    // The second value is outside the -1 to 1 range of float audio and must be clipped, not
    // wrapped. The first scales to 16383.5 and is expected as 16384.
    float f[2] = {0.5f, -2.0f};
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), f, 8);
    // 8-bit WAV samples are unsigned around 0x80, so 0xFF is 127 steps above silence and 0x00 is
    // the lowest value. The wider integers are little-endian and keep their top 16 bits: 00 34 12
    // reads as 0x123400 and becomes 0x1234.
    const Case cases[] = {
        {1, 8, {0x80, 0xFF, 0x00}, {0, 127 << 8, -32768}},
        {1, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}, {0x1234, -1}},
        {1, 32, {0, 0, 0x34, 0x12, 0, 0, 0, 0x80}, {0x1234, -32768}},
        {3, 32, floats, {16384, -32767}},
    };
    for (const Case& c : cases) {
        WavContents w = readWav(wavWith(c.format, 1, 8000, c.bits, c.bytes), "b.wav");
        ASSERT_TRUE(w.pcm) << c.bits;
        EXPECT_EQ(w.pcm->samples, c.expected) << c.bits;
    }
    // An encoding only SDL_mixer reads (IMA ADPCM) still reports its length for the headless host.
    WavContents adpcm = readWav(wavWith(0x11, 1, 8000, 8, std::vector<uint8_t>(800)), "c.wav");
    EXPECT_FALSE(adpcm.pcm);
    // 800 data bytes at the header's 8000 bytes per second make 100 ms, with no decoding needed.
    EXPECT_NEAR(adpcm.lengthMs, 100, 1e-9);
}

// The RIFF size field is 32-bit and counts 36 header bytes besides the data:
// a longer sound is refused before a buffer is sized, never written past one.
TEST(Recording, ASoundLongerThanAWavHeaderHoldsIsRefused)
{
    // At this count the data takes 4,294,967,258 bytes, and 36 more still fit in 32 bits. One more
    // sample brings the sum to exactly 2^32, which would be stored as 0. The cases pass counts,
    // not buffers, so no gigabytes are allocated.
    constexpr size_t most = 2'147'483'629; // (2^32 - 1 - 36) / 2
    struct Case {
        size_t samples;
        std::optional<uint32_t> bytes; // empty: refused
    } cases[] = {
        {0, 0u},
        {1, 2u},
        {most, 4'294'967'258u},
        {most + 1, std::nullopt},
        {size_t(1) << 31, std::nullopt}, // two bytes each wrap a 32-bit count to 0
        {SIZE_MAX / 2 + 1, std::nullopt}, // and a size_t one
    };
    for (const Case& c : cases) {
        if (c.bytes) {
            EXPECT_EQ(wavDataBytes(c.samples), *c.bytes) << c.samples;
            continue;
        }
        try {
            uint32_t bytes = wavDataBytes(c.samples);
            ADD_FAILURE() << c.samples << " samples accepted as " << bytes << " bytes";
        } catch (const DeveloperError& e) {
            // The refused count must appear in the message in plain digits.
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.samples)), std::string::npos) << e.what();
        }
    }
}

TEST(Recording, BrokenFilesNameTheFile)
{
    std::vector<uint8_t> good = encodeWav(ramp(10, 1));
    // Just the RIFF header, "RIFF", size and "WAVE", with no chunk after it.
    std::vector<uint8_t> noFmt(good.begin(), good.begin() + 12);
    // Longer than the 12-byte RIFF header, so it is not merely a header cut short.
    std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'};
    for (const auto& bytes : {noFmt, text, std::vector<uint8_t>{}}) {
        try {
            readWav(bytes, "dir/x.wav");
            ADD_FAILURE() << "accepted";
        } catch (const DeveloperError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("dir/x.wav: ", 0), 0u) << e.what();
        }
        // None of the three inputs begins with an Ogg page, so the Ogg probe has to refuse them
        // too.
        EXPECT_THROW(probeOggLengthMs(bytes, "dir/x.ogg"), DeveloperError);
    }
}

/** The pages of an Ogg stream as far as the probe reads them: identification header, then a final page. */
std::vector<uint8_t> oggStream(bool opus, uint32_t rate, uint64_t finalGranule)
{
    // Builds one page with a single segment. Its length must fit in one byte and stay below 255,
    // since 255 would mean that the packet continues; the bodies used here are 19 to 40 bytes. The
    // granule position is written low byte first.
    auto page = [](uint8_t type, uint64_t granule, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> p{'O', 'g', 'g', 'S', 0, type};
        for (int i = 0; i < 8; ++i)
            p.push_back(uint8_t(granule >> (8 * i)));
        p.insert(p.end(), 12, 0); // serial, sequence, checksum
        p.push_back(1);
        p.push_back(uint8_t(body.size()));
        p.insert(p.end(), body.begin(), body.end());
        return p;
    };
    std::vector<uint8_t> id;
    if (opus) {
        // The bytes 0x38 0x01 are the pre-skip, 0x0138 = 312 samples, and 0x80 0xBB 0 0 is the
        // rate 48000. The rate argument is not used for Opus.
        id = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2, 0x38, 0x01, 0x80, 0xBB, 0, 0, 0, 0, 0};
    } else {
        id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
        for (int i = 0; i < 4; ++i)
            id.push_back(uint8_t(rate >> (8 * i)));
        id.insert(id.end(), 14, 0);
    }
    std::vector<uint8_t> s = page(2, 0, id);
    // This page carries half the final position, so a probe that stopped here would report half
    // the length: 750 ms instead of 1500 for a final granule of 66150 at 44.1 kHz. Page type 2
    // marks the first page of a stream and 4 the last.
    std::vector<uint8_t> audio = page(0, finalGranule / 2, std::vector<uint8_t>(40, 0x55));
    std::vector<uint8_t> last = page(4, finalGranule, std::vector<uint8_t>(30, 0x33));
    s.insert(s.end(), audio.begin(), audio.end());
    s.insert(s.end(), last.begin(), last.end());
    return s;
}

TEST(Recording, OggLengthComesFromTheLastPage)
{
    EXPECT_NEAR(probeOggLengthMs(oggStream(false, 44100, 66150), "a.ogg"), 1500, 1e-9);
    // The final position is 48312; taking off the 312 samples of pre-skip leaves 48000, one
    // second.
    EXPECT_NEAR(probeOggLengthMs(oggStream(true, 48000, 48000 + 312), "b.ogg"), 1000, 1e-9) << "Opus: 48 kHz minus pre-skip";
}

TEST(Recording, ARecordingTakesTheRecipesPlaceAndKeepsItsAliases)
{
    TempDir dir;
    dir.write("a.json", R"({"sounds": {
        "knock": {"length": 0.3, "aliases": ["KnockSound"], "layers": [{"type": "noise"}]},
        "TrackSound": {"length": 0.3, "aliases": ["track"], "layers": [{"type": "noise"}]},
        "bell":  {"length": 0.2, "layers": [{"type": "tone", "freq": 800}]}}})");
    // 4410 frames are 100 ms while the recipe asks for 300, so the length alone tells which of the
    // two was used.
    PcmData real = ramp(4410, 1);
    dir.write("knock.wav", encodeWav(real));
    dir.write("track.ogg", oggStream(false, 44100, 44100)); // named by the alias
    dir.write("hum.ogg", oggStream(false, 44100, 22050));
    dir.write("notes.txt", "ignored");

    SoundBank bank;
    bank.loadDirectory(dir.path());
    // Three recipes plus "hum", which exists only as a recording. The two recordings that match a
    // recipe add no entry, and the text file is passed over.
    EXPECT_EQ(bank.size(), 4u);
    const SoundEntry* track = bank.find("TrackSound");
    ASSERT_TRUE(track);
    // Compares pointers: the alias must lead to the very same entry, not to a second one made for
    // track.ogg.
    EXPECT_EQ(bank.find("track"), track);
    EXPECT_EQ(track->recordingPath.filename(), "track.ogg");
    EXPECT_NEAR(track->lengthMs, 1000, 1e-9);
    const SoundEntry* knock = bank.find("KnockSound");
    ASSERT_TRUE(knock);
    EXPECT_EQ(knock->name, "knock");
    ASSERT_TRUE(knock->pcm);
    EXPECT_EQ(knock->pcm->samples, real.samples);
    EXPECT_NEAR(knock->lengthMs, 100, 1e-9);
    EXPECT_NE(knock->origin.find("knock.wav"), std::string::npos);

    const SoundEntry* hum = bank.find("hum");
    ASSERT_TRUE(hum);
    EXPECT_FALSE(hum->pcm) << "OGG is decoded by the desktop backend";
    EXPECT_EQ(hum->recordingPath.filename(), "hum.ogg");
    EXPECT_NEAR(hum->lengthMs, 500, 1e-9);

    const SoundEntry* bell = bank.find("bell");
    ASSERT_TRUE(bell && bell->pcm);
    // No recording exists for "bell", so its samples come from the recipe: 0.2 s * 44100 = 8820
    // frames.
    EXPECT_EQ(bell->pcm->frames(), 8820u);

    SoundBank quick;
    // With the option off, the entry has no samples, yet its length of 200 ms is still known from
    // the recipe.
    quick.loadDirectory(dir.path(), SoundBank::Options{false});
    EXPECT_FALSE(quick.find("bell")->pcm) << "lengths only";
    EXPECT_NEAR(quick.find("bell")->lengthMs, 200, 1e-9);
}

TEST(Recording, NamesAreUniqueAcrossFilesAndAliases)
{
    TempDir dir;
    dir.write("a.json", R"({"sounds": {"x": {"length": 0.1, "layers": [{"type": "noise"}]}}})");
    // Here an alias collides with a sound's own name in another file. The message has to give both
    // files and the name, so that either side can be found.
    dir.write("b.json", R"({"sounds": {"y": {"length": 0.1, "aliases": ["x"], "layers": [{"type": "noise"}]}}})");
    try {
        SoundBank().loadDirectory(dir.path());
        FAIL() << "accepted";
    } catch (const DeveloperError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("b.json"), std::string::npos) << m;
        EXPECT_NE(m.find("a.json"), std::string::npos) << m;
        EXPECT_NE(m.find("\"x\""), std::string::npos) << m;
    }
    // A folder that does not exist is an error, not an empty bank.
    EXPECT_THROW(SoundBank().loadDirectory(dir.path() / "missing"), DeveloperError);
}

} // namespace
