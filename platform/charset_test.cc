/*
 * Checks the character functions against answers written out by hand and holds the text detector
 * to two further yardsticks: the one-call result for the whole text, and a plain validator that
 * walks it character by character. The detector is driven in the order it needs, with every piece
 * fed before the answer is read. The tests share no data of their own, though ToCodePage keeps
 * forms it has found between calls.
 */
#include "platform/charset.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using charset::CodePage;

TEST(CharsetTest, DecidesUtf8OnlyForValidTextsWithAMultiByteCharacter) {
  struct Case {
    std::string bytes;
    bool utf8;
  };
  // The literal after one mark is split because a hex escape takes in every hex digit that
  // follows: \xBF and the b of "bad" would read as one number. That text counts as UTF-8 despite
  // its stray 0x82, since the mark alone decides.
  const Case cases[] = {
      {"", false},
      {"plain ASCII\r\n", false},
      {"Caf\xC3\xA9 cr\xC3\xA8me", true},
      {"\xEF\xBB\xBFplain after a byte-order mark", true},
      {"\xEF\xBB\xBF" "bad \x82 after the mark", true},
      {"DOS text: caf\x82, \xC9\xCD\xBB box", false},  // code page 437 high bytes
      {"\xC3", false},                                 // cut off
      {"\xC0\xAF", false},                             // overlong
      {"\xED\xA0\x80", false},                         // a surrogate
      {"\xF4\x90\x80\x80", false},                     // past U+10FFFF
      {"ok \xE2\x80\x94 then \xFF", false},
      {std::string(40, 'a') + "\xE4\xB8\xAD" + std::string(40, 'b'), true},
  };
  for (const Case& c : cases) EXPECT_EQ(charset::IsUtf8Text(c.bytes), c.utf8) << c.bytes;
}

TEST(CharsetTest, DetectorGivesTheSameAnswerWhateverThePieces) {
  // Each text puts its telling bytes where some piece size cuts them: in pieces of 13 the
  // four-byte character at offset 37 is split after two bytes, and in pieces of 1 or 2 the
  // byte-order mark is spread over several calls.
  const std::string texts[] = {
      std::string(37, 'x') + "\xF0\x9F\x98\x80 and \xE2\x94\x80\xE2\x94\x80 " + "\xC3\xA9",
      std::string(20, 'y') + "\xE2\x80" + "x",
      "\xEF\xBB\xBF" + std::string(30, 'z'),
  };
  for (const std::string& text : texts) {
    const bool whole = charset::IsUtf8Text(text);
    for (std::size_t piece = 1; piece <= 17; ++piece) {
      charset::Utf8Detector detector;
      for (std::size_t at = 0; at < text.size(); at += piece)
        detector.Feed(reinterpret_cast<const uint8_t*>(text.data()) + at,
                      std::min(piece, text.size() - at));
      EXPECT_EQ(detector.IsUtf8(), whole) << piece;
    }
  }
}

// Valid UTF-8 as the standard defines it, one byte at a time.
bool ValidUtf8ByTheBook(const std::string& text) {
  const auto* b = reinterpret_cast<const uint8_t*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const uint8_t c = b[i];
    std::size_t length;
    uint8_t low = 0x80, high = 0xBF;  // the second byte's range
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      // The narrowed second byte rules out bad values without decoding: E0 9F BF would be 0x7FF,
      // which fits two bytes, ED A0 80 is the surrogate 0xD800, and F4 90 80 80 is 0x110000.
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The length test comes first, so a character cut off by the end of the text is refused before
    // its missing bytes are read.
    if (i + length > n || b[i + 1] < low || b[i + 1] > high) return false;
    for (std::size_t k = 2; k < length; ++k)
      if ((b[i + k] & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// Blocks of accented letters are checked many bytes at a time: at random,
// valid and broken characters of every length across every block boundary,
// whole and in pieces, give the answer the definition gives.
TEST(CharsetTest, DetectorAgreesWithTheDefinitionOnRandomTexts) {
  // Order matters: a draw below 13 reaches ten valid pieces and three of a forbidden value, and
  // the last seven are stray or cut bytes. Neighbours can join up, as E2 80 before 80 does, so
  // validity is judged on the finished text.
  const std::string pieces[] = {"a",           "plain words ",  "\xC3\xA9",     "\xC2\x80",
                                "\xDF\xBF",    "\xE2\x80\x94", "\xE0\xA0\x80", "\xE0\x9F\xBF",
                                "\xED\x9F\xBF", "\xED\xA0\x80", "\xEF\xBF\xBF", "\xF0\x9F\x98\x80",
                                "\xF4\x90\x80\x80", "\x80",        "\xC0\xAF",     "\xC1\xBF",
                                "\xE2\x80",    "\xF5",         "\xFF",         "\xC3"};
  // A fixed seed and a plain remainder give the same texts on every run, so a reported round can
  // be repeated.
  std::mt19937 random(99);
  const auto next = [&random](unsigned below) { return static_cast<unsigned>(random() % below); };
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    // The length is a floor from 0 to 69: the last piece may run past it, and 0 leaves an empty
    // text, which is valid but not UTF-8.
    const unsigned length = next(70);
    // Mostly valid, so that the blocks' own checks decide.
    const unsigned broken = round % 3 == 0 ? 20 : 13;
    while (text.size() < length) text += pieces[next(broken)];
    const bool valid = ValidUtf8ByTheBook(text);
    ASSERT_EQ(charset::IsValidUtf8(text), valid) << round;
    bool multiByte = false;
    // Without the cast, a signed char would never reach 0x80.
    for (char c : text) multiByte = multiByte || static_cast<uint8_t>(c) >= 0x80;
    // This holds only while no pieces can join into a byte-order mark, which would make even a
    // broken text UTF-8.
    ASSERT_EQ(charset::IsUtf8Text(text), valid && multiByte) << round;
    const std::size_t piece = 1 + next(20);
    charset::Utf8Detector detector;
    for (std::size_t at = 0; at < text.size(); at += piece)
      detector.Feed(reinterpret_cast<const uint8_t*>(text.data()) + at,
                    std::min(piece, text.size() - at));
    ASSERT_EQ(detector.IsUtf8(), valid && multiByte) << round << " in pieces of " << piece;
  }
}

TEST(CharsetTest, EncodesAndDecodesEveryLength) {
  // One character for each encoded length, from one byte to four.
  for (char32_t ch : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) {
    std::string bytes = charset::EncodeUtf8(ch);
    char32_t back = 0;
    EXPECT_EQ(charset::DecodeUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                  &back),
              bytes.size());
    EXPECT_EQ(back, ch);
  }
}

TEST(CharsetTest, MapsToTheCodePageOrItsClosestForm) {
  struct Case {
    char32_t ch;
    CodePage page;
    std::string bytes;
    bool replaced;
  };
  // A closest form may be longer than one byte, as "--" is. U+0085 must not pass through as byte
  // 0x85, which is an ellipsis in code page 1252. U+2500 and U+1F600 share a low byte, so in that
  // page they compete for one recent-form slot.
  const Case cases[] = {
      {U'\u00E9', CodePage::k437, "\x82", false},      // é
      {U'\u00DF', CodePage::k437, "\xE1", false},      // ß
      {U'\u2500', CodePage::k437, "\xC4", false},      // ─
      {U'\u03B1', CodePage::k437, "\xE0", false},      // α
      {U'\u20AC', CodePage::k437, "EUR", true},        // €
      {U'\u201C', CodePage::k437, "\"", true},         // “
      {U'\u2014', CodePage::k437, "--", true},         // —
      {U'\u0151', CodePage::k437, "o", true},          // ő
      {U'\u4E2D', CodePage::k437, "?", true},          // 中
      {U'\u00E9', CodePage::k1252, "\xE9", false},     // é
      {U'\u20AC', CodePage::k1252, "\x80", false},     // €
      {U'\u2014', CodePage::k1252, "\x97", false},     // —
      {U'\u201C', CodePage::k1252, "\x93", false},     // “
      {U'\u2500', CodePage::k1252, "-", true},         // ─
      {U'\u03A9', CodePage::k1252, "?", true},         // Ω
      {U'\u0085', CodePage::k1252, "?", true},         // a control of the upper range
      {U'\U0001F600', CodePage::k1252, "?", true},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves it unset fails.
    bool replaced = !c.replaced;
    EXPECT_EQ(charset::ToCodePage(c.ch, c.page, &replaced), c.bytes) << static_cast<int>(c.ch);
    EXPECT_EQ(replaced, c.replaced) << static_cast<int>(c.ch);
  }
}

TEST(CharsetTest, NamesShowAsCellsAndComeBackInUtf8) {
  EXPECT_EQ(charset::NameToCells("R\xC3\xA9sum\xC3\xA9.txt"), "R\x82sum\x82.txt");
  // Six bytes make two characters, hence two cells.
  EXPECT_EQ(charset::NameToCells("\xE5\xB1\xA5\xE6\xAD\xB4.txt"), "??.txt");
  // A name that is not UTF-8 shows byte for byte, as before.
  EXPECT_EQ(charset::NameToCells("caf\x82.txt"), "caf\x82.txt");
  EXPECT_EQ(charset::CellsToName("R\x82SUM\x82.TXT"), "R\xC3\xA9SUM\xC3\xA9.TXT");
  EXPECT_EQ(charset::CellsToName("PLAIN.TXT"), "PLAIN.TXT");
}

TEST(CharsetTest, NamesCompareWithoutCaseForEveryLetter) {
  EXPECT_TRUE(charset::SameIgnoringCase("R\xC3\x89SUM\xC3\x89.TXT", "r\xC3\xA9sum\xC3\xA9.txt"));
  EXPECT_TRUE(charset::SameIgnoringCase("REPORT.TXT", "report.txt"));
  // Only case is ignored; an accent still tells letters apart.
  EXPECT_FALSE(charset::SameIgnoringCase("R\xC3\xA9sum\xC3\xA9", "Resume"));
  EXPECT_FALSE(charset::SameIgnoringCase("ab", "abc"));
  // Names that are not UTF-8: ASCII letters only, other bytes as they are.
  EXPECT_TRUE(charset::SameIgnoringCase("CAF\x82", "caf\x82"));
  // 0x90 and 0x82 are É and é in code page 437, yet they differ here because neither name is valid
  // UTF-8.
  EXPECT_FALSE(charset::SameIgnoringCase("CAF\x90", "caf\x82"));
}

TEST(CharsetTest, CutsOnlyBetweenCharacters) {
  // A limit of 3 falls inside the two-byte é, so the cut moves back to 2.
  EXPECT_EQ(charset::CutUtf8("ab\xC3\xA9", 3), 2u);
  EXPECT_EQ(charset::CutUtf8("ab\xC3\xA9", 4), 4u);
  EXPECT_EQ(charset::CutUtf8("ab\x82\x82", 3), 3u);
}

}  // namespace
