/*
 * Plays effects on SDL2_mixer channels and a module through the mixer's music hook, where libxmp
 * renders it on the audio thread. Open comes first: it sets the group count that LoadSample checks
 * and the rate StartModule hands to the player. While a module is hooked, FillMusic works on its
 * context from the audio thread, and the music volume reaches that thread through an atomic.
 */
#include "audio/audio_device.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>  // before xmp.h, which includes it inside extern "C"
#endif
#include <SDL_mixer.h>
#include <xmp.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <vector>

#include "audio/xm_extent.h"
#include "plugins/common/plain_file.h"

namespace audio_device {

struct Sample {
    Mix_Chunk* chunk = nullptr;
    int group = 0;
};

struct Module {
    xmp_context context = nullptr;
    // Stays true after another module takes the hook, so FreeModule still ends this player.
    bool playing = false;
    // ClampVolume cannot give -1, so the first FillMusic after a start sets the volume.
    int appliedVolume = -1;  // touched by the audio thread only while playing
};

namespace {

constexpr int kMinimumXmpVersion = 0x040500;
constexpr int kMixBufferFrames = 1024;
constexpr int kMixerFullVolume = MIX_MAX_VOLUME;  // 128

std::atomic<int> moduleVolume{100};
// Keeps the requested rate when Mix_QuerySpec cannot tell the real one; a wrong rate would play
// the module at the wrong pitch and speed.
int outputRate = kOutputRate;
int sampleGroupCount = 0;

// Effect and music files are read whole before the mixer or the player
// sees them.
constexpr size_t kLargestEffectFileBytes = size_t{64} << 20;
constexpr size_t kLargestModuleFileBytes = size_t{64} << 20;

int ClampVolume(int volume)
{
    return std::clamp(volume, 0, 100);
}

// Runs on the audio thread: fills the mixer's music buffer from the module.
void SDLCALL FillMusic(void* userData, Uint8* stream, int length)
{
    Module* module = static_cast<Module*>(userData);
    const int volume = moduleVolume.load(std::memory_order_relaxed);
    if (volume != module->appliedVolume) {
        xmp_set_player(module->context, XMP_PLAYER_VOLUME, volume);
        module->appliedVolume = volume;
    }
    // Loop count 0 turns off the player's loop check, so the module repeats without end. On an
    // error the buffer is silenced rather than left with stale sound.
    if (xmp_play_buffer(module->context, stream, length, 0) < 0)
        std::memset(stream, 0, static_cast<size_t>(length));
}

}  // namespace

bool LibrariesSupported()
{
    const SDL_version* mixer = Mix_Linked_Version();
    if (!mixer || mixer->major != 2)
        return false;
    return static_cast<int>(xmp_vercode) >= kMinimumXmpVersion;
}

bool Open(int sampleGroups)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // No format changes allowed: SDL converts to the device, and the module
    // player can render straight into the mixer's buffer.
    if (Mix_OpenAudioDevice(kOutputRate, AUDIO_S16SYS, 2, kMixBufferFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0)
        outputRate = frequency;
    sampleGroupCount = sampleGroups;
    Mix_AllocateChannels(sampleGroups * kPlaybacksPerSample);
    for (int group = 0; group < sampleGroups; ++group) {
        // Group g owns channels 3g to 3g + 2: four groups make 12 channels, and group 2 has 6 to
        // 8.
        const int first = group * kPlaybacksPerSample;
        Mix_GroupChannels(first, first + kPlaybacksPerSample - 1, group);
    }
    return true;
}

const char* LastError()
{
    return Mix_GetError();  // the same text as SDL_GetError
}

void Close()
{
    // The hook goes first, so FillMusic is not running when the device closes.
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sampleGroupCount = 0;
}

Sample* LoadSample(const char* path, int group, std::string* why)
{
    std::string cause;
    std::vector<uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
    if (group < 0 || group >= sampleGroupCount)
        cause = "there is no channel group " + std::to_string(group);
    else if (!path)
        cause = "no file was named";
    else if (ReadPlainFile(path, kLargestEffectFileBytes, bytes, cause) &&
             CheckWavBytes(bytes.data(), bytes.size(), cause)) {
        // The mixer reads the very bytes that were checked.
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 has the mixer close source whether or not it can read it. The chunk holds its own
        // converted samples, so bytes may go at return.
        chunk = source ? Mix_LoadWAV_RW(source, 1) : nullptr;
        if (!chunk)
            cause = std::string("the mixer cannot read it: ") + Mix_GetError();
    }
    if (!chunk) {
        if (why)
            *why = cause;
        return nullptr;
    }
    return new Sample{chunk, group};
}

void FreeSample(Sample* sample)
{
    if (!sample)
        return;
    // Mix_FreeChunk halts every channel still playing the chunk.
    Mix_FreeChunk(sample->chunk);
    delete sample;
}

void PlaySample(Sample* sample)
{
    if (!sample)
        return;
    int channel = Mix_GroupAvailable(sample->group);
    if (channel < 0)
        channel = Mix_GroupOldest(sample->group);
    // Both lookups can fail when the last busy channel ends between them; the group's first
    // channel then serves.
    if (channel < 0)
        channel = sample->group * kPlaybacksPerSample;
    Mix_PlayChannel(channel, sample->chunk, 0);
}

void SetSampleVolume(int volume)
{
    // Multiplying before dividing keeps the precision: 50 gives 64, 30 gives 38 (38.4 cut) and 100
    // the full 128. Channel -1 means all channels.
    Mix_Volume(-1, ClampVolume(volume) * kMixerFullVolume / 100);
}

Module* LoadModuleBytes(const uint8_t* bytes, size_t size, std::string* why)
{
    std::string cause;
    xmp_context context = nullptr;
    int loaded = 0;
    // Gives nothing for null, too short or non-XM data, so other formats skip the cut-short test
    // below.
    const std::optional<uint64_t> extent = XmExtent(bytes, size);
    if (!bytes || size == 0)
        cause = "it is empty";
    else if (size > kLargestModuleFileBytes)
        cause = "it is larger than " + std::to_string(kLargestModuleFileBytes) + " bytes";
    else if (extent && *extent > size)
        cause = "it is cut short (" + std::to_string(size) + " bytes, its headers describe at least " +
                std::to_string(*extent) + ")";
    else if (!(context = xmp_create_context()))
        cause = "the module player cannot start";
    else if ((loaded = xmp_load_module_from_memory(context, bytes, static_cast<long>(size))) != 0)
        cause = loaded == -XMP_ERROR_FORMAT ? "it is no module the player knows"
                                            : "the player cannot read it (error " + std::to_string(-loaded) + ")";
    if (!cause.empty()) {
        if (context)
            xmp_free_context(context);
        if (why)
            *why = cause;
        return nullptr;
    }
    Module* module = new Module;
    module->context = context;
    return module;
}

Module* LoadModule(const char* path, std::string* why)
{
    std::string cause = "no file was named";
    std::vector<uint8_t> bytes;
    if (!path || !ReadPlainFile(path, kLargestModuleFileBytes, bytes, cause)) {
        if (why)
            *why = cause;
        return nullptr;
    }
    return LoadModuleBytes(bytes.data(), bytes.size(), why);
}

bool StartModule(Module* module)
{
    if (!module)
        return false;
    // The audio thread must be out of the hook before the player starts, as this may be the very
    // module it is rendering. If the start fails, the music stays silent.
    Mix_HookMusic(nullptr, nullptr);
    // Format 0 is the player's default, signed 16-bit stereo, as Open asked of the mixer.
    if (xmp_start_player(module->context, outputRate, 0) != 0)
        return false;
    module->playing = true;
    module->appliedVolume = -1;
    Mix_HookMusic(FillMusic, module);
    return true;
}

// Only the hooked module takes the hook away, so freeing an older one leaves its successor
// playing. The player ends before its module is released, and the context goes last.
void FreeModule(Module* module)
{
    if (!module)
        return;
    // Taking the hook away waits for the audio thread to leave it.
    if (Mix_GetMusicHookData() == module)
        Mix_HookMusic(nullptr, nullptr);
    if (module->playing)
        xmp_end_player(module->context);
    xmp_release_module(module->context);
    xmp_free_context(module->context);
    delete module;
}

void SetModuleVolume(int volume)
{
    moduleVolume.store(ClampVolume(volume), std::memory_order_relaxed);
}

}  // namespace audio_device
