/*
 * Keeps per-particle data in separate OpenGL buffers and draws them together as points. The
 * constructor allocates the buffers; the owner then fills positions and colours through mapped
 * pointers, or randomize replaces the buffers with random content. The drawing methods set up
 * blending, sprite state or uniforms in different combinations, and they all end in render, which
 * attaches the arrays in use and issues the one draw call. A buffer has to be unmapped again
 * before it is drawn from.
 */
#include "zazever/gl/ParticleSystem.h"

#include "zazever/gl/Shader.h"
#include "zazever/gl/Texture.h"
#include "zazever/base/VLMZazever.h"

#include <cstdlib>
#include <iostream>
#include <vector>

// Buffer names start at 0, meaning no buffer, and the body then creates those the flags ask for.
// This needs the flags and the grid size already set.
ParticleSystem::ParticleSystem(int width, int height, bool colors, bool velocities,
                               bool texCoords, bool startTimes)
    : m_hasColors(colors),
      m_hasVelocities(velocities),
      m_hasTexCoords(texCoords),
      m_hasStartTimes(startTimes),
      m_positions(nullptr),
      m_colors(nullptr),
      m_velocities(nullptr),
      m_texCoords(nullptr),
      m_startTimes(nullptr),
      m_width(width),
      m_height(height),
      m_pointSize(100.0f),
      m_positionBuffer(0),
      m_colorBuffer(0),
      m_velocityBuffer(0),
      m_startTimeBuffer(0),
      m_texCoordBuffer(0),
      m_velocityLocation(-1),
      m_startTimeLocation(-1),
      m_debug(false)
{
    createBuffers();
}

ParticleSystem::ParticleSystem(int width, int height, bool flag)
    : ParticleSystem(width, height, flag, flag, flag, flag)
{
}

// Only the texture coordinates are heap memory of this object. The other pointers refer to memory
// mapped by OpenGL, which goes away with its buffer and must not be deleted.
ParticleSystem::~ParticleSystem()
{
    deleteBuffers();
    delete[] m_texCoords;
}

// Resetting each name to 0 makes a second call harmless and lets render see that the buffer is
// gone. Deleting a mapped buffer also unmaps it, so pointers from earlier maps become invalid.
void ParticleSystem::deleteBuffers()
{
    GLuint* names[] = {&m_positionBuffer, &m_colorBuffer, &m_velocityBuffer, &m_startTimeBuffer,
                       &m_texCoordBuffer};
    for (GLuint* name : names) {
        if (*name != 0) {
            glDeleteBuffers(1, name);
            *name = 0;
        }
    }
}

void ParticleSystem::setPointSize(float size, int n)
{
    // For example, size 2 with n = 1920 gives 2 / 100 * 1920 = 38.4.
    m_pointSize = size / 100.0f * n;
}

void ParticleSystem::mapVertices(GLenum access)
{
    glBindBuffer(GL_ARRAY_BUFFER, m_positionBuffer);
    m_positions = static_cast<float*>(glMapBuffer(GL_ARRAY_BUFFER, access));
}

void ParticleSystem::unmapVertices()
{
    glBindBuffer(GL_ARRAY_BUFFER, m_positionBuffer);
    glUnmapBuffer(GL_ARRAY_BUFFER);
}

void ParticleSystem::mapColors(GLenum access)
{
    glBindBuffer(GL_ARRAY_BUFFER, m_colorBuffer);
    // A failed map stores null here, which also makes render leave the colour array out until a
    // later map succeeds.
    m_colors = static_cast<float*>(glMapBuffer(GL_ARRAY_BUFFER, access));
}

void ParticleSystem::unmapColors()
{
    glBindBuffer(GL_ARRAY_BUFFER, m_colorBuffer);
    glUnmapBuffer(GL_ARRAY_BUFFER);
}

void ParticleSystem::allocTexCoords()
{
    if (m_texCoords == nullptr) {
        m_texCoords = new Vector2f[count()];
    }
}

bool ParticleSystem::validateBuffer(GLenum target, GLuint buffer)
{
    (void)buffer;  // the size asked for is that of the buffer bound to target
    // Starts at 0 so that a failed query, which writes nothing, counts as an empty buffer.
    GLint size = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    if (m_debug) {
        std::cout << "Buffer size = " << size << std::endl;
    }
    VLMZazever::checkGLError("VBO::validateBuffer");
    return size >= 1;
}

GLuint ParticleSystem::createBuffer(GLsizeiptr bytes, const char* label)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    // The null data pointer reserves the bytes without filling them.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    if (m_debug) {
        std::cout << label << name << std::endl;
    }
    // Must run before the unbinding below, because it asks about whatever buffer is bound to the
    // target.
    validateBuffer(GL_ARRAY_BUFFER, name);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return name;
}

// Overwrites the stored names without deleting the buffers behind them, so a repeated call needs
// deleteBuffers first, as in randomize. A 256 x 256 grid has 65536 particles, and its position
// buffer takes 65536 * 3 * 4 = 786432 bytes.
void ParticleSystem::createBuffers()
{
    const GLsizeiptr n = count();
    m_positionBuffer = createBuffer(n * 3 * sizeof(float), "VertexBuffer: ");
    if (m_hasTexCoords) {
        m_texCoordBuffer = createBuffer(n * 2 * sizeof(float), "TextureCoords: ");
    }
    if (m_hasColors) {
        m_colorBuffer = createBuffer(n * 3 * sizeof(float), "ColorBuffer: ");
    }
    if (m_hasVelocities) {
        m_velocityBuffer = createBuffer(n * 3 * sizeof(float), "VelocityBuffer: ");
    }
    if (m_hasStartTimes) {
        m_startTimeBuffer = createBuffer(n * sizeof(float), "StartBuffer: ");
    }
}

void ParticleSystem::render(Shader* shader)
{
    // An array is drawn only when it is in use and has a buffer to draw from: without one, the
    // pointer calls below would make OpenGL read client memory at address 0.
    const bool texCoords = m_texCoords != nullptr && m_texCoordBuffer != 0;
    const bool colors = m_colors != nullptr && m_colorBuffer != 0;
    bool startTimes = m_startTimes != nullptr && m_startTimeBuffer != 0;
    bool velocities = m_velocities != nullptr && m_velocityBuffer != 0;
    // Looked up on each draw because the location depends on the shader passed in. It is -1 when
    // the program has no such active attribute, and the array is then skipped, since -1 cast to
    // GLuint is no valid index.
    if (velocities) {
        m_velocityLocation = glGetAttribLocation(shader->getProgram(), "Velocity");
        velocities = m_velocityLocation >= 0;
    }
    if (startTimes) {
        m_startTimeLocation = glGetAttribLocation(shader->getProgram(), "StartTime");
        startTimes = m_startTimeLocation >= 0;
    }

    // Each pointer call records the buffer bound at that moment, so the bind has to come first.
    // With a buffer bound, the null pointer means byte offset 0 within it.
    glBindBuffer(GL_ARRAY_BUFFER, m_positionBuffer);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (texCoords) {
        glBindBuffer(GL_ARRAY_BUFFER, m_texCoordBuffer);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (colors) {
        glBindBuffer(GL_ARRAY_BUFFER, m_colorBuffer);
        glColorPointer(3, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_COLOR_ARRAY);
    }
    if (startTimes) {
        glBindBuffer(GL_ARRAY_BUFFER, m_startTimeBuffer);
        glVertexAttribPointer(GLuint(m_startTimeLocation), 1, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(GLuint(m_startTimeLocation));
    }
    if (velocities) {
        glBindBuffer(GL_ARRAY_BUFFER, m_velocityBuffer);
        glVertexAttribPointer(GLuint(m_velocityLocation), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(GLuint(m_velocityLocation));
    }

    glDrawArrays(GL_POINTS, 0, count());

    // An array left enabled would be read by the next draw call too. GL_ARRAY_BUFFER stays bound
    // to the last buffer used above.
    glDisableClientState(GL_VERTEX_ARRAY);
    if (texCoords) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (colors) {
        glDisableClientState(GL_COLOR_ARRAY);
    }
    if (velocities) {
        glDisableVertexAttribArray(GLuint(m_velocityLocation));
    }
    if (startTimes) {
        glDisableVertexAttribArray(GLuint(m_startTimeLocation));
    }
}

void ParticleSystem::beginSprites()
{
    // Constant, linear and quadratic factors: at distance 10 the sum is 1 + 0.01 * 100 = 2, so
    // fixed-function points shrink by the square root of 2. With a vertex shader in use, the size
    // it writes counts instead.
    static const GLfloat attenuation[3] = {1.0f, 0.0f, 0.01f};
    // The core entry point: OpenGL 2.0 is required anyway, and the ARB one may be missing.
    glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
    // Makes texture coordinates run across each point, so it shows a whole image. The setting
    // belongs to the active texture unit.
    glTexEnvf(GL_POINT_SPRITE, GL_COORD_REPLACE, 1.0f);
    glEnable(GL_POINT_SPRITE);
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
}

void ParticleSystem::endSprites()
{
    glDisable(GL_POINT_SPRITE);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
}

void ParticleSystem::draw(Shader* shader, Texture* texture, bool setTime, float time)
{
    glEnable(GL_BLEND);
    // Additive blending gives the same sum in any order, so particles need no sorting. Without
    // depth writes they can't hide one another, while a depth test the caller enabled still
    // applies.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    shader->bind();
    if (setTime) {
        shader->setUniform1f("Time", time);
    }
    shader->setTexture0("particle", texture);
    shader->setUniform1f("PointSize", m_pointSize);
    beginSprites();
    render(shader);
    endSprites();
    shader->unbind();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void ParticleSystem::drawWithTime(Shader* shader, Texture* texture, float time)
{
    draw(shader, texture, true, time);
}

void ParticleSystem::drawTextured(Shader* shader, Texture* texture)
{
    draw(shader, texture, false, 0.0f);
}

void ParticleSystem::drawWithShader(Shader* shader, float time)
{
    shader->bind();
    shader->setUniform1f("Time", time);
    render(shader);
    shader->unbind();
}

// Unlike draw, this leaves the depth mask alone and binds no program; the shader serves only for
// render's attribute lookups.
void ParticleSystem::drawPoints(Shader* shader)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    beginSprites();
    render(shader);
    endSprites();
    glDisable(GL_BLEND);
}

void ParticleSystem::randomize()
{
    const int n = count();
    const size_t particles = size_t(n);
    std::vector<float> positions(particles * 3), colors(particles * 3), velocities(particles * 3);
    std::vector<float> startTimes(particles);
    // r in [0, 1] whatever the platform's RAND_MAX (32767 on some, 2^31 - 1 on others).
    auto next = [] { return float(std::rand()) / float(RAND_MAX); };
    // Each group of three is drawn z first, so the values land in reverse order of drawing.
    auto triple = [&next](float* out, float scale, float bias) {
        out[2] = next() * scale + bias;
        out[1] = next() * scale + bias;
        out[0] = next() * scale + bias;
    };
    for (int k = 0; k < n; ++k) {
        triple(&positions[size_t(k) * 3], 0.01f, -0.005f);
        triple(&colors[size_t(k) * 3], 1.0f, 0.0f);
        // r = 0 gives -0.1 and r = 1 gives 0.1.
        triple(&velocities[size_t(k) * 3], 0.2f, -0.1f);  // (r - 0.5) / 5
        startTimes[size_t(k)] = next() * 100.0f;
    }
    if (m_debug) {
        std::cout << "Index = " << n << std::endl;
    }

    // The values go straight into new buffers: the mapped pointers may be stale, and there is no
    // other storage for velocities and start times.
    deleteBuffers();
    createBuffers();
    // The table copies the buffer names, so it can be built only after createBuffers has stored
    // the new ones.
    const std::pair<GLuint, const std::vector<float>*> uploads[] = {
        {m_positionBuffer, &positions},
        {m_colorBuffer, &colors},
        {m_velocityBuffer, &velocities},
        {m_startTimeBuffer, &startTimes}};
    for (const auto& upload : uploads) {
        // Name 0 marks an array that was not asked for at construction; its random values are
        // dropped.
        if (upload.first != 0) {
            glBindBuffer(GL_ARRAY_BUFFER, upload.first);
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(upload.second->size() * sizeof(float)),
                            upload.second->data());
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
