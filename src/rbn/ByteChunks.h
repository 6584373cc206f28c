// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnlight::chunks {

// Sixteen bytes are looked at together, each answered by one bit of a mask: bit i for the byte
// at + i.
inline constexpr qsizetype ChunkSize = 16;
inline constexpr quint32 WholeChunk = 0xFFFF;

inline bool IsPrintable(char c) {
    return static_cast<unsigned char>(c - ' ') <= '~' - ' ';
}

// The bytes from a blank to "~".
inline quint32 PrintableMask(const char* at) {
#if defined(__SSE2__)
    // One more, those bytes alone are above a blank as signed bytes: DEL and all from 0x80 on wrap
    // round below zero.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i printable = _mm_cmpgt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(1)), _mm_set1_epi8(' '));
    return static_cast<quint32>(_mm_movemask_epi8(printable));
#else
    quint32 mask = 0;
    for (int i = 0; i < ChunkSize; ++i)
        mask |= quint32(IsPrintable(at[i])) << i;
    return mask;
#endif
}

inline quint32 BlankMask(const char* at) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<quint32>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
#else
    quint32 mask = 0;
    for (int i = 0; i < ChunkSize; ++i)
        mask |= quint32(at[i] == ' ') << i;
    return mask;
#endif
}

// Whether all 64 bytes from at on are a blank to "~".
inline bool AllPrintable(const char* at) {
#if defined(__SSE2__)
    const auto printable = [at](int chunk) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + chunk * ChunkSize));
        return _mm_cmpgt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(1)), _mm_set1_epi8(' '));
    };
    const __m128i all =
        _mm_and_si128(_mm_and_si128(printable(0), printable(1)), _mm_and_si128(printable(2), printable(3)));
    return _mm_movemask_epi8(all) == int(WholeChunk);
#else
    for (int i = 0; i < 4 * ChunkSize; ++i)
        if (!IsPrintable(at[i]))
            return false;
    return true;
#endif
}

// Where the first byte outside a blank to "~" stands in [from, end), or end when there is none.
inline const char* FindUnprintable(const char* from, const char* end) {
    for (; end - from >= 2 * ChunkSize; from += 2 * ChunkSize)
        if (const quint32 unprintable = ~(PrintableMask(from) | PrintableMask(from + ChunkSize) << ChunkSize))
            return from + std::countr_zero(unprintable);
    for (; end - from >= ChunkSize; from += ChunkSize)
        if (const quint32 unprintable = ~PrintableMask(from) & WholeChunk)
            return from + std::countr_zero(unprintable);
    while (from < end && IsPrintable(*from))
        ++from;
    return from;
}

// The size of the line end that stands at from in a text ending at end: 2 for a carriage return
// and a line feed, 1 for a line feed alone, 0 for anything else.
inline int LineEndSize(const char* from, const char* end) {
    if (end - from >= 2 && from[0] == '\r' && from[1] == '\n')
        return 2;
    return from < end && *from == '\n' ? 1 : 0;
}

} // namespace tarnlight::chunks
