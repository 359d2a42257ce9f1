#pragma once
// Makes short MP3 files for tests at test time: a sine tone is synthesised into a WAV file
// (44.1 kHz, 16-bit, stereo) beside the target and encoded with `lame` (Debian package lame),
// which writes the encoder-delay tag, so a gapless decoder gives back exactly the synthesised
// length. The WAV is removed afterwards.
//
//   ASSERT_TRUE(zztest::makeTestMusic(dir + "/resources/sound/music.mp3", 3000));
//
// Messages of a failed run go to the test's standard error.
#include <string>

namespace zztest {

// Writes `milliseconds` of a tone of `frequency` Hz to `mp3Path` (parent folders are created;
// an existing file is replaced). The left and right channels carry the same tone. True when
// lame reported success.
bool makeTestMusic(const std::string& mp3Path, unsigned milliseconds, double frequency = 440.0);

}  // namespace zztest
