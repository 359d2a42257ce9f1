#pragma once
// ParticleSystem: a grid of width x height particles kept in OpenGL array buffers (GL_STREAM_DRAW)
// and drawn as point sprites with additive blending.
//
// The effect that creates it owns it. It keeps no simulation: the owner writes the positions (and
// colours) every frame through mapVertices / mapColors, unmaps, then draws. Buffers are allocated
// at construction with undefined content. Particle k of every buffer belongs together; the grid
// shape means something only to the owner.
//
// An optional array takes part in drawing once its pointer is set, not by its creation flag:
// colours after the first mapColors (the pointer survives unmapColors, stale but marking the array
// as in use), texture coordinates after allocTexCoords. A failed map leaves the pointer null; the
// owner must not write through it. Main thread only, with the GL context current.
#include "zazever/base/OpenGL.h"
#include "zazever/base/Vector2f.h"

class Shader;
class Texture;

class ParticleSystem {
public:
    ParticleSystem(int width, int height, bool colors, bool velocities, bool texCoords,
                   bool startTimes);
    // All four optional buffers present or absent together.
    ParticleSystem(int width, int height, bool flag);
    ~ParticleSystem();

    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Point size := size / 100 * n: size is a percentage of n pixels (the target's width).
    void setPointSize(float size, int n);
    float getPointSize() const { return m_pointSize; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    // Map and unmap leave GL_ARRAY_BUFFER bound to the buffer in question.
    void mapVertices(GLenum access);
    void unmapVertices();
    void mapColors(GLenum access);
    void unmapColors();

    float* getVertices() { return m_positions; }      // 3 floats per particle, mapped memory
    float* getColors() { return m_colors; }           // 3 floats per particle, mapped memory
    float* getVelocities() { return m_velocities; }   // never set by the engine
    Vector2f* getTexCoords() { return m_texCoords; }  // owned, from allocTexCoords
    float* getStartTimes() { return m_startTimes; }   // never set by the engine

    // Allocates one (0, 0) pair per particle, once; later calls keep the first array.
    void allocTexCoords();

    // Size check of the buffer bound to target, with the registry's GL error check under
    // "VBO::validateBuffer". True when it holds at least one byte.
    bool validateBuffer(GLenum target, GLuint buffer);
    void createBuffers();

    // Draws every particle as a point with the arrays in use (see above); no state but the arrays.
    void render(Shader* shader);
    // The production's draw: additive blending without depth writes, the shader bound with
    // "Time", "PointSize" and the sprite texture on sampler "particle", point sprites sized by the
    // vertex program. Leaves blending, sprites and program point size off, depth writes on and
    // program 0 in use. shader and texture must not be null; neither is owned.
    void drawWithTime(Shader* shader, Texture* texture, float time);
    // drawWithTime without the "Time" uniform.
    void drawTextured(Shader* shader, Texture* texture);
    // The shader with "Time" around render: no blending, no sprite state.
    void drawWithShader(Shader* shader, float time);
    // Blending and sprite state around render, with whatever program the caller has in use.
    void drawPoints(Shader* shader);

    // Random positions near the origin, colours, velocities and start times, written into freshly
    // made buffers (the old ones are deleted). Uses rand().
    void randomize();

private:
    int count() const { return m_width * m_height; }
    // Generates, sizes and validates one stream buffer; the debug line names it.
    GLuint createBuffer(GLsizeiptr bytes, const char* label);
    void deleteBuffers();
    void draw(Shader* shader, Texture* texture, bool setTime, float time);
    void beginSprites();
    void endSprites();

    bool m_hasColors;
    bool m_hasVelocities;
    bool m_hasTexCoords;
    bool m_hasStartTimes;
    float* m_positions;     // mapped position buffer, null until mapVertices
    float* m_colors;        // mapped colour buffer, null until mapColors
    float* m_velocities;    // null: no operation sets it
    Vector2f* m_texCoords;  // owned, null until allocTexCoords
    float* m_startTimes;    // null: no operation sets it
    int m_width;            // particles per row
    int m_height;           // rows
    float m_pointSize;      // sent as "PointSize"
    GLuint m_positionBuffer;
    GLuint m_colorBuffer;
    GLuint m_velocityBuffer;
    GLuint m_startTimeBuffer;
    GLuint m_texCoordBuffer;
    GLint m_velocityLocation;   // "Velocity" in the last shader rendered with
    GLint m_startTimeLocation;  // "StartTime" in the last shader rendered with
    bool m_debug;               // prints buffer names and sizes; nothing sets it
};
