// Renders nodes into an image instead of the window (the screen capture), through the director's
// renderer. One design point is one pixel: a node at (x, y) lands at pixel (x, h - y) of a w x h image.
// The image starts transparent and keeps its alpha.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/texture.h"

namespace pn {

class Node;

class RenderTexture : public Object {
  public:
    RenderTexture(int w, int h) : width_(w), height_(h) {}
    static RenderTexture* create(int w, int h);
    int width() const { return width_; }
    int height() const { return height_; }

    // Starts drawing into the image, cleared to transparent (or to the colour given, 0..1).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws a subtree with its own transform (as if its parent were the image's origin).
    void visit(Node* node);
    // Draws the running scene.
    void drawRunningScene();
    // Ends drawing; the image holds the result.
    void end();

    const Image& getImage() const { return image_; }
    // Writes the image as PNG into the writable directory (a path starting with '/' is used as it
    // is), atomically: a failed save leaves the old file whole. Without alpha, every pixel is made
    // opaque. False (with a log line) when nothing was rendered, there is no writable directory, or
    // the file cannot be written.
    bool saveToFile(const std::string& fileName, bool withAlpha = true);

  private:
    int width_, height_;
    bool drawing_ = false;
    Image image_;
};

}  // namespace pn
