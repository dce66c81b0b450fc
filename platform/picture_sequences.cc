#include "platform/picture_sequences.h"

#include <sixel.h>

namespace {

// The one picture the program shows at a time.
constexpr std::string_view kKittyId = "i=4176";
// The protocol's largest chunk of base64.
constexpr std::size_t kKittyChunk = 4096;
// Enough shades of grey for text, rules and light fills.
constexpr int kSixelColours = 16;

int TakeSixel(char* data, int size, void* out) {
  static_cast<std::string*>(out)->append(data, static_cast<std::size_t>(size));
  return size;
}

}  // namespace

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<uint8_t>(bytes[i]) << 16 |
                       static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string KittyShow(std::string_view png, int cols, int rows) {
  const std::string data = Base64(png);
  std::string out;
  // q=2: the terminal sends no answer, which would reach the program as keys.
  const std::string first = "a=T,f=100,q=2,C=1," + std::string(kKittyId) +
                            ",c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ",";
  std::size_t at = 0;
  do {
    const std::string_view chunk = std::string_view(data).substr(at, kKittyChunk);
    at += chunk.size();
    const bool more = at < data.size();
    out += "\x1b_G";
    if (out.size() == 3) out += first;
    out += more ? "m=1;" : "m=0;";
    out += chunk;
    out += "\x1b\\";
  } while (at < data.size());
  return out;
}

std::string KittyRemove() { return "\x1b_Ga=d,d=I,q=2," + std::string(kKittyId) + "\x1b\\"; }

std::string SixelShow(const Picture& picture) {
  if (picture.Empty()) return {};
  std::string out;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  // libsixel reads the pixels without changing them, through a pointer it
  // does not declare const.
  auto* pixels = const_cast<unsigned char*>(picture.rgb.data());
  bool ok = SIXEL_SUCCEEDED(sixel_output_new(&output, TakeSixel, &out, nullptr)) &&
            SIXEL_SUCCEEDED(sixel_dither_new(&dither, kSixelColours, nullptr)) &&
            SIXEL_SUCCEEDED(sixel_dither_initialize(dither, pixels, picture.width, picture.height,
                                                    SIXEL_PIXELFORMAT_RGB888, SIXEL_LARGE_AUTO,
                                                    SIXEL_REP_AUTO, SIXEL_QUALITY_AUTO)) &&
            // Text on white: dithering the edges of letters only makes the
            // sixel larger.
            (sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE), true) &&
            SIXEL_SUCCEEDED(sixel_encode(pixels, picture.width, picture.height, 3, dither, output));
  if (dither) sixel_dither_unref(dither);
  if (output) sixel_output_unref(output);
  if (!ok) out.clear();
  return out;
}
