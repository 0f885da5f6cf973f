// Near-lossless full colour: each colour channel's difference from its PNG
// prediction (from the already rounded neighbours) is rounded to a multiple
// of the step, so no channel moves by more than step / 2, while the
// residuals hold few distinct values and deflate well. Every row tries the
// four predictors and keeps the one whose residuals deflate smallest: on the
// painted grain the average of left and up predicts best, on flat paint and
// edges the others. Alpha stays exact (edges keep their shape), and so do
// clear pixels and channels whose rounding would leave 0..255.
#pragma once

#include <cstdint>
#include <vector>

#include "PngEncoder.h"

namespace content {

struct NearLossless {
    png::Image image;
    std::vector<std::uint8_t> rgba;  // straight RGBA, as a decoder will give it back
};

// `rgba` is straight alpha, width * height * 4; an opaque picture is written
// without its alpha channel.
NearLossless nearLossless(const std::vector<std::uint8_t>& rgba, int width, int height, bool opaque,
                          int step);

}  // namespace content
