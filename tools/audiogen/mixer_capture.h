// The game's own sound system playing into SDL's disk audio driver, and what
// that driver wrote: the mix exactly as a player hears it (music through the
// module player at the music volume, effects through the mixer at the
// effect volume). The driver writes into a pipe (disk_audio_pipe.h), so it
// mixes only as far as the recording reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "audio/sound_system.h"
#include "tools/audiogen/disk_audio_pipe.h"

namespace audiogen {

class MixerCapture {
public:
    // `dataDir` holds Music/ and sfx/. `workDir`, made and used as the
    // working folder while the capture is open, links to them beside a
    // silent track 0 and holds the output's pipe.
    MixerCapture(std::filesystem::path dataDir, std::filesystem::path workDir);
    ~MixerCapture();
    MixerCapture(const MixerCapture&) = delete;
    MixerCapture& operator=(const MixerCapture&) = delete;

    // Starts the sound system on the disk driver at its default volumes.
    // False when it cannot start (no effects, no driver).
    bool Open();
    SoundSystem& sound() { return system; }

    // Silences the output, starts `track` from its beginning and returns
    // `seconds` of interleaved stereo from its first sound on.
    std::vector<int16_t> RecordTrack(int track, double seconds);
    // Silences the output, plays `effect` alone and returns it from its
    // first sound on, for as long as its file lasts.
    std::vector<int16_t> RecordEffect(int effect);

private:
    bool PrepareWorkFolder() const;
    void Silence();

    std::filesystem::path data;
    std::filesystem::path work;
    DiskAudioPipe output;
    std::filesystem::path previousDir;
    SoundSystem system;
    bool opened = false;
};

// The file of effect 0 to 3 (SoundEffect) in the data folder's sfx/.
const char* EffectFileName(int effect);

}  // namespace audiogen
