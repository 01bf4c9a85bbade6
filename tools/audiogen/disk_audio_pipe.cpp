/*
 * Makes a named pipe, points SDL's disk audio driver at it through environment variables, and
 * reads the 16-bit stereo output back in the same process. Prepare opens the reading end,
 * DeviceOpened then makes reads block, and the reading methods count their progress in frames. A
 * background thread can take over the descriptor to discard output while the device closes, so
 * reading and draining must not overlap.
 */
#include "tools/audiogen/disk_audio_pipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "tools/audiogen/mix_analysis.h"

namespace audiogen {
namespace {

constexpr long kFrameBytes = 4;
constexpr long kChunkFrames = 1024;

bool IsSilent(const std::vector<int16_t>& samples) { return FirstSound(samples) == samples.size(); }

}  // namespace

DiskAudioPipe::DiskAudioPipe(std::filesystem::path path) : path_(std::move(path)) {}

DiskAudioPipe::~DiskAudioPipe() {
    // The thread reads fd_, so it has to be joined before the descriptor is closed.
    FinishDraining();
    if (fd_ >= 0) close(fd_);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

bool DiskAudioPipe::Prepare() {
    std::error_code ec;
    // mkfifo fails when the path exists, so a leftover is removed first.
    std::filesystem::remove(path_, ec);
    if (mkfifo(path_.c_str(), 0600) != 0) return false;
    // The reading end opens without waiting for a writer, so that the
    // driver's opening of the writing end does not wait either.
    fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd_ < 0) return false;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    return true;
}

void DiskAudioPipe::DeviceOpened() {
    // Until this flag is cleared, an empty pipe fails with EAGAIN, which Read takes for the end.
    if (fd_ >= 0) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

std::vector<int16_t> DiskAudioPipe::Read(long frames) {
    std::vector<int16_t> samples(static_cast<size_t>(std::max(0L, frames)) * 2);
    char* into = reinterpret_cast<char*>(samples.data());
    const size_t wanted = samples.size() * 2;
    size_t got = 0;
    while (fd_ >= 0 && got < wanted) {
        const ssize_t n = read(fd_, into + got, wanted - got);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (n == 0 || errno != EINTR)
            break;  // the output has ended
    }
    // Drops a partial frame at the end: 4099 bytes give 1024 frames, or 2048 samples.
    samples.resize(got / kFrameBytes * 2);
    return samples;
}

std::vector<int16_t> DiskAudioPipe::ReadFromFirstSound(long frames, long longestWait) {
    const size_t wanted = 2 * static_cast<size_t>(frames);
    std::vector<int16_t> heard;
    // The wait is checked per chunk and so rounds up: a longestWait of 1500 frames allows two
    // chunks, 2048 frames.
    for (long waited = 0; heard.empty() && waited < longestWait; waited += kChunkFrames) {
        const std::vector<int16_t> chunk = Read(kChunkFrames);
        if (chunk.empty()) return heard;
        const size_t first = FirstSound(chunk) & ~static_cast<size_t>(1);  // from the left sample of its frame
        heard.assign(chunk.begin() + static_cast<long>(std::min(first, chunk.size())), chunk.end());
    }
    if (!heard.empty() && heard.size() < wanted) {
        const std::vector<int16_t> rest = Read(static_cast<long>((wanted - heard.size()) / 2));
        heard.insert(heard.end(), rest.begin(), rest.end());
    }
    heard.resize(std::min(heard.size(), wanted));
    return heard;
}

void DiskAudioPipe::ReadUntilSilent(long run, long longestWait) {
    long silentRun = 0;
    for (long waited = 0; silentRun < run && waited < longestWait; waited += kChunkFrames) {
        const std::vector<int16_t> chunk = Read(kChunkFrames);
        if (chunk.empty()) return;
        // One chunk with any sound in it restarts the count from zero.
        silentRun = IsSilent(chunk) ? silentRun + static_cast<long>(chunk.size() / 2) : 0;
    }
}

void DiskAudioPipe::StartDraining() {
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (fd_ < 0 || drain_.joinable()) return;
    drain_ = std::thread([fd = fd_] {
        char sink[4096];
        while (read(fd, sink, sizeof sink) > 0) {
        }
    });
}

void DiskAudioPipe::FinishDraining() {
    if (drain_.joinable()) drain_.join();
}

}  // namespace audiogen
