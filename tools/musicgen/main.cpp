// musicgen: renders the show's music as a 16-bit stereo WAV file.
//
//   musicgen OUT.wav [seconds]     seconds 0..3600 (default: the whole piece, 96 bars)
//
// A deterministic piece in A minor at 150 beats per minute (a beat is 8 timeline rows at 20 rows
// per second, a bar of four beats is 1.6 s). It is built of sections that the show's timeline
// follows, in bars:
//    0- 8 intro: pad alone, its filter opening        48-56 break: pad and arpeggio, riser at the end
//    8-16 arpeggio joins                              56-72 second theme: full band, lead an octave up
//   16-32 build: hats, bass, kick from bar 24          72-88 climax: counter melody, open hats
//   32-48 first theme: drums, bass, lead              88-96 outro: pad and arpeggio fade out
// The same input always gives the same bytes (no clock, no randomness beyond a seeded generator).
#include "tools/arguments/Arguments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kBeat = 60.0 / 150.0;        // seconds
constexpr double kSixteenth = kBeat / 4.0;
constexpr double kBar = kBeat * 4.0;

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Noise {  // xorshift32: the same sequence on every machine
    uint32_t s = 0x9e3779b9u;
    double next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s / 4294967295.0) * 2.0 - 1.0;
    }
};

// Band-limited enough for our purposes: a saw with a polyBLEP correction at the wrap.
double blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double saw(double phase, double dt) { return 2.0 * phase - 1.0 - blep(phase, dt); }

double square(double phase, double dt)
{
    double v = phase < 0.5 ? 1.0 : -1.0;
    v += blep(phase, dt);
    double p2 = phase + 0.5;
    if (p2 >= 1.0) p2 -= 1.0;
    v -= blep(p2, dt);
    return v;
}

// Two-pole state-variable low-pass filter.
struct LowPass {
    double low = 0, band = 0;
    double process(double in, double cutoffHz, double resonance)
    {
        double f = 2.0 * std::sin(kPi * std::min(cutoffHz, kRate * 0.2) / kRate);
        double q = 1.0 - resonance;
        low += f * band;
        double high = in - low - q * band;
        band += f * high;
        return low;
    }
};

// A small Schroeder reverb for the send bus.
struct Reverb {
    std::vector<double> comb[4], allp[2];
    size_t ci[4] = {0, 0, 0, 0}, ai[2] = {0, 0};
    double combLp[4] = {0, 0, 0, 0};
    explicit Reverb(int spread)
    {
        const int combLen[4] = {1557, 1617, 1491, 1422};
        const int apLen[2] = {556, 441};
        for (int i = 0; i < 4; ++i) comb[i].assign(combLen[i] + spread, 0.0);
        for (int i = 0; i < 2; ++i) allp[i].assign(apLen[i] + spread, 0.0);
    }
    double process(double in)
    {
        double out = 0;
        for (int i = 0; i < 4; ++i) {
            double y = comb[i][ci[i]];
            combLp[i] = y * 0.7 + combLp[i] * 0.3;
            comb[i][ci[i]] = in + combLp[i] * 0.82;
            ci[i] = (ci[i] + 1) % comb[i].size();
            out += y;
        }
        for (int i = 0; i < 2; ++i) {
            double b = allp[i][ai[i]];
            double y = -out + b;
            allp[i][ai[i]] = out + b * 0.5;
            ai[i] = (ai[i] + 1) % allp[i].size();
            out = y;
        }
        return out * 0.25;
    }
};

// The chord cycle, two bars per chord: Am, F, C, G (root notes and chord tones as MIDI numbers).
struct Chord {
    int root;
    int tones[3];
};
const Chord kChords[4] = {
    {45, {57, 60, 64}},  // A minor
    {41, {57, 60, 65}},  // F major
    {48, {55, 60, 64}},  // C major
    {43, {55, 59, 62}},  // G major
};

const Chord& chordAtBar(int bar) { return kChords[(bar / 2) % 4]; }

// The lead's phrase: 32 sixteenth steps per two bars, one entry per chord; -1 holds, 0 rests.
const int kLead[4][32] = {
    {69, -1, -1, 72, -1, 76, -1, -1, 74, -1, 72, -1, 69, -1, -1, -1, 67, -1, 69, -1, 72, -1, -1, -1, 74, -1, 76, -1, 72, -1, 0, 0},
    {72, -1, -1, 69, -1, 65, -1, -1, 69, -1, 72, -1, 77, -1, -1, -1, 76, -1, 74, -1, 72, -1, -1, -1, 69, -1, -1, -1, 0, 0, 0, 0},
    {67, -1, -1, 72, -1, 76, -1, -1, 79, -1, 76, -1, 72, -1, -1, -1, 74, -1, 76, -1, 79, -1, 81, -1, 79, -1, 76, -1, 0, 0, 0, 0},
    {74, -1, -1, 71, -1, 67, -1, -1, 71, -1, 74, -1, 79, -1, -1, -1, 78, -1, 79, -1, 74, -1, -1, -1, 71, -1, 74, -1, 76, -1, -1, -1},
};

// The counter melody of the climax: slow half notes over each chord.
const int kCounter[4][4] = {{81, 79, 76, 79}, {77, 76, 72, 74}, {79, 76, 79, 84}, {83, 79, 74, 78}};

struct Voice {  // one monophonic synth voice with its own phase and filter
    double phase = 0, phase2 = 0;
    LowPass lp;
};

double envelope(double t, double attack, double decay)
{
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double smoothstep(double a, double b, double x)
{
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

void writeU32(FILE* f, uint32_t v)
{
    unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void writeU16(FILE* f, uint16_t v)
{
    unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = 96 * kBar;
    if (argc < 2 || argc > 3 ||
        (argc == 3 && !zztools::Arguments("musicgen").readNumber("seconds", argv[2], 0.0, 3600.0, seconds))) {
        std::fprintf(stderr, "usage: musicgen OUT.wav [seconds]\n");
        return 2;
    }
    const size_t frames = size_t(seconds * kRate);
    std::vector<float> left(frames), right(frames);

    Noise noise;
    Voice pad[3][3], arp, bass, lead, counter;
    LowPass hatHp, snareBp, riserLp;
    Reverb reverbL(0), reverbR(23);
    std::vector<double> delayL(size_t(kSixteenth * 3 * kRate)), delayR(delayL.size());
    size_t delayPos = 0;
    double kickPhase = 0;

    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const int bar = int(t / kBar);
        const int step = int(t / kSixteenth);          // sixteenth index in the piece
        const double stepT = t - step * kSixteenth;     // time since the step began
        const int stepInBar = step % 16;
        const double beatT = std::fmod(t, kBeat);
        const Chord& chord = chordAtBar(bar);
        const double chordT = std::fmod(t, 2 * kBar);

        const bool drums = (bar >= 24 && bar < 48) || (bar >= 56 && bar < 88);
        const bool hats = (bar >= 16 && bar < 48) || (bar >= 56 && bar < 88);
        const bool bassOn = (bar >= 16 && bar < 48) || (bar >= 56 && bar < 88);
        const bool arpOn = bar >= 8;
        const bool leadOn = (bar >= 32 && bar < 48) || (bar >= 56 && bar < 88);
        const bool climax = bar >= 72 && bar < 88;

        double master = 1.0;
        if (t > 88 * kBar) master = 1.0 - smoothstep(88 * kBar, seconds, t) * 0.95;
        if (t < 0.05) master *= t / 0.05;

        double dryL = 0, dryR = 0, send = 0;

        // Pad: three detuned saws per chord tone, filter opening over the intro.
        {
            double cutoff = 400 + 2600 * smoothstep(0, 8 * kBar, t);
            if (bar >= 48 && bar < 56) cutoff = 900 + 1800 * smoothstep(48 * kBar, 56 * kBar, t);
            double chordEnv = std::min(1.0, chordT / 0.25) * (0.8 + 0.2 * std::cos(chordT * 2.0));
            const double detune[3] = {-0.006, 0.0, 0.007};
            for (int n = 0; n < 3; ++n) {
                double hz = noteHz(chord.tones[n] - 12);
                double sum = 0;
                for (int d = 0; d < 3; ++d) {
                    Voice& v = pad[n][d];
                    double inc = hz * (1.0 + detune[d]) / kRate;
                    v.phase += inc;
                    if (v.phase >= 1.0) v.phase -= 1.0;
                    sum += saw(v.phase, inc);
                }
                double s = pad[n][1].lp.process(sum / 3.0, cutoff, 0.3) * chordEnv * 0.11;
                dryL += s * (n == 0 ? 1.0 : n == 1 ? 0.7 : 0.4);
                dryR += s * (n == 0 ? 0.4 : n == 1 ? 0.7 : 1.0);
                send += s * 0.6;
            }
        }

        // Arpeggio: sixteenth plucks over two octaves of the chord, with a ping-pong delay.
        double arpOut = 0;
        if (arpOn) {
            static const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            int octave = (step / 8) % 2 ? 12 : 0;
            int note = chord.tones[order[step % 8]] + octave;
            double hz = noteHz(note);
            double inc = hz / kRate;
            arp.phase += inc;
            if (arp.phase >= 1.0) arp.phase -= 1.0;
            double env = envelope(stepT, 0.003, 0.07);
            double cutoff = 800 + 3500 * env + 1500 * (0.5 + 0.5 * std::sin(t * 0.35));
            arpOut = arp.lp.process(square(arp.phase, inc), cutoff, 0.5) * env * 0.10;
            if (bar >= 88) arpOut *= 0.8;
        }
        {
            double dl = delayL[delayPos], dr = delayR[delayPos];
            delayL[delayPos] = arpOut + dr * 0.45;
            delayR[delayPos] = dl * 0.45;
            delayPos = (delayPos + 1) % delayL.size();
            dryL += arpOut * 0.8 + dl * 0.5;
            dryR += arpOut * 0.5 + dr * 0.5;
            send += arpOut * 0.3;
        }

        // Bass: eighth notes on the root, an octave jump on the off-beat of beat four.
        if (bassOn) {
            int eighth = (step / 2) % 8;
            int note = chord.root - 12 + (eighth == 7 ? 12 : 0);
            double hz = noteHz(note);
            double inc = hz / kRate;
            bass.phase += inc;
            if (bass.phase >= 1.0) bass.phase -= 1.0;
            bass.phase2 += inc * 0.5;
            if (bass.phase2 >= 1.0) bass.phase2 -= 1.0;
            double eT = std::fmod(t, kSixteenth * 2);
            double env = envelope(eT, 0.004, 0.16);
            double s = saw(bass.phase, inc) * 0.6 + std::sin(2 * kPi * bass.phase2) * 0.6;
            double b = bass.lp.process(s, 180 + 900 * env, 0.4) * env * 0.32;
            dryL += b;
            dryR += b;
        }

        // Kick on every beat.
        if (drums) {
            double env = std::exp(-beatT / 0.18);
            double hz = 45 + 110 * std::exp(-beatT / 0.03);
            kickPhase += hz / kRate;
            double k = std::sin(2 * kPi * kickPhase) * env * 0.55;
            if (beatT < 0.002) kickPhase = 0;
            dryL += k;
            dryR += k;
        }

        // Snare on beats two and four; hats on the off-beat eighths (every sixteenth in the climax).
        double n = noise.next();
        if (drums && (stepInBar == 4 || stepInBar == 12)) {
            double env = std::exp(-stepT / 0.09);
            double body = std::sin(2 * kPi * 185 * stepT) * std::exp(-stepT / 0.04);
            double s = (snareBp.process(n, 3500, 0.2) * 0.7 + body * 0.5) * env * 0.30;
            dryL += s * 0.9;
            dryR += s;
            send += s * 0.5;
        }
        {
            double hp = n - hatHp.process(n, 6000, 0.0);
            bool hit = hats && ((step % 4) == 2 || (climax && (step % 2) == 1));
            if (hit) {
                double decay = (climax && (step % 4) == 2) ? 0.09 : 0.03;
                double h = hp * std::exp(-stepT / decay) * 0.12;
                dryL += h * 0.6;
                dryR += h;
            }
        }

        // Riser: filtered noise sweeping up over the last two bars of the break.
        if (bar >= 54 && bar < 56) {
            double x = (t - 54 * kBar) / (2 * kBar);
            double r = riserLp.process(n, 300 + 8000 * x * x, 0.6) * x * 0.25;
            dryL += r;
            dryR += r;
            send += r;
        }

        // Lead: the phrase, an octave up in the second theme, with vibrato.
        if (leadOn) {
            const int* phrase = kLead[(bar / 2) % 4];
            int s = (step % 32);
            int note = 0;
            int start = s;
            while (start > 0 && phrase[start] == -1) --start;
            note = phrase[start];
            if (note > 0) {
                if (bar >= 56) note += 12;
                double noteT = t - (step - (s - start)) * kSixteenth;
                double vib = 1.0 + 0.004 * std::sin(2 * kPi * 5.5 * t) * smoothstep(0.15, 0.4, noteT);
                double hz = noteHz(note) * vib;
                double inc = hz / kRate;
                lead.phase += inc;
                if (lead.phase >= 1.0) lead.phase -= 1.0;
                double env = std::min(1.0, noteT / 0.01) * (0.7 + 0.3 * std::exp(-noteT / 0.2));
                double osc = saw(lead.phase, inc) * 0.6 + square(lead.phase, inc) * 0.3;
                double l = lead.lp.process(osc, 1800 + 2500 * std::exp(-noteT / 0.25), 0.35) * env * 0.12;
                dryL += l * 0.8;
                dryR += l * 0.8;
                send += l * 0.7;
            }
        }

        // Counter melody of the climax.
        if (climax) {
            int note = kCounter[(bar / 2) % 4][int(chordT / kBar * 2) % 4];
            double noteT = std::fmod(chordT, kBar / 2);
            double hz = noteHz(note);
            double inc = hz / kRate;
            counter.phase += inc;
            if (counter.phase >= 1.0) counter.phase -= 1.0;
            double env = std::min(1.0, noteT / 0.08);
            double c = counter.lp.process(saw(counter.phase, inc), 2500, 0.2) * env * 0.06;
            dryL += c * 0.5;
            dryR += c * 1.0;
            send += c;
        }

        double wetL = reverbL.process(send);
        double wetR = reverbR.process(send);
        left[i] = float(std::tanh((dryL + wetL * 0.8) * 1.1) * master);
        right[i] = float(std::tanh((dryR + wetR * 0.8) * 1.1) * master);
    }

    float peak = 0;
    for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    const float gain = peak > 0 ? 0.89f / peak : 1.0f;

    FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::fprintf(stderr, "musicgen: cannot write %s\n", argv[1]);
        return 1;
    }
    const uint32_t dataBytes = uint32_t(frames * 4);
    std::fwrite("RIFF", 1, 4, f);
    writeU32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    writeU32(f, 16);
    writeU16(f, 1);
    writeU16(f, 2);
    writeU32(f, kRate);
    writeU32(f, kRate * 4);
    writeU16(f, 4);
    writeU16(f, 16);
    std::fwrite("data", 1, 4, f);
    writeU32(f, dataBytes);
    std::vector<unsigned char> buf(frames * 4);
    for (size_t i = 0; i < frames; ++i) {
        int16_t l = int16_t(std::lrint(left[i] * gain * 32767.0f));
        int16_t r = int16_t(std::lrint(right[i] * gain * 32767.0f));
        buf[i * 4 + 0] = uint8_t(l);
        buf[i * 4 + 1] = uint8_t(uint16_t(l) >> 8);
        buf[i * 4 + 2] = uint8_t(r);
        buf[i * 4 + 3] = uint8_t(uint16_t(r) >> 8);
    }
    bool ok = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::fprintf(stderr, "musicgen: write to %s failed\n", argv[1]);
        return 1;
    }
    return 0;
}
