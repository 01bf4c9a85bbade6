// Every kept input of the fuzzing targets (fuzz/corpus/<target>/ and
// fuzz/regressions/<target>/) goes once more through the same entry as in
// the fuzzer, so each crash that was found and fixed stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_entries.h"

namespace {

namespace fs = std::filesystem;

// Inputs kept on disk are replayed through the fuzzing entries, one test for each registered
// target. TargetNames supplies the test parameters, FilesIn lists a target's folders, and Bytes
// loads each file for the entry's run function. A second test checks the opposite direction, that
// each name found under the fuzz folder has a target, since a misnamed folder would otherwise
// never be replayed. The path starts at the source directory, so the tests do not depend on where
// they are started.
const fs::path kFuzzFolder = fs::path(VORNA_SOURCE_DIR) / "fuzz";

// Goes one level deep and skips subfolders. With the error code a missing folder gives an empty
// list instead of an exception. Directory order is unspecified, so sorting keeps the replay order
// the same on each run.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Stream buffer iterators copy the bytes as they are, whitespace included. An empty file gives
// size 0 and possibly a null data pointer, which the entry has to accept.
std::vector<uint8_t> Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> TargetNames()
{
    std::vector<std::string> names;
    for (const FuzzEntry& entry : FuzzEntries())
        names.push_back(entry.target);
    return names;
}

class KeptInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(KeptInputs, ReplayWithoutABrokenPromise)
{
    const FuzzEntry* entry = FindFuzzEntry(GetParam());
    ASSERT_NE(entry, nullptr);
    // A target must have seed inputs, while its regressions folder may be empty or absent. The
    // check does not stop the test, so regressions still run without a corpus.
    const std::vector<fs::path> corpus = FilesIn(kFuzzFolder / "corpus" / GetParam());
    EXPECT_FALSE(corpus.empty()) << "no seed inputs in fuzz/corpus/" << GetParam();
    std::vector<fs::path> inputs = corpus;
    const std::vector<fs::path> regressions = FilesIn(kFuzzFolder / "regressions" / GetParam());
    inputs.insert(inputs.end(), regressions.begin(), regressions.end());
    for (const fs::path& file : inputs) {
        // An entry aborts on a broken promise: this line then names the input.
        std::fprintf(stderr, "replaying %s\n", file.c_str());
        const std::vector<uint8_t> bytes = Bytes(file);
        entry->run(bytes.data(), bytes.size());
    }
}

// The target becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(FuzzTargets, KeptInputs, ::testing::ValuesIn(TargetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(FuzzFolders, EveryKeptInputFolderBelongsToATarget)
{
    for (const char* kind : {"entries", "corpus", "regressions", "dict"}) {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(kFuzzFolder / kind, ec)) {
            // A folder is matched by its full name and a file by its name without the extension,
            // so a file abc.dict would need a target abc.
            const std::string name = e.is_directory() ? e.path().filename().string() : e.path().stem().string();
            EXPECT_NE(FindFuzzEntry(name), nullptr) << "fuzz/" << kind << "/" << e.path().filename().string()
                                                    << " is named after no target";
        }
    }
}

}  // namespace
