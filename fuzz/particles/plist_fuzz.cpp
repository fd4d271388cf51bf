// libFuzzer target: the particle description loader (property list, embedded image), then a short
// simulation and a draw of what it describes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/render.h"

namespace {

class NullRenderer : public pn::Renderer {
  public:
    void beginFrame(pn::Color4B) override {}
    void endFrame() override {}
    void drawTriangles(const pn::Texture*, const pn::Vertex* v, int count, pn::BlendFunc) override {
        // Touch every vertex so that a bad count shows up under the address sanitizer.
        for (int i = 0; i < count; ++i) sum += v[i].pos.x + v[i].color.a;
    }
    void pushClip(const pn::Rect&) override {}
    void popClip() override {}
    pn::Image readPixels() override { return {}; }
    bool beginOffscreen(int, int, pn::Color4B) override { return false; }
    pn::Image endOffscreen() override { return {}; }
    float sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pn::setLogToStderr(false);
    pn::ParticleConfig config;
    std::string error;
    if (!pn::parseParticleConfig(reinterpret_cast<const char*>(data), size, config, error)) return 0;
    if (!config.textureImageData.empty()) {
        pn::Image image;
        pn::decodeParticleImage(config.textureImageData, image, error);
        config.textureImageData.clear();
    }
    {
        auto ps = pn::retain(pn::ParticleSystemQuad::createWithConfig(config));
        NullRenderer r;
        for (int i = 0; i < 20; ++i) {
            ps->update(1.0f / 60);
            ps->visit(r, pn::Affine::identity(), 255);
        }
    }
    pn::AutoreleasePool::drain();
    return 0;
}
