// mixreport: plays the game's music and effects through the game's own
// sound system into SDL's disk audio driver, at the default volumes, and
// prints the figures of the mix as it is heard.
//
//   mixreport DATA_DIR [SECONDS]
//
// Each track is measured over SECONDS from its first sound (default: one
// whole pass); each effect over its whole file, and "all effects" over the
// four one after another. "opening" is the quietest half second of a
// track's first four seconds against the track's own RMS. The exit code is
// 1 when anything clips at volume 100.
#include <unistd.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/audiogen/composer.h"
#include "tools/audiogen/mix_analysis.h"
#include "tools/audiogen/mixer_capture.h"
#include "tools/audiogen/repetition.h"
#include "tools/audiogen/songs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

// Seconds of one pass of a module, as libxmp reckons it.
double PassSeconds(const fs::path& module) {
    xmp_context ctx = xmp_create_context();
    double seconds = 0.0;
    if (xmp_load_module(ctx, module.c_str()) == 0) {
        xmp_module_info info;
        xmp_get_module_info(ctx, &info);
        seconds = info.seq_data[0].duration / 1000.0;
        xmp_release_module(ctx);
    }
    xmp_free_context(ctx);
    return seconds;
}

void PrintFigures(const char* name, const audiogen::MixFigures& f, double openingDip) {
    std::printf("%-14s %7.1f %7.1f %6.1f %% %7.0f %6.2f %8.1f\n", name, f.rmsDbfs, f.peakDbfs, 100.0 * f.brightShare,
                f.centroidHz, f.correlation, openingDip);
}

// Repeated bars of each song's tune channels (lead, arpeggio, bass).
void PrintRepetition() {
    std::map<audiogen::Timbre, xm::Instrument> instruments;
    std::printf("\nbars whose lead, arpeggio and bass repeat an earlier bar of the pass:\n");
    for (const audiogen::Song& song : audiogen::GameSongs()) {
        xm::Module module;
        if (!audiogen::Arrange(song, instruments, module)) continue;
        std::printf("  %-14s %3.0f %%\n", song.title.c_str(), 100.0 * audiogen::RepeatedBarShare(module, audiogen::kTuneChannels));
    }
}

// The effects one after another, each over its whole file.
std::vector<int16_t> RecordEffects(audiogen::MixerCapture& mixer, bool print) {
    std::vector<int16_t> all;
    for (int e = 0; e < SoundEffectCount; ++e) {
        const std::vector<int16_t> heard = mixer.RecordEffect(e);
        all.insert(all.end(), heard.begin(), heard.end());
        const audiogen::MixFigures f = audiogen::MeasureMix(heard, kRate);
        if (print)
            PrintFigures(audiogen::EffectFileName(e), f, 0.0);
        else
            std::printf("%-14s peak %6.1f dBFS, %ld clipped samples\n", audiogen::EffectFileName(e), f.peakDbfs,
                        f.clippedSamples);
    }
    return all;
}

double TrackSeconds(const fs::path& data, int track, double seconds) {
    return seconds > 0.0 ? seconds : PassSeconds(data / "Music" / ("Music" + std::to_string(track) + ".xm"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: mixreport DATA_DIR [SECONDS]\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    const double seconds = argc == 3 ? std::atof(argv[2]) : 0.0;
    const fs::path work = fs::temp_directory_path() / ("mixreport-" + std::to_string(getpid()));
    int status = 0;
    {
        audiogen::MixerCapture mixer(data, work);
        if (!mixer.Open()) {
            std::fprintf(stderr, "mixreport: the sound system does not start with %s\n", data.c_str());
            fs::remove_all(work);
            return 1;
        }
        std::printf("at the default volumes (music %d, effects %d):\n", SoundSystem::kDefaultMusicVolume,
                    SoundSystem::kDefaultEffectsVolume);
        std::printf("%-14s %7s %7s %8s %7s %6s %8s\n", "", "RMS dB", "peak dB", ">2 kHz", "centre", "L/R", "opening");
        const audiogen::MixFigures effects = audiogen::MeasureMix(RecordEffects(mixer, true), kRate);
        PrintFigures("all effects", effects, 0.0);
        for (int track = 1; track <= 5; ++track) {
            const double length = TrackSeconds(data, track, seconds);
            const std::vector<int16_t> heard = mixer.RecordTrack(track, length);
            const audiogen::MixFigures f = audiogen::MeasureMix(heard, kRate);
            const std::string name = "Music" + std::to_string(track) + " (" + std::to_string(std::lround(length)) + " s)";
            PrintFigures(name.c_str(), f, audiogen::OpeningDipDb(heard, kRate, 4.0, 0.5));
            std::printf("%-14s the music %+.1f dB against the effects\n", "", f.rmsDbfs - effects.rmsDbfs);
        }

        std::printf("\nat volume 100 (music and effects):\n");
        mixer.sound().SetMusicVolume(100);
        mixer.sound().SetEffectsVolume(100);
        for (int track = 1; track <= 5; ++track) {
            const audiogen::MixFigures f = audiogen::MeasureMix(mixer.RecordTrack(track, TrackSeconds(data, track, seconds)), kRate);
            std::printf("Music%d         peak %6.1f dBFS, %ld clipped samples\n", track, f.peakDbfs, f.clippedSamples);
            if (f.clippedSamples > 0) status = 1;
        }
        const audiogen::MixFigures loud = audiogen::MeasureMix(RecordEffects(mixer, false), kRate);
        if (loud.clippedSamples > 0) status = 1;
        PrintRepetition();
    }
    fs::remove_all(work);
    return status;
}
