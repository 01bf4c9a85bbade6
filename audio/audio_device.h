// The audio output behind the SoundSystem: SDL2_mixer mixes the effects and
// libxmp renders the music module into the mixer's music hook. Nothing else
// in the game calls either library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/wav_file.h"

namespace audio_device {

// A loaded WAV effect, played on its own group of channels.
struct Sample;
// A loaded tracker module.
struct Module;

constexpr int kOutputRate = 44100;
constexpr int kPlaybacksPerSample = 3;

// True when the linked SDL2_mixer is of major version 2 and libxmp is 4.5 or
// newer.
bool LibrariesSupported();

// Starts SDL's audio and opens the default output (44100 Hz, 16-bit stereo)
// with `sampleGroups` groups of kPlaybacksPerSample channels. False when
// there is no usable output device.
bool Open(int sampleGroups);
// Stops the output. Free every sample and module first.
void Close();
// What SDL or the mixer last said went wrong, for a message.
const char* LastError();

// Loads a WAV file that plays on channel group `group`; null, with `why`
// (the cause) when given, when it is no plain file, fails CheckWavBytes or
// the mixer cannot read it.
Sample* LoadSample(const char* path, int group, std::string* why = nullptr);
void FreeSample(Sample* sample);
// Starts the sample at once on a free channel of its group, or on the one of
// its group that has played longest.
void PlaySample(Sample* sample);
// 0 to 100 for every effect channel, now and later.
void SetSampleVolume(int volume);

// Loads a module file; null, with `why` (the cause) when given, when it is
// no plain file or the player cannot read it. The player is given the
// file's bytes: what it allocates for samples is bounded by them.
Module* LoadModule(const char* path, std::string* why = nullptr);
// The same for a module already in memory (at most 64 MiB).
Module* LoadModuleBytes(const uint8_t* bytes, size_t size, std::string* why = nullptr);
// Plays the module from its start in an endless loop, replacing what the
// music hook played before. False when the player cannot start.
bool StartModule(Module* module);
// Stops the module if it plays and releases it.
void FreeModule(Module* module);
// 0 to 100: the player volume of the music, now and later.
void SetModuleVolume(int volume);

}  // namespace audio_device
