// Reading a WAV file for the host: the RIFF chunks walked with the platform's mmio functions,
// the format checked and the samples converted by tools/core/WavDecode.
#pragma once

#include <string>

#include "tools/core/WavDecode.h"

// The whole file into `clip`. False with a one-line reason (naming the file) for a missing or
// unreadable file, a file that is not RIFF WAVE, a missing or short "fmt " or "data" chunk, a
// chunk that claims more bytes than the file holds, and any encoding WavDecode refuses.
bool readWavFile(const std::string& path, StereoClip& clip, WavFormat& format, std::string& error);
