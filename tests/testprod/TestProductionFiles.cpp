/*
 * Writes the input files of the test production under a root folder: shaders, two TGA images, the
 * track data and, on request, an MP3. The images and tracks are assembled byte by byte in memory
 * and then written in one go. packTestProduction comes last, because it archives that tree and
 * then moves the loose files out of the way. Names, rows and aliases here must match what
 * TestProduction defines.
 */
#include "tests/testprod/TestProductionFiles.h"

#include "tests/support/TestArchive.h"
#include "tests/support/TestMusic.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zztest {

namespace {

// Little-endian records of the track data, built by hand so that the reader is checked against
// the format rather than against its own writer.
class Bytes {
public:
    // Going through uint32_t makes the shifts well defined for negative values, and the byte order
    // does not depend on the host. Returning *this lets a record be written as one chain.
    Bytes& i32(int32_t v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            m_data += static_cast<char>((u >> (8 * i)) & 0xff);
        return *this;
    }
    // Stores the bit pattern of the float, not a converted number: 0.5f is 0x3F000000 and goes out
    // as 00 00 00 3F.
    Bytes& f32(float v)
    {
        uint32_t u;
        static_assert(sizeof u == sizeof v, "float is 32 bits");
        std::memcpy(&u, &v, sizeof u);
        return i32(static_cast<int32_t>(u));
    }
    Bytes& str(const std::string& s)
    {
        m_data += s;
        m_data += '\0';
        return *this;
    }
    Bytes& raw(const std::string& s)
    {
        m_data += s;
        return *this;
    }
    int32_t size() const { return static_cast<int32_t>(m_data.size()); }
    const std::string& data() const { return m_data; }

private:
    std::string m_data;
};

struct StartStopKey {
    uint32_t row;
    int32_t state;       // 1 START, 0 STOP
    std::string target;  // START only; empty for the screen
};

struct ValueKey {
    uint32_t row;
    int32_t mode;
    float value;
};

// Collects two streams side by side: the records themselves and an index that gives each record's
// name and starting offset. Both stay in step because each record begins with a call to entry.
class TrackData {
public:
    void startStop(const std::string& alias, int32_t priority, const std::vector<StartStopKey>& keys)
    {
        entry(alias + ".track");
        m_data.i32(priority).i32(static_cast<int32_t>(keys.size()));
        for (const StartStopKey& key : keys) {
            m_data.i32(static_cast<int32_t>(key.row)).i32(key.state);
            // A STOP key has no target string, not even an empty one, so it takes 8 bytes while a
            // START key for the screen takes 9.
            if (key.state == 1)
                m_data.str(key.target);
        }
    }
    void parameter(const std::string& alias, const std::string& name, const std::vector<ValueKey>& keys)
    {
        entry(alias + "." + name + ".track");
        m_data.i32(static_cast<int32_t>(keys.size()));
        for (const ValueKey& key : keys)
            m_data.i32(static_cast<int32_t>(key.row)).i32(key.mode).f32(key.value);
    }
    // The count leads the index but is known only at the end, so it is put in front when the index
    // is asked for.
    std::string index() const { return Bytes().i32(m_count).raw(m_index.data()).data(); }
    const std::string& data() const { return m_data.data(); }

private:
    void entry(const std::string& name)
    {
        // The offset is the data size so far, so this must run before the record's first byte is
        // added. For the matched tracks, "fill.track" is at 0 and takes 8 + 9 + 8 = 25 bytes,
        // which puts "fill.red.track" at 25 and, 28 bytes later, "fill.green.track" at 53.
        m_index.str(name).i32(m_data.size());
        ++m_count;
    }
    Bytes m_index;
    Bytes m_data;
    int32_t m_count = 0;
};

// Uncompressed true-colour TGA, bottom-up rows of BGR(A) pixels.
std::string tga(int width, int height, int bits, const std::vector<uint8_t>& pixels)
{
    // Starting from zeros leaves the fields not set below at 0: no image ID, no colour map, origin
    // at the bottom left.
    std::string header(18, '\0');
    header[2] = 2;
    header[12] = static_cast<char>(width & 0xff);
    header[13] = static_cast<char>(width >> 8);
    header[14] = static_cast<char>(height & 0xff);
    header[15] = static_cast<char>(height >> 8);
    header[16] = static_cast<char>(bits);
    // The low bits of this byte give the number of alpha bits per pixel, 8 for BGRA and none for
    // BGR.
    header[17] = bits == 32 ? 8 : 0;
    return header + std::string(pixels.begin(), pixels.end());
}

std::string checkerImage()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Pixels with an even x + y are black, so the bottom left corner is black. Equal
            // channels make the BGR order irrelevant.
            const uint8_t v = ((x + y) % 2) ? 255 : 0;
            pixels.insert(pixels.end(), {v, v, v});
        }
    }
    return tga(4, 4, 24, pixels);
}

std::string rampImage()
{
    std::vector<uint8_t> pixels;
    for (int x = 0; x < 8; ++x) {
        // Eight opaque grey steps from 0 to 224; 7 * 32 still fits in a byte.
        const uint8_t v = static_cast<uint8_t>(x * 32);
        pixels.insert(pixels.end(), {v, v, v, 255});
    }
    return tga(8, 1, 32, pixels);
}

// Name and text of each file. The vertex shaders reach toClip through two levels of include,
// common.glsl and then transform.glsl, and fill.frag has CRLF line ends while the others use LF,
// so both cases pass through the loader.
const char* const kShaders[][2] = {
    {"fill.vert",
     "// A flat colour over the whole target.\n"
     "#include common.glsl\n"
     "void main()\n"
     "{\n"
     "    gl_Position = toClip(gl_Vertex);\n"
     "}\n"},
    {"fill.frag",
     "uniform vec3 color;\r\n"
     "void main()\r\n"
     "{\r\n"
     "    gl_FragColor = vec4(color, 1.0);\r\n"
     "}\r\n"},
    {"textured.vert",
     "#include common.glsl\n"
     "varying vec2 uv;\n"
     "void main()\n"
     "{\n"
     "    uv = gl_MultiTexCoord0.xy;\n"
     "    gl_Position = toClip(gl_Vertex);\n"
     "}\n"},
    {"textured.frag",
     "#include sampling.glsl\n"
     "varying vec2 uv;\n"
     "void main()\n"
     "{\n"
     "    gl_FragColor = sampleScaled(uv);\n"
     "}\n"},
    {"common.glsl",
     "#include transform.glsl\n"},
    {"transform.glsl",
     "vec4 toClip(vec4 v)\n"
     "{\n"
     "    return gl_ModelViewProjectionMatrix * v;\n"
     "}\n"},
    {"sampling.glsl",
     "uniform sampler2D image;\n"
     "uniform float scale;\n"
     "vec4 sampleScaled(vec2 uv)\n"
     "{\n"
     "#if defined(TEXTURED) && defined(SCALE_UV)\n"
     "    return texture2D(image, uv * scale);\n"
     "#else\n"
     "    return vec4(1.0, 0.0, 1.0, 1.0);\n"
     "#endif\n"
     "}\n"},
};

}  // namespace

std::string makeScratchDir()
{
    // mkdtemp replaces the X characters in place, so this must be a writable array. The result is
    // copied into a string before the array goes away.
    char pattern[] = "/tmp/zz-testprod-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return dir;
}

bool writeShaderFile(const std::string& root, const std::string& name, const std::string& text)
{
    return writeTestFile(root + "/resources/shaders/" + name, text);
}

bool writeTestTracks(const std::string& root, bool mismatched)
{
    TrackData tracks;
    if (mismatched)
        tracks.startStop("fill", 5, {{0, 1, ""}, {10, 1, ""}, {30, 0, ""}});
    else
        tracks.startStop("fill", 5, {{0, 1, ""}, {30, 0, ""}});
    tracks.parameter("fill", "red", {{0, 0, 0.0f}, {20, 0, 1.0f}});
    tracks.parameter("fill", "green", {{0, 3, 0.5f}});
    // The target names the FBO that TestProduction adds, so this effect draws there instead of to
    // the screen.
    tracks.startStop("picture", 1, {{0, 1, "offscreen"}, {30, 0, ""}});
    tracks.parameter("picture", "scale", {{0, 0, 1.0f}});
    // Data for an instance that is created disabled: the loader must not read it.
    tracks.startStop("spare", 0, {{0, 1, ""}, {10, 0, ""}});
    const std::string dir = root + "/resources/tracks/";
    return writeTestFile(dir + "index.list", tracks.index()) && writeTestFile(dir + "track.data", tracks.data());
}

bool writeTestProductionFiles(const std::string& root, bool withMusic)
{
    for (const auto& shader : kShaders) {
        if (!writeShaderFile(root, shader[0], shader[1]))
            return false;
    }
    if (!writeTestFile(root + "/resources/graphics/checker.tga", checkerImage()) ||
        !writeTestFile(root + "/resources/graphics/ramp.tga", rampImage()))
        return false;
    if (!writeTestTracks(root))
        return false;
    // Without music the encoder is not run at all, so such a test does not need lame.
    return !withMusic || makeTestMusic(root + "/resources/sound/test.mp3", 2000);
}

bool packTestProduction(const std::string& root)
{
    // The folder holds nothing but resources/ yet, so the entries are exactly "resources/...".
    if (!buildTestArchive(root, root + "/resources.7z"))
        return false;
    // Once the folder is renamed, nothing can be read from resources/ on disk, so a run that
    // succeeds has used the archive. A second call on the same root fails here, as resources/ is
    // gone.
    return std::rename((root + "/resources").c_str(), (root + "/loose").c_str()) == 0;
}

}  // namespace zztest
