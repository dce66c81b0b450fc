// Reads what a program wrote to a terminal (a tmux pipe-pane capture) and
// reports each picture in it, decoded independently of the program's own
// encoders: kitty graphics (base64 PNG chunks) and sixel. One line each:
//   kitty WIDTHxHEIGHT left=INK right=INK
// or, with --png FILE, "png ..." for a PNG file; INK counts dark pixels left and right of the
// middle (the fold and a rule along it left out).
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The pixel at (x, y) is dark[y * width + x], row after row from the top, so dark must hold width
// * height entries before Report reads it.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> dark;  // 1 per dark pixel
};

void Report(const char* kind, const Image& image) {
  long left = 0, right = 0;
  // The strip left out grows with the picture. At width 800 the fold is 400 and the gap 17, so
  // columns 0 to 382 count as left and 418 to 799 as right.
  const int fold = image.width / 2, gap = image.width / 50 + 1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!image.dark[std::size_t(y) * image.width + x]) continue;
      if (x < fold - gap) ++left;
      if (x > fold + gap) ++right;
    }
  std::printf("%s %dx%d left=%ld right=%ld\n", kind, image.width, image.height, left, right);
}

// Gathers six bits per character and emits the oldest eight as soon as they are there. For "TWFu",
// T and W (19 and 22) give 12 bits, of which the top eight are 77, "M", and four wait for the next
// character.
std::string FromBase64(const std::string& text) {
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    int d = -1;
    if (c >= 'A' && c <= 'Z') d = c - 'A';
    if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
    if (c >= '0' && c <= '9') d = c - '0' + 52;
    if (c == '+') d = 62;
    if (c == '/') d = 63;
    // Padding and line breaks add no bits; bits left over at the end that do not fill a byte are
    // dropped.
    if (d < 0) continue;
    value = value << 6 | unsigned(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((value >> bits) & 0xFF);
    }
  }
  return out;
}

// Refers to the caller's string rather than copying it, so that string must outlive the decoding.
struct PngBytes {
  const std::string& bytes;
  std::size_t at = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* png = static_cast<PngBytes*>(closure);
  // A read past the end fails whole, with nothing copied. Since at never passes the size, the
  // subtraction cannot wrap.
  if (png->bytes.size() - png->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, png->bytes.data() + png->at, length);
  png->at += length;
  return CAIRO_STATUS_SUCCESS;
}

bool DecodePng(const std::string& bytes, Image* image) {
  PngBytes png{bytes};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &png);
  // Cairo reports failure through the surface's status, not a null pointer, and even a failed
  // surface is released.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return false;
  }
  image->width = cairo_image_surface_get_width(s);
  image->height = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  image->dark.assign(std::size_t(image->width) * image->height, 0);
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      uint32_t p;
      // Cairo stores a pixel as one 32-bit word in the machine's byte order, so the shifts below
      // find red, green and blue on either kind. Rows are stride bytes apart, which may exceed 4 *
      // width.
      std::memcpy(&p, data + std::size_t(y) * stride + 4 * x, 4);
      const int sum = int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
      // Dark means an average below 128: a sum of 383 is dark, 384 is not.
      image->dark[std::size_t(y) * image->width + x] = sum < 3 * 128;
    }
  cairo_surface_destroy(s);
  return true;
}

// Kitty: every "ESC _ G keys ; payload ESC \", the payloads of one picture
// joined until the chunk with m=0.
void Kitty(const std::string& out) {
  std::string payload;
  bool inPicture = false;
  for (std::size_t at = out.find("\x1b_G"); at != std::string::npos;
       at = out.find("\x1b_G", at + 1)) {
    const std::size_t end = out.find("\x1b\\", at);
    if (end == std::string::npos) break;
    const std::string body = out.substr(at + 3, end - at - 3);
    const std::size_t semi = body.find(';');
    const std::string keys = body.substr(0, semi);
    // A new picture discards whatever an unfinished one had gathered.
    if (keys.find("a=T") != std::string::npos) {
      inPicture = true;
      payload.clear();
    }
    if (!inPicture) continue;
    if (semi != std::string::npos) payload += body.substr(semi + 1);
    // A chunk with no m key also ends the picture, which covers one sent in a single chunk. A
    // payload that does not decode prints nothing.
    if (keys.find("m=1") == std::string::npos) {
      Image image;
      if (DecodePng(FromBase64(payload), &image)) Report("kitty", image);
      inPicture = false;
    }
  }
}

// Leaves *i on the first character that is not a digit; with no digits there it returns 0 and does
// not move.
int Number(const std::string& s, std::size_t* i) {
  int n = 0;
  while (*i < s.size() && s[*i] >= '0' && s[*i] <= '9') n = n * 10 + (s[(*i)++] - '0');
  return n;
}

// Sixel: "ESC P ... q", then colours, bands of six rows, up to ESC \.
void Sixel(const std::string& out) {
  for (std::size_t at = out.find("\x1bP"); at != std::string::npos;
       at = out.find("\x1bP", at + 1)) {
    const std::size_t q = out.find('q', at);
    const std::size_t end = out.find("\x1b\\", at);
    // A "q" beyond the terminator belongs to later output, so this sequence is no sixel picture
    // and the search goes on.
    if (q == std::string::npos || end == std::string::npos || q > end) continue;
    const std::string data = out.substr(q + 1, end - q - 1);
    std::vector<bool> darkColour(256, false);
    // Kept as a list because the picture's size may be known only once all the data is read.
    std::vector<std::pair<int, int>> ink;  // x, y of dark pixels
    int width = 0, height = 0, x = 0, band = 0, colour = 0, maxX = 0;
    std::size_t i = 0;
    while (i < data.size()) {
      const char c = data[i];
      if (c == '"') {
        ++i;
        // The first two numbers are read only to step over them; the third and fourth are the
        // width and height.
        Number(data, &i);
        ++i;
        Number(data, &i);
        ++i;
        width = Number(data, &i);
        ++i;
        height = Number(data, &i);
      } else if (c == '#') {
        ++i;
        // The mask keeps the index inside the 256-entry table.
        colour = Number(data, &i) & 255;
        if (i < data.size() && data[i] == ';') {
          // With parameters the colour is defined as well as selected: "#1;2;20;20;20" sums to 60,
          // under 150, so colour 1 is dark.
          int v[4] = {0, 0, 0, 0};
          for (int k = 0; k < 4 && i < data.size() && data[i] == ';'; ++k) {
            ++i;
            v[k] = Number(data, &i);
          }
          // v[0] 2: RGB in percent.
          darkColour[colour] = v[0] == 2 && v[1] + v[2] + v[3] < 150;
        }
      } else if (c == '$') {
        // Back to the left edge of the same band, so another colour can be laid over it.
        x = 0;
        ++i;
      } else if (c == '-') {
        x = 0;
        ++band;
        ++i;
      } else if (c == '!' || (c >= '?' && c <= '~')) {
        int count = 1;
        if (c == '!') {
          ++i;
          count = Number(data, &i);
        }
        if (i >= data.size()) break;
        // The six low bits are the column's rows, top row lowest: "A" is 65 - 63 = 2, the second
        // row, which in band 2 is y = 13.
        const int bitsSet = data[i] - '?';
        for (int k = 0; k < count; ++k, ++x)
          for (int b = 0; b < 6; ++b)
            if (bitsSet >> b & 1 && darkColour[colour]) ink.emplace_back(x, band * 6 + b);
        if (x > maxX) maxX = x;
        ++i;
      } else {
        ++i;
      }
    }
    Image image;
    // A declared size wins and ink outside it is dropped; otherwise the drawn extent serves, in
    // whole bands.
    image.width = width > 0 ? width : maxX;
    image.height = height > 0 ? height : (band + 1) * 6;
    image.dark.assign(std::size_t(image.width) * image.height, 0);
    for (auto [px, py] : ink)
      if (px < image.width && py < image.height) image.dark[std::size_t(py) * image.width + px] = 1;
    Report("sixel", image);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool png = argc == 3 && std::strcmp(argv[1], "--png") == 0;
  if (argc != 2 && !png) {
    std::fprintf(stderr, "usage: picture_probe CAPTURE | --png FILE\n");
    return 2;
  }
  std::ifstream in(argv[argc - 1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string out = buffer.str();
  if (png) {
    // A page drawn by another program (pdftoppm), reported the same way.
    Image image;
    if (!DecodePng(out, &image)) return 1;
    Report("png", image);
    return 0;
  }
  // Lines come out grouped by kind, kitty first, not in the order of the capture.
  Kitty(out);
  Sixel(out);
  return 0;
}
