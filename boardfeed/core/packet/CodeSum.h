#pragma once

#include "platform/core/Int16.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace boardfeed {

// The sum of the 8-bit codes of a text, exact for any length, so that the caller tests it against
// the 16 bits once instead of after every code. Sixteen codes are added at a time; the codes of a
// text of 16 or more that are left over come from one more load of the last 16 codes, with those
// already counted masked off. Shorter texts are added one code at a time.
inline std::uint64_t codeSum(std::string_view text)
{
    const auto* codes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
#if defined(__SSE2__) && defined(__x86_64__)
    if (size >= 16) {
        // 16 bytes of 0x00, then 16 of 0xFF: 16 bytes from offset n keep the last n lanes.
        alignas(16) static constexpr unsigned char kKeepLast[32] = {
            0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        // The first 16 codes before the loop, and the last load whether or not any code is left
        // (none kept then): a text of 16 to 31 codes takes no loop and no test of its own.
        const __m128i zero = _mm_setzero_si128();
        __m128i sums = _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(codes)), zero);
        std::size_t at = 16;
        for (; at + 16 <= size; at += 16)
            sums =
                _mm_add_epi64(sums, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + at)), zero));
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(codes + size - 16));
        const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeepLast + (size - at)));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(last, keep), zero));
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
               static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < size; ++at)
        sum += codes[at];
    return sum;
}

// The fold of the packets' checksum, the one rule that the encoder and the decoder share: a code
// sum, which must fit 16 bits, less 255 once when it is above 255 (one fold only: a sum above 510
// stays above 255). Nothing for a sum that does not fit.
constexpr std::optional<int16_t> folded(std::uint64_t sum)
{
    if (sum > static_cast<std::uint64_t>(std::numeric_limits<int16_t>::max()))
        return std::nullopt;
    return static_cast<int16_t>(sum > 255 ? sum - 255 : sum);
}

// The folded sum of a text, or the overflow error when its code sum does not fit 16 bits. Every
// code is 0 or more, so the sum only grows: it overflows somewhere in the text exactly when its
// total does.
inline int16_t foldedSum(std::string_view text)
{
    const std::uint64_t sum = codeSum(text);
    if (const std::optional<int16_t> result = folded(sum))
        return *result;
    platform::throwOverflow(static_cast<long long>(sum));
}

} // namespace boardfeed
