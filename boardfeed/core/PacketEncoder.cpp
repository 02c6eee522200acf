#include "Module1.h"

#include "FlatFileReader.h"

#include "platform/core/Int16.h"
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

// Hands the finished records of the packet block to the file layer. The layer prints a text
// followed by CR LF, so the records go without the CR LF of the last one, which the print puts
// back. Records finished before a failure still reach the packet file when the conversion ends.
class RecordWriter {
public:
    RecordWriter(PacketBlock& block, int16_t fileNr) : block_(block), fileNr_(fileNr) { block_.clear(); }
    ~RecordWriter()
    {
        try {
            write();
        } catch (const platform::PlatformError&) {
            // The conversion has already failed; a second failure has nothing to add.
        }
    }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void write()
    {
        const std::string_view records = block_.records();
        if (records.empty())
            return;
        try {
            platform::SequentialFiles::instance().print(fileNr_, records.substr(0, records.size() - 2));
        } catch (const platform::PlatformError&) {
            block_.clear(); // records that failed are not written twice
            throw;
        }
        block_.clear();
    }

private:
    PacketBlock& block_;
    int16_t fileNr_;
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
        RecordWriter records(Packet, PacketFileNr);

        FlatFileReader flatFile(FlatFileName);
        std::string_view line;
        while (flatFile.nextLine(line)) {
            if (line.size() < kShortestEncodedLine)
                continue;
            AppendPacketHeader();
            AppendPacketMode();
            Packet.append(line);
            Checksum = PacketChecksum(line);
            AppendPacketEnd();
            AppendChecksum();
            Packet.endRecord();
            if (Packet.full())
                records.write();
        }
        records.write();
        packetFile.close();
    } catch (const platform::PlatformError&) {
        // The wall board keeps the records written before the failure; the next pass tries again.
    }
}

void Module1::AppendPacketHeader()
{
    Packet.startPacket();
    Packet.append(std::string_view(kPacketHeader, sizeof kPacketHeader));
}

void Module1::AppendPacketMode() { Packet.append(std::string_view(kPacketMode, sizeof kPacketMode)); }

void Module1::AppendPacketEnd()
{
    Packet.append(kPacketEnd);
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

void Module1::AppendChecksum() { Packet.appendNumberText(Checksum); }

} // namespace boardfeed
