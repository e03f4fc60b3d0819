#pragma once
// Decoded sound: interleaved signed 16-bit samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct PcmData {
    int sampleRate = 44100;
    /** 1 (mono) or 2 (interleaved left, right). */
    int channels = 1;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double lengthMs() const { return sampleRate > 0 ? double(frames()) * 1000.0 / sampleRate : 0.0; }
};

} // namespace plat
