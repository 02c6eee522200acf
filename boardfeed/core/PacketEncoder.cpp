#include "Module1.h"

#include "FlatFileReader.h"

#include "platform/core/Int16.h"
#include "platform/core/NumberText.h"
#include "platform/core/PlatformError.h"
#include "platform/core/SequentialFiles.h"

namespace boardfeed {

namespace {

constexpr char kPacketHeader[] = {'\x00', '\x02', '\x00', '\x03', '\x42'};
constexpr char kPacketMode[] = {'\x1B', '\x00', '\x02', '\x04'};
constexpr char kPacketEnd = '\x04';
constexpr int16_t kPacketEndSum = 4;
constexpr std::size_t kShortestEncodedLine = 4;

// Closes a file that a conversion opened, on whatever path the conversion leaves. An output file
// closed this way still replaces its target with the records written so far.
class OpenedFile {
public:
    explicit OpenedFile(int16_t fileNr) : fileNr_(fileNr) {}
    ~OpenedFile()
    {
        try {
            close();
        } catch (const platform::PlatformError&) {
            // The conversion has already failed; a second failure has nothing to add.
        }
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    void close()
    {
        auto& files = platform::SequentialFiles::instance();
        if (files.isOpen(fileNr_)) {
            const int16_t fileNr = fileNr_;
            fileNr_ = 0;
            files.close(fileNr);
        }
    }

private:
    int16_t fileNr_;
};

// Gathers records and hands them to the file layer a block at a time, so a conversion costs a
// few large writes instead of one per line. The layer prints a text followed by CR LF: a block
// goes without the CR LF of its last record, which the print puts back.
class RecordBlock {
public:
    explicit RecordBlock(int16_t fileNr) : fileNr_(fileNr) { block_.reserve(kBlockSize + kBlockSize / 4); }
    // Records that were gathered before a failure still reach the packet file.
    ~RecordBlock()
    {
        try {
            flush();
        } catch (const platform::PlatformError&) {
            // The conversion has already failed; a second failure has nothing to add.
        }
    }
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;

    void add(std::string_view packet)
    {
        block_ += '"';
        block_ += packet;
        block_ += "\"\r\n";
        if (block_.size() >= kBlockSize)
            flush();
    }

    void flush()
    {
        if (block_.empty())
            return;
        const std::string_view withoutLastEnd(block_.data(), block_.size() - 2);
        try {
            platform::SequentialFiles::instance().print(fileNr_, withoutLastEnd);
        } catch (const platform::PlatformError&) {
            block_.clear(); // a failed block is not written twice
            throw;
        }
        block_.clear();
    }

private:
    static constexpr std::size_t kBlockSize = 1 << 16;
    int16_t fileNr_;
    std::string block_;
};

} // namespace

void Module1::ConvertFlatFile() { BuildPacketFile(); }

void Module1::BuildPacketFile()
{
    auto& files = platform::SequentialFiles::instance();
    try {
        PacketFileNr = files.freeFile();
        files.openForOutput(PacketPath, PacketFileNr);
        OpenedFile packetFile(PacketFileNr);
        RecordBlock records(PacketFileNr);

        FlatFileReader flatFile(FlatFileName);
        std::string_view line;
        while (flatFile.nextLine(line)) {
            if (line.size() < kShortestEncodedLine)
                continue;
            AppendPacketHeader();
            AppendPacketMode();
            Packet += line;
            Checksum = PacketChecksum(line);
            AppendPacketEnd();
            AppendChecksum();
            records.add(Packet);
        }
        records.flush();
        packetFile.close();
    } catch (const platform::PlatformError&) {
        // The wall board keeps the records written before the failure; the next pass tries again.
    }
}

void Module1::AppendPacketHeader() { Packet.assign(kPacketHeader, sizeof kPacketHeader); }

void Module1::AppendPacketMode() { Packet.append(kPacketMode, sizeof kPacketMode); }

void Module1::AppendPacketEnd()
{
    Packet += kPacketEnd;
    Checksum = platform::add16(Checksum, kPacketEndSum);
}

int16_t Module1::PacketChecksum(std::string_view text) const
{
    // Every code is 0 or more, so the sum only grows: it overflows the 16 bits somewhere in the
    // text exactly when its total does.
    long long total = 0;
    for (unsigned char code : text)
        total += code;
    int16_t sum = platform::toInt16(total);
    // One fold only: a sum above 510 stays above 255.
    if (sum > 255)
        sum -= 255;
    return sum;
}

void Module1::AppendChecksum() { Packet += platform::numberText(Checksum); }

} // namespace boardfeed
