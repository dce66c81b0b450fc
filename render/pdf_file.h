// A PDF file written front to back as its objects come: streams go out
// whole (compressed with zlib), the other objects are packed into
// compressed object streams of a few hundred each, and a cross-reference
// stream ends the file. What is held is the open object stream and sixteen
// bytes an object, so a file of any length is written in the same memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// Takes the next bytes of the PDF; false when they could not be written.
using WriteBytes = std::function<bool(std::string_view bytes)>;

// A number as a PDF writes it: at most `decimals` places, no trailing zeros.
void AppendPdfNumber(std::string* out, double value, int decimals = 3);
// A PDF text string: literal when it is printable ASCII, else UTF-16BE in hex.
std::string PdfTextString(std::string_view utf8);

class PdfFile {
 public:
  explicit PdfFile(WriteBytes write);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  // A number for an object written later.
  int Reserve();
  // An object that is not a stream, by its number; `body` is its value.
  void Object(int number, std::string_view body);
  // A stream, compressed: `entries` go into its dictionary beside its
  // /Length and /Filter.
  void Stream(int number, std::string_view entries, std::string_view data);
  // Ends the file with the catalog and the document information named.
  // False when a write failed, then or before.
  bool Finish(int root, int info);
  bool failed() const { return failed_; }

 private:
  struct Entry {
    uint64_t where = 0;  // the offset, or the object stream's number
    uint16_t index = 0;  // the place in its object stream
    uint8_t type = 0;    // 0 free, 1 at an offset, 2 in an object stream
  };
  // zlib's stream of the data, for /FlateDecode, into packed_; false when
  // zlib could not.
  bool Deflate(std::string_view data);
  void Put(std::string_view bytes);
  void Flush();
  void EndObjectStream();
  Entry& EntryOf(int number);

  WriteBytes write_;
  bool failed_ = false;
  // One compressor for every stream: its state is a third of a megabyte,
  // too much to make anew for each page.
  struct Compressor;
  std::unique_ptr<Compressor> compressor_;
  std::string packed_;
  uint64_t offset_ = 0;  // bytes of the file before out_
  std::string out_;      // written when it fills
  std::vector<Entry> entries_;
  std::string heads_;   // the open object stream's numbers and offsets
  std::string bodies_;  // and its objects
  std::vector<int> members_;
  uint64_t hash_ = 0xcbf29ce484222325;  // of every byte, for the file's ID
};

}  // namespace render
