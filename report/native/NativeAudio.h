// Recordings on Linux: WAV, RF64 and BW64 through the host's own WAV stream, every other format
// through libsndfile (FLAC, Ogg Vorbis, Opus, MP3, AIFF, CAF, W64 and the rest it reads), linked
// and streamed from the file: no copy on disk. A decoder's error ends the file with its reason and
// the position it was read to.
#pragma once

#include <memory>
#include <string>

#include "report/AudioInput.h"

std::unique_ptr<AudioInput> openNativeAudio(const std::string& path, DecoderNotes& notes, std::string& error);
// The formats read, for messages: "WAV, RF64, BW64, FLAC, ...".
extern const char* const nativeFormatNames;
// Whether a folder's file is taken for a recording, by its extension.
bool nativeRecordingName(const std::string& name);
