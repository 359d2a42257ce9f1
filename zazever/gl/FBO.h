#pragma once
// FBO: an off-screen render target, one EXT framebuffer object with one or more colour textures
// and an optional depth texture, all of the same size.
//
// A null FBO pointer stands for the screen throughout the engine, so most operations come twice:
// a member, and a static form taking an FBO pointer that does the screen's part (or nothing, or a
// null result) for null.
//
// The resource definition creates the show's FBOs and hands them to the FBO pool, which owns them
// until shutdown. An FBO owns its textures: a texture taken with getTexture is valid only while
// the FBO lives.
//
// Bind cache: FBO::currentFBO is the framebuffer last bound through bind() (0 for the screen), and
// bind() does nothing when asked for what the cache holds. Every framebuffer switch must therefore
// go through bind(); construction and addColorTexture/addDepthTexture bind directly but put back
// the binding they found.
//
// Dirty/clear protocol: an effect that draws into an FBO marks it with setDirty; after all effects
// the FBO pool clears every dirty FBO with bindAndClear and binds the screen. An FBO never marked
// keeps its content from frame to frame.
#include "zazever/base/OpenGL.h"

#include <string>
#include <vector>

class Texture;

class FBO {
public:
    // The show's form: colour texture 0 with the given internal format (its pixel format is always
    // GL_RGBA; format and type are ignored), plus a 24-bit depth texture when depth is set. The
    // stencil flag is only shown by toString (no stencil attachment is made). Checks the status
    // once, which prints a line when incomplete.
    FBO(int width, int height, bool depth, bool stencil, GLint internalFormat, GLenum format,
        GLenum type);
    // Size only: no textures, not complete; add them with addColorTexture / addDepthTexture.
    FBO(int width, int height);
    ~FBO();

    FBO(const FBO&) = delete;
    FBO& operator=(const FBO&) = delete;

    void addColorTexture(GLint internalFormat, GLenum format);
    void addDepthTexture(GLint internalFormat, GLenum format);

    // Binds the framebuffer and sets the viewport to its size, unless it is already bound (cache).
    // With two or more colour textures also selects all of them as draw buffers.
    void bind();
    // bind, clear colour (and depth when there is a depth texture), not dirty any more.
    void bindAndClear();
    void setDirty() { m_dirty = true; }
    bool isDirty() const { return m_dirty; }
    // Colour texture i (owned by this FBO); i must be below the number of colour textures.
    Texture* getTexture(int i) const;
    Texture* getDepthTexture() const { return m_depthTexture; }
    // Binds colour texture 0 on the active unit, when complete.
    void bindTexture();
    // Colour texture 0 as a quad over -size..size with identity matrices, when complete;
    // matrices and matrix mode are left as they were.
    void draw(float size);
    void draw() { draw(1.0f); }
    // Status of the currently bound framebuffer; an incomplete one prints
    // "FBO <message>(<status>) = false".
    void checkStatus();
    bool isComplete() const { return m_complete; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    GLuint getId() const { return m_framebuffer; }
    std::string getStatus() const { return m_status; }
    std::string toString() const;
    bool isBound() const { return m_framebuffer == currentFBO; }

    // Static forms; null stands for the screen.
    // bind(null) binds the screen with the letterboxed viewport of VLMZazever::screenSettings.
    static void bind(FBO* fbo);
    static void bindAndClear(FBO* fbo);
    static void setDirty(FBO* fbo);
    static bool isDirty(FBO* fbo);
    static Texture* getTexture(FBO* fbo, int i);
    static Texture* getDepthTexture(FBO* fbo);
    static void bindTexture(FBO* fbo);
    static void draw(FBO* fbo, float size);
    static void draw(FBO* fbo);
    static void checkStatus(FBO* fbo);
    static bool isComplete(FBO* fbo);
    static int getWidth(FBO* fbo);
    static int getHeight(FBO* fbo);
    static GLuint getId(FBO* fbo);
    static std::string getStatus(FBO* fbo);
    static std::string toString(FBO* fbo);

    // The framebuffer bound last through bind(), 0 for the screen. Only FBO code writes it.
    static GLuint currentFBO;

private:
    std::vector<Texture*> m_colorTextures;  // owned; index i is attached at COLOR_ATTACHMENT0 + i
    std::vector<GLenum> m_drawBuffers;      // the attachment of each colour texture, same order
    Texture* m_depthTexture;                // owned, may be null
    GLuint m_framebuffer;
    bool m_depth;
    bool m_stencil;  // only printed
    bool m_dirty;
    bool m_complete;
    int m_width;
    int m_height;
    std::string m_status;  // message of the last checkStatus
};
