// A sound effect: the check in front of the mixer, then the mixer's reader
// and its conversion to the output format on the bytes the check let
// through (as audio_device::LoadSample does), with SDL's silent audio
// driver, so that a check letting a huge effect through shows as an
// allocation over the fuzzer's limit.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

#include "audio/audio_device.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

namespace {

// The longest effect at the output format, with room for the conversion's
// rounding.
constexpr int64_t kLargestConvertedBytes =
    int64_t{audio_device::kLongestEffectSeconds + 1} * audio_device::kOutputRate * 2 * 2;

void OpenSilentMixer()
{
    static bool open = false;
    if (open)
        return;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio_device::Open(1)) {
        std::fprintf(stderr, "fuzz entry: cannot open the mixer on the dummy driver: %s\n", SDL_GetError());
        std::abort();
    }
    open = true;
}

}  // namespace

void fuzz_entry::wav(const uint8_t* data, size_t size)
{
    std::string why;
    if (!audio_device::CheckWavBytes(data, size, why)) {
        FuzzRequire(!why.empty(), "a refused effect says why");
        return;
    }
    OpenSilentMixer();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    if (chunk)
        FuzzRequire(chunk->alen <= kLargestConvertedBytes, "a checked effect converts to at most its longest length");
    Mix_FreeChunk(chunk);
}
