#include "production/effects/GridCulling.h"

#include "zazever/base/VLMAssert.h"

#include <algorithm>

GridCulling::GridCulling(int cells, int blockCells, float extent, const std::vector<float>& heights)
    : m_cells(cells), m_blockCells(blockCells), m_blocks(cells / blockCells), m_extent(extent)
{
    VLM_ASSERT(cells > 0 && blockCells > 0 && cells % blockCells == 0);
    VLM_ASSERT(heights.size() == size_t(cells + 1) * size_t(cells + 1));
    m_low.assign(size_t(m_blocks) * m_blocks, 0.0f);
    m_high.assign(size_t(m_blocks) * m_blocks, 0.0f);
    for (int br = 0; br < m_blocks; ++br) {
        for (int bc = 0; bc < m_blocks; ++bc) {
            float low = heights[size_t(br * blockCells) * (cells + 1) + bc * blockCells];
            float high = low;
            for (int r = br * blockCells; r <= (br + 1) * blockCells; ++r) {
                for (int c = bc * blockCells; c <= (bc + 1) * blockCells; ++c) {
                    const float h = heights[size_t(r) * (cells + 1) + c];
                    low = std::min(low, h);
                    high = std::max(high, h);
                }
            }
            m_low[size_t(br) * m_blocks + bc] = low;
            m_high[size_t(br) * m_blocks + bc] = high;
        }
    }
}

bool GridCulling::blockVisible(int blockRow, int blockColumn, const float clip[16]) const
{
    const float side = m_extent / m_blocks;
    const float x[2] = {-m_extent / 2.0f + blockColumn * side, -m_extent / 2.0f + (blockColumn + 1) * side};
    const float z[2] = {m_extent / 2.0f - (blockRow + 1) * side, m_extent / 2.0f - blockRow * side};
    const size_t block = size_t(blockRow) * m_blocks + blockColumn;
    const float y[2] = {m_low[block], m_high[block]};
    // Clip coordinates of the eight corners; the box is out when all of them lie beyond the
    // same one of the six planes -w <= x, y, z <= w.
    float corner[8][4];
    for (int k = 0; k < 8; ++k) {
        const float px = x[k & 1], py = y[(k >> 1) & 1], pz = z[k >> 2];
        for (int i = 0; i < 4; ++i)
            corner[k][i] = clip[i] * px + clip[4 + i] * py + clip[8 + i] * pz + clip[12 + i];
    }
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            bool allOut = true;
            for (int k = 0; k < 8 && allOut; ++k)
                allOut = sign * corner[k][axis] > corner[k][3];
            if (allOut)
                return false;
        }
    }
    return true;
}

std::vector<std::pair<int, int>> GridCulling::visibleRuns(const float clip[16]) const
{
    std::vector<std::pair<int, int>> runs;
    // Two runs closer than half a row are drawn as one: a draw call costs about as much as a
    // hundred cells drawn for nothing.
    const int kGap = m_cells / 2;
    for (int br = 0; br < m_blocks; ++br) {
        int first = -1, last = -1;
        for (int bc = 0; bc < m_blocks; ++bc) {
            if (blockVisible(br, bc, clip)) {
                if (first < 0)
                    first = bc;
                last = bc;
            }
        }
        if (first < 0)
            continue;
        // The visible blocks of a band, row by row; each row's run is merged into the last one
        // when the gap is small, which a band spanning most of the width makes one run.
        for (int r = br * m_blockCells; r < (br + 1) * m_blockCells; ++r) {
            const int begin = r * m_cells + first * m_blockCells;
            const int end = r * m_cells + (last + 1) * m_blockCells;
            if (!runs.empty() && begin - runs.back().second <= kGap)
                runs.back().second = end;
            else
                runs.emplace_back(begin, end);
        }
    }
    return runs;
}
