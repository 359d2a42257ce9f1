#pragma once
// Shader: one GLSL program linked from a vertex and a fragment shader, with uniform setters by
// name and a table of the textures bound for it per texture unit.
//
// The resource loader creates it, compiles the vertex then the fragment source, links, and on
// failure builds its message from getLog(); the shader pool owns it until shutdown. Compiling or
// linking again (the loader's reload) replaces the GL objects; the log keeps growing.
//
// Usage every frame: bind(); setTexture / setUniform*; draw; unbind(). The setters act on the
// current program, so bind first. Uniform locations are looked up by name on every call.
// Missing uniforms: the reporting setters (setUniform1f, setUniformInt, setUniformMatrix3/4) print
// "Error: Uniform variable '<name>' not found!" and set VLMZazever::glError; the others skip it
// silently. A uniform the linker dropped because nothing uses it counts as missing.
//
// Nothing is printed by compiling or linking. Main thread only.
#include "zazever/base/OpenGL.h"
#include "zazever/base/Vector2f.h"
#include "zazever/base/Vector3f.h"
#include "zazever/base/Vector4f.h"

#include <string>
#include <vector>

class Texture;

class Shader {
public:
    Shader();
    ~Shader();

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // False on a compile error, with the driver's log appended to getLog().
    bool compileVertexShader(const std::string& source);
    bool compileFragmentShader(const std::string& source);
    // False on a link error, with the driver's log (or "Unknown error while linking shader pair")
    // appended to getLog().
    bool link();
    std::string getLog() const { return m_log; }
    // False once any compile or link has failed (a later success does not reset it).
    bool isOk() const { return m_ok; }
    GLuint getProgram() const { return m_program; }

    // Uses the program and forgets the textures of the previous use (nothing is unbound).
    void bind();
    // Stops using the program and unbinds the textures set since bind().
    void unbind();
    // Unbinds the texture of every filled slot on its unit; GL_TEXTURE0 is left active.
    void unbindTextures();
    void clearTextureSlots();

    // Binds texture on unit and points the sampler at it; GL_TEXTURE0 is left active. Units at or
    // above the slot count (GL_MAX_TEXTURE_IMAGE_UNITS, at most 8) are ignored. texture is not
    // owned: it belongs to its pool or FBO.
    void setTexture(int unit, const std::string& sampler, Texture* texture);
    void setTexture0(const std::string& sampler, Texture* texture);
    void setTexture1(const std::string& sampler, Texture* texture);
    void setTexture2(const std::string& sampler, Texture* texture);
    void setTexture3(const std::string& sampler, Texture* texture);

    // Reporting setters.
    void setUniform1f(const std::string& name, float value);
    // An int or sampler uniform, through glUniform1i: GL refuses a float upload to those.
    void setUniformInt(const std::string& name, int value);
    void setUniformMatrix3(const std::string& name, const float* values);  // 9 floats
    void setUniformMatrix4(const std::string& name, const float* values);  // 16 floats
    // Silent setters.
    void setUniform2f(const std::string& name, float a, float b);
    void setUniform3f(const std::string& name, float a, float b, float c);
    void setUniform4f(const std::string& name, float a, float b, float c, float d);
    void setUniform2fv(const std::string& name, Vector2f value);
    void setUniform3fv(const std::string& name, Vector3f value);
    void setUniform4fv(const std::string& name, Vector4f value);

    // "Shader(vshader size = N, fragshader size = N, pref=P, vref=V, fref=F)"
    std::string toString() const;

private:
    bool compile(GLenum type, const std::string& source, GLuint& shader, std::string& stored);
    // The location of name in the program; -1 prints the missing-uniform line when report is set.
    GLint locate(const std::string& name, bool report);

    std::string m_vertexSource;
    std::string m_fragmentSource;
    GLuint m_vertexShader;    // 0 until compiled
    GLuint m_fragmentShader;  // 0 until compiled
    GLuint m_program;         // 0 until linked
    bool m_ok;                // false after any failed compile or link
    std::string m_log;        // compile and link logs, in order
    std::vector<Texture*> m_textureSlots;  // per unit, not owned: set since the last bind()
};
