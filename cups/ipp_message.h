// IPP messages as the start-up look-up needs them (RFC 8010): the one
// request it makes, and a parser of any answer, with every length checked
// against the bytes there are: the answer is outside input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cups::ipp {

// One attribute of a response: its first value's tag and every value.
struct Attribute {
  std::string name;
  struct Value {
    uint8_t tag = 0;
    std::string bytes;
  };
  std::vector<Value> values;
};

struct Response {
  int status = 0;
  uint32_t requestId = 0;
  std::vector<Attribute> attributes;  // in order, every group, no collection members
};

// The request for the printer at uri (CUPS-Get-Default with an empty uri),
// asking for what the job form needs.
std::string EncodePrinterRequest(std::string_view uri, std::string_view user, uint32_t requestId);

// Reads an application/ipp response; false with why when it is malformed
// (truncated, lengths past the end, a collection left open, ...).
bool ParseResponse(std::string_view body, Response* response, std::string* why);

// The string values of the first attribute called name (texts, names,
// keywords, URIs, ...; values of other kinds are skipped).
std::vector<std::string> Strings(const Response& response, std::string_view name);
// The first value of the first enum attribute called name, or fallback.
int Enum(const Response& response, std::string_view name, int fallback);

}  // namespace cups::ipp
