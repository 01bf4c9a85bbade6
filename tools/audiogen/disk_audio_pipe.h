// SDL's disk audio driver writing into a pipe that is read here. The driver
// can only mix as far as it is read: it runs exactly as fast as the reader
// needs (faster than real time, slower on a loaded machine), stores nothing,
// and what it produced is counted in frames of output, never in seconds of
// the clock. POSIX only. Output format: 16-bit stereo frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

namespace audiogen {

class DiskAudioPipe {
public:
    // The pipe is made at `path` (which must not be in use).
    explicit DiskAudioPipe(std::filesystem::path path);
    ~DiskAudioPipe();
    DiskAudioPipe(const DiskAudioPipe&) = delete;
    DiskAudioPipe& operator=(const DiskAudioPipe&) = delete;

    // Makes the pipe and points SDL's disk driver at it (SDL_AUDIODRIVER,
    // SDL_DISKAUDIOFILE, SDL_DISKAUDIODELAY). Call before the audio device
    // is opened. False when the pipe cannot be made.
    bool Prepare();
    // Call once the device is open: from now on reads wait for output.
    void DeviceOpened();

    // Up to `frames` frames, fewer only when the output has ended.
    std::vector<int16_t> Read(long frames);
    // Reads through the output until it holds sound, then returns `frames`
    // frames from the first sound on. Empty when `longestWait` frames pass
    // in silence.
    std::vector<int16_t> ReadFromFirstSound(long frames, long longestWait);
    // Reads until `run` frames in a row are silent, or `longestWait` frames
    // have passed.
    void ReadUntilSilent(long run, long longestWait);

    // Closing the device waits for the driver's last write: call this
    // before, and FinishDraining after.
    void StartDraining();
    void FinishDraining();

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::thread drain_;
};

}  // namespace audiogen
