/*
 * Renders into textures through the EXT framebuffer calls. Attachments are Textures the FBO owns;
 * bind points OpenGL at them and sets the matching viewport, and draw or bindTexture later uses
 * the first colour texture as a source. All instances share currentFBO, which lets bind skip a
 * framebuffer that is already current, so code that binds around it has to put the old binding
 * back. checkStatus records completeness, and until it succeeds draw and bindTexture do nothing.
 * The static overloads accept null: bind then means the screen, the others do nothing or return a
 * neutral value.
 */
#include "zazever/gl/FBO.h"

#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/ScreenSettings.h"
#include "zazever/gl/Texture.h"
#include "zazever/base/VLMAssert.h"
#include "zazever/base/VLMZazever.h"

#include <iostream>
#include <sstream>

// GL name of the framebuffer that bind last made current, 0 for the screen, which is also what a
// new context starts with.
GLuint FBO::currentFBO = 0;

namespace {

// What the cache holds once the bound framebuffer is no longer known (the bound FBO was deleted):
// no framebuffer has this name, so the next bind of anything, the screen included, is real.
const GLuint kUnknownFramebuffer = ~GLuint(0);

// Construction binds the new framebuffer directly; this puts back whatever was bound before, so
// the cache stays true also when an FBO is made while another one is current.
class FramebufferRestore {
public:
    // Asks OpenGL rather than currentFBO, which may hold the unknown marker instead of a real
    // name.
    FramebufferRestore()
    {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        m_bound = GLuint(bound);
    }
    ~FramebufferRestore() { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_bound); }

private:
    GLuint m_bound;
};

}  // namespace

FBO::FBO(int width, int height, bool depth, bool stencil, GLint internalFormat, GLenum /*format*/,
         GLenum /*type*/)
    : m_depthTexture(nullptr),
      m_framebuffer(0),
      m_depth(depth),
      m_stencil(stencil),
      m_dirty(false),
      m_complete(false),
      m_width(width),
      m_height(height)
{
    // Declared first so that it is destroyed last: checkStatus at the end still needs the new
    // framebuffer bound.
    FramebufferRestore restore;
    glGenFramebuffersEXT(1, &m_framebuffer);
    Texture* color = new Texture(width, height, internalFormat, GL_RGBA, GL_UNSIGNED_BYTE);
    m_colorTextures.push_back(color);
    m_drawBuffers.push_back(GL_COLOR_ATTACHMENT0_EXT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              color->getId(), 0);
    if (depth) {
        m_depthTexture = new Texture(width, height, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT,
                                     GL_UNSIGNED_BYTE);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                  m_depthTexture->getId(), 0);
    }
    checkStatus();
}

// Starts without attachments. addColorTexture and addDepthTexture supply them but do not check
// completeness, so checkStatus has to run afterwards, with this FBO bound, before draw or
// bindTexture do anything.
FBO::FBO(int width, int height)
    : m_depthTexture(nullptr),
      m_framebuffer(0),
      m_depth(false),
      m_stencil(false),
      m_dirty(false),
      m_complete(false),
      m_width(width),
      m_height(height)
{
    glGenFramebuffersEXT(1, &m_framebuffer);
}

FBO::~FBO()
{
    for (Texture* t : m_colorTextures) {
        delete t;
    }
    if (m_depth) {
        delete m_depthTexture;
    }
    if (m_framebuffer != 0) {
        glDeleteFramebuffersEXT(1, &m_framebuffer);
        // OpenGL falls back to the screen but keeps this FBO's viewport: the next bind, also of
        // the screen, must not be skipped.
        if (currentFBO == m_framebuffer) {
            currentFBO = kUnknownFramebuffer;
        }
    }
}

void FBO::addColorTexture(GLint internalFormat, GLenum format)
{
    FramebufferRestore restore;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    Texture* color = new Texture(m_width, m_height, internalFormat, format, GL_UNSIGNED_BYTE);
    // Taken before the push, so the size is the next free attachment: with one texture present it
    // is GL_COLOR_ATTACHMENT0_EXT + 1.
    const GLenum attachment = GLenum(GL_COLOR_ATTACHMENT0_EXT + m_colorTextures.size());
    m_colorTextures.push_back(color);
    m_drawBuffers.push_back(attachment);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, color->getId(), 0);
}

void FBO::addDepthTexture(GLint internalFormat, GLenum format)
{
    FramebufferRestore restore;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    delete m_depthTexture;
    m_depthTexture = new Texture(m_width, m_height, internalFormat, format, GL_UNSIGNED_BYTE);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                              m_depthTexture->getId(), 0);
    // The destructor deletes the depth texture only when this flag is set.
    m_depth = true;
}

void FBO::bind()
{
    // The early return also skips the viewport, so one changed since the last bind stays as it is.
    if (m_framebuffer == currentFBO) {
        return;
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    glViewport(0, 0, m_width, m_height);
    currentFBO = m_framebuffer;
    // A framebuffer object draws to its first colour attachment by default, so the list is needed
    // only from two textures on. It is sent only on a real bind: a second texture added while this
    // FBO is current gets output after the next switch to it.
    if (m_drawBuffers.size() >= 2) {
        glDrawBuffers(GLsizei(m_drawBuffers.size()), m_drawBuffers.data());
    }
}

void FBO::bindAndClear()
{
    bind();
    // glClear acts on the bound framebuffer, hence the bind first; depth is included only when
    // there is a depth texture.
    glClear(m_depthTexture != nullptr ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT
                                      : GL_COLOR_BUFFER_BIT);
    m_dirty = false;
}

Texture* FBO::getTexture(int i) const
{
    VLM_ASSERT(i >= 0 && size_t(i) < m_colorTextures.size());
    return m_colorTextures[i];
}

void FBO::bindTexture()
{
    if (m_complete) {
        m_colorTextures[0]->bind();
    }
}

void FBO::draw(float size)
{
    if (!m_complete) {
        return;
    }
    // Saved so that the caller's matrix mode can be put back after popMatrices, whatever mode the
    // matrix helpers leave current.
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    pushMatrices();

    Texture* color = m_colorTextures[0];
    color->bind();
    // With repeat wrapping, filtering at the border could blend in texels from the opposite edge.
    // The setting belongs to the texture and stays after draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    drawTexturedRect(-size, size, size, -size);
    color->unbind();

    popMatrices();
    glMatrixMode(GLenum(matrixMode));
}

void FBO::checkStatus()
{
    // Queries whichever framebuffer is bound, not necessarily this one, so the caller must have
    // bound this FBO.
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    switch (status) {
    case GL_FRAMEBUFFER_COMPLETE_EXT:
        m_status = "Framebuffer is complete.";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
        m_status = "Framebuffer incomplete attachment";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
        m_status = "Framebuffer missing attachment";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        m_status = "Framebuffer unsupported dimension.";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        m_status = "Framebuffer incoplete formats.";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
        m_status = "Framebuffer incomplete draw buffer.";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
        m_status = "Framebuffer incomplete read buffer";
        break;
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
        m_status = "Framebuffer unsupported. Try another format.";
        break;
    default:  // 0x8CD8 included: it has no name of its own
        m_status = "Unknown framebuffer errror.";
        break;
    }
    m_complete = status == GL_FRAMEBUFFER_COMPLETE_EXT;
    if (!m_complete) {
        std::cout << "FBO " << m_status << "(" << status << ")" << " = " << "false" << std::endl;
    }
}

std::string FBO::toString() const
{
    std::ostringstream s;
    s << "FBO(" << m_width << "," << m_height << ",COLOR_BUFFER";
    if (m_depth) {
        s << ",DEPTH_BUFFER";
    }
    if (m_stencil) {
        s << ",STENCIL_BUFFER";
    }
    s << ")";
    return s.str();
}

void FBO::bind(FBO* fbo)
{
    if (fbo != nullptr) {
        fbo->bind();
        return;
    }
    // The unknown marker is not 0, so after the bound FBO was deleted this goes on to bind the
    // screen and restore its viewport.
    if (currentFBO == 0) {
        return;
    }
    const ScreenSettings* screen = VLMZazever::screenSettings;
    VLM_ASSERT(screen != nullptr);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(screen->m_viewportX, screen->m_viewportY, screen->m_viewportWidth,
               screen->m_viewportHeight);
    currentFBO = 0;
}

// Null is ignored here: unlike in bind, it does not select the screen, and nothing is cleared.
void FBO::bindAndClear(FBO* fbo)
{
    if (fbo != nullptr) {
        fbo->bindAndClear();
    }
}

void FBO::setDirty(FBO* fbo)
{
    if (fbo != nullptr) {
        fbo->setDirty();
    }
}

// Null counts as not dirty, so DataFBOPool::clearDirtyFBOs can dereference an entry after this
// check.
bool FBO::isDirty(FBO* fbo) { return fbo != nullptr && fbo->isDirty(); }

Texture* FBO::getTexture(FBO* fbo, int i) { return fbo != nullptr ? fbo->getTexture(i) : nullptr; }

Texture* FBO::getDepthTexture(FBO* fbo) { return fbo != nullptr ? fbo->getDepthTexture() : nullptr; }

void FBO::bindTexture(FBO* fbo)
{
    if (fbo != nullptr) {
        fbo->bindTexture();
    }
}

void FBO::draw(FBO* fbo, float size)
{
    if (fbo != nullptr) {
        fbo->draw(size);
    }
}

void FBO::draw(FBO* fbo) { draw(fbo, 1.0f); }

void FBO::checkStatus(FBO* fbo)
{
    if (fbo != nullptr) {
        fbo->checkStatus();
    }
}

bool FBO::isComplete(FBO* fbo) { return fbo != nullptr && fbo->isComplete(); }

// Null gives 0, not the width of the screen.
int FBO::getWidth(FBO* fbo) { return fbo != nullptr ? fbo->getWidth() : 0; }

int FBO::getHeight(FBO* fbo) { return fbo != nullptr ? fbo->getHeight() : 0; }

GLuint FBO::getId(FBO* fbo) { return fbo != nullptr ? fbo->getId() : 0; }

std::string FBO::getStatus(FBO* fbo) { return fbo != nullptr ? fbo->getStatus() : "unknown"; }

// Lets DataFBOPool::toString print null entries without a check of its own.
std::string FBO::toString(FBO* fbo)
{
    return fbo != nullptr ? fbo->toString() : "** screen or nullpointer**";
}
