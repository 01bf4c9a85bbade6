// audiogen: writes the game's music modules and sound effects.
//
//   audiogen DATA_DIR
//
// creates DATA_DIR/Music/Music1.xm .. Music5.xm and DATA_DIR/sfx/*.wav.
// The output depends on nothing but this program: the same bytes every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tools/audiogen/composer.h"
#include "tools/audiogen/songs.h"
#include "tools/audiogen/sound_effects.h"
#include "tools/audiogen/wav_writer.h"
#include "tools/audiogen/xm_writer.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "audiogen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

bool WriteMusic(const std::filesystem::path& dir) {
    audiogen::InstrumentCache instruments;
    const std::vector<audiogen::Song> songs = audiogen::GameSongs();
    for (size_t i = 0; i < songs.size(); ++i) {
        xm::Module module;
        if (!audiogen::Arrange(songs[i], instruments, module)) return false;
        const std::vector<uint8_t> bytes = xm::WriteXm(module);
        if (bytes.empty()) return false;
        if (!WriteFile(dir / ("Music" + std::to_string(i + 1) + ".xm"), bytes)) return false;
    }
    return true;
}

bool WriteEffects(const std::filesystem::path& dir) {
    using audiogen::kEffectRate;
    using audiogen::WriteWav16;
    // Effect 0, played on every menu step, is the file named taghit.wav;
    // effect 1, played when a tag is taken, is menuclick.wav.
    return WriteFile(dir / "taghit.wav", WriteWav16(audiogen::MenuClick(), 1, kEffectRate)) &&
           WriteFile(dir / "menuclick.wav", WriteWav16(audiogen::TagChime(), 1, kEffectRate)) &&
           WriteFile(dir / "explode.wav", WriteWav16(audiogen::Explosion(), 1, kEffectRate)) &&
           WriteFile(dir / "powerup.wav", WriteWav16(audiogen::PowerUp(), 1, kEffectRate));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audiogen DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(root / "Music", ec);
    std::filesystem::create_directories(root / "sfx", ec);
    if (ec) {
        std::fprintf(stderr, "audiogen: cannot create folders under %s\n", root.string().c_str());
        return 1;
    }
    if (!WriteMusic(root / "Music") || !WriteEffects(root / "sfx")) return 1;
    return 0;
}
