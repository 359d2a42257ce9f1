/*
 * Plays one sound into the system's mix and reports its position and spectrum. The output side
 * calls advance, which adds samples and moves m_frame, while the public calls take the system's
 * lock through Locked before they touch the same state. m_frame never exceeds the sound's frame
 * count: assign resets it, and setPosition and advance both clamp it. getSpectrum copies what it
 * needs under the lock and does its arithmetic outside.
 */
#include "zazever/audio/AudioChannel.h"

#include "zazever/audio/AudioSound.h"
#include "zazever/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

// Iterative radix-2 FFT in place; the size is a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order; j is the reversal of i. With n = 8, i = 1 gives j =
    // 4 and i = 3 gives j = 6. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges pairs of transforms of half the length until one covers the whole array.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * M_PI / double(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

// Holds the system's lock for the lifetime of a scope.
class AudioChannel::Locked {
public:
    explicit Locked(AudioSystem* s) : m_s(s) { m_s->lock(); }
    ~Locked() { m_s->unlock(); }
    // A copy would unlock a second time when it is destroyed.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    AudioSystem* m_s;
};

AudioChannel::AudioChannel(AudioSystem* system)
    : m_system(system), m_sound(nullptr), m_paused(true), m_frame(0) {}

void AudioChannel::assign(AudioSound* sound, bool paused) {
    m_sound = sound;
    m_paused = paused;
    // Needed when a shorter sound follows a longer one: an old position beyond its end would make
    // the unsigned subtraction in advance wrap.
    m_frame = 0;
}

void AudioChannel::advance(int32_t* mix, uint64_t frames) {
    if (!m_sound || m_paused) return;
    const uint64_t total = m_sound->frameCount();
    // With 1000 frames in the sound, position 900 and 512 requested, only 100 are mixed; the rest
    // of the buffer is left as it was.
    const uint64_t n = std::min(frames, total - m_frame);
    if (mix) {
        const int16_t* from = m_sound->samples() + m_frame * AudioSound::kChannels;
        for (uint64_t i = 0; i < n * AudioSound::kChannels; ++i) mix[i] += from[i];
    }
    m_frame += n;
}

int AudioChannel::setPaused(bool paused) {
    Locked lock(m_system);
    if (!m_sound) return AUDIO_ERR_CHANNEL_STOPPED;
    m_paused = paused;
    return AUDIO_OK;
}

// One millisecond becomes 45 frames, which getPosition turns back into 1; 44 frames would read as
// 0. The 64-bit product matters, as 32 bits would overflow after about 97 seconds.
int AudioChannel::setPosition(unsigned int milliseconds) {
    Locked lock(m_system);
    if (!m_sound) return AUDIO_ERR_CHANNEL_STOPPED;
    // Rounded up, so that getPosition gives back the same milliseconds.
    const uint64_t frame = (uint64_t(milliseconds) * AudioSound::kRate + 999) / 1000;
    m_frame = std::min(frame, m_sound->frameCount());
    return AUDIO_OK;
}

int AudioChannel::getPosition(unsigned int* milliseconds) {
    if (!milliseconds) return AUDIO_ERR_INVALID_PARAM;
    Locked lock(m_system);
    if (!m_sound) return AUDIO_ERR_CHANNEL_STOPPED;
    *milliseconds = unsigned(m_frame * 1000 / AudioSound::kRate);
    return AUDIO_OK;
}

// A free channel is not an error here, unlike in getPosition: it reports false with AUDIO_OK.
int AudioChannel::isPlaying(bool* playing) {
    if (!playing) return AUDIO_ERR_INVALID_PARAM;
    Locked lock(m_system);
    *playing = m_sound && m_frame < m_sound->frameCount();
    return AUDIO_OK;
}

int AudioChannel::stop() {
    Locked lock(m_system);
    assign(nullptr, true);
    return AUDIO_OK;
}

int AudioChannel::getSpectrum(float* out, int count, int channelOffset) {
    if (!out || count < 1 || channelOffset < 0 || channelOffset >= AudioSound::kChannels)
        return AUDIO_ERR_INVALID_PARAM;
    if (count > kMaxSpectrum) count = kMaxSpectrum;
    const AudioSound* sound;
    uint64_t end;
    {
        // Held only for the two copies, so the transform does not keep the mixer waiting.
        Locked lock(m_system);
        if (!m_sound) return AUDIO_ERR_CHANNEL_STOPPED;
        sound = m_sound;
        end = m_frame;
    }
    // The sound's PCM is immutable and only the main thread releases it, so it is read
    // without the lock.
    size_t n = 2;
    while (n < size_t(2) * size_t(count)) n <<= 1;
    // A count of 1000 needs 2000 points and gets 2048.
    std::vector<std::complex<double>> a(n);
    double windowSum = 0.0;
    const int16_t* pcm = sound->samples();
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.54 - 0.46 * std::cos(2.0 * M_PI * double(i) / double(n - 1));
        windowSum += w;
        // Runs from n down to 1, so the last point is the frame just before the position. With n =
        // 256 and end = 100, the first 156 points are silence.
        const uint64_t back = n - i;  // frames before the play position
        const double x = back <= end
            ? pcm[(end - back) * AudioSound::kChannels + size_t(channelOffset)] / 32768.0
            : 0.0;
        a[i] = std::complex<double>(x * w, 0.0);
    }
    fft(a);
    // A full-scale sine on a bin reaches half the window's sum, hence the factor 2 and the
    // division.
    for (int k = 0; k < count; ++k) out[k] = float(2.0 * std::abs(a[size_t(k)]) / windowSum);
    return AUDIO_OK;
}
