#pragma once
// PNG through Cairo: decoding premultiplies, encoding unpremultiplies, so
// images never leave premultiplied space anywhere else.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace plat::png {

/** Encodes an image surface; throws std::runtime_error on failure. */
std::vector<uint8_t> encode(cairo_surface_t* image);
/** Writes an image surface to a file; throws std::runtime_error naming the path. */
void write(cairo_surface_t* image, const std::string& path);
/** Decodes PNG bytes to an ARGB32/RGB24 image (caller owns it); throws DeveloperError naming sourceName. */
cairo_surface_t* decode(std::span<const uint8_t> bytes, const std::string& sourceName);
/** Reads a PNG file; throws DeveloperError naming the path. */
cairo_surface_t* read(const std::string& path);

} // namespace plat::png
