/*
 * Renders a SoundRecipe into 16-bit PCM. For each layer, renderRecipe asks layerEvents for the
 * list of timed events and renderEvent adds each one to a shared float mix; echo, loop seam and
 * peak scaling then work on the whole mix, in that order. Randomness comes from one generator per
 * layer, seeded from the recipe and the layer's index, so the order in which numbers are drawn is
 * part of the result: a new draw in the middle changes what follows. Looped sounds render a little
 * past their end, and that overhang is blended into the start of the loop.
 */
#include "platform/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plat {

namespace {

constexpr double kTwoPi = 6.283185307179586;

/** The fractional part, 0..1 (std::floor is a library call on baseline x86-64, and this runs per sample). */
inline double frac(double x)
{
    // The cast cuts toward zero, so negative input leaves a negative rest: -0.25 becomes 0.75
    // after adding 1.
    double f = x - double(int64_t(x));
    return f < 0 ? f + 1.0 : f;
}

/** A sine table with linear interpolation: several times faster than std::sin, ample for placeholders. */
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable()
    {
        // Fills one entry more than kSize, so at() can read the right-hand neighbour of the last
        // cell.
        for (int i = 0; i <= kSize; ++i)
            m_v[size_t(i)] = float(std::sin(kTwoPi * i / kSize));
    }
    /** phase in cycles, any value. */
    float at(double phase) const
    {
        double x = frac(phase) * kSize;
        int i = int(x);
        if (i >= kSize) // phase just under 1 rounding up
            i = kSize - 1;
        // When the index was clamped above, f is 1 and the result is the extra last entry, which
        // closes the cycle.
        float f = float(x - i);
        return m_v[size_t(i)] + (m_v[size_t(i) + 1] - m_v[size_t(i)]) * f;
    }

private:
    std::array<float, kSize + 1> m_v{};
};

// Built on first use. The language guarantees a single initialisation even if several threads
// arrive at once.
const SineTable& sineTable()
{
    static const SineTable t;
    return t;
}

// A xorshift generator. It uses only integer steps, so a seed gives the same sequence on every
// platform.
class Rng {
public:
    // A state of 0 would stay 0 forever, so a zero seed is replaced.
    explicit Rng(uint32_t seed) : m_s(seed ? seed : 0x9e3779b9u) {}
    uint32_t next()
    {
        m_s ^= m_s << 13;
        m_s ^= m_s >> 17;
        m_s ^= m_s << 5;
        return m_s;
    }
    /** Uniform in [-1, 1). */
    float bipolar() { return float(int32_t(next())) * (1.0f / 2147483648.0f); }
    /** Uniform in [0, 1). */
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }

private:
    uint32_t m_s;
};

/** Softens the steps of saw and square waves (PolyBLEP), so high notes do not alias harshly. */
double polyBlep(double t, double dt)
{
    // Without a positive step per sample there is no width to smooth over, and dt is a divisor
    // below.
    if (dt <= 0)
        return 0;
    // The sample just after the step: the correction runs from -1 at the step to 0 one sample
    // later.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // The sample just before the step: the correction rises from 0 to 1. For a saw, 1 before the
    // wrap and -1 after it are both pulled to 0, so the jump is spread over two samples.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

// phase is in cycles and may have any value; inc is the phase step per sample and sets how wide
// the smoothing of saw and square is.
double waveAt(Wave w, double phase, double inc)
{
    double t = frac(phase);
    switch (w) {
    case Wave::Sine:
        return sineTable().at(t);
    case Wave::Triangle:
        return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
    case Wave::Saw:
        return 2.0 * t - 1.0 - polyBlep(t, inc);
    // The square has two steps per cycle: up at 0 and down at 0.5. The second correction is
    // therefore shifted by half a cycle and subtracted.
    case Wave::Square: {
        double v = t < 0.5 ? 1.0 : -1.0;
        v += polyBlep(t, inc);
        double t2 = t + 0.5;
        v -= polyBlep(frac(t2), inc);
        return v;
    }
    }
    return 0;
}

/** RBJ biquad; coefficients are refreshed every few samples while the cut-off sweeps. */
class Biquad {
public:
    // Changes the coefficients but keeps the sample history, so it can be called in mid-signal
    // during a sweep. q must be greater than 0.
    void set(FilterType type, double freq, double q, int rate)
    {
        // The cut-off must stay below half the sample rate for the formulas to work. At 44100 Hz,
        // a setting of 20000 is lowered to 19845.
        freq = std::clamp(freq, 10.0, rate * 0.45);
        double w0 = kTwoPi * freq / rate;
        double cw = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (type) {
        case FilterType::Lowpass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            break;
        case FilterType::Highpass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            break;
        case FilterType::Bandpass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
        case FilterType::None:
            b0 = 1 + alpha;
            break;
        }
        // All coefficients are divided by a0 once here, so process() needs no division per sample.
        double a0 = 1 + alpha;
        m_b0 = b0 / a0, m_b1 = b1 / a0, m_b2 = b2 / a0;
        m_a1 = -2 * cw / a0, m_a2 = (1 - alpha) / a0;
    }
    float process(float x)
    {
        double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        // The older value is overwritten first; in the other order both history slots would hold
        // the same sample.
        m_x2 = m_x1, m_x1 = x, m_y2 = m_y1, m_y1 = y;
        return float(y);
    }

private:
    double m_b0 = 1, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

/** Multiplies one event's samples by its envelope, segment by segment (tight loops, no pow per sample). */
void applyEnvelope(const Envelope& e, float* buf, size_t n, int rate)
{
    // Every segment is limited to n, so an event shorter than its attack simply ends while still
    // rising.
    const size_t attack = std::min(n, size_t(e.attack * rate));
    size_t i = 0;
    for (; i < attack; ++i)
        buf[i] *= float(double(i) / double(attack));
    if (e.decay > 0) {
        const double s = e.sustain;
        if (e.exponential) {
            // Each sample multiplies the distance to the sustain level by `step`; after `decay`
            // seconds 0.001 of it is left. This loop runs to the end of the buffer, so the flat
            // sustain loop below then finds nothing to do.
            const double step = std::pow(10.0, -3.0 / (e.decay * rate)); // -60 dB after `decay`
            double term = 1.0;
            for (; i < n; ++i, term *= step)
                buf[i] *= float(s + (1 - s) * term);
        } else {
            // The straight line ends after `decay` seconds, and the sustain loop carries on from
            // the same i.
            const size_t end = std::min(n, attack + size_t(e.decay * rate));
            const double step = 1.0 / (e.decay * rate);
            for (double d = 0; i < end; ++i, d += step)
                buf[i] *= float(1 - (1 - s) * d);
        }
    }
    if (e.sustain != 1.0)
        for (; i < n; ++i)
            buf[i] *= float(e.sustain);
    // The release is counted back from the end and multiplied onto whatever is there, so in a
    // short event it may overlap the attack or decay. The last sample becomes exactly 0.
    const size_t release = std::min(n, size_t(e.release * rate));
    for (size_t k = 0; k < release; ++k) {
        double r = double(k) / double(release); // k samples before the end
        buf[n - 1 - k] *= float(e.exponential ? r * r : r);
    }
}

// One stretch of sound to render, with beats, repeats and jitter already worked out. freq is 0 for
// noise.
struct Event {
    double start = 0;  // seconds
    double length = 0; // seconds
    double freq = 0;
    double amp = 1;
};

struct Ctx {
    int rate;
    bool loop;
    double loopSpan; // seconds from loopStart to the end
};

/** Whole cycles over the loop span, so a steady tone or LFO meets itself at the seam. */
double snapToLoop(const Ctx& c, double hz)
{
    // Sounds that do not loop keep their exact frequency.
    if (!c.loop || c.loopSpan <= 0 || hz <= 0)
        return hz;
    // With a span of 2 s, 100.3 Hz is 200.6 cycles, rounded to 201, which gives 100.5 Hz. The
    // minimum of one cycle keeps a slow LFO from rounding to 0 and standing still: 0.1 Hz becomes
    // 0.5 Hz.
    double cycles = std::max(1.0, std::round(hz * c.loopSpan));
    return cycles / c.loopSpan;
}

/** The raw wave of a tone or notes event. */
void oscillate(const Layer& l, const Event& ev, const Ctx& c, float* buf, size_t n)
{
    const SineTable& sine = sineTable();
    const double invRate = 1.0 / c.rate;
    const double f0 = ev.freq;
    // The end is scaled with the event, so detune and pitch jitter move the whole sweep. For a
    // layer from 400 to 800 Hz, an event starting at 420 ends at 840.
    const double f1 = l.kind == Layer::Kind::Tone && l.freqEnd > 0 ? ev.freq * (l.freqEnd / l.freq) : f0;
    const bool sweep = f1 != f0;
    const bool vib = l.vibrato.active();
    const bool fm = l.fmIndex > 0;

    if (!sweep && !vib && !fm && l.partials.empty() && l.wave == Wave::Sine) {
        // The common drone: nothing changes but the phase.
        const double inc = f0 * invRate;
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            buf[i] = sine.at(phase);
            phase += inc;
            if (phase >= 1.0)
                phase -= 1.0;
        }
        return;
    }

    const size_t np = l.partials.size();
    std::vector<double> pPhase(np, 0.0), pRatio(np), pAmp(np);
    double norm = 0;
    for (size_t k = 0; k < np; ++k) {
        pRatio[k] = l.partials[k].ratio;
        pAmp[k] = l.partials[k].amp;
        norm += pAmp[k];
    }
    // Amplitudes are divided by their sum, so the partials together stay within -1 to 1: 1, 0.5,
    // 0.5 become 0.5, 0.25, 0.25. If all are 0 the result is silence rather than a division by
    // zero.
    for (double& a : pAmp)
        a = norm > 0 ? a / norm : 0;

    // The factor per sample: multiplied n times it leads from f0 to f1 in equal pitch steps.
    const double sweepRatio = sweep && !l.linearSweep ? std::pow(f1 / f0, 1.0 / double(std::max<size_t>(n, 1))) : 1.0;
    const double vibInc = snapToLoop(c, l.vibrato.rate) * invRate;
    // The index is in radians while phases here are in cycles.
    const double fmDepth = l.fmIndex / kTwoPi;
    double phase = 0, modPhase = 0, vibPhase = 0, vibFactor = 1.0, freq = f0;
    for (size_t i = 0; i < n; ++i) {
        if (sweep)
            freq = l.linearSweep ? f0 + (f1 - f0) * (double(i) / double(n)) : freq * sweepRatio;
        if (vib) {
            // The factor is held for 16 samples. A depth of 12 semitones swings it between 0.5 and
            // 2.
            if ((i & 15) == 0) // exp2 per sample would cost more than the rest of the voice
                vibFactor = std::exp2(l.vibrato.depth / 12.0 * sine.at(vibPhase));
            vibPhase += vibInc;
            if (vibPhase >= 1.0)
                vibPhase -= 1.0;
        }
        const double inc = freq * vibFactor * invRate;
        double mod = 0;
        // The modulator shifts the phase that is read, not the running phase, so the pitch does
        // not drift. Its speed follows inc, so it keeps its ratio to the carrier through sweeps
        // and vibrato.
        if (fm) {
            mod = fmDepth * sine.at(modPhase);
            modPhase = frac(modPhase + inc * l.fmRatio);
        }
        double v;
        if (np) {
            v = 0;
            for (size_t k = 0; k < np; ++k) {
                v += pAmp[k] * sine.at(pPhase[k] + mod * pRatio[k]);
                // frac() instead of a single subtraction, because a high ratio can advance the
                // phase by more than one cycle per sample.
                pPhase[k] = frac(pPhase[k] + inc * pRatio[k]);
            }
        } else {
            v = waveAt(l.wave, phase + mod, inc);
        }
        buf[i] = float(v);
        phase += inc;
        if (phase >= 1.0)
            phase -= 1.0;
    }
}

// The filter memories start at 0 for each call, but rng carries on, so each repetition of a noise
// event gets different samples.
void makeNoise(NoiseColor color, Rng& rng, float* buf, size_t n)
{
    switch (color) {
    case NoiseColor::White:
        for (size_t i = 0; i < n; ++i)
            buf[i] = rng.bipolar();
        break;
    case NoiseColor::Pink: { // Paul Kellet's refined filter
        double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
        for (size_t i = 0; i < n; ++i) {
            double w = rng.bipolar();
            b0 = 0.99886 * b0 + w * 0.0555179;
            b1 = 0.99332 * b1 + w * 0.0750759;
            b2 = 0.96900 * b2 + w * 0.1538520;
            b3 = 0.86650 * b3 + w * 0.3104856;
            b4 = 0.55000 * b4 + w * 0.5329522;
            b5 = -0.7616 * b5 - w * 0.0168980;
            buf[i] = float((b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362) * 0.2);
            // Set after the output is written, so this term acts one sample late.
            b6 = w * 0.115926;
        }
        break;
    }
    case NoiseColor::Brown: {
        double b = 0;
        for (size_t i = 0; i < n; ++i) {
            // A running sum of noise; dividing by 1.02 pulls it back toward 0 and keeps b between
            // -1 and 1 instead of letting it wander off.
            b = (b + 0.02 * rng.bipolar()) / 1.02;
            buf[i] = float(b * 3.5);
        }
        break;
    }
    }
}

/** Where an event's samples go: the interleaved mix, with the layer's channel gains and direction. */
struct Destination {
    // The mix holds `total` frames of `channels` samples each; with one channel only gain[0] is
    // used.
    float* mix;
    size_t total; // frames of the mix
    int channels;
    float gain[2];
    bool reverse;
};

/** Adds one event of the layer, starting at frame `at`: source, filter, drive, envelope, tremolo, level. */
void renderEvent(const Layer& l, const Event& ev, const Ctx& c, Rng& rng, std::vector<float>& work, const Destination& to,
                 size_t at, size_t n)
{
    // `work` is reused between events; old contents do not matter, because the source overwrites
    // all n samples. The caller must make sure that at + n does not exceed the mix.
    work.resize(n);
    float* buf = work.data();
    const int rate = c.rate;

    if (l.kind == Layer::Kind::Noise)
        makeNoise(l.color, rng, buf, n);
    else
        oscillate(l, ev, c, buf, n);

    const Filter& flt = l.filter;
    if (flt.type != FilterType::None) {
        // A new filter for each event, so nothing rings over from the previous one.
        Biquad bq;
        bq.set(flt.type, flt.freq, flt.q, rate);
        // The cut-off moves in even pitch steps: from 200 to 3200 Hz it is at 800 halfway through.
        const bool fsweep = flt.freqEnd > 0 && flt.freqEnd != flt.freq;
        for (size_t i = 0; i < n; ++i) {
            if (fsweep && (i & 15) == 0)
                bq.set(flt.type, flt.freq * std::pow(flt.freqEnd / flt.freq, double(i) / double(n)), flt.q, rate);
            buf[i] = bq.process(buf[i]);
        }
    }
    if (l.drive > 0) {
        // norm maps an input of 1 back to 1, so more drive changes the shape without lowering the
        // peak.
        const float drive = float(l.drive), norm = float(1.0 / std::tanh(l.drive));
        for (size_t i = 0; i < n; ++i)
            buf[i] = std::tanh(buf[i] * drive) * norm;
    }

    // Applied after filter and drive, so the amount of saturation does not change as the event
    // fades.
    applyEnvelope(l.env, buf, n, rate);
    if (l.tremolo.active()) {
        const SineTable& sine = sineTable();
        const double inc = snapToLoop(c, l.tremolo.rate) / rate;
        const float depth = float(l.tremolo.depth);
        // A quarter cycle is the top of the sine. With depth 0.4 the factor moves between 1 and
        // 0.6.
        double ph = 0.25; // starts at full level
        for (size_t i = 0; i < n; ++i) {
            buf[i] *= 1.0f - depth * (0.5f - 0.5f * sine.at(ph));
            ph += inc;
            if (ph >= 1.0)
                ph -= 1.0;
        }
    }
    const float gain = float(l.amp * ev.amp);
    const size_t chans = size_t(to.channels);
    for (size_t i = 0; i < n; ++i) {
        const float v = buf[i] * gain;
        // Mirrored over the whole mix, so in a reversed layer the order of the events turns round
        // along with their samples.
        const size_t frame = to.reverse ? to.total - 1 - (at + i) : at + i;
        float* out = to.mix + frame * chans;
        for (size_t ch = 0; ch < chans; ++ch)
            out[ch] += v * to.gain[ch];
    }
}

// Lists all events of a layer before any is rendered, so the jitter draws come ahead of the noise
// draws. soundEnd includes the loop overhang.
std::vector<Event> layerEvents(const Layer& l, const Ctx& c, double soundEnd, Rng& rng)
{
    std::vector<Event> base;
    const bool repeats = l.repeat.count > 1;
    const double detune = std::exp2(l.detune / 12.0);
    // Beats become seconds: with layer start 0.5 and beat 0.25, a note at beat 2 starts at 1.0 s.
    if (l.kind == Layer::Kind::Notes) {
        for (const Note& n : l.notes)
            base.push_back({l.start + n.start * l.beat, n.length * l.beat, n.freq * detune, n.amp});
    } else {
        // A written length wins; otherwise a repeated event fills its interval and a single one
        // runs to the end.
        double len = l.length > 0 ? l.length : repeats ? l.repeat.interval : soundEnd - l.start;
        double f = l.kind == Layer::Kind::Tone ? l.freq * detune : 0;
        if (l.kind == Layer::Kind::Tone && l.freqEnd == 0 && !repeats && l.length == 0)
            f = snapToLoop(c, f); // a drone that runs through the seam
        base.push_back({l.start, len, f, 1.0});
    }
    std::vector<Event> out;
    double level = 1.0;
    // With fade 0.8 the levels are 1, 0.8, 0.64 and so on.
    for (int k = 0; k < l.repeat.count; ++k, level *= l.repeat.fade) {
        for (Event e : base) {
            e.start += k * l.repeat.interval;
            e.amp *= level;
            // Clamped at 0, since a negative start could not be turned into a frame index. Each
            // kind of jitter draws a number only when it is in use.
            if (l.repeat.jitter > 0)
                e.start = std::max(0.0, e.start + l.repeat.jitter * rng.bipolar());
            if (l.repeat.ampJitter > 0)
                e.amp *= 1.0 - l.repeat.ampJitter * rng.unit();
            if (l.repeat.pitchJitter > 0)
                e.freq *= std::exp2(l.repeat.pitchJitter * rng.bipolar() / 12.0);
            if (e.start < soundEnd)
                out.push_back(e);
        }
    }
    return out;
}

/** Between equal-gain and equal-power: tones (equal at the seam) and noise (unrelated) both stay level. */
double seamFade(double w)
{
    // Halfway through, each side has a factor of about 0.604. Equal signals add up to about 1.21,
    // and unrelated ones to about 0.85 in level.
    return 0.5 * (std::sin(w * kTwoPi / 4) + w);
}

} // namespace

// Frames of the finished sound, without the loop overhang; a frame is one sample per channel.
size_t recipeFrames(const SoundRecipe& recipe, int sampleRate)
{
    return size_t(std::llround(recipe.length * sampleRate));
}

PcmData renderRecipe(const SoundRecipe& r, int rate)
{
    const size_t frames = recipeFrames(r, rate);
    // At 44100 Hz, a loop of 2 s with loopStart 0.5 and crossfade 0.1 has 88200 frames, loopStart
    // 22050, fade 4410 and total 92610.
    const size_t loopStart = r.loop ? std::min(frames, size_t(std::llround(r.loopStart * rate))) : 0;
    const size_t fade = r.loop ? std::min(frames - loopStart, size_t(std::llround(r.crossfade * rate))) : 0;
    const size_t total = frames + fade; // a loop renders past its end, to fold the overhang into the seam
    const int chans = r.channels;
    const double soundEnd = double(total) / rate;

    // The span ends at `frames`, not `total`: that is the distance playback jumps back.
    Ctx ctx{rate, r.loop, double(frames - loopStart) / rate};
    // The work buffers: the float mix, and one event's samples (reused by every event).
    std::vector<float> mix(total * size_t(chans), 0.0f);
    std::vector<float> work;

    for (size_t li = 0; li < r.layers.size(); ++li) {
        const Layer& l = r.layers[li];
        // The layer's index is part of the seed, so two identical noise layers differ, and adding
        // a layer at the end leaves the earlier ones unchanged. Unsigned overflow simply wraps.
        Rng rng(r.seed * 2654435761u + uint32_t(li) * 40503u + 1u);
        Destination to{mix.data(), total, chans, {1.0f, 1.0f}, l.reverse};
        if (chans == 2) {
            // pan -1..1 becomes an angle of 0 to 90 degrees. In the centre both gains are 1; fully
            // left they are about 1.41 and 0, which keeps the total power the same.
            double a = (l.pan + 1.0) * kTwoPi / 8.0;
            to.gain[0] = float(std::cos(a) * std::sqrt(2.0));
            to.gain[1] = float(std::sin(a) * std::sqrt(2.0));
        }
        for (const Event& e : layerEvents(l, ctx, soundEnd, rng)) {
            size_t s = size_t(std::llround(e.start * rate));
            // Rounding can push a start just before the end onto `total`, and total - s below must
            // not wrap around.
            if (s >= total)
                continue;
            size_t n = size_t(std::llround(e.length * rate));
            n = std::min(n, total - s);
            if (n == 0)
                continue;
            // An event cut by the end of the sound releases at the cut, so nothing ends in a click.
            renderEvent(l, e, ctx, rng, work, to, s, n);
        }
    }
    work = {};

    // Done before the seam is folded, so echoes in the overhang are blended into the loop as well.
    // Echoes past `total` are cut.
    if (r.echo.delay > 0 && r.echo.mix > 0) {
        // In place, remembering only the last `delay` of the dry and the wet signal.
        size_t d = std::max<size_t>(1, size_t(std::llround(r.echo.delay * rate)));
        std::vector<float> dry(d), wet(d);
        for (int ch = 0; ch < chans; ++ch) {
            std::fill(dry.begin(), dry.end(), 0.0f);
            std::fill(wet.begin(), wet.end(), 0.0f);
            for (size_t i = 0; i < total; ++i) {
                const size_t slot = i % d;
                float& x = mix[i * size_t(chans) + size_t(ch)];
                // The slot still holds the values from d frames ago, so it is read before being
                // overwritten. With feedback and mix at 0.3, a click of 1 returns as 0.3 and then
                // 0.09.
                const float w = i >= d ? dry[slot] + float(r.echo.feedback) * wet[slot] : 0.0f;
                // Stored before the echo is added to x, because dry must hold the input without
                // echo.
                dry[slot] = x;
                wet[slot] = w;
                x += float(r.echo.mix) * w;
            }
        }
    }

    // At i = 0 the loop start is replaced entirely by the frame that follows the last one, so the
    // jump from the end continues smoothly. By the end of the fade the original signal has taken
    // over.
    if (fade > 0) {
        for (size_t i = 0; i < fade; ++i) {
            double w = double(i) / double(fade);
            float in = float(seamFade(w)), out = float(seamFade(1.0 - w));
            for (int ch = 0; ch < chans; ++ch) {
                float& head = mix[(loopStart + i) * size_t(chans) + size_t(ch)];
                head = head * in + mix[(frames + i) * size_t(chans) + size_t(ch)] * out;
            }
        }
    }
    const size_t count = frames * size_t(chans); // the loop's overhang is folded in: not part of the sound

    float peak = 0;
    for (size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(mix[i]));
    // A silent mix gets a scale of 0 instead of a division by almost nothing. With a peak of 0.7
    // the loudest sample lands near 22937.
    const float scale = peak > 1e-9f ? float(r.peak * 32767.0 / peak) : 0.0f;

    PcmData pcm;
    pcm.sampleRate = rate;
    pcm.channels = chans;
    pcm.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        float x = std::clamp(mix[i] * scale, -32767.0f, 32767.0f);
        // The cast cuts toward zero, so half a step is added away from zero first to round: -2.6
        // becomes -3.1 and then -3.
        pcm.samples[i] = int16_t(x >= 0 ? x + 0.5f : x - 0.5f);
    }
    return pcm;
}

} // namespace plat
