// imagegen: draws every image of the show into a folder, as 8-bit RGB or RGBA PNG files.
//
//   imagegen OUTDIR
//
// The same build always writes the same bytes: all noise comes from seeded generators and the
// text is set with FreeType from the DejaVu fonts. Images are written top row first, as any
// viewer shows them, except the two loading-screen images, which the loading screen draws with
// their first stored row at the top of the screen and which are therefore written upside down.
#include "Canvas.h"
#include "TextRenderer.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr float kPi = 3.14159265f;

// Deterministic value noise on a periodic lattice, so textures drawn with it tile seamlessly.
class PeriodicNoise {
public:
    PeriodicNoise(int period, uint32_t seed) : m_period(period), m_values(size_t(period) * period)
    {
        uint32_t s = seed;
        for (float& v : m_values) {
            s = s * 1664525u + 1013904223u;
            v = float(s >> 8) / float(1 << 24);
        }
    }
    // Smooth noise in [0, 1] at (x, y) in lattice units.
    float at(float x, float y) const
    {
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        float fx = x - x0, fy = y - y0;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        float a = lattice(x0, y0), b = lattice(x0 + 1, y0);
        float c = lattice(x0, y0 + 1), d = lattice(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
    }
    // Fractal sum of octaves at u, v in [0, 1): still periodic over the unit square.
    float fbm(float u, float v, int octaves) const
    {
        float sum = 0, amp = 0.5f, norm = 0;
        float scale = float(m_period) / float(1 << (octaves - 1));
        for (int o = 0; o < octaves; ++o) {
            sum += at(u * scale, v * scale) * amp;
            norm += amp;
            amp *= 0.5f;
            scale *= 2;
        }
        return sum / norm;
    }

private:
    float lattice(int x, int y) const
    {
        x = ((x % m_period) + m_period) % m_period;
        y = ((y % m_period) + m_period) % m_period;
        return m_values[size_t(y) * m_period + x];
    }
    int m_period;
    std::vector<float> m_values;
};

struct Random {
    uint32_t s;
    explicit Random(uint32_t seed) : s(seed) {}
    float next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s >> 8) / float(1 << 24);
    }
};

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float smoothstep(float a, float b, float x)
{
    float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

bool save(const Canvas& c, const std::string& dir, const char* name, bool flip = false)
{
    std::string path = dir + "/" + name;
    if (!c.writePng(path, flip)) {
        std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

Canvas oceanSurface()
{
    Canvas c(256, 256, 3);
    PeriodicNoise n(8, 11), cells(16, 12);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float u = x / 256.0f, v = y / 256.0f;
            float base = n.fbm(u, v, 4);
            float caustic = std::pow(1.0f - std::fabs(cells.fbm(u, v, 3) * 2 - 1), 6.0f);
            float r = 0.05f + 0.25f * base + 0.55f * caustic;
            float g = 0.30f + 0.35f * base + 0.60f * caustic;
            float b = 0.45f + 0.30f * base + 0.50f * caustic;
            c.set(x, y, {r, g, b, 1});
        }
    return c;
}

// A tiling normal map from a periodic height field; `period` sets the size of the waves.
Canvas waveNormals(int period, uint32_t seed, float strength)
{
    const int size = 256;
    PeriodicNoise n(period, seed);
    std::vector<float> h(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) h[y * size + x] = n.fbm(x / float(size), y / float(size), 3);
    Canvas c(size, size, 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            auto H = [&](int xx, int yy) { return h[((yy + size) % size) * size + (xx + size) % size]; };
            float dx = (H(x + 1, y) - H(x - 1, y)) * strength;
            float dy = (H(x, y + 1) - H(x, y - 1)) * strength;
            float len = std::sqrt(dx * dx + dy * dy + 1);
            c.set(x, y, {(-dx / len) * 0.5f + 0.5f, (-dy / len) * 0.5f + 0.5f, (1 / len) * 0.5f + 0.5f, 1});
        }
    return c;
}

// The frame laid over the finished picture. Only the top-left 960 x 540 of the 1024 x 1024 image
// is shown (stretched over the viewport); alpha 0 leaves the picture untouched.
Canvas frameOverlay(const TextRenderer& text)
{
    Canvas c(1024, 1024, 4);
    const int W = 960, H = 540;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float u = (x + 0.5f) / W, v = (y + 0.5f) / H;
            float dx = (u - 0.5f) * 1.78f, dy = v - 0.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            float vignette = smoothstep(0.55f, 1.0f, d) * 0.65f;
            float a = vignette;
            float lum = 0;
            // thin light lines inset from the edges, with corner brackets
            int inset = 18;
            bool hLine = (y == inset || y == H - 1 - inset) && (x < 90 || x > W - 91);
            bool vLine = (x == inset || x == W - 1 - inset) && (y < 70 || y > H - 71);
            if ((hLine || vLine) && x >= inset && x <= W - 1 - inset && y >= inset && y <= H - 1 - inset) {
                a = 0.75f;
                lum = 0.9f;
            }
            c.set(x, y, {lum, lum, lum, a});
        }
    text.draw(c, "BRIVANE", TextRenderer::Bold, 14, W - 118, H - 30, {0.85f, 0.85f, 0.85f, 0.55f});
    return c;
}

Canvas colorNoise()
{
    Canvas c(256, 256, 3);
    Random r(2024);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) c.set(x, y, {r.next(), r.next(), r.next(), 1});
    return c;
}

// Gaussian weights by distance from the centre tap: texel j holds exp(-j^2 / (2 sigma^2)).
Canvas gaussianKernel()
{
    Canvas c(8, 1, 3);
    for (int j = 0; j < 8; ++j) {
        float w = std::exp(-(j * j) / (2.0f * 3.0f * 3.0f));
        c.set(j, 0, {w, w, w, 1});
    }
    return c;
}

// A tone curve: an S-shaped response with cool shadows and warm highlights.
Canvas thresholdCurve()
{
    Canvas c(256, 1, 3);
    for (int i = 0; i < 256; ++i) {
        float x = i / 255.0f;
        float s = x * x * (3 - 2 * x);
        float curve = 0.35f * x + 0.65f * s;
        c.set(i, 0, {clamp01(curve * 1.03f), clamp01(curve), clamp01(curve * 0.97f + 0.03f * (1 - x)), 1});
    }
    return c;
}

enum class Sprite { Light, Particle, Black, Puff };

Canvas sprite(Sprite kind)
{
    const int size = 64;
    Canvas c(size, size, 4);
    PeriodicNoise n(8, 77);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float fall = clamp01(1 - r);
            RGBAf p{1, 1, 1, 0};
            switch (kind) {
            case Sprite::Light:
                p.a = fall * fall;
                break;
            case Sprite::Particle:
                p.a = clamp01(std::pow(fall, 2.5f) + 0.8f * std::pow(fall, 12.0f));
                break;
            case Sprite::Black:
                p = {0, 0, 0, fall * fall};
                break;
            case Sprite::Puff: {
                float cloud = n.fbm((x + 0.5f) / size, (y + 0.5f) / size, 3);
                p.a = clamp01(fall * fall * (0.4f + cloud) * 1.2f);
                float g = 0.75f + 0.25f * cloud;
                p.r = p.g = p.b = g;
                break;
            }
            }
            c.set(x, y, p);
        }
    return c;
}

// Velocity images: the red channel (copied to green and blue) holds 0.5 + velocity / 2. Each pair
// comes from one periodic stream function, so u and v of a pair make a divergence-free flow.
enum class Flow { Swirl, Curl, Drift };

Canvas velocity(Flow flow, bool vComponent)
{
    const int size = 64;
    Canvas c(size, size, 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            float vx = 0, vy = 0;
            switch (flow) {
            case Flow::Swirl: {  // one vortex around the centre, fading towards the edges
                float dx = u - 0.5f, dy = v - 0.5f;
                float r = std::sqrt(dx * dx + dy * dy);
                float s = std::exp(-r * r * 12) * 2.2f;
                vx = -dy * s;
                vy = dx * s;
                break;
            }
            case Flow::Curl:  // psi = sin(2 pi x) sin(2 pi y): four counter-rotating cells
                vx = 0.35f * std::sin(2 * kPi * u) * std::cos(2 * kPi * v);
                vy = -0.35f * std::cos(2 * kPi * u) * std::sin(2 * kPi * v);
                break;
            case Flow::Drift:  // psi = y * 0.3 + 0.08 sin(4 pi x): rising flow with waves
                vx = 0.3f;
                vy = -0.08f * 4 * kPi * std::cos(4 * kPi * u) * 0.3f;
                break;
            }
            float value = 0.5f + 0.5f * (vComponent ? vy : vx);
            c.set(x, y, {value, value, value, 1});
        }
    return c;
}

// A credit logo: the name in white with a soft glow, on a transparent 1024 x 128 strip.
Canvas creditLogo(const TextRenderer& text, const char* name, const char* subtitle)
{
    Canvas c(1024, 128, 4);
    Canvas glyphs(1024, 128, 4);
    text.drawCentered(glyphs, name, TextRenderer::Bold, 96, 512, subtitle ? 86 : 100, {1, 1, 1, 1});
    if (subtitle) text.drawCentered(glyphs, subtitle, TextRenderer::Regular, 22, 512, 118, {0.8f, 0.9f, 1, 1});
    Canvas glow = glyphs.blurredAlpha(6);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 1024; ++x) {
            RGBAf g = glyphs.get(x, y), h = glow.get(x, y);
            float a = clamp01(g.a + h.a * 0.6f);
            float lum = a > 0 ? clamp01((g.a + h.a * 0.6f * 0.55f) / a) : 0;
            c.set(x, y, {lum * (a > 0 ? g.r * g.a + (1 - g.a) * 0.6f : 0), lum * (a > 0 ? g.g * g.a + (1 - g.a) * 0.8f : 0),
                         lum * (a > 0 ? g.b * g.a + (1 - g.a) : 0), a});
        }
    return c;
}

// A density logo for the fluid: the name in colour on black, 256 x 256.
Canvas densityLogo(const TextRenderer& text, const char* name, RGBAf colour)
{
    Canvas glyphs(256, 256, 4);
    int size = std::string(name).size() > 5 ? 40 : 56;
    text.drawCentered(glyphs, name, TextRenderer::Bold, size, 128, 128 + size / 3, {1, 1, 1, 1});
    Canvas glow = glyphs.blurredAlpha(10);
    Canvas c(256, 256, 3);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float k = clamp01(glyphs.get(x, y).a + glow.get(x, y).a * 0.8f);
            c.set(x, y, {colour.r * k, colour.g * k, colour.b * k, 1});
        }
    return c;
}

// The loading screen: a dark backdrop with the title and an empty bar, and the same picture with
// the bar filled, which the loading screen reveals from left to right.
Canvas loader(const TextRenderer& text, bool filled)
{
    const int W = 1024, H = 576;
    Canvas c(W, H, 3);
    PeriodicNoise n(8, 5);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float u = x / float(W), v = y / float(H);
            float haze = n.fbm(u, v * 0.5625f, 4);
            float d = std::sqrt((u - 0.5f) * (u - 0.5f) * 3 + (v - 0.45f) * (v - 0.45f));
            float k = (0.16f - 0.12f * d) + 0.06f * haze;
            c.set(x, y, {k * 0.5f, k * 0.9f, k * 1.2f, 1});
        }
    text.drawCentered(c, "BRIVANE", TextRenderer::Bold, 96, W / 2, 300, {0.85f, 0.95f, 1, 1});
    text.drawCentered(c, "a Vellmar production", TextRenderer::Regular, 22, W / 2, 345, {0.55f, 0.7f, 0.8f, 1});
    const int barY0 = 420, barY1 = 436;
    for (int y = barY0 - 2; y <= barY1 + 2; ++y)
        for (int x = 0; x < W; ++x) {
            bool edge = y == barY0 - 2 || y == barY1 + 2;
            if (edge) c.set(x, y, {0.35f, 0.5f, 0.6f, 1});
            else if (filled) {
                float glowY = 1 - std::fabs((y - (barY0 + barY1) / 2.0f) / 10.0f);
                float g = 0.55f + 0.45f * glowY;
                c.set(x, y, {0.35f * g, 0.85f * g, 1.0f * g, 1});
            }
        }
    if (filled) text.drawCentered(c, "loading", TextRenderer::Regular, 18, W / 2, 470, {0.6f, 0.85f, 1, 1});
    return c;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: imagegen OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    TextRenderer text;
    if (!text.ok()) {
        std::fprintf(stderr, "imagegen: %s\n", text.error().c_str());
        return 1;
    }

    struct Logo {
        const char* file;
        const char* small;
        const char* name;
        const char* subtitle;
        RGBAf colour;
    };
    const Logo logos[] = {
        {"Tesk.png", "TeskSmall.png", "TESK", "code", {0.2f, 0.8f, 1.0f, 1}},
        {"Mulo.png", "MuloSmall.png", "MULO", "music", {1.0f, 0.55f, 0.15f, 1}},
        {"Uvok.png", "UvokSmall.png", "UVOK", "graphics", {0.4f, 1.0f, 0.45f, 1}},
        {"Kestrim.png", "KestrimSmall.png", "KESTRIM", "direction", {1.0f, 0.3f, 0.6f, 1}},
        {"VellmarLogo.png", "VellmarLogoSmall.png", "VELLMAR", nullptr, {0.85f, 0.75f, 1.0f, 1}},
        {"BrivaneLogo.png", "BrivaneLogoSmall.png", "BRIVANE", nullptr, {1.0f, 0.9f, 0.5f, 1}},
    };

    bool ok = true;
    ok &= save(oceanSurface(), dir, "OceanSurface.png");
    ok &= save(waveNormals(4, 101, 28.0f), dir, "Waves1Normals.png");
    ok &= save(waveNormals(8, 202, 18.0f), dir, "Waves2Normals.png");
    ok &= save(waveNormals(16, 303, 10.0f), dir, "Waves3Normals.png");
    ok &= save(frameOverlay(text), dir, "FrameOverlay.png");
    ok &= save(colorNoise(), dir, "Noise.png");
    ok &= save(gaussianKernel(), dir, "Kernel.png");
    ok &= save(thresholdCurve(), dir, "Threshold.png");
    ok &= save(sprite(Sprite::Light), dir, "light.png");
    ok &= save(sprite(Sprite::Particle), dir, "Particle.png");
    ok &= save(sprite(Sprite::Black), dir, "ParticleBlack.png");
    ok &= save(sprite(Sprite::Puff), dir, "Puff.png");
    ok &= save(velocity(Flow::Drift, false), dir, "Velocities.png");
    ok &= save(velocity(Flow::Drift, true), dir, "Velocities2.png");
    ok &= save(velocity(Flow::Swirl, false), dir, "Velocities3.png");
    ok &= save(velocity(Flow::Swirl, true), dir, "Velocities4.png");
    ok &= save(velocity(Flow::Curl, false), dir, "Velocities5.png");
    ok &= save(velocity(Flow::Curl, true), dir, "Velocities6.png");
    for (const Logo& l : logos) {
        ok &= save(creditLogo(text, l.name, l.subtitle), dir, l.file);
        ok &= save(densityLogo(text, l.name, l.colour), dir, l.small);
    }
    ok &= save(loader(text, false), dir, "Loader1.png", true);
    ok &= save(loader(text, true), dir, "Loader2.png", true);
    return ok ? 0 : 1;
}
