/*
 * Splits a byte stream into records at each CR and judges every record by itself. feed() gathers
 * bytes through take() until a CR, then waits for the byte after it before endRecord() closes the
 * record. decodeRecord() peels the record from both ends, quotes, header and mode bytes, checksum
 * text and end byte, and what is left is the text, whose checksum is worked out again and
 * compared. The partial record and its flags live on between calls, so finish() must follow the
 * last feed() or a cut record is never handed on.
 */
#include "PacketDecoder.h"

#include "PacketLayout.h"

#include <cstring>

namespace boardfeed {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The checksum text at the end of the bytes behind the mode bytes: a blank or a minus and up to
// five digits, exactly as the number text writes it (no leading zeros, no "-0").
std::optional<int> trailingNumberText(std::string_view bytes, std::size_t& length)
{
    std::size_t digits = 0;
    while (digits < bytes.size() && isDigit(bytes[bytes.size() - 1 - digits]))
        ++digits;
    // The last test makes sure that a byte stands before the digits to serve as the sign. Six or
    // more digits are refused as a whole, not cut to five, which also keeps the magnitude well
    // within an int.
    if (digits == 0 || digits > 5 || digits == bytes.size())
        return std::nullopt;
    const char sign = bytes[bytes.size() - 1 - digits];
    if (sign != ' ' && sign != '-')
        return std::nullopt;
    length = digits + 1;
    // For bytes ending in " 648", digits is 3 and length is 4; the blank is skipped and the
    // magnitude grows 6, 64, 648.
    const std::string_view written = bytes.substr(bytes.size() - length);
    int magnitude = 0;
    for (const char digit : written.substr(1))
        magnitude = magnitude * 10 + (digit - '0');
    const int value = sign == '-' ? -magnitude : magnitude;
    // What the encoder never writes: a leading zero, a minus before zero, a number past 16 bits.
    const bool leadingZero = digits > 1 && written[1] == '0';
    if (value < -32768 || value > 32767 || leadingZero || (sign == '-' && magnitude == 0))
        return std::nullopt;
    return value;
}

// A record without its CR LF, read as far as it goes: what can be told of it is kept even when
// it is not sound.
DecodedPacket decodeRecord(std::string_view record, std::uint64_t number)
{
    DecodedPacket packet;
    packet.number = number;
    const bool opens = !record.empty() && record.front() == packet::kQuote;
    if (opens)
        record.remove_prefix(1);
    // Tested after the opening quote is gone, so a record of one lone quote does not count as
    // closed by that same byte.
    const bool closes = !record.empty() && record.back() == packet::kQuote;
    if (closes)
        record.remove_suffix(1);
    const std::size_t prefixSize = packet::kHeader.size() + packet::kMode.size();
    const bool framed = record.size() >= prefixSize && record.substr(0, packet::kHeader.size()) == packet::kHeader &&
                        record.substr(packet::kHeader.size(), packet::kMode.size()) == packet::kMode;
    // Without the whole prefix nothing is taken off, and the bytes stay visible in the text.
    if (framed)
        record.remove_prefix(prefixSize);

    std::size_t checksumLength = 0;
    packet.checksum = trailingNumberText(record, checksumLength);
    // A number text with no end byte right before it keeps its checksum but leaves this false,
    // which gives BadControlBytes below.
    bool ended = false;
    if (packet.checksum) {
        packet.checksumText = std::string(record.substr(record.size() - checksumLength));
        record.remove_suffix(checksumLength);
        ended = !record.empty() && record.back() == packet::kEnd;
        if (ended)
            record.remove_suffix(1);
    } else if (const std::size_t end = record.rfind(packet::kEnd); end != std::string_view::npos) {
        // The search runs from the back, so an end byte inside the line stays part of the text.
        packet.checksumText = std::string(record.substr(end + 1));
        record = record.substr(0, end);
        ended = true;
    }
    packet.text = std::string(record);
    packet.bytesChecksum = packet::checksumOf(packet.text);
    // Two empty optionals compare equal, so without the first test a record lacking both checksums
    // would count as a match.
    packet.checksumMatches = packet.checksum && packet.bytesChecksum == packet.checksum;

    // The first test to fail names the fault: a line of 3 bytes is a ShortLine even when its
    // checksum matches.
    if (!opens || !closes)
        packet.fault = PacketFault::MissingQuote;
    else if (!framed || !ended)
        packet.fault = PacketFault::BadControlBytes;
    else if (packet.text.size() < packet::kShortestLine)
        packet.fault = PacketFault::ShortLine;
    else if (!packet.checksum)
        packet.fault = PacketFault::BadChecksumText;
    else if (!packet.checksumMatches)
        packet.fault = PacketFault::ChecksumMismatch;
    return packet;
}

} // namespace

std::string faultText(const DecodedPacket& packet)
{
    switch (packet.fault) {
    case PacketFault::None:
        return "ok";
    case PacketFault::Cut:
        return "cut off: the file ends inside the packet";
    case PacketFault::TooLong:
        return "too long: more than " + std::to_string(PacketDecoder::kLongestRecord) + " bytes";
    case PacketFault::MissingQuote:
        return "missing quote";
    case PacketFault::BadControlBytes:
        return "bad control bytes";
    case PacketFault::ShortLine:
        return "line under " + std::to_string(packet::kShortestLine) + " bytes: never written as a packet";
    case PacketFault::BadChecksumText:
        return "bad checksum text";
    case PacketFault::ChecksumMismatch:
        return packet.bytesChecksum ? "checksum mismatch: the bytes give " + std::to_string(*packet.bytesChecksum)
                                    : "checksum mismatch: the bytes overflow the sum";
    }
    return "unknown fault";
}

void PacketDecoder::feed(std::string_view bytes)
{
    while (!bytes.empty()) {
        // The CR may have ended an earlier piece, so its successor is looked at here. A byte other
        // than LF is not consumed: it belongs to the next record.
        if (afterCr_) {
            afterCr_ = false;
            const bool lf = bytes.front() == kLf;
            if (lf)
                bytes.remove_prefix(1);
            endRecord(lf ? PacketFault::None : PacketFault::BadControlBytes);
            continue;
        }
        const auto* cr = static_cast<const char*>(std::memchr(bytes.data(), kCr, bytes.size()));
        if (!cr) {
            take(bytes);
            return;
        }
        const auto length = static_cast<std::size_t>(cr - bytes.data());
        take(bytes.substr(0, length));
        bytes.remove_prefix(length + 1);
        afterCr_ = true;
    }
}

void PacketDecoder::finish()
{
    // A CR still waiting for its LF counts as cut too. After a complete CR LF both flags are
    // false, so nothing more is handed on.
    if (afterCr_ || recordStarted_)
        endRecord(PacketFault::Cut);
    afterCr_ = false;
}

void PacketDecoder::take(std::string_view bytes)
{
    recordStarted_ = true;
    // The record never grows past the limit, so this cannot wrap below zero. Exactly 1,048,576
    // bytes still fit; one more sets tooLong_, and the rest up to the CR is dropped.
    const std::size_t room = kLongestRecord - record_.size();
    if (bytes.size() > room) {
        tooLong_ = true;
        bytes = bytes.substr(0, room);
    }
    record_.append(bytes);
}

void PacketDecoder::endRecord(PacketFault lineEnd)
{
    // Faulty records are counted as well, so the number is the record's place in the stream.
    DecodedPacket packet = decodeRecord(record_, ++number_);
    // A cut or an overlong record is told as such: what it holds is only its beginning.
    if (lineEnd == PacketFault::Cut || tooLong_)
        packet.fault = tooLong_ ? PacketFault::TooLong : PacketFault::Cut;
    else if (packet.sound())
        packet.fault = lineEnd;
    record_.clear();
    if (record_.capacity() > kLongestRecord / 16)
        record_.shrink_to_fit(); // the next record of a usual size does not keep a long one's buffer
    recordStarted_ = false;
    tooLong_ = false;
    // Called last, with the record's bytes already cleared, so a sink that throws does not leave
    // them to run into the next record.
    sink_(packet);
}

std::vector<DecodedPacket> decodePackets(std::string_view bytes)
{
    std::vector<DecodedPacket> packets;
    // The packet passed in is local to endRecord(), so it is copied into the list.
    PacketDecoder decoder([&packets](const DecodedPacket& packet) { packets.push_back(packet); });
    decoder.feed(bytes);
    decoder.finish();
    return packets;
}

} // namespace boardfeed
