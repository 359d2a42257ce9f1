#pragma once
// The engine's own audio layer: decodes MP3 music with libmpg123 and plays it through SDL 1.2
// audio, with just what the music clock (`FMODTimer`) needs: a system that owns the output
// and a set of channels, sounds created from a file or from memory, and channels that play
// paused or not, report and take a position in milliseconds, and give a spectrum.
//
//   AudioSystem* system = nullptr;
//   AudioSystem::create(&system);
//   system->init(32);
//   AudioSound* sound = nullptr;
//   system->createSound("resources/sound/music.mp3", &sound);
//   AudioChannel* channel = nullptr;
//   system->playSound(sound, true, &channel);   // stands paused at 0
//   channel->setPaused(false);
//   ...
//   channel->stop(); sound->release(); system->release();
//
// Every call returns an `AudioResult` (0 is success). Where SDL has no audio device (the
// audio subsystem or SDL_OpenAudio fails, or SDL runs its "dummy" driver, as in headless
// tests), init prints one line saying so and still succeeds: the output is then silent and
// consumes frames at exactly real-time pace, counted from the SDL tick count whenever a
// channel is looked at, so a show keeps its timing without a sound card.
//
// Created by `create`, deleted by `release`, which also deletes the channels and any sound
// not yet released. Calls come from the main thread; a real device mixes on SDL's audio
// thread, and the two meet under one lock. Channels mix by adding; there is no volume,
// panning, streaming or 3D.
#include "zazever/audio/AudioResult.h"

#include <cstdint>
#include <vector>

class AudioChannel;
class AudioSound;
struct SDL_mutex;

class AudioSystem {
public:
    static constexpr unsigned int kVersion = 0x00010000;  // this layer's version, 1.0

    static int create(AudioSystem** system);
    int getVersion(unsigned int* version) const;
    // Opens the output and makes `maxChannels` (1 to 256) channels.
    int init(int maxChannels);
    // Once per frame; a device mixes on its own thread and the silent output counts when
    // looked at, so there is nothing to do here.
    int update();
    // Closes the output, deletes the channels, every sound still alive and the system itself.
    int release();

    // Reads and decodes a whole MP3 file; AUDIO_ERR_FILE_NOT_FOUND when it does not open.
    int createSound(const char* path, AudioSound** sound);
    // Decodes `length` bytes of an MP3 file held in memory. The bytes are copied: the caller
    // may free them as soon as the call returns.
    int createSoundFromMemory(const void* data, unsigned int length, AudioSound** sound);
    // Puts the sound on a free channel at position 0, paused or playing.
    int playSound(AudioSound* sound, bool paused, AudioChannel** channel);

private:
    friend class AudioChannel;
    friend class AudioSound;
    AudioSystem();
    ~AudioSystem();
    int addSound(const std::vector<unsigned char>& bytes, AudioSound** sound);
    // Stops the channels that play `sound` and forgets it; AudioSound::release deletes it.
    void forgetSound(AudioSound* sound);
    // Opens SDL's device; false (with the reason in `why`) when there is no real one.
    bool openDevice(const char** why);
    // Every access to the channels' state goes between these. Without a device, lock first
    // lets the silent output consume every frame due by now.
    void lock();
    void unlock();
    // On the device thread: every channel moves on by `frames` and `out` receives the mix as
    // 16-bit interleaved stereo.
    void mix(int16_t* out, int frames);
    static void deviceCallback(void* self, uint8_t* stream, int length);

    SDL_mutex* m_lock;                    // owned; guards the channels' state
    bool m_initialised;
    bool m_deviceOpen;                    // SDL's device runs our callback
    bool m_quitAudioSubsystem;            // we started SDL's audio subsystem
    unsigned int m_silentStart;           // tick count at which the silent output started
    uint64_t m_silentConsumed;            // frames the silent output consumed since then
    std::vector<AudioChannel*> m_channels;  // owned
    std::vector<AudioSound*> m_sounds;      // owned until the caller releases them
    std::vector<int32_t> m_mixBuffer;       // device thread only
};
