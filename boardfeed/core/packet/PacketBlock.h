#pragma once

#include "boardfeed/core/flatfile/FlatFileReader.h"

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

class PacketBlock;

// The bytes of a record besides its line: the quotes, the header, mode and end bytes, the
// checksum text (at most a sign and 5 digits) and CR LF.
inline constexpr std::size_t kRecordFixedBytes = 1 + 5 + 4 + 1 + 6 + 3;
// The most records that n bytes of a flat file give: a record's line has 4 bytes or more and a
// terminator, but for the last line of the file.
constexpr std::size_t mostRecordsOf(std::size_t flatBytes) { return flatBytes / 5 + 1; }
// The most bytes of that many records of the lines in n bytes.
constexpr std::size_t mostRecordBytesOf(std::size_t flatBytes, std::size_t records)
{
    return flatBytes + records * kRecordFixedBytes;
}

// Where the next byte of a conversion goes in a block of records: behind the last finished
// record, or in the record being built. The conversion keeps it in a local while it encodes, and
// hands it back to its block when records go out: a byte stored through a pointer may change any
// object, so a cursor inside the block would be read back from memory after every byte stored.
// A record is built whole once begun: whatever may fail for a line (its checksum) is worked out
// before its first byte.
class PacketCursor {
public:
    // Room for the records of the lines in `flatBytes` bytes of a flat file, `oneLine` or any
    // number; the appends that follow check no room of their own.
    void reserveFor(std::size_t flatBytes, bool oneLine);
    // A new record with an empty packet.
    void startPacket();
    // A byte or a few bytes of the fixed parts.
    void appendFixed(char byte) { *at_++ = byte; }
    template <std::size_t N>
    void appendFixed(const char (&bytes)[N])
    {
        std::memcpy(at_, bytes, N);
        at_ += N;
    }
    // The line.
    void append(std::string_view bytes);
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
    }
    // The finished records fill a block: time to hand them on.
    bool blockFull() const;

private:
    friend class PacketBlock;
    PacketCursor(PacketBlock& block, char* at, char* limit) : block_(&block), at_(at), limit_(limit) {}

    // The last `count` of the three digits of a number below 1000.
    void appendDigitsOf(std::uint32_t below1000, int count)
    {
        std::memcpy(at_, kThreeDigits.text[below1000] + 3 - count, 4);
        at_ += count;
    }
    // Makes room for `more` bytes behind the cursor, growing the block.
    void makeRoom(std::size_t more);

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

    PacketBlock* block_;
    char* at_;    // where the next byte goes
    char* limit_; // the end of the block's buffer
};

// The records of a conversion and the sign packet being built, in one buffer: each packet is
// built in place, between the double quote that opens its record and the double quote and CR LF
// that close it, so a record costs no copy, and the conversion hands the finished records to the
// file layer a block at a time. The bytes hold 0x00: they are counted, never zero-terminated.
class PacketBlock {
public:
    // Records are handed on once they fill this many bytes, between the runs of lines of the
    // flat file; the buffer keeps this size and the room of one run whatever the size of the
    // flat file, and grows only for a single longer record.
    static constexpr std::size_t kBlockSize = 1 << 20;

    PacketBlock() : bytes_(kBlockSize + kSpare, '\0') { clear(); }
    PacketBlock(const PacketBlock&) = delete;
    PacketBlock& operator=(const PacketBlock&) = delete;

    // A cursor behind the finished records.
    PacketCursor cursor() { return PacketCursor(*this, recordsEnd_, bytes_.data() + bytes_.size()); }
    // The records up to the cursor, which stands behind a finished record, become the block's.
    void keep(const PacketCursor& cursor) { recordsEnd_ = cursor.at_; }

    std::string_view records() const
    {
        return std::string_view(bytes_.data(), static_cast<std::size_t>(recordsEnd_ - bytes_.data()));
    }

    // Forgets every record and packet; a buffer grown for a long record goes back to its size.
    void clear()
    {
        if (bytes_.size() > kBlockSize + kSpare) {
            bytes_.resize(kBlockSize + kSpare);
            bytes_.shrink_to_fit();
        }
        recordsEnd_ = bytes_.data();
    }

private:
    friend class PacketCursor;
    // Keeps the records and the record being built: the cursor moved with the buffer. The
    // cursor goes by value: the conversion's own is never handed out by its address.
    PacketCursor grown(PacketCursor cursor, std::size_t more);

    // Room behind a block for the records of the chunk of the flat file that fills it.
    static constexpr std::size_t kSpare =
        mostRecordBytesOf(FlatFileReader::kChunkSize, mostRecordsOf(FlatFileReader::kChunkSize));
    std::string bytes_;
    char* recordsEnd_ = nullptr; // behind the last finished record that was kept
};

inline void PacketCursor::startPacket() { *at_++ = '"'; }

inline void PacketCursor::append(std::string_view bytes)
{
    copyBytes(at_, bytes.data(), bytes.size());
    at_ += bytes.size();
}

inline void PacketCursor::reserveFor(std::size_t flatBytes, bool oneLine)
{
    const std::size_t most = mostRecordBytesOf(flatBytes, oneLine ? 1 : mostRecordsOf(flatBytes));
    if (static_cast<std::size_t>(limit_ - at_) < most)
        makeRoom(most);
}

inline bool PacketCursor::blockFull() const
{
    return static_cast<std::size_t>(at_ - block_->bytes_.data()) >= PacketBlock::kBlockSize;
}

inline void PacketCursor::makeRoom(std::size_t more) { *this = block_->grown(*this, more); }

} // namespace boardfeed
