#include "Module1.h"

#include "platform/core/PlatformError.h"
#include "platform/core/SequentialFiles.h"

namespace boardfeed {

using platform::PlatformError;
using platform::SequentialFiles;

void Module1::OpenFlatFile()
{
    if (FlatFileOpen)
        return;
    SequentialFiles& files = SequentialFiles::instance();
    try {
        FlatFileNr = files.freeFile();
        files.openForOutput(FlatFileName, FlatFileNr);
        FlatFileOpen = true;
    } catch (const PlatformError&) {
        // A missing folder, a bad path or a locked file: the walk goes on without a file.
    }
}

void Module1::PrintFlatLine(const std::string& line)
{
    if (!FlatFileOpen)
        return;
    try {
        SequentialFiles::instance().print(FlatFileNr, line);
    } catch (const PlatformError&) {
        // The line is lost; the walk goes on with the next row.
    }
}

void Module1::CloseFlatFile()
{
    if (!FlatFileOpen)
        return;
    FlatFileOpen = false;
    try {
        SequentialFiles::instance().close(FlatFileNr);
    } catch (const PlatformError&) {
        // The flat file keeps its previous content, which the conversion then finds.
    }
}

} // namespace boardfeed
