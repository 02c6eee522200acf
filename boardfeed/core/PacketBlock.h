#pragma once

#include <charconv>
#include <cstddef>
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
    static constexpr std::size_t kBlockSize = 1 << 16;

    PacketBlock() : bytes_(kBlockSize + kSpare, '\0') {}

    // A new record with an empty packet; an unfinished packet before it is dropped.
    void startPacket()
    {
        used_ = recordsEnd_;
        append('"');
    }
    void append(char byte)
    {
        reserve(1);
        bytes_[used_++] = byte;
    }
    void append(std::string_view bytes)
    {
        reserve(bytes.size());
        copyBytes(bytes_.data() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    // The number-to-text conversion: a blank before a value of 0 or more, then the digits.
    // The digits go straight into the buffer; a detour through a small text costs more than
    // all the rest of a record.
    void appendNumberText(long long value)
    {
        reserve(kLongestNumberText);
        char* at = bytes_.data() + used_;
        if (value >= 0)
            *at++ = ' ';
        at = std::to_chars(at, at + kLongestNumberText - 1, value).ptr;
        used_ = static_cast<std::size_t>(at - bytes_.data());
    }
    // Closes the record of the packet: its double quote, then CR LF.
    void endRecord()
    {
        append(std::string_view("\"\r\n", 3));
        recordsEnd_ = used_;
    }

    std::string_view records() const { return std::string_view(bytes_.data(), recordsEnd_); }
    bool full() const { return recordsEnd_ >= kBlockSize; }

    // Forgets every record and packet; a buffer grown for a long record goes back to its size.
    void clear()
    {
        used_ = recordsEnd_ = 0;
        if (bytes_.size() > kBlockSize + kSpare) {
            bytes_.resize(kBlockSize + kSpare);
            bytes_.shrink_to_fit();
        }
    }

private:
    void reserve(std::size_t more)
    {
        if (used_ + more > bytes_.size())
            bytes_.resize(2 * (used_ + more));
    }

    // A copy of the few bytes of a line or a number without a call: two overlapping moves of a
    // fixed width cover any length from that width to twice it.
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

    static constexpr std::size_t kLongestNumberText = 21; // " " and 20 digits, or "-" and 19
    static constexpr std::size_t kSpare = 1 << 12;        // room for the record that fills a block
    std::string bytes_;
    std::size_t used_ = 0;
    std::size_t recordsEnd_ = 0;
};

} // namespace boardfeed
