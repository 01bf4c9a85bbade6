#include "tools/audiogen/mixer_capture.h"

#include <fstream>
#include <string>

#include "tools/audiogen/xm_writer.h"

namespace audiogen {
namespace {

constexpr int kRate = 44100;
constexpr long kSilentRunFrames = 4096;           // silence this long: whatever rang has died away
constexpr long kLongestWaitFrames = 30L * kRate;  // of output before giving up on a sound
constexpr int kSilentTrack = 0;                   // the work folder's silent module

// Frames of an effect file (a mono 16-bit WAV as the generator writes it,
// with 44 bytes of header), 0 when it cannot be read.
long EffectFileFrames(const std::filesystem::path& wav) {
    constexpr uintmax_t kHeaderBytes = 44;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(wav, ec);
    return ec || size <= kHeaderBytes ? 0 : static_cast<long>((size - kHeaderBytes) / 2);
}

}  // namespace

MixerCapture::MixerCapture(std::filesystem::path dataDir, std::filesystem::path workDir)
    : data(std::filesystem::absolute(dataDir)),
      work(std::filesystem::absolute(workDir)),
      output(work / "output.pipe") {}

MixerCapture::~MixerCapture() {
    output.StartDraining();
    system.Shutdown();
    output.FinishDraining();
    if (opened) {
        std::error_code ec;
        std::filesystem::current_path(previousDir, ec);
    }
}

bool MixerCapture::PrepareWorkFolder() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(work / "Music", ec);
    fs::create_symlink(data / "sfx", work / "sfx", ec);
    for (int track = 1; track <= 5; ++track) {
        const std::string name = "Music" + std::to_string(track) + ".xm";
        fs::create_symlink(data / "Music" / name, work / "Music" / name, ec);
    }
    // Track 0: one empty pattern, no instruments.
    xm::Module silent;
    silent.name = "silence";
    silent.channels = 2;
    silent.orders = {0};
    silent.patterns.emplace_back(16, silent.channels);
    const std::vector<uint8_t> bytes = xm::WriteXm(silent);
    std::ofstream out(work / "Music" / "Music0.xm", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out) && fs::exists(work / "sfx");
}

bool MixerCapture::Open() {
    if (!PrepareWorkFolder() || !output.Prepare()) return false;
    std::error_code ec;
    previousDir = std::filesystem::current_path(ec);
    std::filesystem::current_path(work, ec);  // the sound system opens its files relative to it
    if (ec) return false;
    opened = true;
    const bool started = system.Init(nullptr);
    output.DeviceOpened();
    return started;
}

void MixerCapture::Silence() {
    system.PlayMusic(kSilentTrack);
    output.ReadUntilSilent(kSilentRunFrames, kLongestWaitFrames);
}

std::vector<int16_t> MixerCapture::RecordTrack(int track, double seconds) {
    Silence();
    system.PlayMusic(track);
    return output.ReadFromFirstSound(static_cast<long>(seconds * kRate), kLongestWaitFrames);
}

std::vector<int16_t> MixerCapture::RecordEffect(int effect) {
    Silence();
    system.PlayEffect(effect);
    return output.ReadFromFirstSound(EffectFileFrames(data / "sfx" / EffectFileName(effect)), kLongestWaitFrames);
}

const char* EffectFileName(int effect) {
    static const char* const kNames[SoundEffectCount] = {"taghit.wav", "menuclick.wav", "explode.wav", "powerup.wav"};
    return effect >= 0 && effect < SoundEffectCount ? kNames[effect] : "";
}

}  // namespace audiogen
