#include "production/effects/GridCulling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A flat grid of 8 x 8 cells over 80 x 80 units in blocks of 2 x 2 cells (10 units per cell).
const int kCells = 8;
const int kBlock = 2;
const float kExtent = 80.0f;

GridCulling flatGrid(float height)
{
    return GridCulling(kCells, kBlock, kExtent, std::vector<float>((kCells + 1) * (kCells + 1), height));
}

// Column-major perspective (90 degrees, square, near 1, far 1000) times a view from `eye` looking
// down -z, or +z when `backwards`.
std::vector<float> view(float ex, float ey, float ez, bool backwards)
{
    const float n = 1.0f, f = 1000.0f;
    const float p[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    // Looking backwards is a half turn about y: x and z change sign.
    const float s = backwards ? -1.0f : 1.0f;
    const float m[16] = {s, 0, 0, 0, 0, 1, 0, 0, 0, 0, s, 0, -s * ex, -ey, -s * ez, 1};
    std::vector<float> clip(16, 0.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                clip[4 * c + r] += p[4 * k + r] * m[4 * c + k];
    return clip;
}

int faceCount(const std::vector<std::pair<int, int>>& runs)
{
    int n = 0;
    for (const auto& run : runs)
        n += run.second - run.first;
    return n;
}

// Face (c, r) is visible to a pinhole camera when its centre projects inside the view volume.
bool centreInView(const std::vector<float>& clip, int c, int r, float height)
{
    const float cell = kExtent / kCells;
    const float x = -kExtent / 2 + (c + 0.5f) * cell, z = kExtent / 2 - (r + 0.5f) * cell;
    float v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = clip[i] * x + clip[4 + i] * height + clip[8 + i] * z + clip[12 + i];
    return v[3] > 0 && std::fabs(v[0]) <= v[3] && std::fabs(v[1]) <= v[3] && std::fabs(v[2]) <= v[3];
}

bool inRuns(const std::vector<std::pair<int, int>>& runs, int face)
{
    for (const auto& run : runs)
        if (face >= run.first && face < run.second)
            return true;
    return false;
}

TEST(GridCulling, ViewsKeepEveryFaceTheyShowAndDropWhatLiesBehind)
{
    struct Case {
        const char* name;
        float ex, ey, ez;
        bool backwards;
        int fewestDropped;  // faces that must be culled at least
        int mostDropped;
    };
    const Case cases[] = {
        // High above the far edge looking away from the grid: nothing to draw.
        {"looking away", 0, 5, -45, false, kCells * kCells, kCells * kCells},
        // From the middle looking down -z: the rows behind the eye go, the ones ahead stay.
        {"from the middle", 0, 5, 0, false, 16, 48},
        // The same eye turned round: the other half.
        {"turned round", 0, 5, 0, true, 16, 48},
        // From far back, the whole grid lies ahead within the field of view.
        {"from far back", 0, 20, 200, false, 0, 0},
    };
    GridCulling grid = flatGrid(-2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> clip = view(c.ex, c.ey, c.ez, c.backwards);
        const std::vector<std::pair<int, int>> runs = grid.visibleRuns(clip.data());
        const int dropped = kCells * kCells - faceCount(runs);
        EXPECT_GE(dropped, c.fewestDropped);
        EXPECT_LE(dropped, c.mostDropped);
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_LT(runs[i].first, runs[i].second);
            if (i > 0) {
                EXPECT_LT(runs[i - 1].second, runs[i].first);  // ordered, apart
            }
        }
        for (int r = 0; r < kCells; ++r) {
            for (int col = 0; col < kCells; ++col) {
                if (centreInView(clip, col, r, -2.0f)) {
                    EXPECT_TRUE(inRuns(runs, r * kCells + col)) << "face " << col << ", " << r;
                }
            }
        }
    }
}

TEST(GridCulling, AHighBlockStaysWhileOnlyItsTopIsInView)
{
    // The eye above a flat floor at height 0, looking along -z with everything below its horizon
    // cut away: only the block whose corners rise above the eye may stay.
    std::vector<float> heights((kCells + 1) * (kCells + 1), 0.0f);
    const float lift = 30.0f;  // the block of cells (0..1, 0..1): corners 0..2 of rows 0..2
    for (int r = 0; r <= kBlock; ++r)
        for (int c = 0; c <= kBlock; ++c)
            heights[r * (kCells + 1) + c] = lift;
    const GridCulling grid(kCells, kBlock, kExtent, heights);
    // Clip y shifted by w: only what lies at or above the eye's horizon (0 <= y <= 2w) stays.
    const std::vector<float> level = view(0, 10, 200, false);
    std::vector<float> clip = level;
    for (int c = 0; c < 4; ++c)
        clip[4 * c + 1] = level[4 * c + 1] - level[4 * c + 3];
    const std::vector<std::pair<int, int>> runs = grid.visibleRuns(clip.data());
    EXPECT_TRUE(inRuns(runs, 0));
    EXPECT_FALSE(inRuns(runs, kCells * kCells - 1));
}

}  // namespace
