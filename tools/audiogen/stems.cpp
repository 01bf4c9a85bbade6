/*
 * Measures how the parts of a module balance by letting libxmp play it with the other channels
 * muted. NoteFrames works out from the patterns alone where a channel's notes start, and
 * HitLevelDb looks up those frames in the stem from RenderStem, so both need the same rate.
 * SoundingSeconds marks seconds of one stem, and LevelOverSecondsDb can measure another over the
 * same marks. A level with nothing to measure is -200 dB.
 */
#include "tools/audiogen/stems.h"

#include <xmp.h>

#include <algorithm>
#include <cmath>

#include "tools/audiogen/mix_analysis.h"

namespace audiogen {
namespace {

constexpr size_t kRenderFrames = 2048;
constexpr double kLongestPassSeconds = 600.0;
constexpr double kHitWindowSeconds = 0.010;
constexpr double kHitSpanSeconds = 0.050;

}  // namespace

std::vector<int16_t> RenderStem(const xm::Module& module, const std::vector<int>& channels, int rate) {
    const std::vector<uint8_t> bytes = xm::WriteXm(module);
    std::vector<int16_t> pcm;
    xmp_context ctx = xmp_create_context();
    // An invalid module gives no bytes from WriteXm and ends here too, as an empty stem.
    if (xmp_load_module_from_memory(ctx, bytes.data(), static_cast<long>(bytes.size())) != 0) {
        xmp_free_context(ctx);
        return pcm;
    }
    xmp_start_player(ctx, rate, 0);
    for (int c = 0; c < module.channels; ++c)
        xmp_channel_mute(ctx, c, std::find(channels.begin(), channels.end(), c) == channels.end() ? 1 : 0);
    std::vector<int16_t> buffer(kRenderFrames * 2);
    // Counts values, two per frame, and ends the loop for a module that does not report its own
    // end.
    const size_t limit = static_cast<size_t>(kLongestPassSeconds * rate) * 2;
    xmp_frame_info info;
    while (pcm.size() < limit) {
        if (xmp_play_buffer(ctx, buffer.data(), static_cast<int>(buffer.size() * sizeof(int16_t)), 1) != 0) break;
        xmp_get_frame_info(ctx, &info);
        // The block in which the song starts over is dropped whole, so nothing of a second pass
        // gets in.
        if (info.loop_count > 0) break;
        pcm.insert(pcm.end(), buffer.begin(), buffer.end());
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return pcm;
}

// At speed 6, 125 BPM and 44100 Hz a row is 5292 frames, so row 16 starts at frame 84672.
std::vector<size_t> NoteFrames(const xm::Module& module, int channel, int rate) {
    // A row lasts `speed` ticks of 2.5 / BPM seconds.
    const double rowFrames = rate * 2.5 * module.speed / module.bpm;
    std::vector<size_t> frames;
    int row = 0;
    for (const uint8_t order : module.orders) {
        const xm::Pattern& pattern = module.patterns.at(order);
        for (int r = 0; r < pattern.rows; ++r, ++row) {
            // The loop still counts the rows of an empty pattern, so later notes keep their time.
            if (pattern.cells.empty()) continue;
            const xm::Cell& c = pattern.cells[static_cast<size_t>(r) * module.channels + channel];
            if (c.note != xm::kNoNote && c.note != xm::kKeyOff)
                frames.push_back(static_cast<size_t>(std::lround(row * rowFrames)));
        }
    }
    return frames;
}

double HitLevelDb(const std::vector<int16_t>& stem, const std::vector<size_t>& hits, int rate) {
    const size_t window = static_cast<size_t>(kHitWindowSeconds * rate);
    const size_t span = static_cast<size_t>(kHitSpanSeconds * rate);
    std::vector<double> levels;
    for (const size_t hit : hits) {
        double loudest = 0.0;
        // Windows overlap by half: at 44100 Hz, 441 frames long, 220 apart, nine per hit.
        for (size_t start = hit; start + window <= hit + span; start += window / 2)
            loudest = std::max(loudest, StereoRms(stem, start, start + window));
        // A silent hit is left out, or it would pull the median down.
        if (loudest > 0.0) levels.push_back(Dbfs(loudest));
    }
    return levels.empty() ? -200.0 : Median(levels);
}

std::vector<bool> SoundingSeconds(const std::vector<int16_t>& stem, int rate) {
    std::vector<bool> sounding;
    const size_t second = static_cast<size_t>(rate);
    // A last part shorter than a second gets no mark.
    for (size_t start = 0; start + second <= stem.size() / 2; start += second)
        sounding.push_back(Dbfs(StereoRms(stem, start, start + second)) > kSilentDbfs);
    return sounding;
}

double LevelOverSecondsDb(const std::vector<int16_t>& stem, const std::vector<bool>& seconds, int rate) {
    const size_t second = static_cast<size_t>(rate);
    double sum = 0.0;
    size_t counted = 0;
    for (size_t s = 0; s < seconds.size(); ++s) {
        if (!seconds[s]) continue;
        const double rms = StereoRms(stem, s * second, (s + 1) * second);
        // Averages power, not decibels: RMS 0.3 and 0.4 give about 0.354.
        sum += rms * rms;
        ++counted;
    }
    return counted > 0 ? Dbfs(std::sqrt(sum / static_cast<double>(counted))) : -200.0;
}

}  // namespace audiogen
