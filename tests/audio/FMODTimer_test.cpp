// The music clock on real MP3s made at test time, from loose files and from "resources.7z",
// with SDL's dummy audio driver (the silent output) as in CI.
#include "zazever/audio/FMODTimer.h"

#include "zazever/audio/AudioChannel.h"
#include "zazever/files/FileSystem.h"

#include "tests/support/CapturedStdout.h"
#include "tests/support/Death.h"
#include "tests/support/TestArchive.h"
#include "tests/support/TestMusic.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const unsigned int kMusicMs = 2570;  // 51 whole rows of 50 ms and a part
const double kToneHz = 1000.0;

class FMODTimerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        s_dir = fs::temp_directory_path() / ("zz_fmodtimer_" + std::to_string(getpid()));
        ASSERT_TRUE(zztest::makeTestMusic((s_dir / "resources/sound/music.mp3").string(), kMusicMs, kToneHz));
        ASSERT_TRUE(zztest::buildTestArchive(s_dir.string(), (s_dir / "resources.7z").string()));
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }
    static std::string music() { return (s_dir / "resources/sound/music.mp3").string(); }

    // Runs init with standard output captured into m_output.
    bool initCaptured(FMODTimer& timer) {
        zztest::CapturedStdout captured;
        const bool ok = timer.init();
        m_output = captured.text();
        return ok;
    }

    static fs::path s_dir;
    std::string m_output;
};
fs::path FMODTimerTest::s_dir;

// The lines init prints before it opens the music: the version, then the audio layer's note
// that there is no device.
const std::string kStartLines = "Fmod Version = 65536\n";

// Archive mode reads "resources.7z" from the working folder, so these run inside the
// fixture's folder and put everything back afterwards.
class ArchiveMode {
public:
    explicit ArchiveMode(const fs::path& dir) : m_back(fs::current_path()) {
        fs::current_path(dir);
        initFileSystem(FILE_MODE_ARCHIVE);
    }
    ~ArchiveMode() {
        closeFileSystem();
        initFileSystem(FILE_MODE_DISK);
        fs::current_path(m_back);
    }

private:
    fs::path m_back;
};

TEST_F(FMODTimerTest, LooseFileLoadsPausedAtTheStart) {
    FMODTimer timer(music(), 20);
    ASSERT_TRUE(initCaptured(timer)) << timer.getErrorMessage();
    EXPECT_EQ(m_output.rfind(kStartLines, 0), 0u) << m_output;
    EXPECT_EQ(timer.getLength(), kMusicMs);
    EXPECT_EQ(timer.getRowCount(), kMusicMs / 50);
    EXPECT_TRUE(timer.isPaused());
    EXPECT_EQ(timer.getTime(), 0u);
    EXPECT_EQ(timer.getDelta(0), 0u);
    SDL_Delay(100);
    timer.update();
    EXPECT_EQ(timer.getTime(), 0u);
    EXPECT_EQ(timer.getChannelPosition(), 0u);
    bool playing = false;
    ASSERT_NE(timer.getChannel(), nullptr);
    timer.getChannel()->isPlaying(&playing);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(timer.getErrorMessage().empty());
}

TEST_F(FMODTimerTest, SetTimeThenResumeRunsFromTheSetPosition) {
    FMODTimer timer(music(), 20);
    ASSERT_TRUE(initCaptured(timer));
    timer.setTime(1200);
    EXPECT_EQ(timer.getChannelPosition(), 1200u);
    SDL_Delay(50);
    EXPECT_EQ(timer.getTime(), 1200u);  // paused: it stands where it was set
    EXPECT_EQ(timer.getRow(), 24u);
    timer.resume();
    EXPECT_FALSE(timer.isPaused());
    const unsigned int atResume = timer.getTime();
    const Uint32 resumedAt = SDL_GetTicks();
    EXPECT_LE(atResume - 1200u, 10u);
    SDL_Delay(200);
    timer.update();
    const unsigned int t = timer.getTime();
    // Measured against the ticks that really passed: a loaded machine may sleep longer than asked.
    EXPECT_NEAR(int(t), int(atResume + (SDL_GetTicks() - resumedAt)), 25);
    EXPECT_NEAR(int(timer.getChannelPosition()), int(t), 20);
    // The delta counts from the position resume() read, which is 1200 or, when a millisecond
    // passed before the getTime() above, just before atResume.
    const unsigned int delta = timer.getDelta(t);
    EXPECT_GE(delta, t - atResume);
    EXPECT_LE(delta, t - 1200u);

    timer.pause();
    const unsigned int standing = timer.getTime();
    SDL_Delay(60);
    EXPECT_EQ(timer.getTime(), standing);
    EXPECT_NEAR(int(timer.getChannelPosition()), int(standing), 20);
}

TEST_F(FMODTimerTest, ArchiveEntryLoadsLikeTheLooseFile) {
    ArchiveMode archive(s_dir);
    FMODTimer timer("resources/sound/music.mp3", 20);
    ASSERT_TRUE(initCaptured(timer)) << m_output;
    EXPECT_EQ(timer.getLength(), kMusicMs);
    EXPECT_EQ(timer.getRowCount(), kMusicMs / 50);
    EXPECT_TRUE(timer.isPaused());
}

TEST_F(FMODTimerTest, MissingMusicIsReportedInBothLoadModes) {
    {
        FMODTimer timer((s_dir / "resources/sound/missing.mp3").string(), 20);
        EXPECT_FALSE(initCaptured(timer));
        const std::string last = "Failed to create sound sysmte sound! Error code: " +
                                 std::to_string(AUDIO_ERR_FILE_NOT_FOUND) + "\n";
        ASSERT_GE(m_output.size(), last.size());
        EXPECT_EQ(m_output.substr(m_output.size() - last.size()), last) << m_output;
        EXPECT_EQ(timer.getErrorMessage(), "FMOD Init : Failed to load soundfile!");
    }
    {
        ArchiveMode archive(s_dir);
        FMODTimer timer("resources/sound/missing.mp3", 20);
        EXPECT_FALSE(initCaptured(timer));
        const std::string last = "\nError code: 0\n";
        ASSERT_GE(m_output.size(), last.size());
        EXPECT_EQ(m_output.substr(m_output.size() - last.size()), last) << m_output;
        EXPECT_EQ(timer.getErrorMessage(), "FMOD Init : Failed to load soundfile from archive!");
    }
}

TEST_F(FMODTimerTest, ShutdownReleasesWhateverInitMade) {
    // A failed init leaves the system without a sound or channel; a clock never initialised
    // has nothing at all. Both shut down (twice, as the destructor runs it again) and die.
    FMODTimer failed((s_dir / "nothing.mp3").string(), 20);
    EXPECT_FALSE(initCaptured(failed));
    EXPECT_TRUE(failed.shutdown());
    EXPECT_TRUE(failed.shutdown());
    EXPECT_EQ(failed.getErrorMessage(), "FMOD Init : Failed to load soundfile!");
    failed.pause();
    failed.resume();
    failed.setTime(100);
    failed.update();
    EXPECT_EQ(failed.getChannelPosition(), 0u);

    FMODTimer never(music(), 20);
    EXPECT_TRUE(never.shutdown());

    FMODTimer working(music(), 20);
    ASSERT_TRUE(initCaptured(working));
    EXPECT_TRUE(working.shutdown());
    EXPECT_EQ(working.getChannel(), nullptr);
    EXPECT_TRUE(working.shutdown());
}

TEST_F(FMODTimerTest, StaysInStepWithTheMusicOverFiveSeconds) {
    fs::path longMusic = s_dir / "long.mp3";
    ASSERT_TRUE(zztest::makeTestMusic(longMusic.string(), 7000));
    FMODTimer timer(longMusic.string(), 20);
    ASSERT_TRUE(initCaptured(timer));
    timer.setTime(0);
    timer.resume();
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < 5000) {  // a frame loop of about 60 frames per second
        timer.update();
        timer.getDelta(timer.getTime());
        SDL_Delay(16);
    }
    const int clock = int(timer.getTime());
    const int music = int(timer.getChannelPosition());
    std::cout << "clock " << clock << " ms, music " << music << " ms" << std::endl;
    EXPECT_GE(clock, 5000);
    EXPECT_LT(std::abs(clock - music), 20);
}

TEST_F(FMODTimerTest, SpectrumModesAndBounds) {
    FMODTimer timer(music(), 20);
    std::vector<float> out(FMODTimer::kSpectrumSize + 64, -1.0f);
    timer.getSpectrum(0, 512, out.data());  // no channel before init: nothing written
    EXPECT_EQ(out[0], -1.0f);
    ASSERT_TRUE(initCaptured(timer));
    timer.setTime(1000);

    timer.getSpectrum(5, 512, out.data());
    timer.getSpectrum(-1, 512, out.data());
    for (float v : out) ASSERT_EQ(v, -1.0f);

    std::vector<float> left(512), right(512), sum(512), mean(512);
    timer.getSpectrum(0, 512, left.data());
    timer.getSpectrum(1, 512, right.data());
    timer.getSpectrum(2, 512, sum.data());
    timer.getSpectrum(3, 512, mean.data());
    EXPECT_EQ(std::max_element(left.begin(), left.end()) - left.begin(), 23);  // 1 kHz
    for (size_t i = 0; i < 512; ++i) {
        EXPECT_FLOAT_EQ(right[i], left[i]);  // the tone is the same on both speakers
        EXPECT_FLOAT_EQ(sum[i], left[i]);
        EXPECT_FLOAT_EQ(mean[i], left[i] * 0.5f);
    }

    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        std::fill(out.begin(), out.end(), -1.0f);
        timer.getSpectrum(mode, 100000, out.data());
        EXPECT_NE(out[FMODTimer::kSpectrumSize - 1], -1.0f);
        for (size_t i = FMODTimer::kSpectrumSize; i < out.size(); ++i) ASSERT_EQ(out[i], -1.0f);
    }
}

TEST(FMODTimerDeathTest, RowsPerSecondOutsideOneToThousandIsRejected) {
    for (int rps : {0, 1001}) {
        SCOPED_TRACE(rps);
        ZZ_EXPECT_DEATH_STDOUT(FMODTimer t("music.mp3", rps), "Assertion failed: .*rowsPerSecond");
    }
}

}  // namespace
