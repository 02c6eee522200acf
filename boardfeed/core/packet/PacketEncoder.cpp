#include "boardfeed/core/Module1.h"

#include "PacketLayout.h"
#include "boardfeed/core/flatfile/FlatFileReader.h"

#include "platform/core/PlatformError.h"
#include "platform/core/ProgramControl.h"
#include "platform/core/SequentialFiles.h"

#include <utility>

namespace boardfeed {

namespace {

// A file that a conversion opened: closed when the conversion gets through, given up on any
// other path, so that a failed conversion leaves the packet file as it was. The end of the
// program during the conversion (a Quit while a long one hands over) is such a path: the end
// closes every open file, and the records written so far would take the packet file's place.
class OpenedFile {
public:
    explicit OpenedFile(int16_t fileNr) : fileNr_(fileNr), atProgramEnd_([this] { giveUp(); }) {}
    ~OpenedFile() { giveUp(); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    void close()
    {
        if (fileNr_ != 0)
            platform::SequentialFiles::instance().close(std::exchange(fileNr_, 0));
    }
    // Complete beside its target, still given up on any path but the commit.
    void closeAside() { platform::SequentialFiles::instance().closeAside(fileNr_); }
    void commit() { platform::SequentialFiles::instance().commit(std::exchange(fileNr_, 0)); }

private:
    void giveUp() noexcept
    {
        if (fileNr_ != 0)
            platform::SequentialFiles::instance().discard(std::exchange(fileNr_, 0));
    }

    int16_t fileNr_;
    platform::AtProgramEnd atProgramEnd_;
};

// Hands the finished records of the packet block to the file layer as they are.
class RecordWriter {
public:
    RecordWriter(PacketBlock& block, int16_t fileNr) : block_(block), fileNr_(fileNr) { block_.clear(); }
    ~RecordWriter() { block_.clear(); }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // The records up to the cursor go out; a fresh cursor comes back. The cursor goes by value:
    // the conversion's own is never handed out by its address.
    PacketCursor write(PacketCursor finished)
    {
        block_.keep(finished);
        const std::string_view records = block_.records();
        if (!records.empty())
            platform::SequentialFiles::instance().writeBytes(fileNr_, records);
        block_.clear();
        return block_.cursor();
    }

private:
    PacketBlock& block_;
    int16_t fileNr_;
};

} // namespace

bool Module1::ConvertFlatFile() { return BuildPacketFile(); }

bool Module1::BuildPacketFile()
{
    using platform::ErrorNumber;
    using platform::PlatformError;
    auto& files = platform::SequentialFiles::instance();
    ConversionFailure.clear();
    if (NewFlatFileNr != 0 && !HasNewFlatFile())
        DropNewFlatFile(); // written for a stream that is no longer the current one
    // Decided once: a stream chosen while a long conversion hands over changes nothing of it.
    const bool fromNewFlatFile = HasNewFlatFile();
    try {
        // The flat file first: one that must not be read (a device, a FIFO, a folder) leaves
        // the packet file as it is, even where it would be written in place.
        bool flatFileOpen = false;
        FlatFileNr = files.freeFile();
        try {
            files.openForInput(fromNewFlatFile ? files.pathAside(NewFlatFileNr) : FlatFileName, FlatFileNr);
            flatFileOpen = true;
        } catch (const PlatformError& failure) {
            // Any other flat file that cannot be opened is taken as empty: so is a missing one.
            if (failure.number() == ErrorNumber::NotARegularFile)
                throw;
        }
        OpenedFile flatFile(flatFileOpen ? FlatFileNr : 0);
        PacketFileNr = files.freeFile();
        files.openForOutput(PacketPath, PacketFileNr);
        OpenedFile packetFile(PacketFileNr);
        RecordWriter records(Packet, PacketFileNr);
        PacketCursor packet = Packet.cursor();

        // One line of the board's own (the notice, the all-clear) is encoded as a flat file's
        // line is; false when its sum overflows, which ends the packet file there as it would.
        const auto encodeLine = [&](std::string_view line) {
            if (line.size() < packet::kShortestLine)
                return;
            // The sum first: a line whose sum overflows leaves no byte behind.
            int16_t checksum = PacketChecksum(line);
            AppendPacketHeader(packet);
            AppendPacketMode(packet);
            packet.append(line);
            AppendPacketEnd(packet, checksum);
            AppendChecksum(packet, checksum);
            packet.endRecord();
        };
        const auto encodeOwnLine = [&](const std::string& line) {
            packet.reserveFor(line.size(), true);
            encodeLine(line);
        };
        try {
            if (!BoardNotice.empty())
                encodeOwnLine(BoardNotice);
            bool flatFileHoldsBytes = false;
            if (flatFileOpen) {
                FlatFileReader lines(FlatFileNr, ReadLimits, FlatFileName, StopRequested);
                // Room for the records of each run of lines is made before it, and full blocks
                // go out between runs, so that the work of a line calls nothing.
                const auto reserve = [&](std::size_t flatBytes, bool oneLine) {
                    flatFileHoldsBytes = true;
                    if (packet.blockFull())
                        packet = records.write(packet);
                    packet.reserveFor(flatBytes, oneLine);
                };
                lines.forEachLine(reserve, encodeLine);
                flatFile.close();
            }
            if (!flatFileHoldsBytes && !AllClearText.empty())
                encodeOwnLine(AllClearText);
        } catch (const PlatformError& failure) {
            // A line whose sum overflows ends the packet file at that line: that is what
            // every conversion of this flat file writes.
            if (failure.number() != ErrorNumber::Overflow)
                throw;
            flatFile.close();
        }
        records.write(packet);
        packetFile.closeAside();
        if (fromNewFlatFile) {
            files.commit(std::exchange(NewFlatFileNr, 0));
            NewFlatFileName.clear();
        }
        packetFile.commit();
        return true;
    } catch (const PlatformError& failure) {
        DropNewFlatFile();
        ConversionFailure = platform::errorMessage(failure);
        return false;
    }
}

void Module1::AppendPacketHeader(PacketCursor& packet)
{
    packet.startPacket();
    packet.appendFixed(packet::kHeaderBytes);
}

void Module1::AppendPacketMode(PacketCursor& packet) { packet.appendFixed(packet::kModeBytes); }

void Module1::AppendPacketEnd(PacketCursor& packet, int16_t& checksum)
{
    // A folded sum is at most 32,512, so the end byte's 4 never overflows: a record once begun
    // is finished.
    packet.appendFixed(packet::kEnd);
    checksum = static_cast<int16_t>(checksum + packet::kEndSum);
}

void Module1::AppendChecksum(PacketCursor& packet, int16_t checksum)
{
    Checksum = checksum;
    packet.appendNumberText(checksum);
}

} // namespace boardfeed
