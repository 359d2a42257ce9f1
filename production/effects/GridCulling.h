#pragma once
// Which faces of a square height-field grid a view can show. The grid has n x n cells of equal
// size spanning x from -extent/2 to extent/2 and z from extent/2 down to -extent/2, one face per
// cell in row order (row r runs along x at z = extent/2 - r * cell, left to right). It is cut
// into square blocks of cells, each kept with the height range of its corners; a block whose box
// lies wholly outside one plane of the view volume is dropped. The faces left are gathered into
// a few runs of consecutive faces, so that a whole floor costs a handful of draw calls and the
// vertex work of the cells behind and beside the viewer is saved.
#include <utility>
#include <vector>

class GridCulling {
public:
    // heights: (n + 1) x (n + 1) corner heights, row after row (corner (c, r) at r * (n + 1) + c).
    // blockCells divides n.
    GridCulling(int cells, int blockCells, float extent, const std::vector<float>& heights);

    // Runs [first, end) of face indices in increasing order, none empty, that together hold every
    // face of a block the view can see. clip is projection x modelview, column-major (as
    // glGetFloatv returns them) for the grid's own coordinates.
    std::vector<std::pair<int, int>> visibleRuns(const float clip[16]) const;

private:
    bool blockVisible(int blockRow, int blockColumn, const float clip[16]) const;

    int m_cells;
    int m_blockCells;
    int m_blocks;  // per side
    float m_extent;
    std::vector<float> m_low, m_high;  // per block, row-major
};
