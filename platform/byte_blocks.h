// Sixteen bytes looked at in one step (SSE2), for the text paths that take
// plain bytes and characters many at a time.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

// 0xFF for each byte of x from first to first + span, 0 for any other.
inline __m128i BytesInRange(__m128i x, uint8_t first, uint8_t span) {
  const __m128i from = _mm_sub_epi8(x, _mm_set1_epi8(static_cast<char>(first)));
  return _mm_cmpeq_epi8(_mm_min_epu8(from, _mm_set1_epi8(static_cast<char>(span))), from);
}

// One bit a byte: the mask of the bytes of x that are 0xFF.
inline unsigned BitsOf(__m128i x) { return static_cast<unsigned>(_mm_movemask_epi8(x)); }
#endif
