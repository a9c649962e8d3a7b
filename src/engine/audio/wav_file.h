#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace gf {

enum class WavSampleFormat { Pcm16, Float32 };

// Reads a RIFF/WAVE file: PCM 8, 16, 24 or 32 bit, or 32/64-bit float, any channel count and rate
// (plain or extensible headers). On failure returns null and sets `error` to a readable reason.
std::shared_ptr<AudioClip> ReadWavFile(const std::filesystem::path& path, std::string& error);

// Writes the clip as a WAVE file (the picture and sound tools and tests use this).
bool WriteWavFile(const std::filesystem::path& path, const AudioClip& clip, WavSampleFormat format,
                  std::string& error);

}  // namespace gf
