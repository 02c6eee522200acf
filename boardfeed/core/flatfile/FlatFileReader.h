#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace boardfeed {

// What a flat file may hold before its reading ends: whatever a file holds, the reader's memory
// stays within a chunk and one longest line.
struct FlatFileLimits {
    std::uint64_t MaxFileBytes = std::uint64_t{64} << 20;
    std::size_t MaxLineBytes = std::size_t{1} << 20;
};

// The lines of a flat file open for input under a file number, read in fixed chunks, so that
// reading a file of any size takes the same memory and a line costs no copy: a line is the bytes
// up to the next CR, a LF right behind that CR belongs to the terminator, and a last line without
// terminator comes back whole (the line rules of the file layer). Failures raise PlatformError:
// those of the file layer, a file or a line above its limit, and a stop asked for (checked once
// per chunk, so a stop is seen within the reading of 64 kB).
class FlatFileReader {
public:
    static constexpr std::size_t kChunkSize = 1 << 16; // bytes read at a time

    // `name` is the file's name in the failures' descriptions; `stopRequested`, when given, is
    // asked before every chunk.
    explicit FlatFileReader(int16_t fileNr, const FlatFileLimits& limits = {}, std::string name = {},
                            std::function<bool()> stopRequested = {});

    // Hands every line left to `take`, in their order; a failure that `take` raises ends the
    // reading. The view holds until `take` returns. Before the lines of a run of n bytes of the
    // file are handed on, reserve(n, oneLine) is called: a run is at most a chunk, or one line
    // that runs across chunks. A caller that makes room there for what the run can give needs
    // no check for each line.
    template <class Reserve, class TakeLine>
    void forEachLine(Reserve&& reserve, TakeLine&& take)
    {
        for (;;) {
            // Most lines end inside the chunk with a CR LF that is there too; only the others
            // need the chunk boundary handled (and every line, where the longest line allowed is
            // shorter than a chunk). The scan keeps its place in locals, so that what `take`
            // stores does not make it read its place back.
            const char* at = chunk_.get() + position_;
            const char* const end = limits_.MaxLineBytes >= kChunkSize ? chunk_.get() + end_ : at;
            long long lineNr = lineNr_;
            if (at < end)
                reserve(static_cast<std::size_t>(end - at), false);
            // The CRs are found a window of 64 bytes at a time, as the bits of a mask: the end of
            // the next line is then the next bit, not the result of a scan from the end of the
            // line before.
            for (const char* window = at; window < end; window += kWindow) {
                std::uint64_t crs = crsIn(window, end);
                for (; crs != 0; crs &= crs - 1) {
                    const char* cr = window + __builtin_ctzll(crs);
                    if (cr + 1 == end)
                        break; // its LF may open the next chunk
                    ++lineNr;
                    take(std::string_view(at, static_cast<std::size_t>(cr - at)));
                    at = cr + (cr[1] == '\n' ? 2 : 1);
                }
                if (crs != 0)
                    break;
            }
            position_ = static_cast<std::size_t>(at - chunk_.get());
            lineNr_ = lineNr;
            std::string_view line;
            if (!nextLineAcrossChunks(line))
                return;
            reserve(line.size(), true);
            take(line);
        }
    }

private:
    // The bytes of a chunk that are scanned for CRs at a time.
    static constexpr std::size_t kWindow = 64;
    // The chunk keeps this many bytes behind its end, so that a scan may read a window from
    // anywhere before it.
    static constexpr std::size_t kScanSlack = kWindow;

    // The CRs among the 64 bytes from `window` on that lie before `end`: bit n for byte n.
    static std::uint64_t crsIn(const char* window, const char* end)
    {
        std::uint64_t crs = 0;
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8('\r');
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * part));
            crs |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr))))
                   << (16 * part);
        }
#else
        for (std::size_t at = 0; at < kWindow; ++at)
            crs |= static_cast<std::uint64_t>(window[at] == '\r') << at;
#endif
        const auto left = static_cast<std::size_t>(end - window);
        return left >= kWindow ? crs : crs & ((std::uint64_t{1} << left) - 1);
    }

    // The first CR from `from` on before `end`, or null.
    static const char* findCr(const char* from, const char* end)
    {
        for (const char* window = from; window < end; window += kWindow)
            if (const std::uint64_t crs = crsIn(window, end))
                return window + __builtin_ctzll(crs);
        return nullptr;
    }

    bool nextLineAcrossChunks(std::string_view& line);
    bool refill();
    // The line being collected, with `more` bytes to come, within the longest line.
    void checkLineLength(std::size_t more) const;

    int16_t fileNr_;
    FlatFileLimits limits_;
    std::string name_;
    std::function<bool()> stopRequested_;
    std::unique_ptr<char[]> chunk_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    std::uint64_t bytesRead_ = 0;
    long long lineNr_ = 0;
    std::string carried_;        // the start of a line that runs on into the next chunk
    bool skipLeadingLf_ = false; // the last chunk ended on a CR: a LF opening the next one is its terminator
};

} // namespace boardfeed
