// mixreport: plays the game's music and effects through the game's own
// sound system into SDL's disk audio driver, at the default volumes, and
// prints the figures of the mix as it is heard; then the parts of each song
// rendered alone from the generator's own arrangement.
//
//   mixreport DATA_DIR [SECONDS]
//
// Each track is measured over SECONDS from its first sound (default: one
// whole pass); each effect over its whole file, and "all effects" over the
// four one after another. "opening" is the quietest half second of a
// track's first four seconds against the track's own RMS; "spread" the
// standard deviation of its per-second levels. The exit code is 1 when
// anything clips at volume 100.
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
#include "tools/audiogen/stems.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr int kTrackCount = 5;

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

std::vector<double> SpeakerLevels(const std::vector<int16_t>& heard) { return audiogen::SpeakerMomentLevelsDb(heard, kRate); }

using audiogen::Loudest;

void PrintHeader() {
    std::printf("%-14s %7s %7s %8s %7s %6s %8s %7s %8s\n", "", "RMS dB", "peak dB", ">2 kHz", "centre", "L/R", "opening",
                "spread", "band dB");
}

// `band` is the loudest 100 ms of an effect, the median 100 ms of a track,
// in the small speakers' band.
void PrintFigures(const char* name, const audiogen::MixFigures& f, double openingDip, double spread, double band) {
    std::printf("%-14s %7.1f %7.1f %6.1f %% %7.0f %6.2f %8.1f %7.1f %8.1f\n", name, f.rmsDbfs, f.peakDbfs,
                100.0 * f.brightShare, f.centroidHz, f.correlation, openingDip, spread, band);
}

struct HeardEffects {
    std::vector<int16_t> all;            // one after another
    std::vector<double> loudestInBand;   // per effect
};

HeardEffects RecordEffects(audiogen::MixerCapture& mixer, bool print) {
    HeardEffects effects;
    for (int e = 0; e < SoundEffectCount; ++e) {
        const std::vector<int16_t> heard = mixer.RecordEffect(e);
        effects.all.insert(effects.all.end(), heard.begin(), heard.end());
        effects.loudestInBand.push_back(Loudest(SpeakerLevels(heard)));
        const audiogen::MixFigures f = audiogen::MeasureMix(heard, kRate);
        if (print)
            PrintFigures(audiogen::EffectFileName(e), f, 0.0, 0.0, effects.loudestInBand.back());
        else
            std::printf("%-14s peak %6.1f dBFS, %ld clipped samples\n", audiogen::EffectFileName(e), f.peakDbfs,
                        f.clippedSamples);
    }
    return effects;
}

double TrackSeconds(const fs::path& data, int track, double seconds) {
    return seconds > 0.0 ? seconds : PassSeconds(data / "Music" / ("Music" + std::to_string(track) + ".xm"));
}

void PrintEffectMargins(const HeardEffects& effects, const std::vector<double>& musicMedians) {
    std::printf("\neach effect's loudest 100 ms over the music's median 100 ms, %.0f Hz - %.0f kHz (dB):\n",
                audiogen::kSpeakerLowHz, audiogen::kSpeakerHighHz / 1000.0);
    std::printf("%-14s", "");
    for (int track = 1; track <= kTrackCount; ++track) std::printf(" %7s%d", "Music", track);
    std::printf(" %8s\n", "least");
    for (int e = 0; e < SoundEffectCount; ++e) {
        std::printf("%-14s", audiogen::EffectFileName(e));
        double least = 1e9;
        for (const double median : musicMedians) {
            const double margin = effects.loudestInBand[static_cast<size_t>(e)] - median;
            least = std::min(least, margin);
            std::printf(" %+8.1f", margin);
        }
        std::printf(" %+8.1f\n", least);
    }
}

void PrintSpectralDistances(const std::vector<std::vector<double>>& spectra) {
    std::printf("\nspectral distance of the songs (dB, third-octave bands %.0f Hz - %.1f kHz):\n", audiogen::kLowestBandHz,
                audiogen::kLowestBandHz * std::pow(2.0, (audiogen::kThirdOctaveBands - 1) / 3.0) / 1000.0);
    std::printf("%-8s", "");
    for (size_t j = 0; j < spectra.size(); ++j) std::printf(" %7s%zu", "Music", j + 1);
    std::printf("\n");
    double least = 1e9;
    for (size_t i = 0; i < spectra.size(); ++i) {
        std::printf("Music%zu  ", i + 1);
        for (size_t j = 0; j < spectra.size(); ++j) {
            if (j <= i) {
                std::printf(" %8s", "");
                continue;
            }
            const double d = audiogen::SpectralDistanceDb(spectra[i], spectra[j]);
            least = std::min(least, d);
            std::printf(" %8.1f", d);
        }
        std::printf("\n");
    }
    std::printf("closest two: %.1f dB\n", least);
    // Each song against the average of the five, octave by octave, with
    // the overall level taken out: what colours it.
    std::printf("each song against the five's average (dB at the octave bands, level taken out):\n%-8s", "");
    for (int band = 0; band < audiogen::kThirdOctaveBands; band += 3)
        std::printf(" %6.0f", audiogen::kLowestBandHz * std::pow(2.0, band / 3.0));
    std::printf("\n");
    for (size_t i = 0; i < spectra.size(); ++i) {
        std::vector<double> difference;
        for (int band = 0; band < audiogen::kThirdOctaveBands; ++band) {
            double average = 0.0;
            for (const std::vector<double>& s : spectra) average += s[static_cast<size_t>(band)] / static_cast<double>(spectra.size());
            difference.push_back(spectra[i][static_cast<size_t>(band)] - average);
        }
        double mean = 0.0;
        for (double d : difference) mean += d / static_cast<double>(difference.size());
        std::printf("Music%zu  ", i + 1);
        for (int band = 0; band < audiogen::kThirdOctaveBands; band += 3)
            std::printf(" %+6.1f", difference[static_cast<size_t>(band)] - mean);
        std::printf("\n");
    }
}

// Calls `use` with each of the generator's songs and its arranged module.
template <typename Use>
void ForEachArrangedSong(Use use) {
    audiogen::InstrumentCache instruments;
    for (const audiogen::Song& song : audiogen::GameSongs()) {
        xm::Module module;
        if (audiogen::Arrange(song, instruments, module)) use(song, module);
    }
}

// The levels of each song's parts, each rendered alone from the arranged
// module: the snare's hits against the kick's, and the lead against the
// loudest of the parts under it (arpeggio, pads, second voice) over the
// seconds in which the lead plays.
void PrintStems() {
    std::printf("\nparts rendered alone (libxmp, full volume; dBFS):\n");
    std::printf("%-14s %6s %6s %7s %6s %6s %6s %6s %6s %7s\n", "", "kick", "snare", "sn-kick", "lead", "arp", "pads",
                "voice2", "bass", "lead-2nd");
    ForEachArrangedSong([](const audiogen::Song& song, const xm::Module& module) {
        const auto stem = [&](const std::vector<int>& channels) { return audiogen::RenderStem(module, channels, kRate); };
        const double kick = audiogen::HitLevelDb(stem({audiogen::kKick}), audiogen::NoteFrames(module, audiogen::kKick, kRate), kRate);
        const double snare = audiogen::HitLevelDb(stem({audiogen::kSnare}), audiogen::NoteFrames(module, audiogen::kSnare, kRate), kRate);
        const std::vector<int16_t> lead = stem({audiogen::kLead});
        const std::vector<bool> leadSeconds = audiogen::SoundingSeconds(lead, kRate);
        const auto over = [&](const std::vector<int16_t>& s) { return audiogen::LevelOverSecondsDb(s, leadSeconds, kRate); };
        const double leadLevel = over(lead);
        const double arp = over(stem({audiogen::kArp}));
        const double pads = over(stem({audiogen::kPad1, audiogen::kPad2, audiogen::kPad3}));
        const double voice2 = over(stem({audiogen::kLead2}));
        const double bass = over(stem({audiogen::kBass}));
        std::printf("%-14s %6.1f %6.1f %+7.1f %6.1f %6.1f %6.1f %6.1f %6.1f %+7.1f\n", song.title.c_str(), kick, snare,
                    snare - kick, leadLevel, arp, pads, voice2, bass, leadLevel - std::max({arp, pads, voice2}));
    });
}

// The level of each section of each song's first pass (libxmp, every
// channel): the intro, the build, the breakdown and the return.
void PrintSections() {
    std::printf("\nsections of one pass (libxmp, full volume; RMS dBFS):\n");
    ForEachArrangedSong([](const audiogen::Song& song, const xm::Module& module) {
        std::vector<int> all;
        for (int c = 0; c < module.channels; ++c) all.push_back(c);
        const std::vector<int16_t> pass = audiogen::RenderStem(module, all, kRate);
        const double barFrames = kRate * 2.5 * module.speed / module.bpm * audiogen::kRowsPerBar;
        std::printf("  %s:", song.title.c_str());
        double start = 0.0;
        for (const audiogen::Section& section : song.sections) {
            const double end = start + section.bars * barFrames;
            const double level = audiogen::Dbfs(audiogen::StereoRms(pass, static_cast<size_t>(start), static_cast<size_t>(end)));
            std::printf("%s %s %.1f", start > 0.0 ? " |" : "", section.name.c_str(), level);
            start = end;
        }
        std::printf("\n");
    });
}

// Repeated bars of each song's tune channels (lead, arpeggio, bass).
void PrintRepetition() {
    std::printf("\nbars whose lead, arpeggio and bass repeat an earlier bar of the pass:\n");
    ForEachArrangedSong([](const audiogen::Song& song, const xm::Module& module) {
        std::printf("  %-14s %3.0f %%\n", song.title.c_str(), 100.0 * audiogen::RepeatedBarShare(module, audiogen::kTuneChannels));
    });
}

// The default volumes: every figure of the heard mix.
void ReportDefaultVolumes(audiogen::MixerCapture& mixer, const fs::path& data, double seconds) {
    std::printf("at the default volumes (music %d, effects %d):\n", SoundSystem::kDefaultMusicVolume,
                SoundSystem::kDefaultEffectsVolume);
    PrintHeader();
    const HeardEffects effects = RecordEffects(mixer, true);
    const audiogen::MixFigures all = audiogen::MeasureMix(effects.all, kRate);
    PrintFigures("all effects", all, 0.0, 0.0, Loudest(SpeakerLevels(effects.all)));
    std::vector<double> musicMedians;
    std::vector<std::vector<double>> spectra;
    for (int track = 1; track <= kTrackCount; ++track) {
        const double length = TrackSeconds(data, track, seconds);
        const std::vector<int16_t> heard = mixer.RecordTrack(track, length);
        const audiogen::MixFigures f = audiogen::MeasureMix(heard, kRate);
        musicMedians.push_back(audiogen::Median(SpeakerLevels(heard)));
        spectra.push_back(audiogen::ThirdOctaveSpectrumDb(heard, kRate));
        const std::string name = "Music" + std::to_string(track) + " (" + std::to_string(std::lround(length)) + " s)";
        PrintFigures(name.c_str(), f, audiogen::OpeningDipDb(heard, kRate, 4.0, 0.5), audiogen::LoudnessSpreadDb(heard, kRate),
                     musicMedians.back());
        std::printf("%-14s the music %+.1f dB against the effects\n", "", f.rmsDbfs - all.rmsDbfs);
    }
    PrintEffectMargins(effects, musicMedians);
    PrintSpectralDistances(spectra);
}

// Volume 100: nothing may clip. False when something does.
bool ReportFullVolume(audiogen::MixerCapture& mixer, const fs::path& data, double seconds) {
    std::printf("\nat volume 100 (music and effects):\n");
    mixer.sound().SetMusicVolume(100);
    mixer.sound().SetEffectsVolume(100);
    bool clean = true;
    for (int track = 1; track <= kTrackCount; ++track) {
        const audiogen::MixFigures f = audiogen::MeasureMix(mixer.RecordTrack(track, TrackSeconds(data, track, seconds)), kRate);
        std::printf("Music%d         peak %6.1f dBFS, %ld clipped samples\n", track, f.peakDbfs, f.clippedSamples);
        if (f.clippedSamples > 0) clean = false;
    }
    const audiogen::MixFigures loud = audiogen::MeasureMix(RecordEffects(mixer, false).all, kRate);
    return clean && loud.clippedSamples == 0;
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
        ReportDefaultVolumes(mixer, data, seconds);
        if (!ReportFullVolume(mixer, data, seconds)) status = 1;
    }
    fs::remove_all(work);
    PrintStems();
    PrintSections();
    PrintRepetition();
    return status;
}
