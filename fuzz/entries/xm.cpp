// A music module, through the module loader the sound system plays from.
#include "audio/audio_device.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"

void fuzz_entry::xm(const uint8_t* data, size_t size)
{
    std::string why;
    audio_device::Module* module = audio_device::LoadModuleBytes(data, size, &why);
    FuzzRequire(module || !why.empty(), "a refused module says why");
    audio_device::FreeModule(module);
}
