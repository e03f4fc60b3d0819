/*
 * Turns the JSON text of a recipe file into checked SoundRecipe values, and note names into
 * frequencies. parseRecipes builds the JSON tree and hands each entry of "sounds" to readSound,
 * which reads the sound-wide fields and then calls readLayer per layer; that in turn uses the
 * smaller readers for envelopes, LFOs, filters, repeats and notes. One Reader per sound travels
 * through them, so a failure deep inside can still name file, sound and field path. The first
 * problem throws and no partial list is returned. The sound's length has to be read before its
 * layers, because it limits where a layer may start.
 */
#include "platform/sound/SoundRecipe.h"

#include "platform/core/Error.h"
#include "platform/core/JsonTree.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <sstream>

namespace plat {

using nlohmann::json;

namespace {

/** Reads the fields of one sound and throws with the file, sound and field path. */
class Reader {
public:
    Reader(const std::string& file, const std::string& sound) : m_file(file), m_sound(sound) {}

    // An empty path means the problem is with the sound as a whole, so the field part is left out.
    // [[noreturn]] lets choice() and readPitch() end in a call to fail() without a return
    // statement.
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const
    {
        std::string msg = m_file + ": sound \"" + m_sound + "\"";
        if (!path.empty())
            msg += ": field \"" + path + "\"";
        throw DeveloperError(msg + ": " + problem);
    }

    // Run this before onlyKeys() or the field readers: they look up keys, which only makes sense
    // on an object.
    const json& object(const json& v, const std::string& path) const
    {
        if (!v.is_object())
            fail(path, "expected an object");
        return v;
    }

    /** Rejects keys outside `known`, so a misspelt field is not silently ignored. */
    void onlyKeys(const json& obj, const std::string& path, std::initializer_list<const char*> known) const
    {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            // A "comment" key is accepted in each object checked here without being listed in
            // `known`.
            bool ok = it.key() == "comment";
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok)
                fail(join(path, it.key()), "unknown field");
        }
    }

    // Returns `fallback` without a range check when the key is absent. Callers use this to keep a
    // marker outside the legal range: a filter's freqEnd falls back to 0 for "no sweep", while a
    // written 0 is rejected because the range starts at 10.
    double number(const json& obj, const std::string& path, const char* key, double fallback,
                  double lo, double hi, bool required = false) const
    {
        std::string p = join(path, key);
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required)
                fail(p, "missing");
            return fallback;
        }
        if (!it->is_number())
            fail(p, "expected a number");
        double v = it->get<double>();
        // isfinite is tested on its own because NaN compares false with both limits and would slip
        // through them.
        if (!std::isfinite(v) || v < lo || v > hi)
            fail(p, "must be between " + fmt(lo) + " and " + fmt(hi) + ", got " + fmt(v));
        return v;
    }

    /** A number that must be greater than lo (not equal). */
    double positive(const json& obj, const std::string& path, const char* key, double fallback,
                    double hi, bool required = false) const
    {
        double v = number(obj, path, key, fallback, 0.0, hi, required);
        // number() has already refused negative values, so only a written 0 is caught here. An
        // absent key may still yield a fallback of 0, as a layer's length does to mean "not
        // given".
        if (obj.contains(key) && v <= 0.0)
            fail(join(path, key), "must be greater than 0");
        return v;
    }

    bool boolean(const json& obj, const std::string& path, const char* key, bool fallback) const
    {
        auto it = obj.find(key);
        if (it == obj.end())
            return fallback;
        if (!it->is_boolean())
            fail(join(path, key), "expected true or false");
        return it->get<bool>();
    }

    // Returns the position of the matched word in `names`. Callers cast that position to an enum,
    // so the words must stay in the order in which the enum declares its values.
    int choice(const json& obj, const std::string& path, const char* key, int fallback,
               std::initializer_list<const char*> names) const
    {
        auto it = obj.find(key);
        if (it == obj.end())
            return fallback;
        std::string all;
        int i = 0;
        // A value of another type skips the search and ends in the same message as an unknown
        // word.
        if (it->is_string()) {
            for (const char* n : names) {
                if (*it == n)
                    return i;
                ++i;
            }
        }
        for (const char* n : names)
            all += std::string(all.empty() ? "" : ", ") + n;
        fail(join(path, key), "expected one of " + all);
    }

    // join("", "length") gives "length" and join("layers[0]", "env") gives "layers[0].env", so
    // top-level fields get no leading dot.
    static std::string join(const std::string& path, const std::string& key)
    {
        return path.empty() ? key : path + "." + key;
    }
    // Stream formatting keeps messages short: 20000 prints as "20000" and 0.95 as "0.95", without
    // the trailing zeros of std::to_string.
    static std::string fmt(double v)
    {
        std::ostringstream s;
        s << v;
        return s.str();
    }

private:
    // References, not copies: both strings must outlive the Reader.
    const std::string& m_file;
    const std::string& m_sound;
};

// Fields that are absent keep the defaults of Envelope, except sustain, whose default depends on
// decay.
Envelope readEnvelope(const Reader& r, const json& obj, const std::string& path)
{
    r.object(obj, path);
    r.onlyKeys(obj, path, {"attack", "decay", "sustain", "release", "curve"});
    Envelope e;
    e.attack = r.number(obj, path, "attack", e.attack, 0, 60);
    e.decay = r.number(obj, path, "decay", e.decay, 0, 60);
    // Needs e.decay, so decay is read first. With "decay": 0.3 and no sustain the level falls to
    // 0, a plucked sound; with no decay it stays at 1.
    e.sustain = r.number(obj, path, "sustain", e.decay > 0 ? 0.0 : 1.0, 0, 1);
    e.release = r.number(obj, path, "release", e.release, 0, 60);
    e.exponential = r.choice(obj, path, "curve", 0, {"linear", "exp"}) == 1;
    return e;
}

// maxDepth carries the unit of the use: readLayer passes 24 (semitones) for vibrato and 1 (share
// of the level) for tremolo. Both fields are required, but 0 is allowed and makes Lfo::active()
// false.
Lfo readLfo(const Reader& r, const json& obj, const std::string& path, double maxDepth)
{
    r.object(obj, path);
    r.onlyKeys(obj, path, {"rate", "depth"});
    Lfo l;
    l.rate = r.number(obj, path, "rate", 0, 0, 200, true);
    l.depth = r.number(obj, path, "depth", 0, 0, maxDepth, true);
    return l;
}

Filter readFilter(const Reader& r, const json& obj, const std::string& path)
{
    r.object(obj, path);
    r.onlyKeys(obj, path, {"type", "freq", "freqEnd", "q"});
    Filter f;
    // choice() would quietly return its fallback for an absent key, so a required choice is
    // checked beforehand.
    if (!obj.contains("type"))
        r.fail(Reader::join(path, "type"), "missing");
    // The 1 skips FilterType::None: "lowpass" is word 0 and becomes value 1, Lowpass.
    f.type = FilterType(1 + r.choice(obj, path, "type", 0, {"lowpass", "highpass", "bandpass"}));
    f.freq = r.number(obj, path, "freq", 0, 10, 20000, true);
    f.freqEnd = r.number(obj, path, "freqEnd", 0, 10, 20000);
    // The lower limit keeps q away from 0, which the filter's coefficient formula divides by.
    f.q = r.number(obj, path, "q", f.q, 0.1, 30);
    return f;
}

Repeat readRepeat(const Reader& r, const json& obj, const std::string& path)
{
    r.object(obj, path);
    r.onlyKeys(obj, path, {"count", "interval", "jitter", "ampJitter", "pitchJitter", "fade"});
    Repeat rep;
    // Read as a double so that 2.5 is refused below with a clear message instead of being cut to
    // 2. The limit of 1000 also keeps the cast to int in range.
    double count = r.number(obj, path, "count", 1, 1, 1000, true);
    if (count != std::floor(count))
        r.fail(Reader::join(path, "count"), "must be a whole number");
    rep.count = int(count);
    // Required even when count is 1.
    rep.interval = r.positive(obj, path, "interval", 0, 60, true);
    rep.jitter = r.number(obj, path, "jitter", 0, 0, 10);
    rep.ampJitter = r.number(obj, path, "ampJitter", 0, 0, 1);
    rep.pitchJitter = r.number(obj, path, "pitchJitter", 0, 0, 24);
    // Values above 1 are allowed and make each repetition louder than the one before.
    rep.fade = r.positive(obj, path, "fade", 1.0, 2);
    return rep;
}

// Accepts a frequency in Hz or a note name and returns Hz, always greater than 0.
double readPitch(const Reader& r, const json& v, const std::string& path)
{
    if (v.is_number()) {
        double f = v.get<double>();
        // Written as a negated range so that NaN fails too.
        if (!(f > 0 && f <= 20000))
            r.fail(path, "frequency must be between 0 and 20000");
        return f;
    }
    if (v.is_string()) {
        // noteFrequency() returns 0 for text that is no note name, which falls through to the
        // error. Names need no upper limit: the highest, "B#9", is about 16744 Hz.
        double f = noteFrequency(v.get<std::string>());
        if (f > 0)
            return f;
    }
    r.fail(path, "expected a note name like \"A4\" or \"C#3\", or a frequency in Hz");
}

// Start and length stay in beats here; the synthesizer multiplies them by the layer's beat. Error
// paths point at the single element, such as layers[0].notes[2][1].
std::vector<Note> readNotes(const Reader& r, const json& arr, const std::string& path)
{
    if (!arr.is_array() || arr.empty())
        r.fail(path, "expected a non-empty array of [pitch, start, length(, amp)]");
    std::vector<Note> notes;
    for (size_t i = 0; i < arr.size(); ++i) {
        std::string p = path + "[" + std::to_string(i) + "]";
        const json& n = arr[i];
        if (!n.is_array() || n.size() < 3 || n.size() > 4)
            r.fail(p, "expected [pitch, start, length] or [pitch, start, length, amp]");
        Note note;
        note.freq = readPitch(r, n[0], p + "[0]");
        // Starts at 1 because element 0 is the pitch, which readPitch() has checked. Start and amp
        // may be 0; length gets a stricter test below.
        for (size_t k = 1; k < n.size(); ++k)
            if (!n[k].is_number() || n[k].get<double>() < 0 || !std::isfinite(n[k].get<double>()))
                r.fail(p + "[" + std::to_string(k) + "]", "expected a number of at least 0");
        note.start = n[1].get<double>();
        note.length = n[2].get<double>();
        if (note.length <= 0)
            r.fail(p + "[2]", "length must be greater than 0");
        // Without a fourth element the note keeps the default amp of 1.
        if (n.size() == 4)
            note.amp = n[3].get<double>();
        notes.push_back(note);
    }
    return notes;
}

// The type is read first, since it decides which keys are legal and which sections below run.
// soundLength is the length of the whole sound in seconds and bounds "start".
Layer readLayer(const Reader& r, const json& obj, const std::string& path, double soundLength)
{
    r.object(obj, path);
    Layer l;
    if (!obj.contains("type"))
        r.fail(Reader::join(path, "type"), "missing");
    // The words follow the order of Layer::Kind: Tone, Noise, Notes.
    l.kind = Layer::Kind(r.choice(obj, path, "type", 0, {"tone", "noise", "notes"}));

    // Each kind has its own key list, so a field that would have no effect is an error: noise has
    // no vibrato, and notes take no layer length because each note brings its own.
    if (l.kind == Layer::Kind::Noise)
        r.onlyKeys(obj, path, {"type", "color", "amp", "start", "length", "pan", "drive", "reverse",
                               "env", "tremolo", "filter", "repeat"});
    else if (l.kind == Layer::Kind::Tone)
        r.onlyKeys(obj, path, {"type", "wave", "freq", "freqEnd", "sweep", "partials", "fm", "detune", "amp", "start",
                               "length", "pan", "drive", "reverse", "env", "tremolo", "vibrato", "filter",
                               "repeat"});
    else
        r.onlyKeys(obj, path, {"type", "wave", "notes", "beat", "partials", "fm", "detune", "amp", "start", "pan",
                               "drive", "reverse", "env", "tremolo", "vibrato", "filter", "repeat"});

    if (l.kind != Layer::Kind::Noise) {
        l.wave = Wave(r.choice(obj, path, "wave", 0, {"sine", "triangle", "saw", "square"}));
        if (auto it = obj.find("partials"); it != obj.end()) {
            std::string p = Reader::join(path, "partials");
            if (!it->is_array() || it->empty())
                r.fail(p, "expected a non-empty array of [ratio, amp]");
            for (size_t i = 0; i < it->size(); ++i) {
                const json& pr = (*it)[i];
                std::string pp = p + "[" + std::to_string(i) + "]";
                // The order matters: shape and type are tested before get<double>(), which would
                // otherwise throw the JSON library's own exception without the field path.
                if (!pr.is_array() || pr.size() != 2 || !pr[0].is_number() || !pr[1].is_number()
                    || pr[0].get<double>() <= 0 || pr[1].get<double>() < 0)
                    r.fail(pp, "expected [ratio > 0, amp >= 0]");
                l.partials.push_back({pr[0].get<double>(), pr[1].get<double>()});
            }
        }
        if (auto it = obj.find("fm"); it != obj.end()) {
            std::string p = Reader::join(path, "fm");
            r.object(*it, p);
            r.onlyKeys(*it, p, {"ratio", "index"});
            // Both ratio and index are required once "fm" is present; an index of 0 is legal and
            // leaves the modulation off.
            l.fmRatio = r.positive(*it, p, "ratio", 0, 32, true);
            l.fmIndex = r.number(*it, p, "index", 0, 0, 50, true);
        }
        l.detune = r.number(obj, path, "detune", 0, -24, 24);
        if (auto it = obj.find("vibrato"); it != obj.end())
            l.vibrato = readLfo(r, *it, Reader::join(path, "vibrato"), 24);
    }
    if (l.kind == Layer::Kind::Tone) {
        // The minimum of 1 Hz matters later: the sweep code divides by this frequency.
        l.freq = r.number(obj, path, "freq", 0, 1, 20000, true);
        l.freqEnd = r.number(obj, path, "freqEnd", 0, 1, 20000);
        l.linearSweep = r.choice(obj, path, "sweep", 0, {"exp", "linear"}) == 1;
    }
    if (l.kind == Layer::Kind::Noise)
        l.color = NoiseColor(r.choice(obj, path, "color", 0, {"white", "pink", "brown"}));
    if (l.kind == Layer::Kind::Notes) {
        // This check must come before obj["notes"], because operator[] on a const JSON object
        // requires the key to exist.
        if (!obj.contains("notes"))
            r.fail(Reader::join(path, "notes"), "missing");
        l.notes = readNotes(r, obj["notes"], Reader::join(path, "notes"));
        l.beat = r.positive(obj, path, "beat", 1.0, 10);
    }

    l.amp = r.number(obj, path, "amp", 1.0, 0, 10);
    l.start = r.number(obj, path, "start", 0, 0, soundLength);
    // number() allows start to equal the sound's length; that case is refused here, as nothing of
    // the layer would be heard.
    if (obj.contains("start") && l.start >= soundLength)
        r.fail(Reader::join(path, "start"), "must be before the end of the sound (" + Reader::fmt(soundLength) + " s)");
    // An absent length stays 0, and layerEvents() then works out how long the event lasts.
    if (l.kind != Layer::Kind::Notes)
        l.length = r.positive(obj, path, "length", 0, 60);
    l.pan = r.number(obj, path, "pan", 0, -1, 1);
    l.drive = r.number(obj, path, "drive", 0, 0, 50);
    l.reverse = r.boolean(obj, path, "reverse", false);
    if (auto it = obj.find("env"); it != obj.end())
        l.env = readEnvelope(r, *it, Reader::join(path, "env"));
    if (auto it = obj.find("tremolo"); it != obj.end())
        l.tremolo = readLfo(r, *it, Reader::join(path, "tremolo"), 1);
    if (auto it = obj.find("filter"); it != obj.end())
        l.filter = readFilter(r, *it, Reader::join(path, "filter"));
    if (auto it = obj.find("repeat"); it != obj.end())
        l.repeat = readRepeat(r, *it, Reader::join(path, "repeat"));
    return l;
}

// Derives a repeatable seed from the sound's name for recipes that give none, so each render draws
// the same random numbers. Renaming a sound therefore changes its noise and jitter. A hash of 0 is
// replaced by 1.
uint32_t nameSeed(const std::string& name)
{
    uint32_t h = 2166136261u; // FNV-1a: stable across platforms, unlike std::hash
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h ? h : 1;
}

bool validName(const std::string& s)
{
    if (s.empty())
        return false;
    // The cast is needed because std::isalnum is undefined for negative char values, which bytes
    // above 127 can be.
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            return false;
    return true;
}

// Reads one sound. Length comes before the fields it limits: loopStart, crossfade and the layers'
// start.
SoundRecipe readSound(const std::string& file, const std::string& name, const json& obj)
{
    Reader r(file, name);
    if (!validName(name))
        r.fail("", "a sound name uses only letters, digits, '_' and '-'");
    r.object(obj, "");
    r.onlyKeys(obj, "", {"length", "channels", "peak", "loop", "loopStart", "crossfade", "seed", "aliases",
                         "echo", "layers"});
    SoundRecipe s;
    s.name = name;
    s.file = file;
    // A "comment" entry is part of this text too, so editing one changes it.
    s.source = obj.dump(); // keys sorted: the same recipe gives the same text however it is laid out
    s.length = r.positive(obj, "", "length", 0, 60, true);
    double ch = r.number(obj, "", "channels", 1, 1, 2);
    // The range check alone would let 1.5 through.
    if (ch != 1 && ch != 2)
        r.fail("channels", "must be 1 or 2");
    s.channels = int(ch);
    s.peak = r.positive(obj, "", "peak", s.peak, 1);
    s.loop = r.boolean(obj, "", "loop", false);
    s.loopStart = r.number(obj, "", "loopStart", 0, 0, s.length);
    // The default shrinks for short sounds: a sound of 0.2 s gets 0.05 s instead of 0.1 s. Only
    // the default shrinks; a written value is taken as it is.
    s.crossfade = r.number(obj, "", "crossfade", std::min(s.crossfade, s.length / 4), 0, 10);
    // The crossfade lies just after loopStart and has to end before the sound does. With length 1
    // and loopStart 0.5, a crossfade of 0.5 is refused and 0.4 is accepted.
    if (s.loop && s.loopStart + s.crossfade >= s.length)
        r.fail("crossfade", "loopStart + crossfade must be shorter than the sound");
    if (obj.contains("seed")) {
        // The upper limit is the largest uint32_t, and a double holds every whole number up to it
        // exactly, so the cast below loses nothing.
        double seed = r.number(obj, "", "seed", 0, 0, 4294967295.0);
        if (seed != std::floor(seed))
            r.fail("seed", "must be a whole number");
        s.seed = uint32_t(seed);
    } else {
        s.seed = nameSeed(name);
    }
    if (auto it = obj.find("aliases"); it != obj.end()) {
        if (!it->is_array())
            r.fail("aliases", "expected an array of names");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& a = (*it)[i];
            // is_string() goes first: get<std::string>() on another type would throw without
            // naming the field.
            if (!a.is_string() || !validName(a.get<std::string>()))
                r.fail("aliases[" + std::to_string(i) + "]", "expected a name of letters, digits, '_' and '-'");
            s.aliases.push_back(a.get<std::string>());
        }
    }
    // Without this object the delay stays 0, which means no echo.
    if (auto it = obj.find("echo"); it != obj.end()) {
        r.object(*it, "echo");
        r.onlyKeys(*it, "echo", {"delay", "feedback", "mix"});
        s.echo.delay = r.positive(*it, "echo", "delay", 0, 2, true);
        // Kept below 1 so that every further repeat is quieter than the last and the echo dies
        // away.
        s.echo.feedback = r.number(*it, "echo", "feedback", 0.3, 0, 0.95);
        s.echo.mix = r.number(*it, "echo", "mix", 0.3, 0, 1);
    }
    auto layers = obj.find("layers");
    if (layers == obj.end())
        r.fail("layers", "missing");
    if (!layers->is_array() || layers->empty())
        r.fail("layers", "expected a non-empty array");
    for (size_t i = 0; i < layers->size(); ++i)
        s.layers.push_back(readLayer(r, (*layers)[i], "layers[" + std::to_string(i) + "]", s.length));
    return s;
}

} // namespace

// Reads a letter in either case, an optional '#' or 'b', an optional '-' and exactly one digit.
// "Bb3" is B (11) minus 1, so 10, in octave 3: number 58, about 233 Hz.
double noteFrequency(const std::string& name)
{
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2)
        return 0;
    char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        return 0;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    // Index 1 exists because of the size check above. A 'b' in this place is a flat, while a
    // leading 'b' has already been taken as the note B.
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    if (i >= name.size())
        return 0;
    bool neg = name[i] == '-';
    if (neg)
        ++i;
    // The length is compared first, so name[i] is read only if one character is left. This refuses
    // "A-" and "A10".
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        return 0;
    int octave = (name[i] - '0') * (neg ? -1 : 1);
    // An accidental may cross the octave: "Cb4" gives 59, the same as "B3".
    int midi = (octave + 1) * 12 + semi; // C4 = 60, A4 = 69
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The recipes come out in key order, not file order, because the JSON object keeps its keys
// sorted.
std::vector<SoundRecipe> parseRecipes(const std::string& jsonText, const std::string& fileLabel)
{
    json doc;
    JsonFailure f;
    if (!parseJsonTree(jsonText, doc, f)) {
        // A syntax error has no useful place in the tree, so it names the file only; other
        // failures carry a path.
        if (f.syntax)
            throw DeveloperError(fileLabel + ": not valid JSON: " + f.message);
        // {"sounds": {"name": {...}}}: the second step names the sound, the rest the field.
        if (f.path.size() >= 2 && !f.path[0].index && f.path[0].key == "sounds" && !f.path[1].index)
            Reader(fileLabel, f.path[1].key).fail(jsonPathText(f.path, 2), f.message);
        // Reached when the failure is not inside a sound; an empty path leaves out the field part.
        std::string field = jsonPathText(f.path);
        throw DeveloperError(fileLabel + (field.empty() ? "" : ": field \"" + field + "\"") + ": " + f.message);
    }
    // The tests run left to right: the key is looked up only in an object, and read only once it
    // is known to exist.
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_object())
        throw DeveloperError(fileLabel + ": expected {\"sounds\": {name: recipe, ...}}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "sounds" && it.key() != "comment")
            throw DeveloperError(fileLabel + ": field \"" + it.key() + "\": unknown field");
    std::vector<SoundRecipe> out;
    const json& sounds = doc["sounds"];
    for (auto it = sounds.begin(); it != sounds.end(); ++it)
        out.push_back(readSound(fileLabel, it.key(), it.value()));
    return out;
}

} // namespace plat
