// Sound files and captured output for the sound tests: WAV and XM files
// written here, and the raw output that SDL's disk audio driver records
// (signed 16-bit stereo at 44100 Hz).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kCaptureRate = 44100;

// A mono 16-bit WAV at 44100 Hz holding one constant level for `seconds`:
// mixed copies of it add up, whatever their start, to a level that shows how
// many play at once.
void WriteConstantWav(const std::string& path, int16_t level, double seconds);
// A mono 16-bit WAV at 44100 Hz holding a sine tone.
void WriteToneWav(const std::string& path, double hertz, double seconds, int16_t amplitude);

// A one-pattern, one-instrument XM module that plays an endless sine tone:
// note 49 (C-4) sounds at about 261.6 Hz, each 12 notes up doubles it.
std::string MakeToneModule(int note);
void WriteFile(const std::string& path, const std::string& bytes);

// The four effect files under `dataDir`/sfx, each a constant level of its
// own (1000, 2000, 3000, 4000 for effects 0 to 3), 0.5 s long.
void WriteEffectFiles(const std::string& dataDir);
int16_t EffectLevel(int effect);

// The left channel of the capture from sample frame `fromFrame` on, all of
// it or `frames` frames at most.
std::vector<int16_t> ReadCaptureLeft(const std::string& path, long fromFrame = 0, long frames = -1);
long CaptureFrames(const std::string& path);

// Time in the sound tests is output, counted in frames, never the clock:
// the disk driver writes as fast as the machine lets it, a busy machine only
// makes it later. What is asked of the mixer is in the capture once this
// many more frames have been written (the buffer being mixed, the one being
// written, and room to spare).
constexpr long kSettleFrames = 4096;
constexpr long FramesOf(double seconds)
{
    return static_cast<long>(seconds * kCaptureRate);
}
// Waits until the capture holds at least `frames` frames. False only when the
// output stopped growing for good (the hang guard, many times longer than any
// machine takes).
bool WaitForCapture(const std::string& path, long frames);

// For outputs that record nothing (the dummy driver): from the first call on,
// SDL_mixer's post-mix hook counts the frames it mixes; waits until that many
// more have been mixed. False only from the hang guard. Open the output first.
bool WaitForMixedFrames(long frames);

// Root-mean-square level, and the tone's frequency from its zero crossings.
double Rms(const std::vector<int16_t>& samples);
double ZeroCrossingHertz(const std::vector<int16_t>& samples);
int16_t PeakLevel(const std::vector<int16_t>& samples);
// The largest mean over consecutive windows of `window` samples: a constant
// effect level shows through music that swings around zero.
double LargestWindowMean(const std::vector<int16_t>& samples, size_t window);
