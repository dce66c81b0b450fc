/*
 * Checks the IPP parser and the request writer on messages built byte by byte with the helpers of
 * ipp_fixture. Well-formed answers are parsed and then searched with Strings() and Enum();
 * malformed and cut ones must be refused with a reason. The request is checked by parsing it with
 * ParseResponse(), as requests and responses share one layout, so a change to the parser can also
 * show up in the request's test.
 */
#include "cups/ipp_message.h"

#include <gtest/gtest.h>

#include "tests/ipp_fixture.h"

namespace {

using cups::ipp::Response;
using ipp_fixture::Message;
using ipp_fixture::PrinterAnswer;
using ipp_fixture::WithLanguage;

TEST(IppResponse, ReadsAttributesAsLibcupsFindsThem) {
  Response r;
  std::string why;
  // The id 7 and the status 1 differ, so a parser that mixed up the two fields would fail. A
  // status other than 0 is still parsed; what it means is left to the caller.
  ASSERT_TRUE(cups::ipp::ParseResponse(PrinterAnswer(7, 1), &r, &why)) << why;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.requestId, 7u);
  EXPECT_EQ(cups::ipp::Strings(r, "printer-uri-supported"),
            (std::vector<std::string>{"ipp://host:631/printers/laser",
                                      "ipps://host:631/printers/laser"}));
  EXPECT_EQ(cups::ipp::Strings(r, "printer-state-reasons"),
            (std::vector<std::string>{"media-empty-error", "paused"}));
  // A text with its language gives the text alone.
  EXPECT_EQ(cups::ipp::Strings(r, "printer-state-message"),
            std::vector<std::string>{"Out of paper"});
  // The fallback 3 differs from the 5 in the message, so the value cannot have come from the
  // fallback. The next line asks for an attribute that gives no enum and gets the fallback back.
  EXPECT_EQ(cups::ipp::Enum(r, "printer-state", 3), 5);
  EXPECT_EQ(cups::ipp::Enum(r, "printer-is-shared", 3), 3);
  EXPECT_TRUE(cups::ipp::Strings(r, "printer-state").empty());  // an enum is no string
}

TEST(IppResponse, FirstAttributeOfTheNameCountsAndCollectionsAreReadOver) {
  const std::string body = Message()
                               .Tag(0x04)
                               // A collection whose members name attributes asked for: none counts.
                               .Attr(0x34, "media-col", "")
                               .Attr(0x4a, "", "printer-name")
                               .Attr(0x42, "", "inside")
                               .Attr(0x34, "", "")
                               .Attr(0x4a, "", "x")
                               .Attr(0x21, "", std::string(4, '\0'))
                               .Attr(0x37, "", "")
                               .Attr(0x37, "", "")
                               .Attr(0x42, "printer-name", "first")
                               .Attr(0x42, "printer-name", "second")
                               // The enum is found past an attribute of the name that is no enum.
                               .Attr(0x21, "printer-state", std::string{0, 0, 0, 9})
                               .Enum("printer-state", 4)
                               .Tag(0x04)
                               .Attr(0x42, "printer-name", "next printer")
                               .End();
  Response r;
  std::string why;
  // Inside media-col, depth goes 1, 2 at the inner begin, then 1 and 0 at the two ends. The
  // attributes after it are then read as usual, which a wrong count would prevent.
  ASSERT_TRUE(cups::ipp::ParseResponse(body, &r, &why)) << why;
  // Neither the second printer-name of the same group nor the one in the next group is added to
  // the result.
  EXPECT_EQ(cups::ipp::Strings(r, "printer-name"), std::vector<std::string>{"first"});
  // The first printer-state is an integer of 9, which Enum() passes over to reach the enum of 4.
  EXPECT_EQ(cups::ipp::Enum(r, "printer-state", 3), 4);
  EXPECT_TRUE(cups::ipp::Strings(r, "x").empty());
  // media-col itself is stored, but its value has the collection's tag, so Strings() gives nothing
  // for it.
  EXPECT_TRUE(cups::ipp::Strings(r, "media-col").empty());
}

TEST(IppResponse, MalformedAnswersAreFaultsThatSayWhy) {
  // Message().Bytes() leaves the end tag off, where End() adds it, so a row can append raw bytes
  // to head as the start of an attribute.
  const std::string head = Message().Bytes();
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"empty", ""},
      {"a short header", head.substr(0, 7)},
      {"version 0", Message(0, 1, 0).End()},
      {"version 9", Message(0, 1, 9).End()},
      {"no end tag", Message().Tag(0x04).Attr(0x42, "printer-name", "x").Bytes()},
      {"a name length cut", head + "\x04\x42\x00"},
      {"a name past the end", head + "\x04\x42\x00\x09"
                                     "abc"},
      {"a value length cut", head + "\x04\x42\x00\x01"
                                    "a\x00"},
      {"a value past the end", head + std::string("\x04\x42\x00\x01"
                                                  "a\xff\xff"
                                                  "abc",
                                                  10)},
      {"an enum of 3 bytes", Message().Attr(0x23, "printer-state", "abc").End()},
      {"a boolean of 2 bytes", Message().Attr(0x22, "printer-is-shared", "ab").End()},
      {"a value without an attribute", Message().Tag(0x04).Attr(0x42, "", "x").End()},
      {"a value without an attribute after a group",
       Message().Attr(0x42, "a", "x").Tag(0x04).Attr(0x42, "", "y").End()},
      {"values of different kinds", Message().Attr(0x42, "a", "x").Attr(0x44, "", "y").End()},
      {"a text with language too long", Message()
                                            .Attr(0x35, "a",
                                                  std::string("\x00\x05"
                                                              "en",
                                                              4))
                                            .End()},
      {"a text with language with bytes left",
       Message().Attr(0x35, "a", WithLanguage("en", "x") + "z").End()},
      {"a collection left open", Message().Attr(0x34, "c", "").End()},
      {"a collection ending unbegun", Message().Attr(0x37, "", "").End()},
      {"a named member",
       Message().Attr(0x34, "c", "").Attr(0x42, "b", "x").Attr(0x37, "", "").End()},
      {"a group inside a collection",
       Message().Attr(0x34, "c", "").Tag(0x04).Attr(0x37, "", "").End()},
      {"an extended tag", Message().Attr(0x7f, "a", std::string(4, '\0')).End()},
  };
  for (const auto& c : cases) {
    // Both are made anew for each case, so that a reason left from an earlier case cannot pass for
    // this one's.
    Response r;
    std::string why;
    EXPECT_FALSE(cups::ipp::ParseResponse(c.body, &r, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

// The whole answer parses, and its last byte is the end tag. A prefix lacks that tag wherever the
// cut falls, in the header, in a length, in a name or between two attributes, so none may be
// accepted. The loop stops one byte short of the whole.
TEST(IppResponse, EveryCutShortAnswerIsAFault) {
  const std::string body = PrinterAnswer();
  for (std::size_t n = 0; n < body.size(); ++n) {
    Response r;
    std::string why;
    EXPECT_FALSE(cups::ipp::ParseResponse(body.substr(0, n), &r, &why)) << n;
  }
}

TEST(IppRequest, AsksForThePrinterOrTheDefaultInItsUsersName) {
  // The empty uri stands for the question after the default printer, so the checks below that
  // depend on uri cover both kinds of request.
  for (const std::string uri : {"ipp://localhost/printers/laser", ""}) {
    const std::string request = cups::ipp::EncodePrinterRequest(uri, "ann", 42);
    // A request reads as a response does: version, operation, id, groups.
    Response r;
    std::string why;
    ASSERT_TRUE(cups::ipp::ParseResponse(request, &r, &why)) << why;
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end.
    EXPECT_EQ(request.substr(0, 2), std::string("\x02\x00", 2));
    // The operation of a request lies in the same two bytes as the status of a response, so
    // r.status holds it.
    EXPECT_EQ(r.status, uri.empty() ? 0x4001 : 0x000b) << "the operation";
    EXPECT_EQ(r.requestId, 42u);
    // Stops the test before the two elements below are read from a list too short to have them.
    ASSERT_GE(r.attributes.size(), 2u);
    // The charset and the language come first, as IPP requires.
    EXPECT_EQ(r.attributes[0].name, "attributes-charset");
    EXPECT_EQ(r.attributes[1].name, "attributes-natural-language");
    EXPECT_EQ(cups::ipp::Strings(r, "printer-uri"),
              uri.empty() ? std::vector<std::string>{} : std::vector<std::string>{uri});
    EXPECT_EQ(cups::ipp::Strings(r, "requesting-user-name"), std::vector<std::string>{"ann"});
    // Seven values under one name show that the keywords after the first were written without a
    // name. Had each carried the name, Strings() would stop at the first attribute and return
    // printer-name alone.
    EXPECT_EQ(
        cups::ipp::Strings(r, "requested-attributes"),
        (std::vector<std::string>{"printer-name", "printer-uri-supported", "printer-make-and-model",
                                  "document-format-supported", "printer-state",
                                  "printer-state-reasons", "printer-state-message"}));
  }
}

}  // namespace
