#pragma once
// One piece of music, decoded in full from MP3 when it is created (libmpg123), held as 16-bit
// interleaved stereo PCM at the layer's output rate (mono is doubled, other rates resampled).
//
// Created by `AudioSystem::createSound` / `createSoundFromMemory`; the caller owns it until it
// calls `release`, and a sound never released goes with its system's `release`. The PCM never
// changes after creation, so the device thread reads it without a lock. No streaming: the
// whole decoded music stays in memory (about 10 MB per minute).
#include "zazever/audio/AudioResult.h"

#include <cstdint>
#include <vector>

class AudioSystem;

class AudioSound {
public:
    static constexpr int kRate = 44100;  // frames per second of the PCM and of the output
    static constexpr int kChannels = 2;

    // Length of the decoded music in whole milliseconds.
    int getLength(unsigned int* milliseconds) const;
    // Stops every channel playing this sound, then deletes it; the pointer is dead afterwards.
    int release();

    // Decoded data; for the mixer and the spectrum.
    const int16_t* samples() const { return m_pcm.data(); }
    uint64_t frameCount() const { return m_pcm.size() / kChannels; }

private:
    friend class AudioSystem;
    explicit AudioSound(AudioSystem* system);
    ~AudioSound();
    // Decodes `bytes` (a whole MP3 file) into the PCM; AUDIO_ERR_FORMAT when nothing decodes.
    int decode(const std::vector<unsigned char>& bytes);

    AudioSystem* m_system;  // not owned: the system that created the sound
    std::vector<int16_t> m_pcm;
};
