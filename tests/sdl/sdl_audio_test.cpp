// The SDL2_mixer back end on SDL's dummy driver: music pauses and resumes,
// stop keeps it loaded and resume does not restart it, effects stop, and a
// missing or broken sound gives one error line and silence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "SdlMixerAudio.h"
#include "engine/CurrentEngine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "support/ScratchFolder.h"

namespace {

// A second of a quiet 440 Hz tone, 16-bit mono PCM.
void writeWav(const std::string& path) {
    // As many samples as the rate, which makes the sound one second long.
    const std::uint32_t rate = 22050, samples = rate;
    std::vector<std::int16_t> pcm(samples);
    // Counts half periods and flips the sign at each one. With 22050 samples a second a half
    // period is about 25 samples: i = 25 still gives 0 and -800, i = 26 gives 1 and 800.
    for (std::uint32_t i = 0; i < samples; ++i)
        pcm[i] = std::int16_t((i * 440 * 2 / rate) % 2 ? 800 : -800);
    std::ofstream out(path, std::ios::binary);
    // Writes the number's bytes as they lie in memory, which matches WAV's little-endian fields on
    // a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 44100 of
    // samples.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format block is 16 bytes: PCM, one channel, the sample rate, bytes a second, bytes a
    // sample and bits a sample. These fields must agree with each other and with the data.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // The stream closes when the function returns, so the file is complete before a test loads it.
    out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
}

// Gives each test its own folder of sounds and collects the error lines of the shared engine in
// lines_. The tests build the audio object themselves, after SetUp has prepared the driver and the
// files.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must happen before an SdlMixerAudio is built, because SDL reads the variable when its
        // audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        writeWav((dir_ / "tone.wav").string());
        // Starts with the right tag and then fails, so it exists but cannot be decoded, unlike a
        // missing file.
        std::ofstream(dir_ / "broken.wav") << "RIFF but not really";
        engine::textures().setAssetRoot(dir_.string());
        engine::currentEngine().setEventSink(
            engine::logLinesTo([this](std::string_view l) { lines_.emplace_back(l); }));
    }
    // The sink holds a pointer to this fixture, and the engine outlives it.
    void TearDown() override { engine::currentEngine().setEventSink(nullptr); }
    testing_support::ScratchFolder scratch_{"hiddenten-audio"};
    // Members are built in the order declared, so scratch_ must stand above the path taken from
    // it.
    std::filesystem::path dir_ = scratch_.path();
    std::vector<std::string> lines_;
};

}  // namespace

TEST_F(MixerTest, MusicPausesResumesAndStaysLoadedWhenStopped) {
    engine::SdlMixerAudio audio(engine::currentEngine());
    ASSERT_TRUE(audio.isOpen());
    audio.playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio.musicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(audio.musicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.musicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_EQ(audio.loadedMusic(), "tone.wav") << "stop keeps the track loaded";
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.musicPlaying()) << "resume continues a paused track only";
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.musicPlaying()) << "pausing a stopped track does not arm a resume";
    audio.playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio.musicPlaying());
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(MixerTest, EffectsPlayAndStop) {
    engine::SdlMixerAudio audio(engine::currentEngine());
    audio.playEffect("tone.wav");
    audio.playEffect("tone.wav");
    // The same sound played twice takes two channels and does not restart the first.
    EXPECT_EQ(audio.effectsPlaying(), 2);
    audio.stopAllEffects();
    EXPECT_EQ(audio.effectsPlaying(), 0);
    audio.resumeAllEffects();
    EXPECT_EQ(audio.effectsPlaying(), 0) << "stopped effects are over, not paused";
}

TEST_F(MixerTest, MissingOrBrokenSoundsGiveOneErrorLineEach) {
    engine::SdlMixerAudio audio(engine::currentEngine());
    // Three rounds must still give three lines in all: each bad name is reported at its first use,
    // in the order of the first round, and stays silent afterwards.
    for (int i = 0; i < 3; ++i) {
        audio.playEffect("absent.wav");
        audio.playEffect("broken.wav");
        audio.playBackgroundMusic("absent.mp3", true);
    }
    EXPECT_EQ(audio.effectsPlaying(), 0);
    EXPECT_FALSE(audio.musicPlaying());
    // Also guards the indexed reads below.
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_NE(lines_[0].find("error: sound \"absent.wav\" cannot be read"), std::string::npos)
        << lines_[0];
    EXPECT_NE(lines_[1].find("error: sound \"broken.wav\" cannot be decoded"), std::string::npos)
        << lines_[1];
    EXPECT_NE(lines_[2].find("error: music \"absent.mp3\" cannot be read"), std::string::npos)
        << lines_[2];
}
