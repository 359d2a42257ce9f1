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
// tests), init prints one line saying so and still succeeds: the channels then advance at
// real-time pace on a thread of the layer's own and nothing is heard, so a show keeps its
// timing without a sound card.
//
// Created by `create`, deleted by `release`, which also deletes the channels and any sound
// not yet released. Calls come from the main thread; the output runs on SDL's audio thread
// (or the silent thread), and the two meet under one lock. Channels mix by adding; there is
// no volume, panning, streaming or 3D.
#include "zazever/AudioResult.h"

#include <atomic>
#include <cstdint>
#include <vector>

class AudioChannel;
class AudioSound;
struct SDL_mutex;
struct SDL_Thread;

class AudioSystem {
public:
    static constexpr unsigned int kVersion = 0x00010000;  // this layer's version, 1.0

    static int create(AudioSystem** system);
    int getVersion(unsigned int* version) const;
    // Opens the output and makes `maxChannels` (1 to 256) channels.
    int init(int maxChannels);
    // Once per frame; mixing runs on the output thread, so there is nothing to do here.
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
    friend class AudioSound;
    AudioSystem();
    ~AudioSystem();
    int addSound(const std::vector<unsigned char>& bytes, AudioSound** sound);
    // Stops the channels that play `sound` and forgets it; AudioSound::release deletes it.
    void forgetSound(AudioSound* sound);
    // Opens SDL's device; false (with the reason in `why`) when there is no real one.
    bool openDevice(const char** why);
    // Under the lock: every channel moves on by `frames`; `out` (null when silent) receives
    // the mix as 16-bit interleaved stereo.
    void mix(int16_t* out, int frames);
    static void deviceCallback(void* self, uint8_t* stream, int length);
    static int silentOutput(void* self);

    SDL_mutex* m_lock;                    // owned; guards the channels' state
    bool m_initialised;
    bool m_deviceOpen;                    // SDL's device runs our callback
    bool m_quitAudioSubsystem;            // we started SDL's audio subsystem
    SDL_Thread* m_silentThread;           // owned; runs when there is no device
    std::atomic<bool> m_stopSilent;
    std::vector<AudioChannel*> m_channels;  // owned
    std::vector<AudioSound*> m_sounds;      // owned until the caller releases them
    std::vector<int32_t> m_mixBuffer;       // output thread only
};
