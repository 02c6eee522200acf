// The packet file read back: what the encoder wrote gives back the flat file's lines, and a
// record that is damaged, cut or hostile is marked, never thrown at the caller.
#include "boardfeed/core/packet/PacketDecoder.h"

#include "PacketCases.h"

#include "CaseNames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using boardfeed::DecodedPacket;
using boardfeed::decodePackets;
using boardfeed::PacketFault;
using packetcases::recordOf;

std::vector<std::string> textsOf(const std::vector<DecodedPacket>& packets)
{
    std::vector<std::string> texts;
    for (const DecodedPacket& packet : packets)
        texts.push_back(packet.text);
    return texts;
}

// Gives the numbers of the packets that are not sound, counted from 1 as the decoder numbers them;
// an empty list means that all are sound.
std::vector<std::uint64_t> unsoundNumbers(const std::vector<DecodedPacket>& packets)
{
    std::vector<std::uint64_t> numbers;
    for (const DecodedPacket& packet : packets)
        if (!packet.sound())
            numbers.push_back(packet.number);
    return numbers;
}

// The base class supplies convert(), which writes the flat file to the drive, runs the real
// conversion and returns the bytes of the packet file. These tests therefore check the decoder
// against the encoder itself and not against records built by hand.
class PacketDecoderRoundTrip : public packetcases::Conversion {};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ChecksumCasesRoundTrip : public PacketDecoderRoundTrip,
                               public ::testing::WithParamInterface<packetcases::ChecksumCase> {};

TEST_P(ChecksumCasesRoundTrip, GiveBackTheLineAndItsChecksum)
{
    const packetcases::ChecksumCase& c = GetParam();
    const std::vector<DecodedPacket> packets = decodePackets(convert(c.line + "\r\n"));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].number, 1u);
    EXPECT_EQ(packets[0].text, c.line);
    EXPECT_EQ(packets[0].checksumText, c.checksumText);
    // The end byte's 4 is added after the fold, so it is not part of foldedSum: codes that sum to
    // 256 fold to 1 and are written as 5.
    EXPECT_EQ(packets[0].checksum, c.foldedSum + 4);
    EXPECT_TRUE(packets[0].checksumMatches);
    EXPECT_EQ(packets[0].fault, PacketFault::None);
}

INSTANTIATE_TEST_SUITE_P(Sums, ChecksumCasesRoundTrip, ::testing::ValuesIn(packetcases::checksumCases()),
                         [](const auto& info) { return testsupport::caseName(info.index, info.param.checksumText); });

// The generated lines hold double quotes and single LFs, so the decoder can take neither of them
// alone as the end of a record. The flat file also has a line whose sum overflows; the encoder
// stops there, and keptLines leaves out that line and what follows it.
TEST_F(PacketDecoderRoundTrip, TheLargeFlatFileGivesBackTheLinesTheEncoderKeptInPiecesOfAnySize)
{
    const std::string flatFile = packetcases::generatedFlatFile();
    const std::vector<std::string> kept = packetcases::keptLines(flatFile);
    const std::string packetFile = convert(flatFile);

    const std::vector<DecodedPacket> whole = decodePackets(packetFile);
    EXPECT_TRUE(textsOf(whole) == kept); // a dump of thousands of lines would say nothing more
    EXPECT_TRUE(unsoundNumbers(whole).empty());

    // The same packets when the bytes come in pieces that split records, CR LF pairs included.
    std::vector<DecodedPacket> pieces;
    boardfeed::PacketDecoder decoder([&pieces](const DecodedPacket& packet) { pieces.push_back(packet); });
    packetcases::RandomLines random(7);
    for (std::size_t at = 0; at < packetFile.size();) {
        // Between 1 and 200 bytes, so no piece is empty. The last size may reach past the end of
        // the file; substr then gives what is left, and the loop ends because at has passed the
        // size.
        const std::size_t size = 1 + random.next(200);
        decoder.feed(std::string_view(packetFile).substr(at, size));
        at += size;
    }
    decoder.finish();
    EXPECT_TRUE(textsOf(pieces) == kept);
    EXPECT_TRUE(unsoundNumbers(pieces).empty());
    // Stops the test here if nothing was decoded, since back() of an empty vector is undefined.
    ASSERT_FALSE(pieces.empty());
    // Numbers start at 1 and go on across the pieces, so the last one equals the count of kept
    // lines.
    EXPECT_EQ(pieces.back().number, kept.size());
}

TEST_F(PacketDecoderRoundTrip, RandomFlatFilesGiveBackTheLinesTheEncoderKept)
{
    // The seed fixes the content, so the number in a failure message is enough to build the same
    // flat file again. Lines here have at most 39 bytes, whose sum cannot pass 39 * 255 = 9945, so
    // no file ends early by overflow.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::string flatFile;
        packetcases::RandomLines(seed).appendTo(flatFile, 3000);
        const std::vector<DecodedPacket> packets = decodePackets(convert(flatFile));
        EXPECT_EQ(textsOf(packets), packetcases::keptLines(flatFile)) << "seed " << seed;
        EXPECT_TRUE(unsoundNumbers(packets).empty()) << "seed " << seed;
    }
}

// A record with a fault, behind a sound one: the fault is told, and the text as far as it goes.
struct FaultCase {
    const char* what;
    std::string bytes;
    PacketFault fault;
    std::string text;
    std::string faultText;
};

// Prints the case by its name; without this GoogleTest would dump the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.what; }

class PacketFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PacketFaults, AreMarkedOnTheirPacket)
{
    const FaultCase& c = GetParam();
    // The sound record in front shows that a fault stays on its own packet and that numbering goes
    // on behind it. The codes of "sound" sum to 553, which folds to 298, and the end byte makes it
    // 302.
    const std::vector<DecodedPacket> packets = decodePackets(recordOf("sound", " 302") + c.bytes);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_TRUE(packets[0].sound()) << boardfeed::faultText(packets[0]);
    EXPECT_EQ(packets[1].number, 2u);
    EXPECT_EQ(packets[1].fault, c.fault) << boardfeed::faultText(packets[1]);
    EXPECT_EQ(packets[1].text, c.text);
    EXPECT_EQ(boardfeed::faultText(packets[1]), c.faultText);
}

// The nine bytes between the opening quote and the line. The length must be given because the
// first byte is zero, and a plain C string would end there.
const std::string kHeaderAndMode("\x00\x02\x00\x03\x42\x1B\x00\x02\x04", 9);
// The codes of "1;2;3" sum to 268, which folds to 13, and the end byte's 4 makes 17. The whole
// record has 22 bytes: 10 before the line, 5 of the line, the end byte, 3 of checksum text, the
// closing quote and CR LF.
const std::string kWhole = recordOf("1;2;3", " 17");

// Most cases change one thing in the record of "1;2;3", so that one fault can be told. A cut after
// 13 bytes leaves the 10 leading bytes and "1;2". With a wrong header byte the control bytes are
// not taken off and stay in the text. The short lines carry correct checksums, 162 for "1;2" and 4
// for nothing, so their length alone is at fault. "-17" is well-formed text with the wrong value,
// hence a mismatch, while "-0" and " 017" are not forms the decoder accepts.
INSTANTIATE_TEST_SUITE_P(
    Table, PacketFaults,
    ::testing::Values(
        FaultCase{"ADamagedChecksum", recordOf("1;2;3", " 18"), PacketFault::ChecksumMismatch, "1;2;3",
                  "checksum mismatch: the bytes give 17"},
        FaultCase{"ADamagedLine", recordOf("1;2;4", " 17"), PacketFault::ChecksumMismatch, "1;2;4",
                  "checksum mismatch: the bytes give 18"},
        FaultCase{"AnOverflowingLine", recordOf(std::string(129, '\xFF'), " 4"), PacketFault::ChecksumMismatch,
                  std::string(129, '\xFF'), "checksum mismatch: the bytes overflow the sum"},
        FaultCase{"CutInsideTheLine", kWhole.substr(0, 13), PacketFault::Cut, "1;2",
                  "cut off: the file ends inside the packet"},
        FaultCase{"CutBeforeTheLineEnd", kWhole.substr(0, kWhole.size() - 2), PacketFault::Cut, "1;2;3",
                  "cut off: the file ends inside the packet"},
        FaultCase{"CutBetweenCrAndLf", kWhole.substr(0, kWhole.size() - 1), PacketFault::Cut, "1;2;3",
                  "cut off: the file ends inside the packet"},
        FaultCase{"NoOpeningQuote", kWhole.substr(1), PacketFault::MissingQuote, "1;2;3", "missing quote"},
        FaultCase{"NoClosingQuote", "\"" + kHeaderAndMode + "1;2;3\x04 17\r\n", PacketFault::MissingQuote, "1;2;3",
                  "missing quote"},
        FaultCase{"AnEmptyLine", "\r\n", PacketFault::MissingQuote, "", "missing quote"},
        FaultCase{"AWrongHeaderByte",
                  "\"" + std::string("\x00\x02\x00\x03\x43", 5) + kHeaderAndMode.substr(5) + "1;2;3\x04 17\"\r\n",
                  PacketFault::BadControlBytes, std::string("\x00\x02\x00\x03\x43\x1B\x00\x02\x04", 9) + "1;2;3",
                  "bad control bytes"},
        FaultCase{"NoEndByte", "\"" + kHeaderAndMode + "1;2;3 17\"\r\n", PacketFault::BadControlBytes, "1;2;3",
                  "bad control bytes"},
        FaultCase{"ALineUnderFourBytes", recordOf("1;2", " 162"), PacketFault::ShortLine, "1;2",
                  "line under 4 bytes: never written as a packet"},
        FaultCase{"AnEmptyLineInAPacket", recordOf("", " 4"), PacketFault::ShortLine, "",
                  "line under 4 bytes: never written as a packet"},
        FaultCase{"NoDigits", recordOf("1;2;3", " "), PacketFault::BadChecksumText, "1;2;3", "bad checksum text"},
        FaultCase{"ALetterInTheChecksum", recordOf("1;2;3", " 1x7"), PacketFault::BadChecksumText, "1;2;3",
                  "bad checksum text"},
        FaultCase{"ALeadingZero", recordOf("1;2;3", " 017"), PacketFault::BadChecksumText, "1;2;3",
                  "bad checksum text"},
        FaultCase{"NoBlankBeforeTheDigits", recordOf("1;2;3", "17"), PacketFault::BadChecksumText, "1;2;3",
                  "bad checksum text"},
        FaultCase{"AMinusBeforeZero", recordOf("1;2;3", "-0"), PacketFault::BadChecksumText, "1;2;3",
                  "bad checksum text"},
        FaultCase{"PastSixteenBits", recordOf("1;2;3", " 32768"), PacketFault::BadChecksumText, "1;2;3",
                  "bad checksum text"},
        FaultCase{"SixDigits", recordOf("1;2;3", " 100017"), PacketFault::BadChecksumText, "1;2;3",
                  "bad checksum text"},
        FaultCase{"ANegativeChecksum", recordOf("1;2;3", "-17"), PacketFault::ChecksumMismatch, "1;2;3",
                  "checksum mismatch: the bytes give 17"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PacketDecoder, ARecordEndedByALoneCrIsMarkedAndTheNextOneIsRead)
{
    // The CR is followed by the next record's opening quote instead of a LF. The record must end
    // at the CR all the same, or the two would run together. At the end of the file a CR without
    // its LF is told as Cut instead.
    const std::string damaged = "\"" + kHeaderAndMode + "1;2;3\x04 17\"\r";
    const std::vector<DecodedPacket> packets = decodePackets(damaged + kWhole);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].fault, PacketFault::BadControlBytes);
    EXPECT_EQ(packets[0].text, "1;2;3");
    EXPECT_TRUE(packets[1].sound());
}

// The record limit counts the bytes before the CR LF: a record of exactly kLongestRecord bytes is
// whole and sound, one byte more is cut there; either way the record behind it is read. Fed whole
// and in pieces that end on either side of the limit.
struct RecordLimitCase {
    const char* name;
    std::size_t pastTheLimit; // 0: exactly at the limit
    std::size_t piece;        // bytes fed at a time, 0 for all at once
};

void PrintTo(const RecordLimitCase& c, std::ostream* out) { *out << c.name; }

class RecordLimit : public ::testing::TestWithParam<RecordLimitCase> {};

TEST_P(RecordLimit, IsKeptToTheByteAndTheNextRecordIsRead)
{
    const RecordLimitCase& c = GetParam();
    // One quote, nine header and mode bytes, the end byte, two bytes of checksum text and the
    // closing quote: 1 + 9 + 1 + 2 + 1.
    constexpr std::size_t kFraming = 14; // quote, header, mode bytes, end byte, " 4", quote
    const std::size_t longest = boardfeed::PacketDecoder::kLongestRecord;
    // Zero bytes add nothing to the sum, so the checksum text is " 4" at any length. Other codes
    // could overflow the sum in a line this long, or change the number of digits and with it the
    // framing.
    const std::string line(longest - kFraming + c.pastTheLimit, '\0');
    const std::string record = recordOf(line, " 4");
    ASSERT_EQ(record.size(), longest + c.pastTheLimit + 2) << "the record and its CR LF";
    const std::string bytes = record + kWhole;

    std::vector<DecodedPacket> packets;
    boardfeed::PacketDecoder decoder([&packets](const DecodedPacket& packet) { packets.push_back(packet); });
    // A piece of 0 stands for all the bytes; used as the step of the loop it would never move on.
    const std::size_t piece = c.piece == 0 ? bytes.size() : c.piece;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        decoder.feed(std::string_view(bytes).substr(at, piece));
    decoder.finish();

    ASSERT_EQ(packets.size(), 2u);
    if (c.pastTheLimit == 0) {
        EXPECT_TRUE(packets[0].sound()) << boardfeed::faultText(packets[0]);
        EXPECT_EQ(packets[0].text, line);
    } else {
        EXPECT_EQ(packets[0].fault, PacketFault::TooLong);
        // What is kept is the record's first kLongestRecord bytes: one past, only its closing quote
        // is cut off; further past, the cut falls in the line.
        EXPECT_EQ(packets[0].text.size(), std::min(line.size(), longest - 10));
        // One past the limit, the line has longest - 13 bytes; with 10 bytes before it, the end
        // byte and " 4" that makes exactly longest, so the checksum text survives. Ten past, the
        // line has longest - 4 bytes, is cut to longest - 10, and nothing is left for the
        // checksum.
        EXPECT_EQ(packets[0].checksumText, c.pastTheLimit == 1 ? " 4" : "");
    }
    // The rest of a record that is too long is dropped up to its line end and does not become a
    // packet of its own, so the next one is number 2.
    EXPECT_EQ(packets[1].number, 2u);
    EXPECT_TRUE(packets[1].sound());
    EXPECT_EQ(packets[1].text, "1;2;3");
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordLimit,
                         ::testing::Values(RecordLimitCase{"AtTheLimit", 0, 0}, RecordLimitCase{"OnePast", 1, 0},
                                           RecordLimitCase{"AtTheLimitInPieces", 0, 4093},
                                           RecordLimitCase{"OnePastInPieces", 1, 4093},
                                           RecordLimitCase{"FarPast", 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PacketDecoder, NoBytesGiveNoPacket)
{
    // No bytes give no packet, while a bare CR LF gives one with a missing quote. In the same way
    // the CR LF that ends a whole record must not leave an empty packet behind it.
    EXPECT_TRUE(decodePackets("").empty());
    EXPECT_EQ(decodePackets(kWhole).size(), 1u);
}

TEST(PacketDecoder, HostileBytesDecodeIntoNumberedPacketsWithoutThrowing)
{
    // The fixed seed makes the 50 rounds the same on each run, so a failing round can be repeated.
    packetcases::RandomLines random(99);
    for (int round = 0; round < 50; ++round) {
        std::string bytes;
        const std::uint32_t size = random.next(400);
        for (std::uint32_t i = 0; i < size; ++i) {
            // Mostly the bytes the framing is made of, so that records come near to sound.
            static const char kFraming[] = {'"', '\r', '\n', '\x00', '\x02', '\x03', '\x04', '\x1B', 'B', ' ', '7'};
            bytes += random.next(2) == 0 ? kFraming[random.next(sizeof kFraming)] : static_cast<char>(random.next(256));
        }
        // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its
        // own and the packets are needed after it.
        std::vector<DecodedPacket> packets;
        ASSERT_NO_THROW(packets = decodePackets(bytes)) << "round " << round;
        for (std::size_t i = 0; i < packets.size(); ++i)
            ASSERT_EQ(packets[i].number, i + 1);
        // A packet told sound is one the encoder could have written, and stands so in the bytes.
        for (const DecodedPacket& packet : packets)
            if (packet.sound()) {
                EXPECT_TRUE(packet.checksumMatches);
                // Building the record again from the decoded text and checksum text must give
                // bytes that are in the input. This catches a decoder that calls a packet sound
                // although it dropped or changed a byte on the way.
                EXPECT_NE(bytes.find(recordOf(packet.text, packet.checksumText)), std::string::npos);
            }
    }
}

} // namespace
