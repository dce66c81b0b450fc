// What the program and its PDF helper say to each other through the helper's
// standard input and output: frames of a kind byte, a length (four bytes,
// least significant first) and that many bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace render::frames {

// From the program.
constexpr char kStart = 'S';  // a document begins: title, creator, created, each ended by 0
constexpr char kFeed = 'F';   // PCL
constexpr char kTitle = 'T';  // the open document's title
constexpr char kEnd = 'E';    // the document ends: the helper answers kEnded
constexpr char kSync = 'Q';   // the helper answers kSynced once all before it is drawn
// For the preview, of a helper of its own: a whole job's PCL, answered by
// kSidesEnd, then kSide with a side's index (a number), answered by kSide;
// or a picture: "png|rgb WIDTH HEIGHT", a newline, a side's drawing text.
constexpr char kSides = 'P';
constexpr char kPicture = 'G';
// From the helper.
constexpr char kHello = 'H';  // its build, sent first
constexpr char kPdf = 'D';    // PDF bytes of the open document
constexpr char kEnded =
    'R';  // 1 or 0 (written), four bytes of pages, the error and the notes, each ended by 0
constexpr char kSynced = 'A';   // the notes so far, each ended by 0
constexpr char kRefused = 'X';  // why it cannot go on; it ends after this
// For the preview: the side asked for, as its drawing text; the job's
// number of sides and its text edges left and right of the fold, as
// numbers; the picture as PNG, or as "WIDTH HEIGHT", a newline and its RGB
// bytes.
constexpr char kSide = 'V';
constexpr char kSidesEnd = 'W';
constexpr char kPictured = 'I';

constexpr std::size_t kHeaderSize = 5;

inline std::string Frame(char kind, std::string_view payload) {
  std::string frame(1, kind);
  const uint32_t n = static_cast<uint32_t>(payload.size());
  for (int shift = 0; shift < 32; shift += 8) frame += static_cast<char>((n >> shift) & 0xFF);
  frame.append(payload);
  return frame;
}

// The frame at the start of *buffer, taken off it; false while it is not
// all there.
inline bool TakeFrame(std::string* buffer, char* kind, std::string* payload) {
  if (buffer->size() < kHeaderSize) return false;
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i)
    n |= static_cast<uint32_t>(static_cast<unsigned char>((*buffer)[1 + i])) << (8 * i);
  if (buffer->size() - kHeaderSize < n) return false;
  *kind = (*buffer)[0];
  payload->assign(*buffer, kHeaderSize, n);
  buffer->erase(0, kHeaderSize + n);
  return true;
}

// The texts of a payload, each ended by 0, from *at on.
inline std::string NextText(std::string_view payload, std::size_t* at) {
  if (*at >= payload.size()) return {};
  std::size_t end = payload.find('\0', *at);
  if (end == std::string_view::npos) end = payload.size();
  std::string text(payload.substr(*at, end - *at));
  *at = end + 1;
  return text;
}

}  // namespace render::frames
