/*
 * Checks the response parser and the request builder on plain strings, without a socket. Each row
 * of the table gives the bytes received so far and whether the connection has closed, then the
 * expected verdict. Several rows come in pairs that differ mainly in closed, since the same
 * cut-off answer is kMore while open and kBad after the close.
 */
#include "cups/ipp_http.h"

#include <gtest/gtest.h>

namespace {

using cups::ipp::HttpRead;

TEST(IppHttp, ReadsTheBodyHoweverItIsSent) {
  // status and body are compared just in the kDone rows; in the others they are there to fill the
  // row.
  const struct {
    const char* what;
    std::string raw;
    bool closed;
    HttpRead expected;
    int status;
    std::string body;
  } cases[] = {
      {"by length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", false, HttpRead::kDone,
       200, "abc"},
      {"length, case apart", "HTTP/1.1 200 OK\r\ncontent-LENGTH:  2 \r\n\r\nab", false,
       HttpRead::kDone, 200, "ab"},
      {"chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n1;x=y\r\nd\r\n0\r\n\r\n",
       false, HttpRead::kDone, 200, "abcd"},
      {"to the close", "HTTP/1.0 200 OK\r\n\r\nall of it", true, HttpRead::kDone, 200, "all of it"},
      {"after 100 Continue",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false,
       HttpRead::kDone, 404, ""},
      {"the header on its way", "HTTP/1.1 200 OK\r\nContent-Le", false, HttpRead::kMore, 0, ""},
      {"the body on its way", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", false,
       HttpRead::kMore, 200, ""},
      {"a chunk on its way", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nabc", false,
       HttpRead::kMore, 200, ""},
      {"to a close not yet come", "HTTP/1.1 200 OK\r\n\r\nabc", false, HttpRead::kMore, 200, ""},
      {"closed in the header", "HTTP/1.1 200 OK\r\nContent-Le", true, HttpRead::kBad, 0, ""},
      {"closed in the body", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc", true,
       HttpRead::kBad, 200, ""},
      {"closed in the chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n",
       true, HttpRead::kBad, 200, ""},
      {"no HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, HttpRead::kBad, 0, ""},
      {"a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false,
       HttpRead::kBad, 200, ""},
      {"a huge length", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", false,
       HttpRead::kBad, 200, ""},
      {"a chunk size that is no number",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, HttpRead::kBad, 200,
       ""},
      {"a chunk longer than it says",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nabc\r\n0\r\n\r\n", false,
       HttpRead::kBad, 200, ""},
  };
  for (const auto& c : cases) {
    int status = 0;
    std::string body, why;
    EXPECT_EQ(cups::ipp::ParseHttpResponse(c.raw, c.closed, &status, &body, &why), c.expected)
        << c.what;
    // The parser may have written part of its results before it gives up. In "closed in the
    // chunks" the body already holds "abc" when the missing next size makes the answer bad, while
    // the row says "".
    if (c.expected == HttpRead::kDone) {
      EXPECT_EQ(status, c.status) << c.what;
      EXPECT_EQ(body, c.body) << c.what;
    }
    // A bad answer must come with an explanation, but its wording is left free.
    if (c.expected == HttpRead::kBad) {
      EXPECT_FALSE(why.empty()) << c.what;
    }
  }
}

// The whole text is compared, so the order of the fields, the empty line and the byte count (3 for
// "xyz") are all fixed.
TEST(IppHttp, PostsTheBodyWithItsLength) {
  EXPECT_EQ(
      cups::ipp::HttpPost("127.0.0.1:631", "/printers/laser", "xyz"),
      "POST /printers/laser HTTP/1.1\r\nHost: 127.0.0.1:631\r\nContent-Type: application/ipp\r\n"
      "Content-Length: 3\r\nConnection: close\r\n\r\nxyz");
}

}  // namespace
