#pragma once
// The chosen display mode and what the engine derives from it for drawing to the screen: a
// 16:9 letterboxed viewport inside the window, its aspect ratio and a perspective projection.
//
// main owns the one record and fills it from the launcher; the production's setup may change
// fields before the display opens; from then on VLMZazever::screenSettings points to it and the
// frame loop calls apply() every frame. Fields are public because the definitions and the camera
// lens effect write them directly. The derived fields (field of view, viewport, aspect) are
// undefined until computeViewport has run.
//
// A window wider than 16:9 gets a viewport taller than itself (negative y): the picture stays
// centred and is cut at top and bottom. A degenerate window (width or height below 2, as a
// resize can give) still gets a viewport of at least 1 x 1 and a finite projection.
class ScreenSettings {
public:
    ScreenSettings();

    // 16:9 letterbox, aspect and field of view (50) from width and height.
    void computeViewport();
    // m_projection from field of view, aspect, near and far.
    void buildProjection();
    // Sets viewport and projection in OpenGL, leaving GL_MODELVIEW current (not touched).
    void apply();
    void resize(int width, int height);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    void setSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
    int getAntialiasing() const { return m_antialiasing; }
    void setAntialiasing(int samples) { m_antialiasing = samples; }
    bool getVSync() const { return m_vsync; }
    void setVSync(bool vsync) { m_vsync = vsync; }
    float getNear() const { return m_near; }
    float getFar() const { return m_far; }
    void setNear(float nearPlane) { m_near = nearPlane; }
    void setFar(float farPlane) { m_far = farPlane; }

    int m_quality = 2;  // 0 "Low", 1 "Medium", 2 "High", 3 "Ultra"; read only by the production
    int m_height = 0;
    int m_width = 0;
    float m_fov = 0.0f;      // vertical field of view in degrees
    float m_projection[16];  // column-major, as OpenGL takes it
    int m_viewportX = 0;
    int m_viewportY = 0;  // from the bottom; negative when the window is wider than 16:9
    int m_viewportHeight = 0;
    int m_viewportWidth = 0;
    float m_aspect = 0.0f;  // viewport width / viewport height
    bool m_fullscreen = true;
    int m_antialiasing = 0;  // multisample count, 0 for none
    bool m_vsync = true;
    float m_near = 1.0f;
    float m_far = 800.0f;
};
