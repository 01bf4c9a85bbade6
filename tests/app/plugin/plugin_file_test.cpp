// Renderer plug-in files cut short, emptied or replaced by garbage, loaded
// in this process through the game's binding: each is refused with a
// reason, and none takes the process down (the system loader would map a
// cut library past its end and die on the first touch).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/plugin/renderer_plugin.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace {

TEST(PluginFile, CutOrGarbageLibrariesAreRefused)
{
    const std::string dir = MakeTempDir("plugin-file");
    for (const char* plugin : {"vorna3dfx.so", "vornaogl.so"}) {
        const Bytes whole = ReadBytes(BuildPath(plugin));
        ASSERT_GT(whole.size(), 4096u);
        std::vector<size_t> cuts = {0, 1, 4, 16, 63, 64, 65, 200, 1000, 4096};
        // Densest at the front, where the code lies; the rest is mostly
        // symbols and debugging data.
        for (int step = 1; step < 100; step += step < 20 ? 1 : 10)
            cuts.push_back(whole.size() * static_cast<size_t>(step) / 100);
        cuts.push_back(whole.size() - 1);
        int refused = 0;
        for (size_t cut : cuts) {
            const std::string path = dir + "/cut" + std::to_string(cut) + "-" + plugin;
            ASSERT_TRUE(WriteBytes(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))));
            std::string error;
            // A cut in what is not loaded (symbols, debugging data) leaves a
            // working library; a cut in its code or headers must be refused.
            if (LoadRendererPlugin(path, error)) {
                EXPECT_GT(cut, 4096u) << plugin;
                EXPECT_NE(gfx.GFXGetID, nullptr);
                UnloadRendererPlugin();
            } else {
                ++refused;
                EXPECT_FALSE(error.empty()) << cut;
                EXPECT_EQ(gfx.GFXDrawPolygon, nullptr) << "a refused plug-in leaves the table empty";
            }
        }
        EXPECT_GT(refused, 13) << plugin;
        // The whole file still loads.
        std::string error;
        // A file of its own: a library that stays mapped must not be
        // written over.
        const std::string path = dir + "/whole-" + plugin;
        ASSERT_TRUE(WriteBytes(path, whole));
        EXPECT_TRUE(LoadRendererPlugin(path, error)) << error;
        UnloadRendererPlugin();
    }
    TestRandom random(0x706c7567);
    for (int i = 0; i < 20; ++i) {
        Bytes garbage(static_cast<size_t>(random.Below(9000)));
        for (uint8_t& b : garbage)
            b = static_cast<uint8_t>(random.Next());
        if (i % 2 == 0 && garbage.size() >= 4) {
            // An ELF magic in front of garbage.
            const uint8_t magic[] = {0x7F, 'E', 'L', 'F', 2, 1};
            std::copy(magic, magic + std::min<size_t>(6, garbage.size()), garbage.begin());
        }
        const std::string path = dir + "/garbage.so";
        ASSERT_TRUE(WriteBytes(path, garbage));
        std::string error;
        EXPECT_FALSE(LoadRendererPlugin(path, error)) << i;
    }
    std::string error;
    EXPECT_FALSE(LoadRendererPlugin(dir, error));
    EXPECT_FALSE(LoadRendererPlugin(dir + "/none.so", error));
    EXPECT_FALSE(LoadRendererPlugin("", error));
    RemoveTree(dir);
}

}  // namespace
