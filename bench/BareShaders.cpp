// BareShaders SHADER_DIR: rewrites every fragment shader in SHADER_DIR (a staged copy, never the
// sources) as the least work its pass could do: at most one texture fetch, of its first 2D
// sampler at the texture coordinates its vertex stage hands on, or else a constant colour.
// Its float and vector uniforms stay in use (added in at a negligible weight), so the effects
// set them without "not found" reports. Vertex stages, passes, geometry, blending and clears
// stay as they are, so ShowFrames over an archive of these shaders measures what the show's
// structure costs whatever its shaders do. bench/bare-passes.sh stages, packs and runs it.
// Copy.frag and particlesprite.frag are a single fetch already and are left alone.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The source with its "#include NAME" files appended (one level deep, as the shaders use them).
std::string withIncludes(const fs::path& dir, const std::string& source)
{
    std::string text = source;
    static const std::regex include(R"(#include (\S+))");
    for (std::sregex_iterator i(source.begin(), source.end(), include), end; i != end; ++i) {
        text += readFile(dir / (*i)[1].str());
    }
    return text;
}

// What the fragment stage can read its texture coordinates from: gl_TexCoord[0] when the vertex
// stage writes it, else the first vec2 varying, else nothing.
std::string textureCoordinates(const std::string& vertexText)
{
    if (std::regex_search(vertexText, std::regex(R"(gl_TexCoord\[0\]\s*=)"))) {
        return "gl_TexCoord[0].st";
    }
    std::smatch match;
    if (std::regex_search(vertexText, match, std::regex(R"(varying vec2 (\w+);)"))) {
        return match[1].str();
    }
    return "";
}

std::string bare(const std::string& fragmentText, const std::string& vertexText)
{
    struct Uniform {
        std::string type, name;
    };
    std::vector<Uniform> uniforms;
    static const std::regex declaration(R"(uniform (float|vec2|vec3|vec4|sampler1D|sampler2D) (\w+);)");
    for (std::sregex_iterator i(fragmentText.begin(), fragmentText.end(), declaration), end; i != end; ++i) {
        uniforms.push_back({(*i)[1].str(), (*i)[2].str()});
    }

    std::ostringstream out;
    std::string sampler, sum;
    for (const Uniform& u : uniforms) {
        if (u.type == "sampler1D") {
            continue;
        }
        out << "uniform " << u.type << " " << u.name << ";\n";
        if (u.type == "sampler2D") {
            if (sampler.empty()) {
                sampler = u.name;
            }
        } else {
            sum += (sum.empty() ? "" : " + ") + u.name + (u.type == "float" ? "" : ".x");
        }
    }
    // Vertex-stage uniforms reach the fragments only through varyings: keep those in use too, or
    // the linker drops the uniforms behind them.
    static const std::regex varying(R"(varying (float|vec2|vec3|vec4) (\w+);)");
    const std::string coordinates = textureCoordinates(vertexText);
    std::set<std::string> vertexUniforms;
    static const std::regex vertexUniform(R"(uniform (float|vec2|vec3|vec4) (\w+);)");
    for (std::sregex_iterator i(vertexText.begin(), vertexText.end(), vertexUniform), end; i != end; ++i) {
        vertexUniforms.insert((*i)[2].str());
    }
    for (std::sregex_iterator i(vertexText.begin(), vertexText.end(), varying), end; i != end; ++i) {
        const std::string type = (*i)[1].str(), name = (*i)[2].str();
        if (vertexUniforms.empty() && name != coordinates) {
            continue;
        }
        out << "varying " << type << " " << name << ";\n";
        if (!vertexUniforms.empty()) {
            sum += (sum.empty() ? "" : " + ") + name + (type == "float" ? "" : ".x");
        }
    }
    if (sum.empty()) {
        sum = "0.0";
    }
    out << "void main()\n{\n    gl_FragColor = ";
    if (!sampler.empty() && !coordinates.empty()) {
        out << "texture2D(" << sampler << ", " << coordinates << ")";
    } else {
        out << "vec4(0.3, 0.4, 0.5, 1.0)";
    }
    out << " + vec4(1e-20 * (" << sum << "));\n}\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::cerr << "usage: BareShaders SHADER_DIR (a staged copy: its fragment shaders are rewritten)\n";
        return 2;
    }
    const fs::path dir = argv[1];
    const std::set<std::string> single = {"Copy.frag", "particlesprite.frag"};
    int written = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const fs::path path = entry.path();
        if (path.extension() != ".frag" || single.count(path.filename().string()) != 0) {
            continue;
        }
        fs::path vertex = path;
        vertex.replace_extension(".vert");
        const std::string vertexText = fs::exists(vertex) ? withIncludes(dir, readFile(vertex)) : "";
        const std::string text = bare(withIncludes(dir, readFile(path)), vertexText);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        ++written;
    }
    std::cout << "BareShaders: " << written << " fragment shaders rewritten in " << dir.string() << "\n";
    return written > 0 ? 0 : 1;
}
