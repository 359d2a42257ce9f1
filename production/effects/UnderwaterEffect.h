#pragma once
// UnderwaterEffect: the underwater scene. A lit sea floor shaped by Voronoi and Perlin noise, a
// wave-shaded ocean surface above it and up to twenty white noise ribbons rising from the origin
// are drawn into `offscreen0`; an edge pass takes that into `offscreen1`, a dilation pass takes
// it into the target, and drifting debris point sprites go on top.
//
// BrivaneResources registers the class, creates the instance "underwater_effect" and fills the
// resource members below from the pools, which own them. init builds the two meshes and their
// buffers, the debris, the ribbon paths and the light and material values; the effect owns those.
// The floor alone is 262144 vertices: build one instance per run, not per use.
//
// The scene follows VLMZazever::camera only while the instance "camera" is active. The effect
// keeps no matrix of its own: after draw the model-view holds the camera transform (when applied)
// and a net translation of (0, -3, 0), and depth testing is off. offscreen0, offscreen1 and the
// target are marked dirty, not cleared. The surface scroll advances with the frame's delta, so it
// stands still while the clock is paused and between the frames the effect does not draw.
#include "zazever/timeline/Effect.h"
#include "zazever/base/Vector3f.h"
#include "zazever/base/Vector4f.h"

#include <memory>
#include <vector>

class GridCulling;
class ParticleSystem;
class PerlinPath;
class VBO;
class VLMMesh;

class UnderwaterEffect : public Effect {
public:
    UnderwaterEffect();
    ~UnderwaterEffect() override;

    void update(unsigned timeMs) override;
    void draw(unsigned timeMs, unsigned deltaMs, FBO* target) override;
    void postDraw(unsigned timeMs) override;
    void init() override;
    Effect* create() override;
    void createTracks() override;

    // Not owned; set by the production's definition, never null while drawing (the textures
    // already at init, which sets their wrap mode).
    Shader* m_pointLightShader = nullptr;  // the floor
    Shader* m_laplaceShader = nullptr;     // edge pass
    Shader* m_dilateShader = nullptr;      // dilation pass
    Shader* m_wavesShader = nullptr;       // the surface
    Shader* m_spriteShader = nullptr;      // the debris
    FBO* m_offscreen0 = nullptr;           // the scene; should have a depth buffer
    FBO* m_offscreen1 = nullptr;           // the edges
    Texture* m_oceanSurface = nullptr;
    Texture* m_waveNormals0 = nullptr;
    Texture* m_waveNormals1 = nullptr;
    Texture* m_waveNormals2 = nullptr;
    Texture* m_particle = nullptr;  // held, not drawn with
    Texture* m_puffParticle = nullptr;

protected:
    void createDebris();
    void createSurface();
    void createFloor();
    void createRibbons();
    // a plus a fraction of (b - a) from rand(), in steps of 0.0001; for b - a = 1, in [a, a + 1).
    float random(float a, float b);
    // Immediate-mode quads of the ribbons, from the vertices kept in m_ribbonVertices.
    void drawRibbons(unsigned timeMs);
    // The floor's faces that the current projection and modelview can show, in a few draws.
    void drawFloor();

    // Owned, made by init.
    VLMMesh* m_surfaceMesh = nullptr;
    VBO* m_surfaceVBO = nullptr;
    VLMMesh* m_floorMesh = nullptr;
    VBO* m_floorVBO = nullptr;
    int m_gridSize = 0;  // cells per side of the mesh last built
    int m_extent = 0;    // side of both meshes in world units
    float m_scroll0 = 0.0f;
    float m_scroll1 = 0.0f;
    float m_scroll2 = 0.0f;
    ParticleSystem* m_debris = nullptr;
    Vector4f m_lightAmbient, m_lightDiffuse, m_lightSpecular, m_lightPosition;
    Vector4f m_materialAmbient, m_materialDiffuse, m_materialSpecular;
    float* m_shininess = nullptr;  // one float
    std::vector<PerlinPath*> m_ribbons;
    int m_numRibbons = 0;       // ribbons made, the most ever drawn
    int m_numRibbonPoints = 0;  // points per ribbon, the most ever drawn
    // The quads of the last drawRibbons, four vertices each, ribbon after ribbon: room for every
    // ribbon at full length is reserved by init, so drawing allocates nothing.
    std::vector<Vector3f> m_ribbonVertices;

private:
    std::unique_ptr<GridCulling> m_floorCulling;  // made with the floor
    TrackInterpolate* m_waveTime = nullptr;
    TrackInterpolate* m_ribbonsNoiseOffset = nullptr;
    TrackInterpolate* m_numRibs = nullptr;
    TrackInterpolate* m_numRibsVerts = nullptr;
    TrackInterpolate* m_debSize = nullptr;  // debris point size, % of the target's width
};
