// The command line: the input is the arguments after the program name,
// each ended by a zero byte (as they reach main; no argument holds one).
#include "app/command_line.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_require.h"
#include "plugins/common/resolution.h"

#include <algorithm>
#include <string>

void fuzz_entry::command_line(const uint8_t* data, size_t size)
{
    std::vector<std::string> words(1, "vorna");
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\0', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);

    LaunchOptions options;
    std::string error;
    const bool ok = ParseCommandLine(static_cast<int>(words.size()), argv.data(), options, error);
    FuzzRequire(ok || (!error.empty() && error.find('\n') == std::string::npos),
                "a refused command line says why in one line");
    if (ok && options.resolutionIndex)
        FuzzRequire(IsValidResolutionIndex(*options.resolutionIndex), "the resolution is listed");
}
