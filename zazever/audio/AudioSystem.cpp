/*
 * Hands decoded sounds to a fixed set of channels and sums those channels into 16-bit output. With
 * a device, SDL's thread pulls the mix through deviceCallback and mix; without one, lock moves the
 * channels on by the frames that have fallen due. Both routes end in AudioChannel::advance, given
 * a buffer to add to or null. The order of calls is create, then init, without which no sound can
 * be made or played, and release last.
 */
#include "zazever/audio/AudioSystem.h"

#include "zazever/audio/AudioChannel.h"
#include "zazever/audio/AudioSound.h"

#include <SDL/SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {
const int kDeviceFrames = 1024;  // frames per SDL device buffer (about 23 ms)
const int kMaxChannels = 256;
}  // namespace

AudioSystem::AudioSystem()
    : m_lock(nullptr),
      m_initialised(false),
      m_deviceOpen(false),
      m_quitAudioSubsystem(false),
      m_silentStart(0),
      m_silentConsumed(0) {}

AudioSystem::~AudioSystem() {}

int AudioSystem::create(AudioSystem** system) {
    if (!system) return AUDIO_ERR_INVALID_PARAM;
    mpg123_init();  // a no-op in current libmpg123, required by older ones
    *system = new AudioSystem();
    return AUDIO_OK;
}

int AudioSystem::getVersion(unsigned int* version) const {
    if (!version) return AUDIO_ERR_INVALID_PARAM;
    *version = kVersion;
    return AUDIO_OK;
}

int AudioSystem::init(int maxChannels) {
    if (m_initialised) return AUDIO_ERR_ALREADY_INITIALISED;
    if (maxChannels < 1 || maxChannels > kMaxChannels) return AUDIO_ERR_INVALID_PARAM;
    // The lock, channels and mix buffer must exist before openDevice, because SDL's thread may run
    // deviceCallback as soon as the device is unpaused.
    m_lock = SDL_CreateMutex();
    for (int i = 0; i < maxChannels; ++i) m_channels.push_back(new AudioChannel(this));
    m_mixBuffer.resize(size_t(kDeviceFrames) * AudioSound::kChannels);

    const char* why = nullptr;
    if (!openDevice(&why)) {
        std::cout << "Audio : no audio device (" << why << "), the music plays silently"
                  << std::endl;
        m_silentStart = SDL_GetTicks();
        m_silentConsumed = 0;
    }
    m_initialised = true;
    return AUDIO_OK;
}

bool AudioSystem::openDevice(const char** why) {
    // Only a subsystem started here is noted for release to quit; audio that other code had
    // already started stays up.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            *why = SDL_GetError();
            return false;
        }
        m_quitAudioSubsystem = true;
    }
    // The dummy driver paces itself with whole-millisecond sleeps and runs about one percent
    // ahead of real time; the silent output keeps exact time instead.
    char driver[32] = "";
    SDL_AudioDriverName(driver, sizeof driver);
    if (std::strcmp(driver, "dummy") == 0) {
        *why = "SDL dummy driver";
        return false;
    }
    SDL_AudioSpec desired;
    std::memset(&desired, 0, sizeof desired);
    desired.freq = AudioSound::kRate;
    desired.format = AUDIO_S16SYS;
    desired.channels = AudioSound::kChannels;
    desired.samples = kDeviceFrames;
    desired.callback = &AudioSystem::deviceCallback;
    desired.userdata = this;
    // No obtained spec: SDL converts to whatever the hardware wants.
    if (SDL_OpenAudio(&desired, nullptr) != 0) {
        *why = SDL_GetError();
        return false;
    }
    // Must be set before the device is unpaused: a callback that saw it false would make lock
    // advance the channels by the clock as well as by the mix.
    m_deviceOpen = true;
    SDL_PauseAudio(0);
    return true;
}

int AudioSystem::update() { return m_initialised ? AUDIO_OK : AUDIO_ERR_NOT_INITIALISED; }

int AudioSystem::release() {
    // The device closes first, since a running callback still uses the channels and the mutex
    // deleted below.
    if (m_deviceOpen) SDL_CloseAudio();  // waits for the callback to return
    if (m_quitAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    for (AudioChannel* c : m_channels) delete c;
    for (AudioSound* s : m_sounds) delete s;
    if (m_lock) SDL_DestroyMutex(m_lock);
    delete this;
    return AUDIO_OK;
}

int AudioSystem::createSound(const char* path, AudioSound** sound) {
    if (!path || !sound) return AUDIO_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!m_initialised) return AUDIO_ERR_NOT_INITIALISED;
    std::ifstream in(path, std::ios::binary);
    if (!in) return AUDIO_ERR_FILE_NOT_FOUND;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    return addSound(bytes, sound);
}

int AudioSystem::createSoundFromMemory(const void* data, unsigned int length, AudioSound** sound) {
    if (!data || !sound) return AUDIO_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!m_initialised) return AUDIO_ERR_NOT_INITIALISED;
    const unsigned char* begin = static_cast<const unsigned char*>(data);
    return addSound(std::vector<unsigned char>(begin, begin + length), sound);
}

// The sound joins m_sounds only after a successful decode; a failed one is deleted here and the
// caller's pointer stays null, as both create calls cleared it.
int AudioSystem::addSound(const std::vector<unsigned char>& bytes, AudioSound** sound) {
    AudioSound* s = new AudioSound(this);
    const int r = s->decode(bytes);
    if (r != AUDIO_OK) {
        delete s;
        return r;
    }
    m_sounds.push_back(s);
    *sound = s;
    return AUDIO_OK;
}

void AudioSystem::forgetSound(AudioSound* sound) {
    // Channels are cleared under the lock so that mix cannot be halfway through the sound when it
    // is deleted. The list itself changes outside the lock because mix does not read it.
    lock();
    for (AudioChannel* c : m_channels)
        if (c->m_sound == sound) c->assign(nullptr, true);
    unlock();
    m_sounds.erase(std::remove(m_sounds.begin(), m_sounds.end(), sound), m_sounds.end());
}

int AudioSystem::playSound(AudioSound* sound, bool paused, AudioChannel** channel) {
    if (!sound || !channel) return AUDIO_ERR_INVALID_PARAM;
    if (!m_initialised) return AUDIO_ERR_NOT_INITIALISED;
    // Compares addresses without reading the sound, so a pointer no longer in the list is refused.
    if (std::find(m_sounds.begin(), m_sounds.end(), sound) == m_sounds.end())
        return AUDIO_ERR_INVALID_PARAM;
    int result = AUDIO_ERR_NO_FREE_CHANNEL;
    lock();
    for (AudioChannel* c : m_channels) {
        // A channel is free while it has no sound. When all are taken, *channel is left unwritten.
        if (c->m_sound) continue;
        c->assign(sound, paused);
        *channel = c;
        result = AUDIO_OK;
        break;
    }
    unlock();
    return result;
}

void AudioSystem::lock() {
    SDL_mutexP(m_lock);
    if (m_deviceOpen) return;
    // Frames due are counted from one start tick, so rounding never adds up to drift.
    const uint64_t due = uint64_t(SDL_GetTicks() - m_silentStart) * AudioSound::kRate / 1000;
    // At 44100 frames per second, 10 ms make 441 frames due and 15 ms make 661, so looking at both
    // moments advances the channels by 441 and then by 220.
    if (due <= m_silentConsumed) return;
    for (AudioChannel* c : m_channels) c->advance(nullptr, due - m_silentConsumed);
    m_silentConsumed = due;
}

void AudioSystem::unlock() { SDL_mutexV(m_lock); }

// Sums in 32 bits, then clamps: channels at 30000 and 10000 give 40000, written as 32767, where a
// bare cast would wrap to a negative value. frames must not exceed kDeviceFrames, which sizes
// m_mixBuffer.
void AudioSystem::mix(int16_t* out, int frames) {
    const size_t values = size_t(frames) * AudioSound::kChannels;
    int32_t* acc = m_mixBuffer.data();
    std::fill(acc, acc + values, 0);
    lock();
    for (AudioChannel* c : m_channels) c->advance(acc, uint64_t(frames));
    unlock();
    for (size_t i = 0; i < values; ++i)
        out[i] = int16_t(std::min<int32_t>(32767, std::max<int32_t>(-32768, acc[i])));
}

void AudioSystem::deviceCallback(void* self, uint8_t* stream, int length) {
    AudioSystem* system = static_cast<AudioSystem*>(self);
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    int frames = length / int(sizeof(int16_t) * AudioSound::kChannels);
    while (frames > 0) {
        // Splits a long request into pieces that fit m_mixBuffer: 2500 frames are mixed as 1024,
        // 1024 and 452.
        const int n = std::min(frames, kDeviceFrames);
        system->mix(out, n);
        out += n * AudioSound::kChannels;
        frames -= n;
    }
}
