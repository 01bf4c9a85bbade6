// A music module, through the module loader the sound system plays from.
// The loader takes only a file, so the input goes to one.
#include "audio/audio_device.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_input_file.h"

void fuzz_entry::xm(const uint8_t* data, size_t size)
{
    const std::string& path = WriteFuzzInputFile(data, size, "Music1.xm");
    audio_device::FreeModule(audio_device::LoadModule(path.c_str()));
}
