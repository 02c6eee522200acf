#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boardfeed {

// What is wrong with a record of the packet file, the first fault found from its start.
enum class PacketFault {
    None,
    Cut,              // the file ends inside the record, before its CR LF
    TooLong,          // longer than PacketDecoder::kLongestRecord: its text is cut there
    MissingQuote,     // the record does not begin or end with a double quote
    BadControlBytes,  // the header, the mode bytes, the end byte or the CR LF is not as written
    ShortLine,        // a line of fewer than 4 bytes, which the encoder never writes a packet for
    BadChecksumText,  // no number text behind the end byte
    ChecksumMismatch, // the checksum written is not the one of the line's bytes
};

// One record of the packet file read back.
struct DecodedPacket {
    std::uint64_t number = 0;         // 1 for the first record of the file
    std::string text;                 // the line: the flat file's line for a sound packet
    std::string checksumText;         // the bytes behind the end byte as written (" 648" when sound)
    std::optional<int> checksum;      // the number checksumText gives, when it is a number text
    std::optional<int> bytesChecksum; // the checksum of text's bytes, when their sum fits
    bool checksumMatches = false;
    PacketFault fault = PacketFault::None;

    bool sound() const { return fault == PacketFault::None; }
};

// What is wrong with a packet in a few words ("ok" for a sound one).
std::string faultText(const DecodedPacket& packet);

// Reads the bytes of a packet file in pieces of any size and hands each record to the sink as
// soon as its CR LF has come; at the end, finish() hands on a record the file cut. A record is
// the bytes up to the next CR (a line never holds one), so any bytes decode, and the memory
// taken stays under kLongestRecord whatever the size of the file.
class PacketDecoder {
public:
    using Sink = std::function<void(const DecodedPacket&)>;
    static constexpr std::size_t kLongestRecord = 1 << 20;

    explicit PacketDecoder(Sink sink) : sink_(std::move(sink)) {}

    void feed(std::string_view bytes);
    void finish();

private:
    void take(std::string_view bytes);
    void endRecord(PacketFault lineEnd);

    Sink sink_;
    std::string record_;
    bool recordStarted_ = false;
    bool tooLong_ = false;
    bool afterCr_ = false; // the last byte fed was a CR: the next one tells whether a LF follows
    std::uint64_t number_ = 0;
};

// The packets of the bytes of a whole packet file.
std::vector<DecodedPacket> decodePackets(std::string_view bytes);

} // namespace boardfeed
