// The glossy rounded face: four corner maps, edges that stretch one row or column of the
// corners across the button, and a solid body. The edge lists and the telling rows are the
// face's design; the other corner cells are derived from them so that every cell of row 10 and
// of column 17 agrees with the edges (the edge of column x is the corner's cell (x, 10), the edge
// of row y its cell (17, y)): a cell takes its column's edge colour shifted by its row's edge
// colour's distance from the face colour, channel by channel.

#include <algorithm>
#include <array>
#include <vector>

#include "widgets/button/ButtonFaces.h"

namespace widgets::button {

namespace {

struct FaceDesign {
    int32_t face;
    int topRows;     // T
    int bottomRows;  // B
    std::array<int32_t, 18> left;
    std::array<int32_t, 17> right;
    std::array<int32_t, 12> top;
    std::array<int32_t, 12> bottom;
    bool holes;
    // Telling rows of the top-left map: row, first column, colours.
    std::vector<std::pair<int, std::vector<int32_t>>> topLeftRows;
    std::vector<std::pair<int, std::vector<int32_t>>> topRightRows;
    // Telling rows of the bottom-left map by distance from row H.
    std::vector<std::pair<int, std::vector<int32_t>>> bottomLeftRows;
};

// Shared by all faces: the two grey shadow rows under the bottom outline.
const std::vector<int32_t> kShadowRowH1 = {0xFCFCFC, 0xF5F5F5, 0xEBEBEB, 0xE1E1E1, 0xD6D6D6,
                                           0xCECECE, 0xC9C9C9, 0xC7C7C7, 0xC7C7C7, 0xC6C6C6,
                                           0xC6C6C6, 0xC5C5C5, 0xC5C5C5};
const std::vector<int32_t> kShadowRowH = {0xFDFDFD, 0xF9F9F9, 0xF4F4F4, 0xF0F0F0,
                                          0xEEEEEE, 0xEDEDED, 0xECECEC, 0xECECEC,
                                          0xECECEC, 0xECECEC, 0xECECEC};

const FaceDesign kGrey = {
    0xEAE7E8,
    13,
    11,
    {0xF7F7F7, 0xA0A0A0, 0x999999, 0xC3C3C3, 0xC9C9C9, 0xD5D5D5, 0xD7D7D7, 0xDFDFDF, 0xE0E0E0,
     0xE0E0E0, 0xE4E4E4, 0xE6E8E6, 0xE8E7E7, 0xEAE7E8, 0xEAE7E8, 0xEAE7E8, 0xEAE7E8, 0xEAE7E8},
    {0xEAE7E8, 0xEAE7E8, 0xEAE7E8, 0xEAE7E8, 0xE7E7E7, 0xE6E6E6, 0xE4E4E4, 0xE0E0E0, 0xE0E0E0,
     0xDEDEDE, 0xD9D9D9, 0xD3D3D3, 0xCCCCCC, 0xC3C3C3, 0xA3A3A3, 0x9C9C9C, 0xF6F6F6},
    {0x67696A, 0xF5F4F6, 0xF3F2F4, 0xEEEEEE, 0xEBEBEB, 0xEBE8EA, 0xEBE8EA, 0xEAEAEA, 0xE1E1E1,
     0xE5E2E3, 0xEAE7E8, 0xE8EBE9},
    {0xE8EBE9, 0xEEF1EF, 0xF2F2F2, 0xF5F5F5, 0xFFFEFE, 0xFFFFFF, 0xFDFDFD, 0xFEFEFE, 0xFBFBFB,
     0x545454, 0xC5C5C5, 0xECECEC},
    true,
    {{0,
      {0xFEFEFE, 0xE6E6E6, 0xACACAC, 0x7A7A7A, 0x6C6C6C, 0x6B6B6B, 0x6F6F6F, 0x716F6F, 0x727070,
       0x676866, 0x6C6D6B, 0x67696A}},
     {1,
      {0xEFEFEF, 0x939393, 0x676767, 0x797979, 0xB3B3B3, 0xDBDBDB, 0xEBEDEE, 0xF5F4F6, 0xF5F4F6,
       0xF5F4F6, 0xF5F4F6, 0xF5F4F6, 0xF5F4F6}},
     {2,
      {0xFEFEFE, 0xE5E5E5, 0x737373, 0x656565, 0x939393, 0xDCDCDC, 0xE9E9E9, 0xF2F1F3, 0xF3F2F4,
       0xF2F1F3, 0xF3F2F4, 0xF2F1F3, 0xF3F2F4, 0xF2F1F3, 0xF3F2F4}}},
    {{0,
      {0x67696A, 0x666869, 0x716F6F, 0x6F6D6D, 0x6F706E, 0x727371, 0x6E6E6E, 0x707070, 0xA6A6A6,
       0xEEEEEE}}},
    {{2,
      {0xFEFEFE, 0xF9F9F9, 0xECECEC, 0xDADADA, 0xC1C1C1, 0x9D9D9D, 0x7B7B7B, 0x5E5E5E, 0x535353,
       0x4D4D4D, 0x4B4B4B, 0x505050, 0x525252, 0x555555, 0x545454}},
     {1, kShadowRowH1},
     {0, kShadowRowH}},
};

const FaceDesign kLightBlue = {
    0xE2A66A,
    11,
    13,
    {0xF7F7F7, 0xB0A09E, 0x712E13, 0xBD5F14, 0xD17327, 0xD47F31, 0xD98C3D, 0xD9944B, 0xD7944F,
     0xDC9C55, 0xDC9B57, 0xE3A362, 0xE3A265, 0xE2A367, 0xE0A165, 0xE3A66A, 0xE3A66A, 0xE2A66A},
    {0xE2A66A, 0xE2A66A, 0xE1A464, 0xE0A363, 0xE0A363, 0xE1A161, 0xE09F5B, 0xDE9855, 0xDC9752,
     0xDB934B, 0xD68D39, 0xD17F2D, 0xD67426, 0xC05D13, 0x7C3514, 0xAB9B98, 0xF6F6F6},
    {0x450608, 0xF1D4C9, 0xE5C8BD, 0xE8C0A1, 0xE0B898, 0xE3B48E, 0xE0B18B, 0xE9B47F, 0xCE9963,
     0xDDA064, 0xE2A66A, 0xE6AC76},
    {0xE6AC76, 0xF1B681, 0xF3BD8A, 0xFCC592, 0xF8CE97, 0xFED59E, 0xF7DDA3, 0xFFE6AD, 0xE9E2C5,
     0x635D40, 0xC5C5C5, 0xECECEC},
    false,
    {{0,
      {0xFEFEFE, 0xE6E5E5, 0xA9A5A5, 0x6C5E5E, 0x482729, 0x370D0C, 0x370706, 0x360605, 0x3A0606,
       0x410807, 0x450707, 0x450608}}},
    {},
    {{1, kShadowRowH1}, {0, kShadowRowH}},
};

const FaceDesign kDarkerBlue = {
    0xCC9B6A,
    11,
    13,
    {0xF7F7F7, 0xA99D9B, 0x632D17, 0xA65A1D, 0xB96C2E, 0xBC7738, 0xC18242, 0xC2894E, 0xC18A52,
     0xC59157, 0xC59159, 0xCC9863, 0xCC9665, 0xCB9767, 0xC99565, 0xCC9A6A, 0xCC9A6A, 0xCC9B6A},
    {0xCC9B6A, 0xCC9B6A, 0xCA9864, 0xC99763, 0xC99763, 0xCA9562, 0xC9945D, 0xC68E57, 0xC48C55,
     0xC3884E, 0xBE823E, 0xB97634, 0xBD6D2D, 0xA8581C, 0x6D3319, 0xA49794, 0xF6F6F6},
    {0x3C090A, 0xDEC7BE, 0xD3BCB2, 0xD4B39A, 0xCCAC92, 0xCFA88A, 0xCCA587, 0xD2A77D, 0xB98E62,
     0xC69464, 0xCC9B6A, 0xD0A175},
    {0xD0A175, 0xDAAA7F, 0xDCB087, 0xE4B88E, 0xE1BF93, 0xE7C699, 0xE2CC9D, 0xE9D5A6, 0xD7D2BA,
     0x5A563E, 0xC5C5C5, 0xECECEC},
    false,
    {{0,
      {0xFEFEFE, 0xE5E4E4, 0xA5A2A2, 0x675C5C, 0x422729, 0x300E0D, 0x300A09, 0x2F0908, 0x330909,
       0x390A0A, 0x3C0A0A, 0x3C090A}}},
    {},
    {{1, kShadowRowH1}, {0, kShadowRowH}},
};

// First column of each top row of the left maps, and how far short of W the right maps stop.
int TopLeftFirst(int row) {
    constexpr int first[] = {6, 5, 3, 3, 2, 1, 1, 1};
    return row < 8 ? first[row] : 0;
}
int TopRightEnd(int row) {  // last column is W - this
    constexpr int end[] = {8, 6, 5, 4, 3, 2, 2, 2};
    return row < 8 ? end[row] : 1;
}
// By distance d of the row from row H.
int BottomLeftFirst(int d) {
    constexpr int first[] = {7, 5, 3, 2, 2, 1, 1, 0};
    return d < 8 ? first[d] : 0;
}
int BottomRightEnd(int d) {
    constexpr int end[] = {8, 6, 5, 4, 3, 2, 2, 2};
    return d < 8 ? end[d] : 1;
}

bool GreyHole(bool right, int d, int col) {
    if (!right) {
        return (d == 6 && (col == 11 || col == 13 || col == 15 || col == 17)) ||
               (d == 5 && col == 9);
    }
    // col counts from W - 17.
    return (d == 6 && (col == 0 || col == 2 || col == 3 || col == 4 || col == 7)) ||
           (d == 5 && (col == 5 || col == 7)) || (d == 4 && col == 4);
}

int32_t Shift(int32_t column, int32_t row, int32_t face) {
    const auto ch = [&](int shift) {
        const int v =
            ((column >> shift) & 0xFF) + ((row >> shift) & 0xFF) - ((face >> shift) & 0xFF);
        return std::clamp(v, 0, 255) << shift;
    };
    return ch(0) | ch(8) | ch(16);
}

const std::vector<int32_t>* Telling(const std::vector<std::pair<int, std::vector<int32_t>>>& rows,
                                    int row) {
    for (const auto& [r, colours] : rows) {
        if (r == row) {
            return &colours;
        }
    }
    return nullptr;
}

// One cell: its column (from 0, or from W - 17), its row (from 0, or back from H) and colour.
struct Cell {
    int col;
    int row;
    int32_t colour;
};

struct Maps {
    std::vector<Cell> topLeft, bottomLeft, topRight, bottomRight;
};

Maps BuildMaps(const FaceDesign& f) {
    Maps m;
    const auto topEdge = [&f](int y) { return f.top[static_cast<size_t>(std::min(y, 11))]; };
    const auto bottomEdge = [&f](int d) {
        return f.bottom[static_cast<size_t>(std::clamp(11 - d, 0, 11))];
    };
    for (int y = 0; y < f.topRows; ++y) {
        const auto* told = Telling(f.topLeftRows, y);
        for (int x = TopLeftFirst(y); x <= 17; ++x) {
            const int32_t c = told ? (*told)[static_cast<size_t>(x - TopLeftFirst(y))]
                                   : Shift(f.left[static_cast<size_t>(x)], topEdge(y), f.face);
            m.topLeft.push_back({x, y, c});
        }
    }
    for (int d = f.bottomRows - 1; d >= 0; --d) {
        const auto* told = Telling(f.bottomLeftRows, d);
        for (int x = BottomLeftFirst(d); x <= 17; ++x) {
            if (f.holes && GreyHole(false, d, x)) {
                continue;
            }
            const int32_t c = told ? (*told)[static_cast<size_t>(x - BottomLeftFirst(d))]
                                   : Shift(f.left[static_cast<size_t>(x)], bottomEdge(d), f.face);
            m.bottomLeft.push_back({x, d, c});
        }
    }
    for (int y = 0; y < f.topRows; ++y) {
        const auto* told = Telling(f.topRightRows, y);
        for (int k = 0; k <= 17 - TopRightEnd(y); ++k) {
            const int32_t c = told ? (*told)[static_cast<size_t>(k)]
                                   : Shift(f.right[static_cast<size_t>(k)], topEdge(y), f.face);
            m.topRight.push_back({k, y, c});
        }
    }
    for (int d = f.bottomRows - 1; d >= 0; --d) {
        for (int k = 0; k <= 17 - BottomRightEnd(d); ++k) {
            if (f.holes && GreyHole(true, d, k)) {
                continue;
            }
            // The shadow rows fade out under the right corner as they do under the left one.
            int32_t c = Shift(f.right[static_cast<size_t>(k)], bottomEdge(d), f.face);
            if (d == 1) {
                c = kShadowRowH1[static_cast<size_t>(12 - k)];
            } else if (d == 0) {
                c = kShadowRowH[static_cast<size_t>(10 - k)];
            }
            m.bottomRight.push_back({k, d, c});
        }
    }
    return m;
}

const FaceDesign& DesignOf(int face) {
    return face == 0 ? kGrey : face == 1 ? kLightBlue : kDarkerBlue;
}

const Maps& MapsOf(int face) {
    static const std::array<Maps, 3> maps = {BuildMaps(kGrey), BuildMaps(kLightBlue),
                                             BuildMaps(kDarkerBlue)};
    return maps[static_cast<size_t>(face)];
}

void PaintFace(const Face& f, int which) {
    Canvas& c = f.canvas;
    const FaceDesign& d = DesignOf(which);
    const Maps& m = MapsOf(which);
    const int W = f.W;
    const int H = f.H;
    c.FillBoxSolid(18, 11, W - 34, H - 19, d.face);
    for (const Cell& cell : m.topLeft) {
        c.SetPixelV(cell.col, cell.row, cell.colour);
    }
    for (const Cell& cell : m.bottomLeft) {
        c.SetPixelV(cell.col, H - cell.row, cell.colour);
    }
    for (const Cell& cell : m.topRight) {
        c.SetPixelV(W - 17 + cell.col, cell.row, cell.colour);
    }
    for (const Cell& cell : m.bottomRight) {
        c.SetPixelV(W - 17 + cell.col, H - cell.row, cell.colour);
    }
    for (int x = 0; x <= 17; ++x) {
        c.DrawSegment(x, 11, x, H - 10, d.left[static_cast<size_t>(x)]);
    }
    for (int k = 0; k <= 16; ++k) {
        c.DrawSegment(W - 17 + k, 11, W - 17 + k, H - 10, d.right[static_cast<size_t>(k)]);
    }
    for (int y = 0; y <= 11; ++y) {
        c.DrawSegment(17, y, W - 17, y, d.top[static_cast<size_t>(y)]);
    }
    for (int j = 0; j <= 11; ++j) {
        c.DrawSegment(17, H - 11 + j, W - 17, H - 11 + j, d.bottom[static_cast<size_t>(j)]);
    }
}

}  // namespace

void PaintStyle10(const Face& f) {
    int which = 2;  // pressed, and any state outside 1 to 5
    if (f.state == 2 || f.state == 5) {
        which = 1;
    } else if (f.state == 1 || f.state == 4) {
        which = f.hasFocus ? 1 : 0;
    }
    PaintFace(f, which);
}

Style10Counts Style10CellCounts(int face) {
    const Maps& m = MapsOf(face);
    return {static_cast<int>(m.topLeft.size()), static_cast<int>(m.bottomLeft.size()),
            static_cast<int>(m.topRight.size()), static_cast<int>(m.bottomRight.size())};
}

}  // namespace widgets::button
