#include "boardfeed/core/Module1.h"

#include "platform/core/PlatformError.h"
#include "platform/core/SequentialFiles.h"

#include <utility>

namespace boardfeed {

using platform::PlatformError;
using platform::SequentialFiles;

namespace {

void keepFirst(std::string& kept, const PlatformError& failure)
{
    if (kept.empty())
        kept = platform::errorMessage(failure);
}

} // namespace

void Module1::OpenFlatFile()
{
    if (FlatFileOpen)
        return;
    DropNewFlatFile(); // a refresh that never got converted is overtaken by this one
    FlatFileFailure.clear();
    SequentialFiles& files = SequentialFiles::instance();
    try {
        FlatFileNr = files.freeFile();
        files.openForOutput(FlatFileName, FlatFileNr);
        FlatFileOpen = true;
    } catch (const PlatformError& failure) {
        // A missing folder, a bad path or a locked file: the walk goes on without a file.
        keepFirst(FlatFileFailure, failure);
    }
}

void Module1::PrintFlatLine(const std::string& line)
{
    if (!FlatFileOpen)
        return;
    try {
        SequentialFiles::instance().print(FlatFileNr, line);
    } catch (const PlatformError& failure) {
        // The line is lost; the walk goes on with the next row.
        keepFirst(FlatFileFailure, failure);
    }
}

void Module1::CloseFlatFile()
{
    if (!FlatFileOpen)
        return;
    FlatFileOpen = false;
    try {
        SequentialFiles::instance().close(FlatFileNr);
    } catch (const PlatformError& failure) {
        // The flat file keeps its previous content, which the conversion then finds.
        keepFirst(FlatFileFailure, failure);
    }
}

void Module1::CloseFlatFileForConversion()
{
    if (!FlatFileOpen)
        return;
    FlatFileOpen = false;
    try {
        SequentialFiles::instance().closeAside(FlatFileNr);
        NewFlatFileNr = FlatFileNr;
        NewFlatFileName = FlatFileName;
    } catch (const PlatformError& failure) {
        keepFirst(FlatFileFailure, failure);
    }
}

void Module1::DropNewFlatFile()
{
    if (NewFlatFileNr != 0)
        SequentialFiles::instance().discard(std::exchange(NewFlatFileNr, 0));
    NewFlatFileName.clear();
}

} // namespace boardfeed
