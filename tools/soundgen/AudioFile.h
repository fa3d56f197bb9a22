#pragma once

#include <string>

#include "Dsp.h"

namespace quarzo::soundgen {

// 16-bit mono WAV with triangular dither; throws std::runtime_error when the file cannot be
// written.
void writeWav16(const std::string& path, const Signal& mono, std::uint64_t ditherSeed);

// Stereo Ogg Vorbis at the given quality (0 = smallest, 1 = best). Each encoding gets a random
// stream serial number, so an existing file whose decoded samples equal the new encoding's is
// left as it is: regenerating unchanged music does not touch the checked-in file.
void writeOggVorbis(const std::string& path, const Stereo& stereo, double quality);

}  // namespace quarzo::soundgen
