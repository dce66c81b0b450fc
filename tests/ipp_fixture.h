// IPP answers built byte by byte, for the tests of the start-up look-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ipp_fixture {

// An IPP message built byte by byte: header, then tags and attributes.
class Message {
 public:
  // Writes the eight header bytes: major version, minor version 0, a 16-bit status, then the
  // 32-bit id as two halves, high half first.
  explicit Message(int status = 0, uint32_t id = 1, int version = 2) {
    bytes_ += static_cast<char>(version);
    bytes_ += '\0';
    Put16(status);
    Put16(id >> 16);
    Put16(id & 0xffff);
  }
  Message& Tag(uint8_t tag) {
    bytes_ += static_cast<char>(tag);
    return *this;
  }
  // Each length goes before its bytes. An empty name makes the value a further one of the
  // attribute before it, as PrinterAnswer does for its second URI.
  Message& Attr(uint8_t tag, std::string_view name, std::string_view value) {
    Tag(tag);
    Put16(name.size());
    bytes_ += name;
    Put16(value.size());
    bytes_ += value;
    return *this;
  }
  Message& Enum(std::string_view name, int v) {
    // An enum value is four bytes, high byte first. The upper two are fixed at zero, so v must lie
    // in 0 to 65535: 5 becomes 00 00 00 05.
    return Attr(0x23, name, std::string{0, 0, static_cast<char>(v >> 8), static_cast<char>(v)});
  }
  Message& Raw(std::string_view b) {
    bytes_ += b;
    return *this;
  }
  // Adds the end-of-attributes tag to a copy, so the message itself can still grow; Bytes gives it
  // without the tag.
  std::string End() const { return bytes_ + '\x03'; }
  std::string Bytes() const { return bytes_; }

 private:
  // High byte first, as IPP wants; bits above the low 16 are lost.
  void Put16(std::size_t v) {
    bytes_ += static_cast<char>((v >> 8) & 0xff);
    bytes_ += static_cast<char>(v & 0xff);
  }
  std::string bytes_;
};

// Both parts carry their own length: "en" with "Out of paper" gives 2 + 2 + 2 + 12 = 18 bytes.
inline std::string WithLanguage(std::string_view lang, std::string_view text) {
  std::string v;
  v += static_cast<char>(lang.size() >> 8);
  v += static_cast<char>(lang.size());
  v += lang;
  v += static_cast<char>(text.size() >> 8);
  v += static_cast<char>(text.size());
  v += text;
  return v;
}

// What cupsd answers for a raw queue with a reason standing.
inline std::string PrinterAnswer(uint32_t id = 1, int status = 0) {
  // Message takes the status first, this function the id.
  return Message(status, id)
      .Tag(0x01)
      .Attr(0x47, "attributes-charset", "utf-8")
      .Attr(0x48, "attributes-natural-language", "en")
      .Tag(0x04)
      .Attr(0x42, "printer-name", "laser")
      .Attr(0x45, "printer-uri-supported", "ipp://host:631/printers/laser")
      .Attr(0x45, "", "ipps://host:631/printers/laser")
      .Attr(0x41, "printer-make-and-model", "Local Raw Printer")
      .Attr(0x49, "document-format-supported", "application/octet-stream")
      .Attr(0x49, "", "application/vnd.cups-raw")
      .Enum("printer-state", 5)
      .Attr(0x44, "printer-state-reasons", "media-empty-error")
      .Attr(0x44, "", "paused")
      .Attr(0x35, "printer-state-message", WithLanguage("en", "Out of paper"))
      .End();
}

}  // namespace ipp_fixture
