/*
 * Writes the one IPP request the look-up makes and reads answers into a Response.
 * EncodePrinterRequest() builds the bytes with Put16() and PutAttribute(). ParseResponse() walks
 * the answer once from front to back, checking a length before it reads what the length covers,
 * and stops at the first fault. Strings() and Enum() then search the attributes it stored, and
 * rely on its checks: an attribute has at least one value, and an enum has four bytes.
 */
#include "cups/ipp_message.h"

namespace cups::ipp {
namespace {

// IPP's tags and operations (RFC 8010, RFC 8011, CUPS's own).
constexpr uint8_t kTagOperation = 0x01;
constexpr uint8_t kTagEnd = 0x03;
constexpr uint8_t kTagInteger = 0x21;
constexpr uint8_t kTagBoolean = 0x22;
constexpr uint8_t kTagEnum = 0x23;
constexpr uint8_t kTagBeginCollection = 0x34;
constexpr uint8_t kTagTextWithLanguage = 0x35;
constexpr uint8_t kTagNameWithLanguage = 0x36;
constexpr uint8_t kTagEndCollection = 0x37;
constexpr uint8_t kTagText = 0x41;
constexpr uint8_t kTagName = 0x42;
constexpr uint8_t kTagKeyword = 0x44;
constexpr uint8_t kTagUri = 0x45;
constexpr uint8_t kTagCharset = 0x47;
constexpr uint8_t kTagLanguage = 0x48;
constexpr uint8_t kTagMimeType = 0x49;
constexpr uint8_t kTagExtension = 0x7f;
constexpr uint16_t kOpGetPrinterAttributes = 0x000b;
constexpr uint16_t kOpCupsGetDefault = 0x4001;

// What the job form needs; printer-name and printer-uri-supported name the
// destination as libcups would.
constexpr std::string_view kAsked[] = {
    "printer-name",  "printer-uri-supported", "printer-make-and-model", "document-format-supported",
    "printer-state", "printer-state-reasons", "printer-state-message"};

// The kinds of value libcups gives as strings.
bool IsString(uint8_t tag) {
  // The range takes in the tags from 0x41 to 0x49. A collection's member name, 0x4a, lies just
  // past it and is no string here.
  return tag == kTagTextWithLanguage || tag == kTagNameWithLanguage ||
         (tag >= kTagText && tag <= kTagMimeType);
}

// Values that may stand in one 1setOf, as libcups reads them.
bool SameKind(uint8_t a, uint8_t b) {
  // A value with a language counts as its plain kind, so 0x35 may stand beside 0x41, and 0x36
  // beside 0x42.
  auto base = [](uint8_t t) {
    return t == kTagTextWithLanguage ? kTagText : t == kTagNameWithLanguage ? kTagName : t;
  };
  return base(a) == base(b);
}

// The bytes at at and at + 1 must exist; callers check that first. The casts matter where char is
// signed: without them a byte of 0x80 or more would spread its sign over the high byte.
uint16_t Get16(std::string_view s, std::size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(s[at]) << 8) |
                               static_cast<uint8_t>(s[at + 1]));
}

void Put16(std::string* out, unsigned v) {
  out->push_back(static_cast<char>((v >> 8) & 0xff));
  out->push_back(static_cast<char>(v & 0xff));
}

// An empty name makes the value one more value of the attribute written before it.
void PutAttribute(std::string* out, uint8_t tag, std::string_view name, std::string_view value) {
  out->push_back(static_cast<char>(tag));
  Put16(out, static_cast<unsigned>(name.size()));
  out->append(name);
  Put16(out, static_cast<unsigned>(value.size()));
  out->append(value);
}

// The text of a text- or nameWithLanguage value: language, then text, each
// with its length. False when the lengths do not fit.
bool TextOfLanguageValue(std::string_view value, std::string_view* text) {
  if (value.size() < 2) return false;
  const std::size_t lang = Get16(value, 0);
  // Makes sure the second length can be read before it is. For the bytes 00 02 e n 00 01 x, lang
  // is 2 and len is 1, so the size must be exactly 2 + 2 + 2 + 1 = 7 and the text starts at 6.
  if (value.size() < 2 + lang + 2) return false;
  const std::size_t len = Get16(value, 2 + lang);
  if (value.size() != 2 + lang + 2 + len) return false;
  *text = value.substr(4 + lang, len);
  return true;
}

}  // namespace

std::string EncodePrinterRequest(std::string_view uri, std::string_view user, uint32_t requestId) {
  std::string out;
  out.push_back(2);  // IPP 2.0, as libcups asks
  out.push_back(0);
  Put16(&out, uri.empty() ? kOpCupsGetDefault : kOpGetPrinterAttributes);
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((requestId >> shift) & 0xff));
  out.push_back(static_cast<char>(kTagOperation));
  PutAttribute(&out, kTagCharset, "attributes-charset", "utf-8");
  PutAttribute(&out, kTagLanguage, "attributes-natural-language", "en");
  if (!uri.empty()) PutAttribute(&out, kTagUri, "printer-uri", uri);
  PutAttribute(&out, kTagName, "requesting-user-name", user);
  // The first keyword carries the attribute's name and the rest an empty one, so that they form a
  // single attribute with several values.
  bool first = true;
  for (std::string_view name : kAsked) {
    PutAttribute(&out, kTagKeyword, first ? "requested-attributes" : "", name);
    first = false;
  }
  out.push_back(static_cast<char>(kTagEnd));
  return out;
}

// On false, response may hold what was read before the fault, so use it only on true. why is
// written only on false.
bool ParseResponse(std::string_view body, Response* response, std::string* why) {
  *response = Response{};
  if (body.size() < 8) {
    *why = "the answer is shorter than an IPP header";
    return false;
  }
  // Only the major version is checked. Where char is signed a byte such as 0xff is negative, and
  // the first comparison catches it.
  if (body[0] < 1 || body[0] > 2) {
    *why = "the answer is of IPP version " + std::to_string(static_cast<uint8_t>(body[0]));
    return false;
  }
  response->status = Get16(body, 2);
  response->requestId = (static_cast<uint32_t>(Get16(body, 4)) << 16) | Get16(body, 6);
  std::size_t at = 8;
  int depth = 0;  // inside this many collections
  bool inAttribute = false;
  while (at < body.size()) {
    const uint8_t tag = static_cast<uint8_t>(body[at++]);
    if (tag == kTagEnd) {
      if (depth > 0) {
        *why = "a collection is left open";
        return false;
      }
      return true;
    }
    // Tags below 0x10 begin a group and have no name or value. Groups are not recorded, but an
    // attribute ends with its group: a nameless value after the tag must not join it.
    if (tag < 0x10) {
      if (depth > 0) {
        *why = "a group begins inside a collection";
        return false;
      }
      inAttribute = false;
      continue;
    }
    if (tag == kTagExtension) {
      *why = "an extended value tag";
      return false;
    }
    if (body.size() - at < 2) {
      *why = "the answer ends inside an attribute";
      return false;
    }
    const std::size_t nameLength = Get16(body, at);
    at += 2;
    // The 2 covers the value's length that follows the name, so the Get16() after it stays in
    // range. at never passes body.size(), so the subtraction cannot wrap.
    if (body.size() - at < nameLength + 2) {
      *why = "an attribute's name runs past the end";
      return false;
    }
    const std::string_view name = body.substr(at, nameLength);
    at += nameLength;
    const std::size_t valueLength = Get16(body, at);
    at += 2;
    if (body.size() - at < valueLength) {
      *why = "an attribute's value runs past the end";
      return false;
    }
    const std::string_view value = body.substr(at, valueLength);
    at += valueLength;
    // Enum() reads four bytes without looking at the size, and relies on this check.
    if ((tag == kTagInteger || tag == kTagEnum) && valueLength != 4) {
      *why = "an integer of " + std::to_string(valueLength) + " bytes";
      return false;
    }
    if (tag == kTagBoolean && valueLength != 1) {
      *why = "a boolean of " + std::to_string(valueLength) + " bytes";
      return false;
    }
    std::string_view text = value;
    if ((tag == kTagTextWithLanguage || tag == kTagNameWithLanguage) &&
        !TextOfLanguageValue(value, &text)) {
      *why = "a text with language whose lengths do not fit";
      return false;
    }
    if (depth > 0) {
      // Members of a collection: read over, checked as any value.
      if (nameLength != 0) {
        *why = "a named attribute inside a collection";
        return false;
      }
      // Collections nest: a begin, a begin and two ends take depth through 1, 2, 1 and 0. Members
      // are not stored, so a search cannot mistake one for an attribute of the printer.
      if (tag == kTagBeginCollection) ++depth;
      if (tag == kTagEndCollection) --depth;
      continue;
    }
    if (tag == kTagEndCollection) {
      *why = "a collection ends that never began";
      return false;
    }
    if (nameLength == 0) {
      // Also guards back() below, which must not be called on an empty list.
      if (!inAttribute) {
        *why = "a value without an attribute";
        return false;
      }
      Attribute& last = response->attributes.back();
      if (!SameKind(last.values.front().tag, tag)) {
        *why = "values of different kinds in " + last.name;
        return false;
      }
    } else {
      response->attributes.push_back(Attribute{std::string(name), {}});
      inAttribute = true;
    }
    response->attributes.back().values.push_back(Attribute::Value{tag, std::string(text)});
    // Set after the begin tag is stored as a value. inAttribute stays true, so a second collection
    // may follow as another value of the same attribute.
    if (tag == kTagBeginCollection) depth = 1;
  }
  *why = "the answer has no end-of-attributes tag";
  return false;
}

std::vector<std::string> Strings(const Response& response, std::string_view name) {
  std::vector<std::string> values;
  for (const Attribute& a : response.attributes) {
    if (a.name != name) continue;
    for (const Attribute::Value& v : a.values) {
      if (IsString(v.tag)) values.push_back(v.bytes);
    }
    // Stops at the first attribute of the name even when it gave no strings, so one of the same
    // name in a later group is not read.
    break;
  }
  return values;
}

int Enum(const Response& response, std::string_view name, int fallback) {
  for (const Attribute& a : response.attributes) {
    // Goes on past an attribute of the name that is no enum, where Strings() would stop. The casts
    // in the sum below keep bytes of 0x80 or more from spreading their sign.
    if (a.name != name || a.values.front().tag != kTagEnum) continue;
    const std::string& b = a.values.front().bytes;
    return static_cast<int>((static_cast<uint32_t>(static_cast<uint8_t>(b[0])) << 24) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(b[1])) << 16) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(b[2])) << 8) |
                            static_cast<uint8_t>(b[3]));
  }
  return fallback;
}

}  // namespace cups::ipp
