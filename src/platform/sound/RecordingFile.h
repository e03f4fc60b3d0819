#pragma once
// Real recordings that take a recipe's place: WAV is decoded here (so the
// headless host and the desktop play the same samples); OGG is only measured
// here and decoded by the desktop backend.
#include "platform/sound/PcmData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct WavContents {
    /** Set for integer PCM (8/16/24/32 bit) and float WAVs of 1 or 2 channels; other encodings only report their length. */
    std::optional<PcmData> pcm;
    double lengthMs = 0;
};

/** Throws DeveloperError naming `label` when the bytes are no readable WAV. */
WavContents readWav(const std::vector<uint8_t>& bytes, const std::string& label);

/** Length of an Ogg Vorbis or Opus stream; throws DeveloperError naming `label` when unreadable. */
double probeOggLengthMs(const std::vector<uint8_t>& bytes, const std::string& label);

/** A 16-bit PCM WAV file of the data (tests, and listening to rendered recipes); throws as wavDataBytes does. */
std::vector<uint8_t> encodeWav(const PcmData& pcm);

/**
 * Bytes of the data chunk of a 16-bit WAV file holding that many samples;
 * throws DeveloperError when the file's 32-bit RIFF size cannot hold them.
 */
uint32_t wavDataBytes(size_t samples);

} // namespace plat
