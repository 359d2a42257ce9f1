// The audio layer on real MP3s made at test time, through SDL's dummy driver (or no device at
// all): both take the silent output, which must keep real time.
#include "zazever/audio/AudioChannel.h"
#include "zazever/audio/AudioSound.h"
#include "zazever/audio/AudioSystem.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/TestMusic.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Every fixture test gets a fresh AudioSystem with 4 channels and plays one 3000 ms tone of 1000
// Hz, encoded once for the whole suite. The calls run in a fixed order: create, init, createSound,
// playSound, then the channel's own calls, and release at the end. Most tests start their channel
// paused, so that a position changes only when they set it. Sounds are left for the system's
// release to delete unless a test is about releasing them. The last test stands outside the
// fixture: it sends the music through a real SDL driver that writes to a file and compares that
// file with the decoded samples.
class AudioSystemTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a driver that the environment already names; the dummy is only
        // the fallback.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id in the folder name keeps two runs at the same time from deleting each
        // other's files.
        s_dir = std::filesystem::temp_directory_path() / ("zz_audio_" + std::to_string(getpid()));
        std::filesystem::create_directories(s_dir);
        ASSERT_TRUE(zztest::makeTestMusic(music(), 3000, 1000.0));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_dir); }
    static std::string music() { return (s_dir / "tone.mp3").string(); }

    // The text init prints can only be caught while init runs, so it is kept here for the test
    // that checks it. It is stored before the result is asserted.
    void SetUp() override {
        ASSERT_EQ(AudioSystem::create(&m_system), AUDIO_OK);
        zztest::CapturedStdout captured;
        const int r = m_system->init(4);
        m_initOutput = captured.text();
        ASSERT_EQ(r, AUDIO_OK);
    }
    void TearDown() override {
        // TearDown also runs when SetUp failed, so the pointer is still null if create gave no
        // system.
        if (m_system) m_system->release();
    }
    // The check is an EXPECT because a fatal ASSERT can't be used in a function that returns a
    // value; a failed load therefore comes back as null. The system owns the returned sound.
    AudioSound* load() {
        AudioSound* sound = nullptr;
        EXPECT_EQ(m_system->createSound(music().c_str(), &sound), AUDIO_OK);
        return sound;
    }

    static std::filesystem::path s_dir;
    AudioSystem* m_system = nullptr;
    std::string m_initOutput;
};
std::filesystem::path AudioSystemTest::s_dir;

TEST_F(AudioSystemTest, WithoutADeviceInitSaysSoOnceAndSucceeds) {
    // Only the two ends of the message are fixed. The text between the brackets is the reason for
    // the missing device, which depends on the machine.
    const std::string head = "Audio : no audio device (", tail = "), the music plays silently\n";
    EXPECT_EQ(m_initOutput.compare(0, head.size(), head), 0) << m_initOutput;
    // Strictly longer than both ends means that some reason stands between the brackets. It also
    // keeps the substr start below from wrapping under zero.
    ASSERT_GT(m_initOutput.size(), head.size() + tail.size());
    EXPECT_EQ(m_initOutput.substr(m_initOutput.size() - tail.size()), tail);
    EXPECT_EQ(std::count(m_initOutput.begin(), m_initOutput.end(), '\n'), 1);
    unsigned int version = 0;
    EXPECT_EQ(m_system->getVersion(&version), AUDIO_OK);
    EXPECT_EQ(version, AudioSystem::kVersion);
    EXPECT_EQ(m_system->update(), AUDIO_OK);
    // A second init is refused with its own code and does not set the system up again.
    EXPECT_EQ(m_system->init(4), AUDIO_ERR_ALREADY_INITIALISED);
}

TEST_F(AudioSystemTest, FileAndMemoryDecodeToTheSameLength) {
    AudioSound* fromFile = load();
    ASSERT_NE(fromFile, nullptr);
    unsigned int length = 0;
    EXPECT_EQ(fromFile->getLength(&length), AUDIO_OK);
    EXPECT_EQ(length, 3000u);

    std::ifstream in(music(), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AudioSound* fromMemory = nullptr;
    ASSERT_EQ(m_system->createSoundFromMemory(bytes.data(), unsigned(bytes.size()), &fromMemory), AUDIO_OK);
    // The layer must have taken its own copy: wreck and free the caller's bytes.
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes.clear();
    bytes.shrink_to_fit();
    EXPECT_EQ(fromMemory->getLength(&length), AUDIO_OK);
    EXPECT_EQ(length, 3000u);
    EXPECT_EQ(fromMemory->frameCount(), fromFile->frameCount());
    // A frame is one left and one right sample, so the buffer holds twice frameCount() values.
    // Both ways of loading must give the same samples, not merely the same length.
    EXPECT_TRUE(std::equal(fromFile->samples(), fromFile->samples() + 2 * fromFile->frameCount(),
                           fromMemory->samples()));
    EXPECT_EQ(fromMemory->release(), AUDIO_OK);
    // fromFile is left for the system's release to delete.
}

TEST_F(AudioSystemTest, BadInputIsReportedWithItsOwnCode) {
    // The pointer starts as a non-null dummy, so the null found after the failed load proves that
    // createSound wrote to it.
    AudioSound* sound = reinterpret_cast<AudioSound*>(1);
    EXPECT_EQ(m_system->createSound((s_dir / "missing.mp3").c_str(), &sound), AUDIO_ERR_FILE_NOT_FOUND);
    EXPECT_EQ(sound, nullptr);
    const std::string text = "this is not an mp3 file, just some words in a row\n";
    EXPECT_EQ(m_system->createSoundFromMemory(text.data(), unsigned(text.size()), &sound), AUDIO_ERR_FORMAT);
    // A valid pointer with no bytes counts as undecodable data, not as a bad argument; a null path
    // below is the bad argument.
    EXPECT_EQ(m_system->createSoundFromMemory(text.data(), 0, &sound), AUDIO_ERR_FORMAT);
    EXPECT_EQ(m_system->createSound(nullptr, &sound), AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(m_system->playSound(nullptr, true, nullptr), AUDIO_ERR_INVALID_PARAM);

    // This second system is not initialised, which the fixture's system can't show. Its init with
    // 0 channels fails as well, and release must still succeed on a system that was never set up.
    AudioSystem* fresh = nullptr;
    AudioSystem::create(&fresh);
    EXPECT_EQ(fresh->createSound(music().c_str(), &sound), AUDIO_ERR_NOT_INITIALISED);
    EXPECT_EQ(fresh->init(0), AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(fresh->release(), AUDIO_OK);
}

TEST_F(AudioSystemTest, PausedChannelStandsStillAndPositionsRoundTrip) {
    AudioSound* sound = load();
    AudioChannel* channel = nullptr;
    ASSERT_EQ(m_system->playSound(sound, true, &channel), AUDIO_OK);
    SDL_Delay(60);
    // 99 is a value the paused channel can't report, so the 0 below must have been written by
    // getPosition.
    unsigned int pos = 99;
    EXPECT_EQ(channel->getPosition(&pos), AUDIO_OK);
    EXPECT_EQ(pos, 0u);
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), AUDIO_OK);
    EXPECT_TRUE(playing);
    // Positions are given in milliseconds but the music is made of frames, so the conversion must
    // round. At 44.1 kHz, 1 ms is 44.1 frames: cut to 44 and cut again on the way back, that is
    // 0.998 ms and would read as 0. The list holds both ends, their neighbours and two values
    // between.
    for (unsigned int ms : {0u, 1u, 999u, 1234u, 2999u, 3000u}) {
        EXPECT_EQ(channel->setPosition(ms), AUDIO_OK);
        EXPECT_EQ(channel->getPosition(&pos), AUDIO_OK);
        EXPECT_EQ(pos, ms);
    }
    // Past the end is the end, where the channel no longer plays.
    EXPECT_EQ(channel->setPosition(50000), AUDIO_OK);
    EXPECT_EQ(channel->getPosition(&pos), AUDIO_OK);
    EXPECT_EQ(pos, 3000u);
    EXPECT_EQ(channel->isPlaying(&playing), AUDIO_OK);
    EXPECT_FALSE(playing);
}

TEST_F(AudioSystemTest, SilentOutputKeepsRealTime) {
    AudioSound* sound = load();
    AudioChannel* channel = nullptr;
    ASSERT_EQ(m_system->playSound(sound, true, &channel), AUDIO_OK);
    ASSERT_EQ(channel->setPosition(500), AUDIO_OK);
    // The start tick is taken just before the channel is let go, so the measured time covers
    // everything it may have played.
    const Uint32 start = SDL_GetTicks();
    ASSERT_EQ(channel->setPaused(false), AUDIO_OK);
    SDL_Delay(400);
    unsigned int pos = 0;
    channel->getPosition(&pos);
    // The expected position uses the ticks that really passed, since SDL_Delay(400) may sleep
    // longer than asked. If 410 ms went by, the channel should stand within 20 ms of 910.
    const int expected = 500 + int(SDL_GetTicks() - start);
    EXPECT_NEAR(int(pos), expected, 20);
    // Playing on to the end stops it there.
    channel->setPosition(2950);
    SDL_Delay(150);
    bool playing = true;
    channel->getPosition(&pos);
    channel->isPlaying(&playing);
    EXPECT_EQ(pos, 3000u);
    EXPECT_FALSE(playing);
}

TEST_F(AudioSystemTest, StoppedChannelsAndReleasedSoundsFreeTheirChannel) {
    AudioSound* sound = load();
    std::vector<AudioChannel*> channels(4, nullptr);
    // Paused channels count as taken: four of them use up everything init(4) provided, and the
    // fifth request is refused.
    for (AudioChannel*& c : channels) ASSERT_EQ(m_system->playSound(sound, true, &c), AUDIO_OK);
    AudioChannel* extra = nullptr;
    EXPECT_EQ(m_system->playSound(sound, true, &extra), AUDIO_ERR_NO_FREE_CHANNEL);
    EXPECT_EQ(channels[2]->stop(), AUDIO_OK);
    unsigned int pos = 0;
    bool playing = true;
    // After stop the handle can still be called. Position and pause calls answer with the stopped
    // code, while isPlaying succeeds and says false.
    EXPECT_EQ(channels[2]->getPosition(&pos), AUDIO_ERR_CHANNEL_STOPPED);
    EXPECT_EQ(channels[2]->setPaused(false), AUDIO_ERR_CHANNEL_STOPPED);
    EXPECT_EQ(channels[2]->isPlaying(&playing), AUDIO_OK);
    EXPECT_FALSE(playing);
    EXPECT_EQ(m_system->playSound(sound, true, &extra), AUDIO_OK);
    // The new playback gets the very object that was stopped, so an old pointer to a channel comes
    // back to life with another playback behind it. Callers that keep such pointers must reckon
    // with this.
    EXPECT_EQ(extra, channels[2]);
    // Releasing the sound stops every channel that played it.
    EXPECT_EQ(sound->release(), AUDIO_OK);
    for (AudioChannel* c : channels) EXPECT_EQ(c->getPosition(&pos), AUDIO_ERR_CHANNEL_STOPPED);
    // A released sound is refused with the same code as a null one.
    EXPECT_EQ(m_system->playSound(sound, true, &extra), AUDIO_ERR_INVALID_PARAM);
}

TEST_F(AudioSystemTest, SpectrumOfAToneHasItsPeakOnTheTonesBin) {
    AudioSound* sound = load();
    AudioChannel* channel = nullptr;
    ASSERT_EQ(m_system->playSound(sound, true, &channel), AUDIO_OK);
    // No magnitude can be negative, so -1 marks the values that getSpectrum did not write.
    std::vector<float> out(512, -1.0f);
    // At the start nothing has been played: silence.
    ASSERT_EQ(channel->getSpectrum(out.data(), 512, 0), AUDIO_OK);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);

    // 1500 ms is far enough in for a window of 1024 frames, about 23 ms, to be filled with the
    // tone.
    channel->setPosition(1500);
    for (int offset : {0, 1}) {
        SCOPED_TRACE(offset);
        ASSERT_EQ(channel->getSpectrum(out.data(), 512, offset), AUDIO_OK);
        // FFT of 1024 frames at 44.1 kHz: bins of 43.07 Hz, 1 kHz falls in bin 23.
        const size_t peak = size_t(std::max_element(out.begin(), out.end()) - out.begin());
        // 1000 / 43.07 is 23.2, so bin 23 (about 991 Hz) is nearer than bin 24 (about 1034 Hz).
        EXPECT_EQ(peak, 23u);
        // The expected height is about 0.49. The tolerance is wide because the tone lies beside
        // the centre of its bin, and part of its strength goes to the neighbours.
        EXPECT_NEAR(out[peak], 16000.0 / 32768.0, 0.15);  // the tone's amplitude
        // Bins 200 and 5 lie near 8600 Hz and 215 Hz, far from the tone on either side, and must
        // be almost empty.
        EXPECT_LT(out[200], 0.01f);
        EXPECT_LT(out[5], 0.01f);
    }
}

TEST_F(AudioSystemTest, SpectrumWritesAtMostItsLimitAndRejectsBadArguments) {
    AudioSound* sound = load();
    AudioChannel* channel = nullptr;
    ASSERT_EQ(m_system->playSound(sound, true, &channel), AUDIO_OK);
    channel->setPosition(2000);
    // The 16 extra values behind the limit act as a guard zone: any write past kMaxSpectrum would
    // replace their -1.
    std::vector<float> out(AudioChannel::kMaxSpectrum + 16, -1.0f);
    ASSERT_EQ(channel->getSpectrum(out.data(), 100000, 0), AUDIO_OK);
    EXPECT_NE(out[AudioChannel::kMaxSpectrum - 1], -1.0f);
    for (size_t i = AudioChannel::kMaxSpectrum; i < out.size(); ++i) EXPECT_EQ(out[i], -1.0f);

    std::vector<float> untouched(8, -1.0f);
    // Each call breaks one rule: an offset above 1, an offset below 0, a count of 0 and a null
    // buffer. The loop below checks that a refused call leaves the buffer alone.
    EXPECT_EQ(channel->getSpectrum(untouched.data(), 8, 2), AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(channel->getSpectrum(untouched.data(), 8, -1), AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(channel->getSpectrum(untouched.data(), 0, 0), AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(channel->getSpectrum(nullptr, 8, 0), AUDIO_ERR_INVALID_PARAM);
    for (float v : untouched) EXPECT_EQ(v, -1.0f);
    // A count that is no power of two still gets exactly that many values.
    ASSERT_EQ(channel->getSpectrum(untouched.data(), 5, 0), AUDIO_OK);
    EXPECT_NE(untouched[4], -1.0f);
    EXPECT_EQ(untouched[5], -1.0f);
}

}  // namespace

namespace {

// A real SDL device: SDL's disk writer driver runs the mixing callback and stores what the
// device consumed, so the file must hold the decoded music, frame for frame, after the
// silence the device played before the channel started.
TEST(AudioSystemDevice, TheDeviceReceivesTheDecodedMusic) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zz_audiodev_" + std::to_string(getpid()));
    const std::string mp3 = (dir / "tone.mp3").string(), raw = (dir / "device.raw").string();
    ASSERT_TRUE(zztest::makeTestMusic(mp3, 1000, 440.0));
    // The old value is copied into a string, since a later setenv may invalidate the pointer that
    // getenv returned. After that, the pointer only tells whether the variable was set at all.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    // Here the last argument is 1, because this test needs the disk driver whatever the
    // environment says.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);  // milliseconds per device buffer

    AudioSystem* system = nullptr;
    AudioSystem::create(&system);
    zztest::CapturedStdout captured;
    const int r = system->init(2);
    const std::string output = captured.text();
    // The driver setting is put back before init's result is asserted, so that a failure here does
    // not leave the disk driver to the tests that follow.
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(r, AUDIO_OK);
    EXPECT_EQ(output.find("plays silently"), std::string::npos) << output;
    AudioSound* sound = nullptr;
    ASSERT_EQ(system->createSound(mp3.c_str(), &sound), AUDIO_OK);
    // The samples are copied now because system->release() deletes the sound before the
    // comparison.
    std::vector<int16_t> pcm(sound->samples(), sound->samples() + 2 * sound->frameCount());
    AudioChannel* channel = nullptr;
    ASSERT_EQ(system->playSound(sound, false, &channel), AUDIO_OK);
    unsigned int pos = 0;
    // The loop waits for 300 ms of music but gives up after 200 rounds of 10 ms, so a device that
    // stands still fails the check below instead of hanging the run.
    for (int i = 0; i < 200 && pos < 300; ++i) {
        SDL_Delay(10);
        channel->getPosition(&pos);
    }
    // The channel is paused before the last reading so that the position stays put. The release
    // comes before the file is opened, since the device goes on writing while it runs.
    channel->setPaused(true);
    channel->getPosition(&pos);
    system->release();
    EXPECT_GE(pos, 300u);

    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t written = bytes.size() / sizeof(int16_t);
    const int16_t* got = reinterpret_cast<const int16_t*>(bytes.data());
    // The channel starts at the first device buffer that is not silent.
    size_t first = 0;
    while (first < written && got[first] == 0) ++first;
    // The music itself may begin with zero samples, so the first non-zero one can lie inside a
    // buffer. Rounding down to a whole buffer of 1024 stereo frames finds where the channel began:
    // 5000 becomes 4096.
    first -= first % (2 * 1024);
    // Milliseconds become samples at 44.1 frames each, times two speakers: 300 ms is 13230 frames
    // or 26460 samples. Multiplying first keeps the tenth of a frame. The minimum keeps the
    // comparison inside the file.
    const size_t played = std::min(written - first, size_t(pos) * 441 / 10 * 2);
    // Comparing an empty range would succeed, so more than one device buffer must be there to
    // compare.
    ASSERT_GT(played, 2u * 1024);
    EXPECT_TRUE(std::equal(got + first, got + first + played, pcm.begin()));
    std::filesystem::remove_all(dir);
}

}  // namespace
