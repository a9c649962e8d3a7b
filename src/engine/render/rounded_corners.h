#pragma once

#include <cstdint>
#include <vector>

namespace gf {

// The texture a rounded rectangle is drawn from as nine slices: a small rounded rectangle with
// corners of radiusX x radiusY texels, an empty fringe around it and kFlat flat texels between its
// corners on each axis, rasterised with the same anti-aliased edge as the bars have always had.
struct RoundedCorners {
    static constexpr int kFringe = 2;
    // Edges and the middle sample only the centre of the flat texels, so that a software
    // rasteriser that snaps or drops a texel still stays on them.
    static constexpr int kFlat = 16;

    int width = 0, height = 0;
    int fringe = kFringe;            // texels from an outer edge to the outline
    int sliceX = 0, sliceY = 0;      // texels from an outer edge to the first flat texel
    std::vector<std::uint8_t> rgba;  // white, coverage in alpha; empty when pixels were not asked for

    static RoundedCorners Build(float radiusX, float radiusY, bool withPixels);
};

}  // namespace gf
