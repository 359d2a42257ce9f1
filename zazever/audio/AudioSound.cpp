/*
 * Decodes a whole MP3 from memory into 16-bit stereo samples through libmpg123. decode hands the
 * library two callbacks that walk a MemoryReader over the caller's bytes, then appends each
 * decoded chunk to m_pcm until the stream ends or fails. release detaches the sound from its
 * system before deleting it.
 */
#include "zazever/audio/AudioSound.h"

#include "zazever/audio/AudioSystem.h"

#include <mpg123.h>

#include <sys/types.h>

#include <algorithm>
#include <cstdio>

namespace {

// libmpg123 reads the MP3 through these, from a byte vector instead of a file descriptor.
struct MemoryReader {
    // Borrowed, so the bytes must outlive the decoding handle; pos stays between 0 and their size.
    const std::vector<unsigned char>* bytes;
    size_t pos;
};

mpg123_ssize_t readMemory(void* handle, void* buffer, size_t count) {
    MemoryReader* r = static_cast<MemoryReader*>(handle);
    const size_t left = r->bytes->size() - r->pos;
    const size_t n = count < left ? count : left;
    // At the end of the bytes nothing is copied and 0 is returned, which libmpg123 takes as end of
    // file.
    if (n > 0) {
        const unsigned char* from = r->bytes->data() + r->pos;
        std::copy(from, from + n, static_cast<unsigned char*>(buffer));
    }
    r->pos += n;
    return mpg123_ssize_t(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
    MemoryReader* r = static_cast<MemoryReader*>(handle);
    off_t base = 0;
    if (whence == SEEK_CUR) base = off_t(r->pos);
    else if (whence == SEEK_END) base = off_t(r->bytes->size());
    else if (whence != SEEK_SET) return -1;
    const off_t target = base + offset;
    // A target equal to the size is allowed, as the end of the data; a rejected seek leaves pos
    // unchanged.
    if (target < 0 || target > off_t(r->bytes->size())) return -1;
    r->pos = size_t(target);
    return target;
}

}  // namespace

AudioSound::AudioSound(AudioSystem* system) : m_system(system) {}

AudioSound::~AudioSound() {}

int AudioSound::getLength(unsigned int* milliseconds) const {
    if (!milliseconds) return AUDIO_ERR_INVALID_PARAM;
    *milliseconds = unsigned(frameCount() * 1000 / kRate);
    return AUDIO_OK;
}

int AudioSound::release() {
    // Has to come before the delete, because channels hold plain pointers to the sound.
    m_system->forgetSound(this);
    delete this;
    return AUDIO_OK;
}

int AudioSound::decode(const std::vector<unsigned char>& bytes) {
    int err = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) return AUDIO_ERR_FORMAT;
    MemoryReader reader = {&bytes, 0};
    // One output format only, so the mixer never converts: libmpg123 doubles mono and
    // resamples other rates itself.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats, so it must precede the call that adds the single wanted one.
    mpg123_format_none(mh);
    mpg123_format(mh, kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The callbacks must be in place before the handle is opened. No cleanup callback is given,
    // since reader lives on this stack.
    bool ok = mpg123_replace_reader_handle(mh, readMemory, seekMemory, nullptr) == MPG123_OK &&
              mpg123_open_handle(mh, &reader) == MPG123_OK;
    if (ok) {
        std::vector<unsigned char> chunk(64 * 1024);
        for (;;) {
            size_t done = 0;
            const int r = mpg123_read(mh, chunk.data(), chunk.size(), &done);
            const int16_t* s = reinterpret_cast<const int16_t*>(chunk.data());
            // done counts bytes, and they are kept before r is examined because the final call may
            // still deliver samples.
            m_pcm.insert(m_pcm.end(), s, s + done / sizeof(int16_t));
            if (r == MPG123_OK || r == MPG123_NEW_FORMAT) continue;
            // A damaged tail still leaves the music before it.
            ok = r == MPG123_DONE || !m_pcm.empty();
            break;
        }
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    // Drops an incomplete last frame: 7 samples become 6.
    m_pcm.resize(m_pcm.size() - m_pcm.size() % kChannels);
    m_pcm.shrink_to_fit();
    return ok && !m_pcm.empty() ? AUDIO_OK : AUDIO_ERR_FORMAT;
}
