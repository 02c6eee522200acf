#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace boardfeed {

// "000" to "999", each in four bytes: the digits of a number text, three at a time.
struct ThreeDigits {
    char text[1000][4] = {};
    constexpr ThreeDigits()
    {
        for (int n = 0; n < 1000; ++n) {
            text[n][0] = static_cast<char>('0' + n / 100);
            text[n][1] = static_cast<char>('0' + n / 10 % 10);
            text[n][2] = static_cast<char>('0' + n % 10);
        }
    }
};
inline constexpr ThreeDigits kThreeDigits{};

// The records of a conversion and the sign packet being built, in one buffer: each packet is
// built in place, between the double quote that opens its record and the double quote and CR LF
// that close it, so a record costs no copy, and the conversion hands the finished records to the
// file layer a block at a time. The bytes hold 0x00: they are counted, never zero-terminated.
class PacketBlock {
public:
    // Records are handed on once they fill this many bytes; the buffer keeps this size whatever
    // the size of the flat file, and grows only for a single longer record.
    static constexpr std::size_t kBlockSize = 1 << 20;

    PacketBlock() : bytes_(kBlockSize + kSpare, '\0') { clear(); }
    PacketBlock(const PacketBlock&) = delete;
    PacketBlock& operator=(const PacketBlock&) = delete;

    // A new record with an empty packet; an unfinished packet before it is dropped. The fixed
    // parts of a record (its quotes and line end, the header, mode and end bytes and the
    // checksum text) always fit behind it without another check.
    void startPacket()
    {
        at_ = recordsEnd_;
        if (static_cast<std::size_t>(limit_ - at_) < kFixedBytes)
            grow(kFixedBytes);
        *at_++ = '"';
    }
    // A byte or a few bytes of the fixed parts.
    void appendFixed(char byte) { *at_++ = byte; }
    template <std::size_t N>
    void appendFixed(const char (&bytes)[N])
    {
        std::memcpy(at_, bytes, N);
        at_ += N;
    }
    // The line: the room for the fixed parts stays behind it.
    void append(std::string_view bytes)
    {
        if (static_cast<std::size_t>(limit_ - at_) < bytes.size() + kFixedBytes)
            grow(bytes.size() + kFixedBytes);
        copyBytes(at_, bytes.data(), bytes.size());
        at_ += bytes.size();
    }
    // The number-to-text conversion of a 16-bit number: a blank before a value of 0 or more, a
    // minus before any other, then the digits. The digits go straight into the buffer, three at
    // a time from a table: a detour through a small text or a general conversion costs more than
    // all the rest of a record. Four bytes are copied where fewer are kept: the bytes behind are
    // the room of the fixed parts, overwritten next.
    void appendNumberText(int16_t value)
    {
        *at_++ = value >= 0 ? ' ' : '-';
        const std::uint32_t magnitude =
            value >= 0 ? static_cast<std::uint32_t>(value) : 0u - static_cast<std::uint32_t>(value);
        if (magnitude >= 1000) {
            const std::uint32_t thousands = magnitude / 1000;
            appendDigitsOf(thousands, thousands < 10 ? 1 : 2);
            appendDigitsOf(magnitude - thousands * 1000, 3);
        } else {
            appendDigitsOf(magnitude, magnitude < 10 ? 1 : magnitude < 100 ? 2 : 3);
        }
    }
    // Closes the record of the packet: its double quote, then CR LF.
    void endRecord()
    {
        static constexpr char kRecordEnd[] = {'"', '\r', '\n'};
        appendFixed(kRecordEnd);
        recordsEnd_ = at_;
    }

    std::string_view records() const
    {
        return std::string_view(bytes_.data(), static_cast<std::size_t>(recordsEnd_ - bytes_.data()));
    }
    bool full() const { return static_cast<std::size_t>(recordsEnd_ - bytes_.data()) >= kBlockSize; }

    // Forgets every record and packet; a buffer grown for a long record goes back to its size.
    void clear()
    {
        if (bytes_.size() > kBlockSize + kSpare) {
            bytes_.resize(kBlockSize + kSpare);
            bytes_.shrink_to_fit();
        }
        at_ = recordsEnd_ = bytes_.data();
        limit_ = bytes_.data() + bytes_.size();
    }

private:
    // The last `count` of the three digits of a number below 1000.
    void appendDigitsOf(std::uint32_t below1000, int count)
    {
        std::memcpy(at_, kThreeDigits.text[below1000] + 3 - count, 4);
        at_ += count;
    }

    // Keeps the records and the packet being built; the cursors move with the buffer.
    void grow(std::size_t more)
    {
        const std::size_t used = static_cast<std::size_t>(at_ - bytes_.data());
        const std::size_t records = static_cast<std::size_t>(recordsEnd_ - bytes_.data());
        bytes_.resize(2 * (used + more));
        at_ = bytes_.data() + used;
        recordsEnd_ = bytes_.data() + records;
        limit_ = bytes_.data() + bytes_.size();
    }

    // A copy of the few bytes of a line without a call: two overlapping moves of a fixed width
    // cover any length from that width to twice it.
    static void copyBytes(char* to, const char* from, std::size_t size)
    {
        if (size >= 16 && size <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
        } else if (size >= 8 && size < 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else {
            std::memcpy(to, from, size);
        }
    }

    static constexpr std::size_t kLongestNumberText = 6; // " " or "-", and 5 digits
    // The quotes, the header, mode and end bytes, the checksum text and CR LF.
    static constexpr std::size_t kFixedBytes = 1 + 5 + 4 + 1 + kLongestNumberText + 3;
    static constexpr std::size_t kSpare = 1 << 12; // room for the record that fills a block
    std::string bytes_;
    char* at_ = nullptr;         // where the next byte of the packet goes
    char* recordsEnd_ = nullptr; // behind the last finished record
    char* limit_ = nullptr;
};

} // namespace boardfeed
