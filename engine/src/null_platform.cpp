/*
 * Lets the engine run without a window by reporting a fixed frame size, offering no renderer or
 * text service and recording audio, and also keeps a separate process-wide text rasterizer pointer
 * that it doesn't own.
 */
#include <chrono>
#include <thread>

#include "engine/platform.h"

namespace pn {

static TextRasterizer* g_text = nullptr;
void setTextRasterizer(TextRasterizer* t) {
    g_text = t;
}
TextRasterizer* textRasterizer() {
    return g_text;
}

namespace {
class NullPlatform : public Platform {
  public:
    NullPlatform(int w, int h) : size_(float(w), float(h)) {}
    bool headless() const override { return true; }
    Size frameSize() const override { return size_; }
    Renderer* renderer() override { return nullptr; }
    TextRasterizer* text() override { return nullptr; }
    std::unique_ptr<AudioBackend> makeAudio() override { return std::make_unique<RecordingAudio>(); }
    // The steady clock never goes backwards, so differences between readings are usable as elapsed
    // time; a single reading isn't a time of day.
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void sleep(double s) override { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

  private:
    Size size_;
};
}  // namespace

std::unique_ptr<Platform> createNullPlatform(int w, int h) {
    return std::make_unique<NullPlatform>(w, h);
}

}  // namespace pn
