/*
 * Works out how many columns a character takes and which pairs of characters join into one. The
 * inline Compose turns away second characters by range; ComposeMark takes the rest, drops those
 * the bitmap rules out, then tries the Hangul arithmetic and last a binary search of the pair
 * table. A static_assert checks the header's ranges against that table.
 */
#include "platform/unicode_text.h"

#include <wchar.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/charset.h"

namespace charset {
namespace {

using detail::kFirstMark, detail::kGapEnd, detail::kGapStart;

struct Composition {
  char32_t first, second, composed;
};
// Must stay sorted by first, then by second: ComposeMark searches by halves and could miss a pair
// out of order.
constexpr Composition kCompositions[] = {
#include "platform/composition_pairs.inc"
};

constexpr bool NoSecondIn(char32_t from, char32_t to) {
  for (const Composition& c : kCompositions)
    if (c.second >= from && c.second < to) return false;
  return true;
}
static_assert(NoSecondIn(0, kFirstMark) && NoSecondIn(kGapStart, kGapEnd),
              "Compose tells these apart without the table");

// Hangul syllables compose by rule: a leading and a vowel jamo make an LV
// syllable, which a trailing jamo makes an LVT syllable.
constexpr char32_t kSyllableBase = 0xAC00, kLeadBase = 0x1100, kVowelBase = 0x1161,
                   kTrailBase = 0x11A7;
constexpr int kLeadCount = 19, kVowelCount = 21, kTrailCount = 28;
constexpr int kSyllableCount = kLeadCount * kVowelCount * kTrailCount;
static_assert(kTrailBase + kTrailCount <= kGapStart, "the jamo come before the gap");

// Returns 0 when the rule does not apply. U+1112 and U+1161 give 0xAC00 + (18 * 21 + 0) * 28 =
// U+D558; adding U+11AB, 4 past kTrailBase, gives U+D55C.
char32_t ComposeHangul(char32_t first, char32_t second) {
  if (first >= kLeadBase && first < kLeadBase + kLeadCount && second >= kVowelBase &&
      second < kVowelBase + kVowelCount)
    return kSyllableBase +
           ((first - kLeadBase) * kVowelCount + (second - kVowelBase)) * kTrailCount;
  // Only a syllable at a multiple of 28 still lacks a trailing jamo. Offset 0 means none, so
  // kTrailBase itself is excluded below.
  const bool lvSyllable = first >= kSyllableBase && first < kSyllableBase + kSyllableCount &&
                          (first - kSyllableBase) % kTrailCount == 0;
  if (lvSyllable && second > kTrailBase && second < kTrailBase + kTrailCount)
    return first + (second - kTrailBase);
  return 0;
}

// Whether ch comes second in any composition; most characters never do,
// and are told by one look into a table of the first 64K.
bool ComposesWithOneBefore(char32_t ch) {
  static const std::vector<bool> seconds = [] {
    std::vector<bool> in(0x10000);
    for (const Composition& c : kCompositions)
      if (c.second < in.size()) in[c.second] = true;
    for (char32_t v = kVowelBase; v < kVowelBase + kVowelCount; ++v) in[v] = true;
    for (char32_t t = kTrailBase + 1; t < kTrailBase + kTrailCount; ++t) in[t] = true;
    return in;
  }();
  // Characters beyond the bitmap count as possible seconds, which leaves them to the table search.
  return ch >= seconds.size() || seconds[ch];
}

}  // namespace

int ColumnsOf(char32_t ch) {
  // Below the combining marks every character takes one column.
  if (ch < 0x300) return 1;
  locale_t fixed = FixedLocale();
  if (!fixed) return 1;
  // uselocale affects the calling thread alone, and the caller's locale must be put back before
  // returning.
  locale_t before = uselocale(fixed);
  const int width = wcwidth(static_cast<wchar_t>(ch));
  uselocale(before);
  return width < 0 ? 1 : std::min(width, 2);
}

char32_t detail::ComposeMark(char32_t first, char32_t second) {
  if (!ComposesWithOneBefore(second)) return 0;
  if (char32_t hangul = ComposeHangul(first, second); hangul != 0) return hangul;
  const auto* end = std::end(kCompositions);
  const auto* found =
      std::lower_bound(std::begin(kCompositions), end, Composition{first, second, 0},
                       [](const Composition& a, const Composition& b) {
                         return a.first != b.first ? a.first < b.first : a.second < b.second;
                       });
  return found != end && found->first == first && found->second == second ? found->composed : 0;
}

}  // namespace charset
