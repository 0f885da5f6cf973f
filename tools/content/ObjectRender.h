// Turns an object drawing into a cut-out: scaled so that its larger side
// takes the pixel size asked for, with a soft contact shadow, cropped to
// the pixels that show (the game hit-tests the whole image rectangle).
#pragma once

#include "Canvas.h"
#include "Objects.h"

namespace content {

struct CutOutRequest {
    const ObjectKind* kind = nullptr;
    Ink ink;
    double size = 60;     // the cut-out's larger side must not exceed this, in pixels
    double angle = 0;     // radians, clockwise
    double shadow = 0.4;  // opacity of the contact shadow; 0 for none
    double dim = 0;       // 0..1: fades the colours towards the scene so it blends in
    Rgb dimTowards{0.5, 0.5, 0.5};
};

Surface renderCutOut(const CutOutRequest& request);

}  // namespace content
