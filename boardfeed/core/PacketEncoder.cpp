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

// The last step of a conversion that has already failed: a second failure has nothing to add.
template <typename Step>
void afterAFailure(const Step& step)
{
    try {
        step();
    } catch (const platform::PlatformError&) {
    }
}

// Closes a file that a conversion opened, on whatever path the conversion leaves. An output file
// closed this way still replaces its target with the records written so far.
class OpenedFile {
public:
    explicit OpenedFile(int16_t fileNr) : fileNr_(fileNr) {}
    ~OpenedFile()
    {
        afterAFailure([this] { close(); });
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

// Hands the finished records of the packet block to the file layer as they are. Records finished
// before a failure still reach the packet file when the conversion ends.
class RecordWriter {
public:
    RecordWriter(PacketBlock& block, int16_t fileNr) : block_(block), fileNr_(fileNr) { block_.clear(); }
    ~RecordWriter()
    {
        afterAFailure([this] { write(); });
    }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    void write()
    {
        const std::string_view records = block_.records();
        if (records.empty())
            return;
        try {
            platform::SequentialFiles::instance().writeBytes(fileNr_, records);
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

bool Module1::ConvertFlatFile() { return BuildPacketFile(); }

bool Module1::BuildPacketFile()
{
    auto& files = platform::SequentialFiles::instance();
    try {
        PacketFileNr = files.freeFile();
        files.openForOutput(PacketPath, PacketFileNr);
        OpenedFile packetFile(PacketFileNr);
        RecordWriter records(Packet, PacketFileNr);

        bool flatFileOpen = false;
        try {
            FlatFileNr = files.freeFile();
            files.openForInput(FlatFileName, FlatFileNr);
            flatFileOpen = true;
            OpenedFile flatFile(FlatFileNr);
            FlatFileReader lines(FlatFileNr);
            std::string_view line;
            while (lines.nextLine(line)) {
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
            flatFile.close();
        } catch (const platform::PlatformError& failure) {
            // A flat file that cannot be opened leaves the packet file empty and a line whose
            // sum overflows ends it at that line: both are what every conversion of these flat
            // file contents writes. A failed read or write is not, and the caller tries again.
            if (flatFileOpen && failure.number() != platform::ErrorNumber::Overflow)
                throw;
        }
        records.write();
        packetFile.close();
        return true;
    } catch (const platform::PlatformError&) {
        // The wall board keeps the records written before the failure.
        return false;
    }
}

void Module1::AppendPacketHeader()
{
    Packet.startPacket();
    Packet.appendFixed(kPacketHeader);
}

void Module1::AppendPacketMode() { Packet.appendFixed(kPacketMode); }

void Module1::AppendPacketEnd()
{
    // The sum first: a byte stored into the packet would make the compiler read Checksum again.
    Checksum = platform::add16(Checksum, kPacketEndSum);
    Packet.appendFixed(kPacketEnd);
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
