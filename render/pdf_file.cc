/*
 * Turns numbered PDF objects into the bytes of a file. Plain objects gather in memory until there
 * are enough to leave as one compressed stream; streams are compressed as they come. Both end in
 * Put, which hashes and buffers the bytes, and Flush, which hands them to the caller's writer and
 * counts them. Where each object landed is noted in entries_, indexed by object number, and
 * Finish, called once and last, turns that into the closing table.
 */
#include "render/pdf_file.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace render {
namespace {

// Objects an object stream holds: a reader looking for one decompresses
// its whole stream.
constexpr size_t kObjectsPerStream = 200;
constexpr size_t kWriteBlock = 64 * 1024;

void AppendInt(std::string* out, uint64_t value) {
  char text[24];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  out->append(text, end);
}

void AppendHex(std::string* out, uint64_t value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *out += kHex[(value >> shift) & 0xF];
}

}  // namespace

// Rounds, prints with fixed places, then trims: with three decimals 12.3456 becomes 12.346 and 5
// goes from 5.000 to 5. The fixed format matters because PDF numbers have no exponent form.
void AppendPdfNumber(std::string* out, double value, int decimals) {
  static constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  decimals = std::clamp(decimals, 0, 6);
  // Past what a reader takes as a number, nothing on a page can stand.
  if (!std::isfinite(value) || std::fabs(value) > 1e9) value = 0;
  const double scale = kScales[decimals];
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"
  char text[64];
  auto [end, ec] =
      std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, decimals);
  if (ec != std::errc()) {
    *out += '0';
    return;
  }
  // Without a decimal point the zeros belong to the number: trimming 10 would leave 1.
  if (decimals > 0) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  out->append(text, end);
}

std::string PdfTextString(std::string_view utf8) {
  bool plain = true;
  for (unsigned char c : utf8) plain = plain && c >= 0x20 && c < 0x7F;
  if (plain) {
    std::string out = "(";
    for (char c : utf8) {
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += c;
    }
    return out + ")";
  }
  // UTF-16BE with its byte order mark; a byte that is not UTF-8 stands for
  // itself, as Latin-1.
  std::string out = "<FEFF";
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    char32_t ch = c;
    // The lead byte tells the length and the mask below keeps its payload bits: E2 82 AC gives n =
    // 3, then 2, 82 and 20AC, the euro sign. A broken sequence, or one cut off by the end, falls
    // back to n = 1, so the byte after it is looked at afresh.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (n > 1 && i + n <= utf8.size()) {
      ch = c & (0x3F >> (n - 1));
      for (size_t k = 1; k < n; ++k) {
        unsigned char next = utf8[i + k];
        if ((next & 0xC0) != 0x80) {
          n = 1;
          ch = c;
          break;
        }
        ch = (ch << 6) | (next & 0x3F);
      }
    } else {
      n = 1;
    }
    i += n;
    if (ch >= 0x10000 && ch <= 0x10FFFF) {
      // A surrogate pair: U+1D11E less 10000 is D11E, which splits into D834 and DD1E.
      ch -= 0x10000;
      AppendHex(&out, 0xD800 + (ch >> 10), 4);
      AppendHex(&out, 0xDC00 + (ch & 0x3FF), 4);
    } else {
      AppendHex(&out, ch > 0xFFFF ? 0xFFFD : ch, 4);
    }
  }
  return out + ">";
}

struct PdfFile::Compressor {
  z_stream z{};
  bool ready = false;
  Compressor() { ready = deflateInit(&z, Z_DEFAULT_COMPRESSION) == Z_OK; }
  ~Compressor() {
    if (ready) deflateEnd(&z);
  }
};

PdfFile::PdfFile(WriteBytes write)
    : write_(std::move(write)), compressor_(std::make_unique<Compressor>()) {
  entries_.push_back({});  // object 0, the head of the free list
  Put("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
}

PdfFile::~PdfFile() = default;

bool PdfFile::Deflate(std::string_view data) {
  z_stream& z = compressor_->z;
  if (!compressor_->ready || deflateReset(&z) != Z_OK) return false;
  // With room for the worst case, a single deflate call can finish the stream.
  packed_.resize(deflateBound(&z, uLong(data.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(packed_.data());
  z.avail_out = uInt(packed_.size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  packed_.resize(done ? z.total_out : 0);
  return done;
}

int PdfFile::Reserve() {
  entries_.push_back({});
  return int(entries_.size() - 1);
}

PdfFile::Entry& PdfFile::EntryOf(int number) {
  if (size_t(number) >= entries_.size()) entries_.resize(size_t(number) + 1);
  return entries_[size_t(number)];
}

// The entry gets its place in the stream now, the stream's number only in EndObjectStream. Offsets
// count from the first body: object 3 with a four-byte body, then object 7, makes the heads 3 0 7
// 5, the newline counted.
void PdfFile::Object(int number, std::string_view body) {
  Entry& entry = EntryOf(number);
  entry.type = 2;
  entry.index = uint16_t(members_.size());
  members_.push_back(number);
  AppendInt(&heads_, uint64_t(number));
  heads_ += ' ';
  AppendInt(&heads_, bodies_.size());
  heads_ += ' ';
  bodies_.append(body);
  bodies_ += '\n';
  if (members_.size() == kObjectsPerStream) EndObjectStream();
}

void PdfFile::EndObjectStream() {
  if (members_.empty()) return;
  const int number = Reserve();
  for (int member : members_) entries_[size_t(member)].where = uint64_t(number);
  std::string entries = "/Type/ObjStm/N ";
  AppendInt(&entries, members_.size());
  entries += "/First ";
  AppendInt(&entries, heads_.size());
  // /First is the length of the heads alone, so it is taken before the bodies are joined on.
  heads_ += bodies_;
  Stream(number, entries, heads_);
  heads_.clear();
  bodies_.clear();
  members_.clear();
}

void PdfFile::Stream(int number, std::string_view entries, std::string_view data) {
  if (!Deflate(data)) failed_ = true;
  Entry& entry = EntryOf(number);
  entry.type = 1;
  // The offset is that of the object's number, so it is taken before anything is put. After a
  // failed compression an empty stream still passes through here, but failed_ keeps it from the
  // writer.
  entry.where = offset_ + out_.size();
  std::string head;
  AppendInt(&head, uint64_t(number));
  head += " 0 obj\n<<";
  head += entries;
  head += "/Length ";
  AppendInt(&head, packed_.size());
  head += "/Filter/FlateDecode>>\nstream\n";
  Put(head);
  Put(packed_);
  Put("\nendstream\nendobj\n");
}

void PdfFile::Put(std::string_view bytes) {
  for (unsigned char c : bytes) hash_ = (hash_ ^ c) * 0x100000001b3;
  out_.append(bytes);
  if (out_.size() >= kWriteBlock) Flush();
}

void PdfFile::Flush() {
  if (out_.empty()) return;
  if (!failed_ && !write_(out_)) failed_ = true;
  // Counted even after a failure: the bytes are dropped, so the buffer does not grow without end.
  offset_ += out_.size();
  out_.clear();
}

bool PdfFile::Finish(int root, int info) {
  EndObjectStream();
  const int self = Reserve();
  const uint64_t at = offset_ + out_.size();
  // The table lists its own stream too, so this entry is filled before the rows are built.
  entries_[size_t(self)] = {at, 0, 1};
  // Each entry: its type, four bytes of offset or object stream (eight past
  // 4 GiB), two of index.
  const int wide = at > 0xFFFFFFFFu ? 8 : 4;
  std::string table;
  table.reserve(entries_.size() * (3 + wide));
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry e = entries_[i];
    if (i == 0) e.index = 0xFFFF;
    // With wide at 4, the third object of object stream 9 becomes 02 00 00 00 09 00 02.
    table += char(e.type);
    for (int shift = 8 * (wide - 1); shift >= 0; shift -= 8)
      table += char((e.where >> shift) & 0xFF);
    table += char(e.index >> 8);
    table += char(e.index & 0xFF);
  }
  std::string entries = "/Type/XRef/Size ";
  AppendInt(&entries, entries_.size());
  entries += "/W[1 " + std::to_string(wide) + " 2]/Root ";
  AppendInt(&entries, uint64_t(root));
  entries += " 0 R/Info ";
  AppendInt(&entries, uint64_t(info));
  // The same file, the same identifier.
  std::string id = "<";
  // Taken before the cross-reference stream goes through Put, so the hash covers what precedes it.
  AppendHex(&id, hash_, 16);
  AppendHex(&id, hash_ * 0x9E3779B97F4A7C15 + uint64_t(offset_), 16);
  id += ">";
  entries += " 0 R/ID[" + id + id + "]";
  Stream(self, entries, table);
  std::string tail = "startxref\n";
  AppendInt(&tail, at);
  tail += "\n%%EOF\n";
  Put(tail);
  Flush();
  return !failed_;
}

}  // namespace render
