/*
 * Draws nodes or the running scene into an offscreen picture and can save it as a PNG. begin or
 * beginWithClear opens the drawing, visit and drawRunningScene add to it only while it is open,
 * and end closes it and keeps the pixels that saveToFile later writes. Without a renderer the
 * drawing never opens, and the calls that follow do nothing.
 */
#include "engine/render_texture.h"

#include <cmath>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/render.h"

namespace pn {

RenderTexture* RenderTexture::create(int w, int h) {
    return make<RenderTexture>(w, h);
}

void RenderTexture::begin() {
    beginWithClear(0, 0, 0, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    if (drawing_) return;
    Renderer* rr = Director::getInstance()->getRenderer();
    if (!rr) {
        logOnce("render texture: this run draws nothing");
        return;
    }
    Color4B clear = Color4F(r, g, b, a).toBytes();
    drawing_ = rr->beginOffscreen(width_, height_, clear);
}

void RenderTexture::visit(Node* node) {
    Renderer* r = Director::getInstance()->getRenderer();
    if (drawing_ && r && node) node->visit(*r, Affine::identity());
}

void RenderTexture::drawRunningScene() {
    Renderer* r = Director::getInstance()->getRenderer();
    if (drawing_ && r) Director::getInstance()->drawRunningScene(*r);
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    if (Renderer* r = Director::getInstance()->getRenderer()) image_ = r->endOffscreen();
}

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha) {
    if (image_.empty()) {
        log("render texture: nothing rendered to save as %s", fileName.c_str());
        return false;
    }
    const bool absolute = !fileName.empty() && fileName[0] == '/';
    // The name is appended as it stands, so a relative one relies on writableDir ending in a
    // separator.
    const std::string dir = absolute ? "" : Files::instance().writableDir();
    if (!absolute && dir.empty()) {
        log("render texture: no writable directory to save %s in", fileName.c_str());
        return false;
    }
    const std::string path = dir + fileName;
    // Alpha is overwritten in a copy, so image_ keeps its transparency for a later save with
    // alpha.
    Image out = image_;
    if (!withAlpha)
        for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    std::string why;
    if (!out.savePng(path, &why)) {
        log("render texture: cannot write %s (%s)", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace pn
