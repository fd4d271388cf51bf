// The picture decoder: PNG only, by libpng. Anything that does not start with the PNG signature
// is refused before any decoder sees it, and the size in the header is checked (against a limit,
// and against how much data the file could hold) before a single pixel is allocated, so a damaged, swapped or
// hostile file costs a log line, never a crash or a huge allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pn {

struct Image;
struct Pixels;

// The largest picture we decode: no side over 8192 pixels and no more than 16 million pixels
// (64 MiB of RGBA). The game's largest picture is 1664 x 1664.
inline constexpr uint32_t kMaxPictureSide = 8192;
inline constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 24;

// True when the bytes start with the PNG signature.
bool hasPngSignature(const uint8_t* data, size_t size);
// The size a PNG's header (the signature, then IHDR) states, without decoding; false for anything else.
bool pngHeaderSize(const uint8_t* data, size_t size, uint32_t& w, uint32_t& h);

// Decodes a PNG file held in memory into straight-alpha RGBA, rows top to bottom. Returns false,
// with `out` empty and a short reason in `why` ("not a PNG file", "size 30000 x 30000 is too
// large", libpng's message for damaged data), when the bytes are not a picture we take.
bool decodePng(const uint8_t* data, size_t size, Image& out, std::string& why);

// The same into a texture's words (engine/texture.h), colour premultiplied by alpha when asked (in
// the same pass, on the decoding thread).
bool decodePng(const uint8_t* data, size_t size, Pixels& out, bool premultiply, std::string& why);

}  // namespace pn
