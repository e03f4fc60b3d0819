#pragma once
// A synthesis recipe: how one placeholder sound is made from tones and noise.
// The JSON format is described in docs/sound.md; parseRecipes() validates it
// and names the file, the sound and the field of anything it rejects.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class Wave { Sine, Triangle, Saw, Square };
enum class NoiseColor { White, Pink, Brown };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Envelope {
    double attack = 0.005;  ///< seconds, linear rise from 0 to 1
    double decay = 0.0;     ///< seconds from 1 to the sustain level
    double sustain = 1.0;   ///< level held until the release
    double release = 0.005; ///< seconds of fade at the end of each event
    bool exponential = false; ///< decay and release as curves (percussive) instead of lines
};

/** A slow periodic change: tremolo depth is 0..1 of the level, vibrato depth in semitones. */
struct Lfo {
    double rate = 0.0;
    double depth = 0.0;
    bool active() const { return rate > 0.0 && depth > 0.0; }
};

struct Filter {
    FilterType type = FilterType::None;
    double freq = 1000.0;
    double freqEnd = 0.0; ///< 0: no sweep
    double q = 0.707;
};

/** Plays the layer's events again every interval, with optional humanising. */
struct Repeat {
    int count = 1;
    double interval = 0.0;
    double jitter = 0.0;      ///< seconds of random shift per repetition
    double ampJitter = 0.0;   ///< 0..1, random drop of level per repetition
    double pitchJitter = 0.0; ///< semitones of random detune per repetition
    double fade = 1.0;        ///< level factor from one repetition to the next (0.8: each 20 % softer)
};

struct Note {
    double freq = 440.0;
    double start = 0.0;  ///< in beats
    double length = 1.0; ///< in beats
    double amp = 1.0;
};

struct Partial {
    double ratio = 1.0;
    double amp = 1.0;
};

struct Layer {
    enum class Kind { Tone, Noise, Notes };
    Kind kind = Kind::Tone;

    // Oscillator (tone and notes).
    Wave wave = Wave::Sine;
    double freq = 440.0;
    double freqEnd = 0.0;     ///< 0: no sweep
    bool linearSweep = false; ///< default sweep is exponential (even in pitch)
    std::vector<Partial> partials; ///< sine partials instead of a single wave
    double fmRatio = 0.0;     ///< modulator frequency / carrier frequency
    double fmIndex = 0.0;     ///< modulation depth in radians
    double detune = 0.0;      ///< semitones added to every pitch (a slightly detuned copy thickens a layer)
    // Noise.
    NoiseColor color = NoiseColor::White;
    // Notes, start and length in beats.
    std::vector<Note> notes;
    double beat = 1.0;        ///< seconds per beat

    double amp = 1.0;
    double start = 0.0;       ///< seconds into the sound
    double length = 0.0;      ///< seconds per event; 0: until the end of the sound (or the repeat interval)
    double pan = 0.0;         ///< -1 left .. 1 right (stereo sounds only)
    double drive = 0.0;       ///< soft saturation amount; 0: clean
    bool reverse = false;     ///< the whole layer played backwards

    Envelope env;
    Lfo tremolo;
    Lfo vibrato;
    Filter filter;
    Repeat repeat;
};

struct Echo {
    double delay = 0.0; ///< seconds; 0: no echo
    double feedback = 0.0;
    double mix = 0.0;
};

struct SoundRecipe {
    std::string name;
    std::vector<std::string> aliases;
    std::string file; ///< where it came from, for messages
    std::string source; ///< the recipe's JSON in one canonical form (what the sound cache keys on)
    double length = 1.0; ///< seconds
    int channels = 1;
    double peak = 0.7;   ///< the rendered sound is scaled so that its loudest sample is this
    bool loop = false;   ///< render a seamless seam from the end back to loopStart
    double loopStart = 0.0;
    double crossfade = 0.1;
    uint32_t seed = 0;
    Echo echo;
    std::vector<Layer> layers;
};

/**
 * Parses one recipe file: {"sounds": {"name": {...}, ...}}.
 * Throws DeveloperError "<file>: sound "<name>": field "<path>": <problem>" for
 * anything malformed (bad JSON names the file only).
 */
std::vector<SoundRecipe> parseRecipes(const std::string& jsonText, const std::string& fileLabel);

/** "A4" → 440, "C#3", "Eb2"; 0 when the text is no note name. */
double noteFrequency(const std::string& name);

} // namespace plat
