#pragma once
// One playback voice of an `AudioSystem`: the sound it plays, whether it is paused, and its
// position. The position is the count of frames the output has consumed from this channel, so
// it follows what is heard (with a real device, ahead of the speaker by the device's own
// buffering); it stands still while paused. At the end of its sound a channel stops mixing but
// keeps the sound (and its position at the end) until `stop`.
//
// Owned by its system (created at `AudioSystem::init`, deleted by `AudioSystem::release`);
// `AudioSystem::playSound` hands one out. Calls come from the main thread; a device's thread
// advances the position, so every access to the state takes the system's lock.
#include "zazever/audio/AudioResult.h"

#include <cstdint>

class AudioSound;
class AudioSystem;

class AudioChannel {
public:
    static constexpr int kMaxSpectrum = 8192;  // most values one getSpectrum call writes

    int setPaused(bool paused);
    // Milliseconds from the start of the sound; beyond the end means the end.
    int setPosition(unsigned int milliseconds);
    int getPosition(unsigned int* milliseconds);
    // True while the channel holds a sound and has not reached its end, paused or not.
    int isPlaying(bool* playing);
    // Lets go of the sound; the channel is free for the next playSound.
    int stop();
    // Magnitudes of the most recently played frames of one speaker (offset 0 left, 1 right),
    // through a Hamming window and a real FFT of size 2 * count (rounded up to a power of
    // two): out[k] is bin k, scaled so that a full-scale sine on a bin reads 1.0. count is
    // clamped to kMaxSpectrum; before the start of the sound the frames count as silence.
    int getSpectrum(float* out, int count, int channelOffset);

private:
    friend class AudioSystem;
    class Locked;
    explicit AudioChannel(AudioSystem* system);
    // Under the lock: adds up to `frames` frames of the sound into `mix` (interleaved
    // stereo; null when the output is silent) and moves the position.
    void advance(int32_t* mix, uint64_t frames);
    // Under the lock: a fresh start on `sound`, or free when null.
    void assign(AudioSound* sound, bool paused);

    AudioSystem* m_system;  // not owned: the system that owns the channel
    AudioSound* m_sound;    // not owned; null while the channel is free
    bool m_paused;
    uint64_t m_frame;       // position in frames of the sound
};
