/*
 * Moves images between Cairo surfaces and PNG data, in memory or in files. Reading a file loads
 * all its bytes and hands them to decode, so both routes share the same checks and error texts.
 * Bad input raises DeveloperError, while a failed encode or write raises runtime_error. Decoded
 * surfaces come back with a reference that the caller must release or pass on.
 */
#include "platform/render/PngIO.h"

#include "platform/core/Error.h"

#include <cairo.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace plat::png {

namespace {

// Cairo calls this repeatedly with pieces of the PNG, so each piece is added at the end; closure
// is the vector from encode.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct Reader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* r = static_cast<Reader*>(closure);
    // Cairo needs exactly length bytes or an error, so a short remainder is not handed over. at
    // never passes the size, so the unsigned subtraction cannot wrap.
    if (r->bytes.size() - r->at < length)
        return CAIRO_STATUS_READ_ERROR; // truncated file
    std::memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Everything else in the renderer handles ARGB32 and RGB24 only.
cairo_surface_t* toEightBit(cairo_surface_t* s)
{
    cairo_format_t f = cairo_image_surface_get_format(s);
    // A surface already in a usable format is returned as it is, with its reference. Otherwise the
    // old one is destroyed below and the caller owns the new one instead.
    if (f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24)
        return s;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                      cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, s, 0, 0);
    // SOURCE copies colour and alpha directly, with no blending against the new surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return out;
}

} // namespace

std::vector<uint8_t> encode(cairo_surface_t* image)
{
    std::vector<uint8_t> out;
    // Finishes pending drawing before the pixels are read for encoding.
    cairo_surface_flush(image);
    cairo_status_t st = cairo_surface_write_to_png_stream(image, appendBytes, &out);
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("PNG encoding failed: ") + cairo_status_to_string(st));
    return out;
}

void write(cairo_surface_t* image, const std::string& path)
{
    cairo_surface_flush(image);
    cairo_status_t st = cairo_surface_write_to_png(image, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write PNG '" + path + "': " + cairo_status_to_string(st));
}

cairo_surface_t* decode(std::span<const uint8_t> bytes, const std::string& sourceName)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is tested first so that memcmp does not read past a short buffer. An empty file
    // therefore fails here and is reported with 0 bytes.
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        throw DeveloperError("PNG '" + sourceName + "': not a PNG file (bad signature, " + std::to_string(bytes.size()) + " bytes)");
    Reader r{bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &r);
    cairo_status_t st = cairo_surface_status(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        // Even a surface in an error state is released before the throw; the status was saved
        // beforehand for the message.
        cairo_surface_destroy(s);
        throw DeveloperError("PNG '" + sourceName + "': cannot decode (" + cairo_status_to_string(st) + ")");
    }
    return toEightBit(s);
}

cairo_surface_t* read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DeveloperError("PNG '" + path + "': cannot open file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The path serves as the source name, so decoding errors name the file.
    return decode(bytes, path);
}

} // namespace plat::png
