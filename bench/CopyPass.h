#pragma once
// The benches' unit of cost: a 1280 x 720 texture of noise drawn over a 1280 x 720 viewport of
// the window with a trivial shader, one texture fetch per pixel, drawn as the effects draw their
// passes. Header only: every bench/NAME.cpp is a program of its own.
#include "zazever/base/OpenGL.h"
#include "zazever/gl/FBO.h"
#include "zazever/gl/ScreenQuad.h"
#include "zazever/gl/Shader.h"
#include "zazever/gl/Texture.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace zzbench {

const int kCopyWidth = 1280;
const int kCopyHeight = 720;

inline double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class CopyPass {
public:
    // Builds the copy shader and the image; false, with a line on standard error, when the shader
    // does not build.
    bool init(const char* bench)
    {
        const bool ok =
            m_shader.compileVertexShader(
                "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = gl_Vertex; }\n") &&
            m_shader.compileFragmentShader("uniform sampler2D image;\n"
                                           "void main() { gl_FragColor = texture2D(image, gl_TexCoord[0].st); }\n") &&
            m_shader.link();
        if (!ok) {
            std::cerr << bench << ": the copy shader did not build: " << m_shader.getLog() << std::endl;
            return false;
        }
        // Noise, so that no driver can take the image for a constant.
        std::vector<unsigned char> pixels(static_cast<size_t>(kCopyWidth) * kCopyHeight * 4);
        unsigned seed = 12345u;
        for (unsigned char& value : pixels) {
            seed = seed * 1103515245u + 12345u;
            value = static_cast<unsigned char>(seed >> 24);
        }
        m_image = std::make_unique<Texture>(kCopyWidth, kCopyHeight, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, pixels.data());
        return true;
    }

    // Draws `passes` passes into the screen, each drained with glFinish, and hands each one's
    // milliseconds to `record`; the first call draws a few unmeasured passes before. The GL state
    // is left as it was, so that a show can go on.
    void measure(int passes, const std::function<void(double)>& record)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        FBO::bind(nullptr);
        glViewport(0, 0, kCopyWidth, kCopyHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        m_shader.bind();
        m_shader.setTexture0("image", m_image.get());

        const int warmUp = m_warm ? 0 : 10;
        m_warm = true;
        for (int i = 0; i < warmUp + passes; ++i) {
            glFinish();
            const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
            drawFullscreenQuad();
            glFinish();
            if (i >= warmUp)
                record(msSince(start));
        }

        m_shader.unbind();
        glUseProgram(static_cast<GLuint>(program));
        glPopAttrib();
    }

    // The copy shader, for passes of a bench's own that should cost what a copy costs.
    Shader& shader() { return m_shader; }

private:
    Shader m_shader;
    std::unique_ptr<Texture> m_image;
    bool m_warm = false;
};

}  // namespace zzbench
