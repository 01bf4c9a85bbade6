/*
 * Keeps the table that ties each target name to its entry function, and looks entries up in it. A
 * new entry needs a row here to be found by name.
 */
#include "fuzz/fuzz_entries.h"

const std::vector<FuzzEntry>& FuzzEntries()
{
    // Built on the first call and kept until exit, so the pointers FindFuzzEntry() returns stay
    // good.
    static const std::vector<FuzzEntry> entries = {
        {"level", fuzz_entry::level},
        {"mip", fuzz_entry::mip},
        {"key_script", fuzz_entry::key_script},
        {"command_line", fuzz_entry::command_line},
        {"settings", fuzz_entry::settings},
        {"scores", fuzz_entry::scores},
        {"replay", fuzz_entry::replay},
        {"user_dirs", fuzz_entry::user_dirs},
        {"virtual_controller", fuzz_entry::virtual_controller},
        {"library_file", fuzz_entry::library_file},
        {"xm", fuzz_entry::xm},
        {"bitmap", fuzz_entry::bitmap},
        {"wav", fuzz_entry::wav},
        {"glide_stream", fuzz_entry::glide_stream},
    };
    return entries;
}

const FuzzEntry* FindFuzzEntry(std::string_view target)
{
    for (const FuzzEntry& entry : FuzzEntries())
        if (target == entry.target)
            return &entry;
    return nullptr;
}
