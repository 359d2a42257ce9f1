#pragma once
// The show's clock when it has music: a `Timer` that plays the music through the engine's
// audio layer (`AudioSystem`) and puts the clock on the music's position whenever the music
// is started (`resume`: the clock takes the channel's position) or moved (`setTime`: the
// channel takes the clock's time). Between those moments the clock runs on the SDL tick count
// like a plain Timer; it is not read back from the channel each frame.
//
// Created by the sound set-up with the music's path ("resources/sound/" + file name) and kept
// in `VLMZazever::timer`, which owns it. `init` loads the music, from the loose file or (in
// archive load mode) from "resources.7z" through the file layer, and leaves it paused at its
// start; a failed init leaves the reason in `getErrorMessage`, and the clock may still be
// deleted like a working one. Deleting it stops and releases the music. Main thread only.
#include "zazever/audio/Timer.h"

#include <string>
#include <vector>

class AudioChannel;
class AudioSound;
class AudioSystem;

class FMODTimer : public Timer {
public:
    static constexpr int kSpectrumSize = 8192;  // most values getSpectrum fills

    FMODTimer(const std::string& fileName, int rowsPerSecond);
    ~FMODTimer() override;
    FMODTimer(const FMODTimer&) = delete;
    FMODTimer& operator=(const FMODTimer&) = delete;

    bool init() override;
    // Stops the music and releases what init created (also after a failed init); false only
    // when the channel refuses to stop.
    bool shutdown() override;
    void pause() override;
    void resume() override;
    void setTime(unsigned int time) override;
    void update() override;
    // mode 0: left speaker, 1: right, 2: the sum of two analyses, 3: their mean (the second
    // analysis asks for a speaker the music lacks and adds nothing); other modes leave out
    // alone. count is clamped to kSpectrumSize.
    void getSpectrum(int mode, int count, float* out) override;

    // Puts the clock at `time` without moving the music.
    void anchorTime(unsigned int time);
    // Where the music is, in milliseconds; 0 without a channel.
    unsigned int getChannelPosition();
    AudioChannel* getChannel();  // not owned: the audio system's; null until init

private:
    AudioSound* m_sound;    // owned (released in shutdown); null until init creates it
    AudioSystem* m_system;  // owned (released in shutdown); null until init
    AudioChannel* m_channel;
    std::vector<float> m_spectrumA;  // scratch of getSpectrum's modes 2 and 3
    std::vector<float> m_spectrumB;
    std::string m_fileName;
};
