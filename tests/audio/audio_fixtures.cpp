/*
 * Builds WAV and XM data byte by byte and measures the sound that comes back from the mixer. The
 * Put helpers append to a string, so the order of calls is the file layout. On the capture side
 * four bytes make one stereo frame: the waiting functions poll a frame count until it reaches a
 * target, and ReadCaptureLeft then extracts samples for the level and pitch functions. The frame
 * counter is the one piece of changing state here, shared with the mixer's callback.
 */
#include "tests/audio/audio_fixtures.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

// A guard against an output that never grows again, never a limit on speed.
constexpr auto kOutputHangGuard = std::chrono::seconds(300);
constexpr auto kPollInterval = std::chrono::milliseconds(2);

// Tests the condition before looking at the clock, so a condition that already holds returns true
// without sleeping.
bool PollUntil(const std::function<bool()>& done)
{
    const auto guard = std::chrono::steady_clock::now() + kOutputHangGuard;
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

// Atomic because SDL_mixer's callback adds to it on the audio thread while a test thread reads it.
// It is not reset, so waits measure from its current value.
std::atomic<long> mixedFrames{0};

void CountMixed(void*, Uint8*, int bytes)
{
    mixedFrames += bytes / 4;  // 16-bit stereo
}

void Put16(std::string& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

// Low half first, and Put16 writes the low byte first, so 0x12345678 is stored as 78 56 34 12.
void Put32(std::string& out, unsigned value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// Fixed-width text field: longer text is cut and shorter text is padded with zero bytes, so the
// fields after it keep their offsets.
void PutText(std::string& out, const std::string& text, size_t width)
{
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    out += field;
}

void WriteWav(const std::string& path, const std::vector<int16_t>& samples)
{
    std::string out = "RIFF";
    const unsigned dataBytes = static_cast<unsigned>(samples.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36, plus the
    // samples.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kCaptureRate);
    // Bytes per second: one channel of two bytes per sample. The next two fields are the bytes per
    // frame and the bits per sample.
    Put32(out, kCaptureRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    WriteFile(path, out);
}

}  // namespace

void WriteFile(const std::string& path, const std::string& bytes)
{
    // Creates missing folders such as sfx first, since opening an output file does not create
    // them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteConstantWav(const std::string& path, int16_t level, double seconds)
{
    WriteWav(path, std::vector<int16_t>(static_cast<size_t>(seconds * kCaptureRate), level));
}

void WriteToneWav(const std::string& path, double hertz, double seconds, int16_t amplitude)
{
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kCaptureRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(amplitude * std::sin(2.0 * M_PI * hertz * static_cast<double>(i) / kCaptureRate));
    WriteWav(path, samples);
}

std::string MakeToneModule(int note)
{
    constexpr int kChannels = 2;
    constexpr int kRows = 4;  // under half a second
    constexpr int kSampleLength = 32;  // one sine period, looped

    std::string xm;
    PutText(xm, "Extended Module: ", 17);
    PutText(xm, "test tone", 20);
    xm.push_back('\x1a');
    PutText(xm, "vorna tests", 20);
    Put16(xm, 0x0104);
    // The size field takes 4 bytes, the eight 16-bit fields after it 16, and the order table 256.
    Put32(xm, 20 + 256);  // header size, counted from this field
    Put16(xm, 1);         // song length
    Put16(xm, 0);         // restart position
    Put16(xm, kChannels);
    Put16(xm, 1);  // patterns
    Put16(xm, 1);  // instruments
    Put16(xm, 1);  // linear frequency table
    // At 125 BPM a tick lasts 2.5 / 125 = 0.02 s, so four rows of 6 ticks take 0.48 s.
    Put16(xm, 6);  // tempo
    Put16(xm, 125);  // BPM
    std::string order(256, '\0');
    xm += order;

    // Pattern 0: the note on channel 0 in row 0, everything else empty.
    std::string rows;
    for (int row = 0; row < kRows; ++row) {
        for (int channel = 0; channel < kChannels; ++channel) {
            if (row == 0 && channel == 0) {
                // The high bit marks a packed cell and the low bits say which values follow. A
                // bare 0x80 therefore means an empty cell in a single byte.
                rows.push_back(static_cast<char>(0x80 | 0x01 | 0x02));  // note and instrument follow
                rows.push_back(static_cast<char>(note));
                rows.push_back(1);
            } else {
                rows.push_back(static_cast<char>(0x80));  // empty
            }
        }
    }
    Put32(xm, 9);
    xm.push_back(0);  // packing type
    Put16(xm, kRows);
    // Row 0 takes 3 + 1 bytes and the other three rows 2 each, so the size is 10.
    Put16(xm, static_cast<unsigned>(rows.size()));
    xm += rows;

    // Instrument 1 with one sample; no envelopes.
    const size_t instrumentStart = xm.size();
    Put32(xm, 263);
    PutText(xm, "sine", 22);
    xm.push_back(0);
    Put16(xm, 1);  // samples
    Put32(xm, 40);  // sample header size
    xm += std::string(96, '\0');      // every note plays sample 0
    xm += std::string(48 + 48, '\0');  // envelope points
    xm += std::string(8, '\0');        // point counts, sustain and loop points
    xm.push_back(0);  // volume envelope off
    xm.push_back(0);  // panning envelope off
    xm += std::string(4, '\0');  // vibrato
    Put16(xm, 0);  // fade-out
    // The fields above add up to 241 bytes; padding to the declared 263 puts the sample header
    // where a loader looks for it.
    xm.resize(instrumentStart + 263, '\0');

    Put32(xm, kSampleLength);
    Put32(xm, 0);              // loop start
    Put32(xm, kSampleLength);  // loop length
    xm.push_back(64);          // volume
    xm.push_back(0);           // fine-tune
    xm.push_back(1);           // forward loop, 8-bit
    xm.push_back(static_cast<char>(128));  // panning: centre
    xm.push_back(0);           // relative note
    xm.push_back(0);
    PutText(xm, "sine", 22);

    // 8-bit sample data, stored as differences.
    int previous = 0;
    for (int i = 0; i < kSampleLength; ++i) {
        const int value = static_cast<int>(std::lround(100.0 * std::sin(2.0 * M_PI * i / kSampleLength)));
        // The samples start 0, 20, 38, so the stored bytes start 0, 20, 18. Neighbouring values
        // differ by about 20 at most, which fits a signed byte.
        xm.push_back(static_cast<char>(static_cast<int8_t>(value - previous)));
        previous = value;
    }
    return xm;
}

int16_t EffectLevel(int effect)
{
    return static_cast<int16_t>(1000 * (effect + 1));
}

void WriteEffectFiles(const std::string& dataDir)
{
    // The position in this list is the effect number, so reordering the names would give files the
    // wrong level.
    const char* names[] = {"taghit", "menuclick", "explode", "powerup"};
    for (int effect = 0; effect < 4; ++effect)
        WriteConstantWav(dataDir + "/sfx/" + names[effect] + ".wav", EffectLevel(effect), 0.5);
}

long CaptureFrames(const std::string& path)
{
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    // A file that does not exist yet counts as zero frames, so a wait can begin before the output
    // is created.
    return ec ? 0 : static_cast<long>(bytes / 4);
}

std::vector<int16_t> ReadCaptureLeft(const std::string& path, long fromFrame, long frames)
{
    std::vector<int16_t> left;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return left;
    file.seekg(fromFrame * 4);
    unsigned char frame[4];
    // A negative count reads to the end of the file. An incomplete last frame fails the read and
    // is dropped.
    while ((frames < 0 || static_cast<long>(left.size()) < frames) && file.read(reinterpret_cast<char*>(frame), 4))
        left.push_back(static_cast<int16_t>(frame[0] | (frame[1] << 8)));
    return left;
}

bool WaitForCapture(const std::string& path, long frames)
{
    return PollUntil([&] { return CaptureFrames(path) >= frames; });
}

bool WaitForMixedFrames(long frames)
{
    Mix_SetPostMix(CountMixed, nullptr);
    // The target is relative to the count at this moment, so frames mixed earlier do not shorten
    // the wait.
    const long until = mixedFrames.load() + frames;
    return PollUntil([&] { return mixedFrames.load() >= until; });
}

double Rms(const std::vector<int16_t>& samples)
{
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (int16_t s : samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double ZeroCrossingHertz(const std::vector<int16_t>& samples)
{
    if (samples.size() < 2)
        return 0.0;
    int crossings = 0;
    // Zero counts as positive, so passing through an exact zero is one crossing. A sine crosses
    // twice per period: 880 crossings in one second give 440 Hz.
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    const double seconds = static_cast<double>(samples.size()) / kCaptureRate;
    return crossings / 2.0 / seconds;
}

int16_t PeakLevel(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<int16_t>(peak);
}

double LargestWindowMean(const std::vector<int16_t>& samples, size_t window)
{
    double largest = 0.0;
    // Windows do not overlap and a short remainder is ignored: five samples with a window of 2 use
    // starts 0 and 2. A window of 0 skips the loop, and the result is never below 0.
    for (size_t start = 0; window > 0 && start + window <= samples.size(); start += window) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += samples[i];
        largest = std::max(largest, sum / static_cast<double>(window));
    }
    return largest;
}
