/*
 * Builds a complete WAV file in memory, writes it next to the wanted MP3 and has lame encode it
 * through the shell. The header fields are derived from the same rate, channel count and frame
 * count as the samples, so they have to change together. Failure of either the write or the
 * encoder is printed and returned as false.
 */
#include "tests/support/TestMusic.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace zztest {

namespace {

const unsigned kRate = 44100;
const unsigned kChannels = 2;

// Appends the low byte first: 44100 is 0xAC44, so two bytes go out as 44 AC.
void putLE(std::vector<char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool writeToneWav(const std::string& path, unsigned milliseconds, double frequency) {
    // The product is formed in 64 bits because milliseconds * 44100 exceeds 32 bits beyond about
    // 97 seconds. 3000 ms give 132300 frames, and at 4 bytes a frame 529200 data bytes.
    const uint32_t frames = static_cast<uint32_t>(uint64_t(milliseconds) * kRate / 1000);
    const uint32_t dataBytes = frames * kChannels * 2;
    std::vector<char> wav;
    wav.reserve(44 + dataBytes);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
    // samples.
    putLE(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLE(wav, 16, 4);
    putLE(wav, 1, 2);  // PCM
    putLE(wav, kChannels, 2);
    putLE(wav, kRate, 4);
    putLE(wav, kRate * kChannels * 2, 4);
    putLE(wav, kChannels * 2, 2);
    putLE(wav, 16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    putLE(wav, dataBytes, 4);
    const double step = 2.0 * M_PI * frequency / kRate;
    for (uint32_t i = 0; i < frames; ++i) {
        // Half scale leaves the encoder headroom, so no frame clips.
        const int16_t s = static_cast<int16_t>(std::lround(16000.0 * std::sin(step * i)));
        for (unsigned c = 0; c < kChannels; ++c) putLE(wav, static_cast<uint16_t>(s), 2);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
    return static_cast<bool>(out);
}

// Single quotes keep every byte of a path literal for the shell.
std::string shellQuote(const std::string& s) {
    std::string q = "'";
    // A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
    // quote added and the quoting reopened: it's becomes 'it'\''s'.
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

bool makeTestMusic(const std::string& mp3Path, unsigned milliseconds, double frequency) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(mp3Path).parent_path();
    // An error stays in ec unread; a folder that is missing then shows up as a failed WAV write.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const std::string wavPath = mp3Path + ".tone.wav";
    if (!writeToneWav(wavPath, milliseconds, frequency)) {
        std::cerr << "makeTestMusic: cannot write " << wavPath << std::endl;
        return false;
    }
    const std::string command = "lame --quiet -b 128 " + shellQuote(wavPath) + " " +
                                shellQuote(mp3Path) + " 1>&2";
    const int status = std::system(command.c_str());
    // Removed before the status is examined, so a failed encoding leaves no WAV behind either.
    std::filesystem::remove(wavPath, ec);
    if (status != 0) {
        std::cerr << "makeTestMusic: '" << command << "' failed with status " << status << std::endl;
        return false;
    }
    return true;
}

}  // namespace zztest
