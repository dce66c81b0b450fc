// What a CUPS server answers the look-up at start-up, on any bytes: the
// HTTP reader and the IPP parser give an answer or a fault that says why,
// never a crash or a read past the bytes; an HTTP answer read whole stays
// the same answer whatever bytes follow it; every attribute parsed has a
// name and a value, and the lookups on it stay within it.
#include <string>

#include "cups/ipp_http.h"
#include "cups/ipp_message.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const uint8_t how = in.Byte();
  const std::string raw = in.Rest();
  std::string body = raw;
  if (how & 1) {
    int status = 0;
    std::string why;
    const bool closed = how & 2;
    const cups::ipp::HttpRead r = cups::ipp::ParseHttpResponse(raw, closed, &status, &body, &why);
    FuzzCheck(r != cups::ipp::HttpRead::kBad || !why.empty(), "a bad HTTP answer says why");
    FuzzCheck(r != cups::ipp::HttpRead::kMore || !closed, "a closed answer is read to its end");
    if (r != cups::ipp::HttpRead::kDone) return 0;
    FuzzCheck(body.size() <= raw.size(), "the body lies within the answer");
    if (!closed) {
      int again = 0;
      std::string more;
      FuzzCheck(cups::ipp::ParseHttpResponse(raw + "HTTP/1.1 200 OK\r\n\r\nextra", false, &again,
                                             &more, &why) == cups::ipp::HttpRead::kDone &&
                    again == status && more == body,
                "bytes after a whole answer change nothing");
    }
  }
  cups::ipp::Response response;
  std::string why;
  if (!cups::ipp::ParseResponse(body, &response, &why)) {
    FuzzCheck(!why.empty(), "a malformed IPP answer says why");
    return 0;
  }
  for (const cups::ipp::Attribute& a : response.attributes) {
    FuzzCheck(!a.name.empty() && !a.values.empty(), "an attribute has a name and a value");
    cups::ipp::Strings(response, a.name);
    cups::ipp::Enum(response, a.name, 0);
  }
  return 0;
}
