/*
 * Ties a tick-based clock to a music channel. init builds audio system, sound and paused channel
 * in that order, and shutdown takes them down in reverse. The channel's position enters the clock
 * only in resume, while setTime pushes the clock's time to the channel; the inherited getTime then
 * works from the tick fields alone. Without a channel the clock calls still work and skip the
 * music.
 */
#include "zazever/audio/FMODTimer.h"

#include "zazever/audio/AudioChannel.h"
#include "zazever/audio/AudioSound.h"
#include "zazever/audio/AudioSystem.h"
#include "zazever/base/File.h"
#include "zazever/files/FileSystem.h"

#include <algorithm>
#include <iostream>

namespace {
const int kChannels = 32;
}  // namespace

FMODTimer::FMODTimer(const std::string& fileName, int rowsPerSecond)
    : Timer(rowsPerSecond),
      m_sound(nullptr),
      m_system(nullptr),
      m_channel(nullptr),
      m_spectrumA(kSpectrumSize, 0.0f),
      m_spectrumB(kSpectrumSize, 0.0f),
      m_fileName(fileName) {}

FMODTimer::~FMODTimer() { shutdown(); }

bool FMODTimer::init() {
    int r = AudioSystem::create(&m_system);
    if (r != AUDIO_OK) {
        std::cout << "Failed to create the FMOD System object! Error code: " << r << std::endl;
        m_errorMessage = "Failed to initialize FMOD!";
        return false;
    }
    unsigned int version = 0;
    m_system->getVersion(&version);
    std::cout << "Fmod Version = " << version << std::endl;
    r = m_system->init(kChannels);
    if (r != AUDIO_OK) {
        std::cout << "Failed to initialize FMOD! Error code: " << r << std::endl;
        m_errorMessage = "Failed to initialize FMOD!";
        return false;
    }

    if (loadMode == FILE_MODE_ARCHIVE) {
        File* file = loadFile(m_fileName);
        if (!file || !file->isOk()) {
            std::cout << "Error code: " << r << std::endl;
            m_errorMessage = "FMOD Init : Failed to load soundfile from archive!";
            delete file;
            return false;
        }
        // The layer copies the bytes, so neither they nor the File outlive this call.
        const std::vector<unsigned char> bytes = file->getBytes();
        delete file;
        r = m_system->createSoundFromMemory(bytes.data(), unsigned(bytes.size()), &m_sound);
    } else if (loadMode == FILE_MODE_DISK) {
        r = m_system->createSound(m_fileName.c_str(), &m_sound);
    }
    // Tests the pointer rather than r: a failed create call leaves it null, and so does a loadMode
    // that is neither of the two above.
    if (!m_sound) {
        std::cout << "Failed to create sound sysmte sound! Error code: " << r << std::endl;
        m_errorMessage = "FMOD Init : Failed to load soundfile!";
        return false;
    }

    m_sound->getLength(&m_length);
    // The inner division gives whole milliseconds: at 30 rows per second a row counts as 33 ms, so
    // 180000 ms of music give 5454 rows.
    m_rowCount = m_length / (1000 / unsigned(m_rowsPerSecond));
    r = m_system->playSound(m_sound, true, &m_channel);
    if (r != AUDIO_OK) {
        std::cout << "Failed to play sound! Error code: " << r << std::endl;
        m_errorMessage = "Failed to play sound!";
        return false;
    }
    const unsigned int t = now();
    // One reading for both tick fields makes the paused clock stand at 0. m_lastTime holds a tick
    // count for now; getDelta ignores it while paused and resume replaces it.
    m_startTicks = t;
    m_pauseTicks = t;
    m_lastTime = t;
    return true;
}

bool FMODTimer::shutdown() {
    if (m_channel) {
        bool playing = false;
        // If either call fails, nothing is released and all three pointers stay, so shutdown can
        // be called again.
        if (m_channel->isPlaying(&playing) != AUDIO_OK || m_channel->stop() != AUDIO_OK) {
            m_errorMessage = "Failed to shut down FMOD!";
            return false;
        }
        m_channel = nullptr;
    }
    // After a failed init only part of this exists; a second shutdown finds nothing left.
    if (m_sound) m_sound->release();
    m_sound = nullptr;
    // The system goes last: its release deletes sounds still in its list, which would leave
    // m_sound pointing at freed memory.
    if (m_system) m_system->release();
    m_system = nullptr;
    return true;
}

void FMODTimer::pause() {
    m_paused = true;
    if (m_channel) m_channel->setPaused(true);
    m_pauseTicks = now();
}

void FMODTimer::resume() {
    m_paused = false;
    if (m_channel) m_channel->setPaused(false);
    // Takes the music's position, not the old clock time, so any drift is dropped here: position
    // 5000 at tick 65000 puts m_startTicks at 60000. Without a channel the clock restarts at 0.
    const unsigned int p = getChannelPosition();
    m_startTicks = now() - p;
    m_lastTime = p;
}

void FMODTimer::setTime(unsigned int time) {
    if (m_channel) m_channel->setPosition(time);
    anchorTime(time);
}

// Moving both tick fields from one reading makes getTime give this time whether the clock is
// paused or running.
void FMODTimer::anchorTime(unsigned int time) {
    const unsigned int t = now();
    m_startTicks = t - time;
    m_pauseTicks = t;
    m_lastTime = time;
}

unsigned int FMODTimer::getChannelPosition() {
    unsigned int position = 0;
    if (m_channel) m_channel->getPosition(&position);
    return position;
}

AudioChannel* FMODTimer::getChannel() { return m_channel; }

void FMODTimer::update() {
    if (m_system) m_system->update();
}

void FMODTimer::getSpectrum(int mode, int count, float* out) {
    if (!m_channel || count <= 0) return;
    // The two scratch vectors hold kSpectrumSize values; a larger count would run past them.
    count = std::min(count, kSpectrumSize);
    switch (mode) {
        case 0:
        case 1:
            m_channel->getSpectrum(out, count, mode);
            break;
        case 2:
        case 3: {
            m_channel->getSpectrum(m_spectrumA.data(), count, 0);
            m_channel->getSpectrum(m_spectrumB.data(), count, 2);
            // Values of 0.2 and 0 give 0.2 in mode 2 and 0.1 in mode 3.
            const float scale = mode == 2 ? 1.0f : 0.5f;
            for (int i = 0; i < count; ++i) out[i] = (m_spectrumA[i] + m_spectrumB[i]) * scale;
            break;
        }
        default:
            break;
    }
}
