#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace boardfeed {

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
    // minus before any other, then the digits. The digits go straight into the buffer, two at a
    // time from a table: a detour through a small text or a general conversion costs more than all
    // the rest of a record.
    void appendNumberText(int16_t value)
    {
        static constexpr char kDigitPairs[] =
            "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849505152"
            "5354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
        *at_++ = value >= 0 ? ' ' : '-';
        std::uint32_t magnitude =
            value >= 0 ? static_cast<std::uint32_t>(value) : 0u - static_cast<std::uint32_t>(value);
        at_ += magnitude < 10 ? 1 : magnitude < 100 ? 2 : magnitude < 1000 ? 3 : magnitude < 10000 ? 4 : 5;
        char* digit = at_;
        for (; magnitude >= 100; magnitude /= 100) {
            digit -= 2;
            std::memcpy(digit, kDigitPairs + 2 * (magnitude % 100), 2);
        }
        if (magnitude >= 10)
            std::memcpy(digit - 2, kDigitPairs + 2 * magnitude, 2);
        else
            digit[-1] = static_cast<char>('0' + magnitude);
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
