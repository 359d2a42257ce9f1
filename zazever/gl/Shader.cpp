/*
 * Compiles two GLSL sources, links them into a program and feeds that program its uniforms and
 * textures. Both public compile calls go through compile(), and link() attaches the two objects
 * they left behind, so it comes after both. Failures gather in m_log and clear m_ok. While
 * drawing, bind() empties the slot table, setTexture() fills it and unbind() walks it to release
 * the units.
 */
#include "zazever/gl/Shader.h"

#include "zazever/gl/Texture.h"
#include "zazever/base/VLMZazever.h"

#include <iostream>
#include <sstream>

namespace {

// Beyond the fixed-function units, Texture::bind's glEnable and glTexEnv would be GL errors.
const int kMaxTextureSlots = 8;

}  // namespace

// Needs a current GL context, since the slot count is queried here. A driver reporting 16 units
// gives 8 slots and one reporting 4 gives 4; with 0 the table is empty and setTexture ignores
// every unit.
Shader::Shader() : m_vertexShader(0), m_fragmentShader(0), m_program(0), m_ok(true)
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    if (units < 0) {
        units = 0;
    }
    m_textureSlots.assign(units < kMaxTextureSlots ? units : kMaxTextureSlots, nullptr);
}

Shader::~Shader()
{
    // Deleting the program detaches its shaders; objects never made are skipped, so a Shader
    // that failed before linking leaves no GL error behind.
    if (m_vertexShader != 0) {
        glDeleteShader(m_vertexShader);
    }
    if (m_fragmentShader != 0) {
        glDeleteShader(m_fragmentShader);
    }
    if (m_program != 0) {
        glDeleteProgram(m_program);
    }
}

// shader and stored refer to the members of one stage, so the new object and its text land there
// even when compiling fails. A failed object stays in its member until the next compile or the
// destructor deletes it.
bool Shader::compile(GLenum type, const std::string& source, GLuint& shader, std::string& stored)
{
    stored = source;
    // A recompile replaces the object; the old one lives on only as long as the old program
    // that has it attached.
    if (shader != 0) {
        glDeleteShader(shader);
    }
    shader = glCreateShader(type);
    const GLchar* sourceText = stored.c_str();
    glShaderSource(shader, 1, &sourceText, nullptr);
    glCompileShader(shader);

    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != 0) {
        return true;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length > 0) {
        std::vector<GLchar> text(size_t(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        m_log += text.data();
    }
    m_ok = false;
    return false;
}

bool Shader::compileVertexShader(const std::string& source)
{
    return compile(GL_VERTEX_SHADER, source, m_vertexShader, m_vertexSource);
}

bool Shader::compileFragmentShader(const std::string& source)
{
    return compile(GL_FRAGMENT_SHADER, source, m_fragmentShader, m_fragmentSource);
}

// Needs both shader objects made first. Uniform values belong to the program object, so after a
// relink they start from GL's defaults and must be set again. m_program names the new object even
// when linking fails; the return value tells the two cases apart.
bool Shader::link()
{
    if (m_program != 0) {
        glDeleteProgram(m_program);
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, m_vertexShader);
    glAttachShader(m_program, m_fragmentShader);
    glLinkProgram(m_program);

    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (linked != 0) {
        return true;
    }
    m_ok = false;
    GLint length = 0;
    glGetProgramiv(m_program, GL_INFO_LOG_LENGTH, &length);
    if (length > 0) {
        std::vector<GLchar> text(size_t(length) + 1, '\0');
        glGetProgramInfoLog(m_program, length, nullptr, text.data());
        m_log += text.data();
    } else {
        m_log += "Unknown error while linking shader pair";
    }
    return false;
}

// The old pointers are dropped because the textures belong to others: one destroyed since the last
// use must not be reached by the next unbind().
void Shader::bind()
{
    glUseProgram(m_program);
    clearTextureSlots();
}

void Shader::unbind()
{
    glUseProgram(0);
    unbindTextures();
}

// The slots keep their pointers afterwards, so the textures in them must stay alive until bind()
// or clearTextureSlots(): another call here would use them again.
void Shader::unbindTextures()
{
    for (size_t i = 0; i < m_textureSlots.size(); ++i) {
        if (m_textureSlots[i] != nullptr) {
            // Texture::unbind works on the active unit, so the slot's unit is selected first.
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            m_textureSlots[i]->unbind();
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

void Shader::clearTextureSlots()
{
    for (Texture*& slot : m_textureSlots) {
        slot = nullptr;
    }
}

// texture must not be null, and this shader must be in use: the location comes from m_program,
// while glUniform1i writes to whichever program is current.
void Shader::setTexture(int unit, const std::string& sampler, Texture* texture)
{
    if (unit < 0 || size_t(unit) >= m_textureSlots.size()) {
        return;
    }
    const GLint location = glGetUniformLocation(m_program, sampler.c_str());
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    texture->bind();
    // The sampler takes the unit's index, such as 2, not the enum GL_TEXTURE2. A sampler missing
    // from the program gives location -1, which GL ignores silently; the texture is still bound
    // and recorded.
    glUniform1i(location, unit);
    glActiveTexture(GL_TEXTURE0);
    m_textureSlots[unit] = texture;
}

void Shader::setTexture0(const std::string& sampler, Texture* texture)
{
    setTexture(0, sampler, texture);
}

void Shader::setTexture1(const std::string& sampler, Texture* texture)
{
    setTexture(1, sampler, texture);
}

void Shader::setTexture2(const std::string& sampler, Texture* texture)
{
    setTexture(2, sampler, texture);
}

void Shader::setTexture3(const std::string& sampler, Texture* texture)
{
    setTexture(3, sampler, texture);
}

GLint Shader::locate(const std::string& name, bool report)
{
    const GLint location = glGetUniformLocation(m_program, name.c_str());
    if (location == -1 && report) {
        VLMZazever::glError = true;
        std::cout << "Error: Uniform variable '" << name << "' not found!" << std::endl;
    }
    return location;
}

void Shader::setUniform1f(const std::string& name, float value)
{
    const GLint location = locate(name, true);
    if (location != -1) {
        glUniform1f(location, value);
    }
}

void Shader::setUniformInt(const std::string& name, int value)
{
    const GLint location = locate(name, true);
    if (location != -1) {
        glUniform1i(location, value);
    }
}

// GL_FALSE means no transposing: the values are read column by column, so values[3] is the top of
// the second column.
void Shader::setUniformMatrix3(const std::string& name, const float* values)
{
    const GLint location = locate(name, true);
    if (location != -1) {
        glUniformMatrix3fv(location, 1, GL_FALSE, values);
    }
}

void Shader::setUniformMatrix4(const std::string& name, const float* values)
{
    const GLint location = locate(name, true);
    if (location != -1) {
        glUniformMatrix4fv(location, 1, GL_FALSE, values);
    }
}

void Shader::setUniform2f(const std::string& name, float a, float b)
{
    const GLint location = locate(name, false);
    if (location != -1) {
        glUniform2f(location, a, b);
    }
}

void Shader::setUniform3f(const std::string& name, float a, float b, float c)
{
    const GLint location = locate(name, false);
    if (location != -1) {
        glUniform3f(location, a, b, c);
    }
}

void Shader::setUniform4f(const std::string& name, float a, float b, float c, float d)
{
    const GLint location = locate(name, false);
    if (location != -1) {
        glUniform4f(location, a, b, c, d);
    }
}

void Shader::setUniform2fv(const std::string& name, Vector2f value)
{
    const GLint location = locate(name, false);
    if (location != -1) {
        const GLfloat v[2] = {value.u, value.v};
        glUniform2fv(location, 1, v);
    }
}

void Shader::setUniform3fv(const std::string& name, Vector3f value)
{
    const GLint location = locate(name, false);
    if (location != -1) {
        // GL reads three floats starting at x, so y and z have to follow it directly in Vector3f.
        glUniform3fv(location, 1, &value.x);
    }
}

void Shader::setUniform4fv(const std::string& name, Vector4f value)
{
    const GLint location = locate(name, false);
    if (location != -1) {
        glUniform4fv(location, 1, value.getArray());
    }
}

std::string Shader::toString() const
{
    std::ostringstream s;
    s << "Shader(" << "vshader size = " << m_vertexSource.size()
      << ", fragshader size = " << m_fragmentSource.size() << ", pref=" << m_program
      << ", vref=" << m_vertexShader << ", fref=" << m_fragmentShader << ")";
    return s.str();
}
