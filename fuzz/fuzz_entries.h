// The readers of outside input, each wrapped as one function over the bytes
// of a whole input: the body of a libFuzzer target (fuzz/<target> runs
// fuzz_entry::<target>) and what the normal suite replays the kept inputs
// through. An entry returns quietly for any input its reader handles as the
// game would need; a broken promise of the reader aborts (FuzzRequire).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz_entry {

void level(const uint8_t* data, size_t size);
void mip(const uint8_t* data, size_t size);
void key_script(const uint8_t* data, size_t size);
void command_line(const uint8_t* data, size_t size);
void settings(const uint8_t* data, size_t size);
void scores(const uint8_t* data, size_t size);
void replay(const uint8_t* data, size_t size);
void user_dirs(const uint8_t* data, size_t size);
void virtual_controller(const uint8_t* data, size_t size);
void library_file(const uint8_t* data, size_t size);
void xm(const uint8_t* data, size_t size);
void bitmap(const uint8_t* data, size_t size);
void wav(const uint8_t* data, size_t size);
void glide_stream(const uint8_t* data, size_t size);

}  // namespace fuzz_entry

using FuzzEntryFunction = void (*)(const uint8_t* data, size_t size);

struct FuzzEntry {
    const char* target;  // also the name of its corpus, dictionary and regressions folders
    FuzzEntryFunction run;
};

// Every entry, by target name.
const std::vector<FuzzEntry>& FuzzEntries();
// Null when no entry has that name.
const FuzzEntry* FindFuzzEntry(std::string_view target);
