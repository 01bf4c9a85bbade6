// The sound system with damaged effect and music files: loads are refused
// or play, the game goes on silently when an effect is unusable, and a
// broken module gives silence, never a crash.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

#include "audio/audio_device.h"
#include "audio/sound_system.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/robustness/robustness_fixtures.h"
#include "tests/support/mutator.h"
#include "tests/support/run_vorna.h"

namespace fs = std::filesystem;

namespace {

const char* const kEffectNames[] = {"taghit.wav", "menuclick.wav", "explode.wav", "powerup.wav"};

// A little more than one buffer of the output: the mixer has run over what
// plays once it has mixed this much more.
constexpr long kOneMixFrames = 2048;

// The largest resident memory this process has reached, in KiB.
long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Bytes StringBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

class SoundFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = MakeTempDir("sound-files");
        fs::create_directories(dir + "/sfx");
        fs::create_directories(dir + "/Music");
        // A short tone and the game's shortest effect.
        WriteToneWav(dir + "/tone.wav", 440.0, 0.05, 8000);
        wavSeeds = {ReadBytes(dir + "/tone.wav"), ReadBytes(DataFile("sfx/taghit.wav"))};
        // A small module and the head of one of the game's own: its header,
        // patterns and instrument headers.
        Bytes real = ReadBytes(DataFile("Music/Music1.xm"));
        real.resize(std::min<size_t>(real.size(), 48 * 1024));
        xmSeeds = {StringBytes(MakeToneModule(49)), real};
        previous = fs::current_path();
    }
    void TearDown() override
    {
        fs::current_path(previous);
        RemoveTree(dir);
    }

    std::string dir;
    fs::path previous;
    std::vector<Bytes> wavSeeds, xmSeeds;
};

TEST_F(SoundFiles, DamagedEffectsAreRefusedOrPlay)
{
    ASSERT_TRUE(audio_device::Open(SoundEffectCount)) << "no dummy audio output";
    TestRandom random(0x776176);
    size_t loaded = 0;
    const size_t rounds = 1200;
    for (size_t round = 0; round < rounds; ++round) {
        std::string what;
        const Bytes bytes =
            Mutate(wavSeeds[round % wavSeeds.size()], WavSizeFields(), random, DamageForRound(round), what);
        const std::string path = dir + "/sfx/" + kEffectNames[round % 4];
        ASSERT_TRUE(WriteBytes(path, bytes));
        audio_device::Sample* sample = audio_device::LoadSample(path.c_str(), static_cast<int>(round % 4));
        if (sample) {
            ++loaded;
            audio_device::PlaySample(sample);
            audio_device::PlaySample(sample);
            if (round % 100 == 0) {
                EXPECT_TRUE(WaitForMixedFrames(kOneMixFrames)) << "the mixer stopped";
            }
            audio_device::FreeSample(sample);
        }
    }
    audio_device::Close();
    EXPECT_GT(loaded, rounds / 10);
}

// A header that claims a rate of a few hertz (or a length of hours) would
// make the mixer convert the effect into gigabytes at the output rate: the
// process never grows by anything like that.
TEST_F(SoundFiles, EffectsWithAbsurdRatesAreRefusedAtOnce)
{
    ASSERT_TRUE(audio_device::Open(SoundEffectCount)) << "no dummy audio output";
    // The game's longest effect at the output rate takes well under a megabyte.
    constexpr long kMostGrowthKiB = 64 * 1024;
    struct Case {
        uint32_t rate;
        bool playable;
    };
    const Case cases[] = {{1, false}, {2, false}, {100, false}, {3999, false}, {4000, true},
                          {22050, true}, {44100, true}, {192000, true}, {192001, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        Bytes bytes = ReadBytes(DataFile("sfx/explode.wav"));
        ASSERT_GT(bytes.size(), 44u);
        for (int i = 0; i < 4; ++i)
            bytes[24 + static_cast<size_t>(i)] = static_cast<uint8_t>(c.rate >> (8 * i));
        const std::string path = dir + "/sfx/explode.wav";
        ASSERT_TRUE(WriteBytes(path, bytes));
        const long residentBefore = PeakResidentKiB();
        audio_device::Sample* sample = audio_device::LoadSample(path.c_str(), ExplodeEffect);
        EXPECT_EQ(sample != nullptr, c.playable) << c.rate << " Hz";
        EXPECT_LT(PeakResidentKiB() - residentBefore, kMostGrowthKiB) << c.rate << " Hz";
        audio_device::FreeSample(sample);
    }
    audio_device::Close();
}

TEST_F(SoundFiles, DamagedModulesAreRefusedOrPlay)
{
    ASSERT_TRUE(audio_device::Open(SoundEffectCount)) << "no dummy audio output";
    TestRandom random(0x786d);
    size_t loaded = 0;
    const size_t rounds = 1500;
    for (size_t round = 0; round < rounds; ++round) {
        std::string what;
        const Bytes& seed = xmSeeds[round % xmSeeds.size()];
        const Bytes bytes = Mutate(seed, XmSizeFields(seed), random, DamageForRound(round), what);
        const std::string path = dir + "/Music/Music1.xm";
        ASSERT_TRUE(WriteBytes(path, bytes));
        audio_device::Module* module = audio_device::LoadModule(path.c_str());
        if (!module)
            continue;
        ++loaded;
        audio_device::SetModuleVolume(static_cast<int>(round % 120) - 10);
        if (audio_device::StartModule(module) && round % 25 == 0) {
            // The mixer renders the damaged module.
            EXPECT_TRUE(WaitForMixedFrames(kOneMixFrames)) << "the mixer stopped";
        }
        audio_device::FreeModule(module);
    }
    audio_device::Close();
    EXPECT_GT(loaded, rounds / 20);
}

// The game's own music cut short (an interrupted copy) or emptied is
// refused, saying which; the player alone would play what is left.
TEST_F(SoundFiles, AnEmptyOrCutModuleSaysSo)
{
    const Bytes whole = ReadBytes(DataFile("Music/Music1.xm"));
    ASSERT_GT(whole.size(), 1000u);
    const std::string path = dir + "/Music/Music1.xm";
    const auto cut = [&](size_t size) {
        return "it is cut short (" + std::to_string(size) + " bytes, its headers describe at least ";
    };
    const struct {
        size_t size;
        std::string said;  // the message, or its start
    } cases[] = {
        {0, "it is empty"},
        {whole.size() / 2, cut(whole.size() / 2)},
        {whole.size() - 1, cut(whole.size() - 1) + std::to_string(whole.size()) + ")"},
        {whole.size(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(WriteBytes(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(c.size))));
        std::string why;
        audio_device::Module* module = audio_device::LoadModule(path.c_str(), &why);
        EXPECT_EQ(module != nullptr, c.said.empty());
        EXPECT_EQ(why.substr(0, c.said.size()), c.said);
        EXPECT_EQ(why.empty(), c.said.empty()) << why;
        audio_device::FreeModule(module);
    }
}

// The whole sound system as the game starts it, in a data folder with one
// kind of damage at a time: a missing, empty or damaged effect turns it
// off; missing or damaged music leaves it on and silent.
TEST_F(SoundFiles, SoundSystemInDamagedDataFolders)
{
    fs::current_path(dir);
    TestRandom random(0x73797374);
    for (int round = 0; round < 40; ++round) {
        for (int e = 0; e < 4; ++e)
            ASSERT_TRUE(WriteBytes(std::string("sfx/") + kEffectNames[e], wavSeeds[0]));
        for (int track = 1; track <= 5; ++track)
            ASSERT_TRUE(WriteBytes("Music/Music" + std::to_string(track) + ".xm", xmSeeds[0]));
        const int effect = round % 4;
        const std::string effectPath = std::string("sfx/") + kEffectNames[effect];
        std::string what;
        bool effectBroken = false;
        switch (round % 5) {
        case 0:
            fs::remove(effectPath);
            effectBroken = true;
            what = "effect missing";
            break;
        case 1:
            WriteBytes(effectPath, {});
            effectBroken = true;
            what = "effect empty";
            break;
        case 2:
            WriteBytes(effectPath, Mutate(wavSeeds[0], WavSizeFields(), random, DamageForRound(round), what));
            break;
        case 3:
            fs::remove("Music/Music" + std::to_string(1 + round % 5) + ".xm");
            what = "music missing";
            break;
        default:
            WriteBytes("Music/Music" + std::to_string(1 + round % 5) + ".xm",
                       Mutate(xmSeeds[0], XmSizeFields(xmSeeds[0]), random, DamageForRound(round), what));
            break;
        }
        SCOPED_TRACE(what);
        SoundSystem sound;
        const bool on = sound.Init(nullptr);
        if (effectBroken) {
            EXPECT_FALSE(on);
        }
        if (round % 5 >= 3) {
            EXPECT_TRUE(on) << "music alone never turns the sound off";
        }
        for (int track = 0; track <= 6; ++track)
            sound.PlayMusic(track);
        sound.PlayMusic(1 + round % 5);
        for (int e = -1; e <= 4; ++e)
            sound.PlayEffect(e);
        sound.SetMusicVolume(1000);
        sound.SetEffectsVolume(-5);
        if (on) {
            EXPECT_TRUE(WaitForMixedFrames(kOneMixFrames)) << "the mixer stopped";
        }
        sound.Shutdown();
    }
}

}  // namespace
