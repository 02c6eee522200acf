#include "Module1.h"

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

} // namespace

void Module1::ConvertFlatFile() { BuildPacketFile(); }

void Module1::BuildPacketFile()
{
    auto& files = platform::SequentialFiles::instance();
    try {
        PacketFileNr = files.freeFile();
        files.openForOutput(PacketPath, PacketFileNr);
        OpenedFile packetFile(PacketFileNr);

        FlatFileNr = files.freeFile();
        files.openForInput(FlatFileName, FlatFileNr);
        OpenedFile flatFile(FlatFileNr);

        while (!files.eof(FlatFileNr)) {
            const std::string line = files.lineInput(FlatFileNr);
            if (line.size() < kShortestEncodedLine)
                continue;
            AppendPacketHeader();
            AppendPacketMode();
            Packet += line;
            Checksum = PacketChecksum(line);
            AppendPacketEnd();
            AppendChecksum();
            files.writeQuoted(PacketFileNr, Packet);
        }
        flatFile.close();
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

int16_t Module1::PacketChecksum(const std::string& text) const
{
    int16_t sum = 0;
    for (unsigned char code : text)
        sum = platform::add16(sum, code);
    // One fold only: a sum above 510 stays above 255.
    if (sum > 255)
        sum -= 255;
    return sum;
}

void Module1::AppendChecksum() { Packet += platform::numberText(Checksum); }

} // namespace boardfeed
