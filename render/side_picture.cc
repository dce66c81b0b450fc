/*
 * Turns a sheet side into pixels, and carries pixels to and from PNG bytes. Drawing and decoding
 * both end in a cairo image surface, which FromSurface unpacks to three bytes a pixel; PngOf packs
 * those bytes into a surface again for cairo to encode. Each function destroys the surface it
 * makes before returning, and a failure gives an empty result.
 */
#include "render/side_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/side_painter.h"

namespace render {
namespace {

Picture FromSurface(cairo_surface_t* surface) {
  Picture picture;
  cairo_surface_flush(surface);
  picture.width = cairo_image_surface_get_width(surface);
  picture.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // The size_t factor comes first so that the whole product is worked out in size_t, not int.
  picture.rgb.resize(std::size_t(3) * picture.width * picture.height);
  uint8_t* out = picture.rgb.data();
  for (int y = 0; y < picture.height; ++y) {
    // Rows are stepped by stride, since cairo may pad them. A pixel is one native 32-bit number,
    // so shifts find the colours in either byte order: 0x00FF8040 gives FF, 80, 40. The top byte
    // is dropped.
    const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
    for (int x = 0; x < picture.width; ++x) {
      *out++ = (row[x] >> 16) & 0xFF;
      *out++ = (row[x] >> 8) & 0xFF;
      *out++ = row[x] & 0xFF;
    }
  }
  return picture;
}

cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct PngReader {
  const std::string& bytes;
  std::size_t at = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  // Subtracting cannot wrap, as at never passes the size. A short read is an error, which leaves
  // the surface with a failed status.
  if (reader->bytes.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->at, length);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Picture DrawSidePicture(const SideDrawing& side, FontLibrary& fonts, int max_width,
                        int max_height) {
  if (max_width < 1 || max_height < 1 || side.width <= 0 || side.height <= 0) return {};
  // The smaller ratio makes both dimensions fit and keeps the shape.
  const double scale = std::min(max_width / side.width, max_height / side.height);
  // A very thin side can round to nothing: 1000 by 1 in 100 by 100 scales by 0.1 to a height of 0,
  // which the clamp raises to 1.
  const int width = std::clamp(int(std::lround(side.width * scale)), 1, max_width);
  const int height = std::clamp(int(std::lround(side.height * scale)), 1, max_height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  SidePainter(fonts).Paint(cr, side);
  cairo_destroy(cr);
  Picture picture;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) picture = FromSurface(surface);
  cairo_surface_destroy(surface);
  return picture;
}

std::string PngOf(const Picture& picture) {
  if (picture.Empty()) return {};
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return {};
  }
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const uint8_t* in = picture.rgb.data();
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + std::size_t(y) * stride);
    for (int x = 0; x < picture.width; ++x, in += 3)
      row[x] = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
  }
  // The pixels were written behind cairo's back, so it must be told before it reads them.
  cairo_surface_mark_dirty(surface);
  std::string png;
  if (cairo_surface_write_to_png_stream(surface, AppendPng, &png) != CAIRO_STATUS_SUCCESS)
    png.clear();
  cairo_surface_destroy(surface);
  return png;
}

Picture PictureFromPng(const std::string& png) {
  PngReader reader{png};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  Picture picture;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    // FromSurface reads 32-bit pixels; another format would be misread.
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24 &&
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
      cairo_surface_destroy(surface);
      return picture;
    }
    picture = FromSurface(surface);
  }
  cairo_surface_destroy(surface);
  return picture;
}

}  // namespace render
