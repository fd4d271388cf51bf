// Pictures made in a test.
#pragma once

#include "engine/math.h"
#include "engine/texture.h"

namespace pn::test {

// A solid w x h image of one colour.
inline Image solidImage(int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

}  // namespace pn::test
