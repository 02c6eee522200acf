/*
 * Runs the layer of numbered files against real files: a test takes a number from freeFile, opens
 * a path under it, reads or writes, and then compares the bytes on disk or the number of the error
 * thrown. An output file is written beside its target and replaces it on close, or by closeAside
 * followed by commit, so many tests first put old content in place and look for it after a
 * failure. The layer is a single shared instance, which is why the fixture closes whatever a test
 * left open.
 */
#include "platform/core/SequentialFiles.h"
#include "platform/core/PlatformError.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include "ErrorHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "SpecialFiles.h"

#include "platform/core/OutputFile.h"

#include <cerrno>
#endif

namespace {

using platform::ErrorNumber;
using platform::PlatformError;
using platform::SequentialFiles;
using testsupport::readBytes;
using testsupport::writeBytes;

// Gives the path on disk of a file the layer knows as "C:/" plus the same relative name, so a test
// can prepare and inspect it without going through the layer.
std::string native(const std::string& relative) { return testsupport::onDrive(relative); }

// Holds the shared layer for the tests. Several of them end with numbers still open, even after a
// failed expectation, and closeAll keeps those from reaching the next test.
class SequentialFilesTest : public ::testing::Test {
protected:
    void TearDown() override { files.closeAll(); }
    SequentialFiles& files = SequentialFiles::instance();
};

TEST_F(SequentialFilesTest, PrintAndQuotedWriteAreByteExact)
{
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/bytes.txt", nr);
    // The explicit length of 3 keeps the NUL and the "b" after it; built from the bare literal,
    // the string would end at "a".
    files.print(nr, std::string("a\0b", 3));
    files.writeQuoted(nr, "say \"hi\"");
    files.print(nr, "");
    files.close(nr);
    // Each print and writeQuoted ends its line with CR LF, and inner quotes are not doubled. The
    // 19 bytes are 3 + 2 for the first line, 10 + 2 for the quoted one and 2 for the empty one.
    EXPECT_EQ(readBytes(native("bytes.txt")), std::string("a\0b\r\n\"say \"hi\"\"\r\n\r\n", 19));
}

TEST_F(SequentialFilesTest, ReadsLinesEndedByCrOrCrLfAndALastLineWithoutEnd)
{
    // A lone LF and a NUL are content, so "three\n\0four" is one line of 11 bytes. After "four"
    // the first CR ends that line, and the CR LF behind it ends an empty one.
    writeBytes(native("lines.txt"), std::string("one\r\ntwo\rthree\n\0four\r\r\nlast", 27));
    const int16_t nr = files.freeFile();
    files.openForInput("C:/lines.txt", nr);
    std::vector<std::string> lines;
    while (!files.eof(nr))
        lines.push_back(files.lineInput(nr));
    files.close(nr);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", std::string("three\n\0four", 11), "", "last"}));
}

// The file is read a chunk at a time: a CR at the end of one chunk keeps the LF that opens the
// next, and a line longer than a chunk comes back whole.
TEST_F(SequentialFilesTest, LinesAcrossTheChunksOfALargeFileComeBackWhole)
{
    // 65535 letters make the CR byte 65536 and the LF byte 65537, one on each side of a 64 KiB
    // boundary. If the LF were not matched with its CR, an empty line would appear between the two
    // long ones.
    const std::string first(65535, 'a');
    const std::string longLine(200000, 'b');
    writeBytes(native("large.txt"), first + "\r\n" + longLine + "\r\nend");
    const int16_t nr = files.freeFile();
    files.openForInput("C:/large.txt", nr);
    std::vector<std::string> lines;
    while (!files.eof(nr))
        lines.push_back(files.lineInput(nr));
    EXPECT_EQ(lines, (std::vector<std::string>{first, longLine, "end"}));
}

TEST_F(SequentialFilesTest, ReadChunkGivesTheBytesAsTheyAreAfterTheLinesReadBefore)
{
    // The count of 17 takes in the 16 characters written here and the literal's closing NUL, so
    // the bytes to come back hold two NULs, a CR LF and a lone CR, none of which may be changed.
    const std::string rest = std::string("two\r\n\0three\rfour", 17) + std::string(100000, 'x');
    writeBytes(native("chunks.txt"), "one\r\n" + rest);
    const int16_t nr = files.freeFile();
    files.openForInput("C:/chunks.txt", nr);
    // The 5 is the length of "one\r\n", the line put before the rest.
    EXPECT_EQ(files.size(nr), 5 + rest.size());
    EXPECT_EQ(files.lineInput(nr), "one");
    EXPECT_EQ(files.size(nr), 5 + rest.size()) << "the size is the file's, not what is left of it";
    std::string read;
    char buffer[7000];
    // A result of 0 ends the loop. The 100017 bytes need at least 15 calls with this buffer, and
    // the first must start right behind the line already read, although the layer may have read
    // further ahead.
    while (const std::size_t got = files.readChunk(nr, buffer, sizeof buffer))
        read.append(buffer, got);
    EXPECT_EQ(read, rest);
    EXPECT_TRUE(files.eof(nr));
    // Asking again at the end gives 0 once more and is no error, whereas lineInput throws there.
    EXPECT_EQ(files.readChunk(nr, buffer, sizeof buffer), 0u);

    const int16_t output = files.freeFile();
    files.openForOutput("C:/out.txt", output);
    // A number opened for output and a number that is not open are told apart by different errors,
    // for both readChunk and size.
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.readChunk(output, buffer, sizeof buffer); }),
              ErrorNumber::WrongFileMode);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.readChunk(99, buffer, sizeof buffer); }),
              ErrorNumber::FileNumberNotOpen);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.size(output); }), ErrorNumber::WrongFileMode);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.size(99); }), ErrorNumber::FileNumberNotOpen);
}

TEST_F(SequentialFilesTest, WriteBytesAddsNothing)
{
    // The large block stands between small writes, so the comparison also catches bytes that reach
    // the file out of order.
    const std::string block(100000, 'r');
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/blocks.pak", nr);
    files.writeBytes(nr, std::string("\"a\0\"\r\n", 6));
    // An empty write leaves no trace, while a print of an empty string would add a CR LF.
    files.writeBytes(nr, "");
    files.writeBytes(nr, block);
    files.writeBytes(nr, "tail");
    files.close(nr);
    EXPECT_EQ(readBytes(native("blocks.pak")), std::string("\"a\0\"\r\n", 6) + block + "tail");

    const int16_t input = files.freeFile();
    files.openForInput("C:/blocks.pak", input);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.writeBytes(input, "x"); }), ErrorNumber::WrongFileMode);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.writeBytes(99, "x"); }), ErrorNumber::FileNumberNotOpen);
}

TEST_F(SequentialFilesTest, ReadingPastTheEndFails)
{
    writeBytes(native("one.txt"), "x\r\n");
    const int16_t nr = files.freeFile();
    files.openForInput("C:/one.txt", nr);
    EXPECT_EQ(files.lineInput(nr), "x");
    // The CR LF ends the line "x" and does not begin an empty one after it, so the end is reached
    // at once.
    EXPECT_TRUE(files.eof(nr));
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.lineInput(nr); }), ErrorNumber::ReadPastEnd);
}

TEST_F(SequentialFilesTest, EachKindOfFailureHasItsOwnNumber)
{
    writeBytes(native("present.txt"), "x");
    // The same number serves every failed open below. None of them may leave it taken, which the
    // print and the close after them confirm with FileNumberNotOpen.
    const int16_t nr = files.freeFile();
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.openForInput("C:/absent.txt", nr); }), ErrorNumber::FileNotFound);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.openForInput("C:/no folder/absent.txt", nr); }),
              ErrorNumber::FolderNotFound);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.openForOutput("C:/no folder/new.txt", nr); }),
              ErrorNumber::FolderNotFound);
    // A wildcard, an empty name and a trailing slash are errors of the name itself, but the drive
    // alone is reported as something that is not a regular file.
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.openForOutput("C:\\*.ini", nr); }), ErrorNumber::BadFileName);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.openForOutput("", nr); }), ErrorNumber::BadFileName);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.openForOutput("C:/folder/", nr); }), ErrorNumber::BadFileName);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.openForOutput("C:", nr); }), ErrorNumber::NotARegularFile);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.print(nr, "x"); }), ErrorNumber::FileNumberNotOpen);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.close(nr); }), ErrorNumber::FileNumberNotOpen);

    files.openForInput("C:/present.txt", nr);
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.print(nr, "x"); }), ErrorNumber::WrongFileMode);
    // It is the number that is refused here, not the path: the same file can be open for input
    // under two numbers at once.
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.openForInput("C:/present.txt", nr); }),
              ErrorNumber::FileNumberInUse);
}

TEST_F(SequentialFilesTest, FreeFileGivesTheLowestNumberNotInUse)
{
    writeBytes(native("a.txt"), "a");
    const int16_t first = files.freeFile();
    files.openForInput("C:/a.txt", first);
    const int16_t second = files.freeFile();
    files.openForInput("C:/a.txt", second);
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    // Closing the lower number while the higher one stays open leaves a gap, and that gap must be
    // given out before any higher number.
    files.close(first);
    EXPECT_EQ(files.freeFile(), first);
}

TEST_F(SequentialFilesTest, OutputReplacesTheTargetOnlyWhenClosed)
{
    writeBytes(native("board.pak"), "old content");
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/board.pak", nr);
    files.print(nr, "new content");
    EXPECT_EQ(readBytes(native("board.pak")), "old content");

    const int16_t reader = files.freeFile();
    // A reader that opens the path through the layer during the write also gets the complete old
    // content, never a half-written file.
    files.openForInput("C:/board.pak", reader);
    EXPECT_EQ(files.lineInput(reader), "old content");
    files.close(reader);

    files.close(nr);
    EXPECT_EQ(readBytes(native("board.pak")), "new content\r\n");
}

TEST_F(SequentialFilesTest, AnOpenedAndClosedOutputFileIsEmpty)
{
    writeBytes(native("emptied.txt"), "something");
    const int16_t nr = files.freeFile();
    // Opening for output and closing without a write still replaces the target, so the old content
    // is gone.
    files.openForOutput("C:/emptied.txt", nr);
    files.close(nr);
    EXPECT_EQ(readBytes(native("emptied.txt")), "");
}

// Counts the entries directly in the folder; the empty braces stand for the end iterator. A
// temporary file left beside its target raises the count, so a result of 1 means the target is
// alone.
std::size_t entriesIn(const std::string& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Files that belong together (a flat file and its packet file) replace their targets once all of
// them are complete: until its commit, a file closed aside is whole beside its target.
TEST_F(SequentialFilesTest, AFileClosedAsideReplacesItsTargetOnlyAtItsCommit)
{
    testsupport::makeFolder(native("aside"));
    writeBytes(native("aside/feed.txt"), "previous");
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/aside/feed.txt", nr);
    files.print(nr, "new");
    // From here the new bytes are complete under pathAside. The number still counts as open, but
    // only a commit, a discard or closeAll can follow, as a further print is refused with
    // WrongFileMode.
    files.closeAside(nr);
    EXPECT_TRUE(files.isOpen(nr)) << "the number stays taken until the commit";
    EXPECT_EQ(readBytes(native("aside/feed.txt")), "previous");
    EXPECT_EQ(readBytes(files.pathAside(nr)), "new\r\n");
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.print(nr, "more"); }), ErrorNumber::WrongFileMode);

    files.commit(nr);
    EXPECT_FALSE(files.isOpen(nr));
    EXPECT_EQ(readBytes(native("aside/feed.txt")), "new\r\n");
    // The file aside is gone after the commit, so only the target remains in the folder.
    EXPECT_EQ(entriesIn(native("aside")), 1u);
}

TEST_F(SequentialFilesTest, AFileClosedAsideAndGivenUpLeavesTheTargetAndNoTemporaryFile)
{
    testsupport::makeFolder(native("dropped"));
    writeBytes(native("dropped/feed.txt"), "previous");
    // The first round gives the file up by discard, the second by closeAll. Both work on the same
    // target, so the second starts from what the first left behind.
    for (const bool byTheEnd : {false, true}) {
        const int16_t nr = files.freeFile();
        files.openForOutput("C:/dropped/feed.txt", nr);
        files.print(nr, "new");
        files.closeAside(nr);
        if (byTheEnd)
            files.closeAll(); // the program's end decides nothing for the file's owner
        else
            files.discard(nr);
        EXPECT_FALSE(files.isOpen(nr));
        EXPECT_EQ(readBytes(native("dropped/feed.txt")), "previous");
        EXPECT_EQ(entriesIn(native("dropped")), 1u);
    }
}

#ifndef _WIN32
using testsupport::FileSizeLimit;

// One case of the test below: what kind of node stands at the path, and whether the layer is given
// that path or a symbolic link to it.
struct NodeCase {
    testsupport::NodeKind kind;
    bool throughALink;
};

class WritingANode : public SequentialFilesTest, public ::testing::WithParamInterface<NodeCase> {};

// A device, a FIFO or a socket where a file is to be written stays the node it is, also behind a
// link and also where the folder would have the file written in place; the open says why, as
// the reader does, and nothing waits on a FIFO.
TEST_P(WritingANode, IsRefusedBeforeAByteIsWrittenAndTheNodeStays)
{
    const NodeCase& node = GetParam();
    testsupport::makeFolder(native("nodes"));
    const std::string nodePath = native("nodes/node");
    const std::string made = testsupport::makeNode(node.kind, nodePath);
    // makeNode returns an empty string on success and a reason otherwise. Missing rights to make
    // such a node skip the case; any other reason fails it.
    if (testsupport::isRightsReason(made))
        GTEST_SKIP() << made;
    ASSERT_EQ(made, "");
    std::string named = "C:/nodes/node";
    if (node.throughALink) {
        // The link's target is relative and so is resolved in the link's own folder, where the
        // node stands.
        ASSERT_EQ(::symlink("node", native("nodes/board.pak").c_str()), 0);
        named = "C:/nodes/board.pak";
    }
    // Counted after the link is made, because the link is an entry too; only something left by the
    // opens can change the number afterwards.
    const std::size_t entries = entriesIn(native("nodes"));
    for (const auto durability : {platform::Durability::Cheap, platform::Durability::Synced}) {
        const int16_t nr = files.freeFile();
        // The exception is caught here, not reduced to its number, because the message is compared
        // as well. It has to name the path as the caller gave it, so the link and not the node
        // behind it.
        try {
            files.openForOutput(named, nr, durability);
            ADD_FAILURE() << "the open went through";
        } catch (const PlatformError& failure) {
            EXPECT_EQ(platform::errorMessage(failure),
                      "Error 111: Not a regular file: " + named + " (" + testsupport::nodeWords(node.kind) + ")");
        }
        EXPECT_FALSE(files.isOpen(nr));
    }
    // The layers below refuse it too, for a node that comes in after the look.
    platform::OutputFile output(platform::Durability::Cheap);
    // Dropping the first three characters takes off "C:/", so "C:/nodes/board.pak" becomes
    // "nodes/board.pak" before it is turned into the path on disk. This open is thus tried through
    // the link where there is one, and openInPlace on the node itself.
    EXPECT_EQ(output.open(native(named.substr(3))), EINVAL);
    int error = 0;
    EXPECT_EQ(platform::native::openInPlace(nodePath, error), platform::native::kNoHandle);
    EXPECT_EQ(error, EINVAL);

    EXPECT_TRUE(testsupport::isNode(node.kind, nodePath));
    EXPECT_EQ(entriesIn(native("nodes")), entries) << "no temporary file was made";
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, WritingANode,
    ::testing::Values(NodeCase{testsupport::NodeKind::Fifo, false}, NodeCase{testsupport::NodeKind::Fifo, true},
                      NodeCase{testsupport::NodeKind::Device, false}, NodeCase{testsupport::NodeKind::Device, true},
                      NodeCase{testsupport::NodeKind::Socket, false}, NodeCase{testsupport::NodeKind::Socket, true}),
    [](const auto& info) {
        // The names of the cases must differ within the suite, so a case behind a link gets a
        // suffix to its kind.
        return std::string(testsupport::nodeName(info.param.kind)) + (info.param.throughALink ? "ThroughALink" : "");
    });

TEST_F(SequentialFilesTest, AFailedPrintKeepsThePreviousFileAndTheCloseReportsIt)
{
    writeBytes(native("roster.ini"), "previous roster");
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/roster.ini", nr);
    {
        FileSizeLimit limit(1024);
        // 200000 bytes go far beyond the limit of 1024, so the failure shows in the print itself
        // and not only at the close.
        EXPECT_EQ(testsupport::errorNumberOf([&] { files.print(nr, std::string(200000, 'x')); }),
                  ErrorNumber::DeviceError);
    }
    // This print is outside the limit's block and throws nothing, yet the close still fails: a
    // later success does not make up for the lost line, and a file with a gap must not replace the
    // previous one.
    files.print(nr, "later line");
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.close(nr); }), ErrorNumber::DeviceError);
    // A close that fails still frees the number, so there is nothing left to retry; tryClose is
    // the call that keeps it.
    EXPECT_FALSE(files.isOpen(nr));
    EXPECT_EQ(readBytes(native("roster.ini")), "previous roster");
}

// Large blocks go to the file without a copy; a block that fails leaves none of its bytes.
TEST_F(SequentialFilesTest, AFailedWriteOfBytesKeepsThePreviousFileAndTheCloseReportsIt)
{
    writeBytes(native("written.pak"), "previous packets");
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/written.pak", nr);
    {
        FileSizeLimit limit(1024);
        EXPECT_EQ(testsupport::errorNumberOf([&] { files.writeBytes(nr, std::string(200000, 'x')); }),
                  ErrorNumber::DeviceError);
    }
    // The failed write is remembered here too, although the limit's block has ended and nothing
    // was written since.
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.close(nr); }), ErrorNumber::DeviceError);
    EXPECT_FALSE(files.isOpen(nr));
    EXPECT_EQ(readBytes(native("written.pak")), "previous packets");
}

TEST_F(SequentialFilesTest, APrintRetriedOnceTheCauseIsGoneCompletesTheFile)
{
    writeBytes(native("retried.ini"), "previous roster");
    const std::string longLine(200000, 'x');
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/retried.ini", nr);
    files.print(nr, "first");
    {
        FileSizeLimit limit(1024);
        EXPECT_EQ(testsupport::errorNumberOf([&] { files.print(nr, longLine); }), ErrorNumber::DeviceError);
        // A retry takes the same line again and may fail like the print before it. The one after
        // the lift clears the failure; otherwise the close below would report it.
        EXPECT_EQ(testsupport::errorNumberOf([&] { files.retryPrint(nr, longLine); }), ErrorNumber::DeviceError);
        limit.lift();
        files.retryPrint(nr, longLine);
    }
    files.print(nr, "last");
    files.close(nr);
    // The long line stands in the file exactly once, so neither failed attempt left part of it
    // behind, and "first" from before the failure is kept.
    EXPECT_EQ(readBytes(native("retried.ini")), "first\r\n" + longLine + "\r\nlast\r\n");
}

TEST_F(SequentialFilesTest, ACloseThatFailedClosesWhenTriedAgain)
{
    writeBytes(native("closed.ini"), "previous roster");
    const std::string line(5000, 'y');
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/closed.ini", nr);
    // Printed before the limit is set, the line raises no error here. Its 5002 bytes with the CR
    // LF meet the limit of 1024 only when tryClose writes them out.
    files.print(nr, line);
    {
        FileSizeLimit limit(1024);
        EXPECT_EQ(testsupport::errorNumberOf([&] { files.tryClose(nr); }), ErrorNumber::DeviceError);
        // After a failed tryClose the number stays open with its content, which leaves the caller
        // the choice between another try and a discard.
        EXPECT_TRUE(files.isOpen(nr));
        EXPECT_EQ(readBytes(native("closed.ini")), "previous roster");
        limit.lift();
        files.tryClose(nr);
    }
    EXPECT_FALSE(files.isOpen(nr));
    EXPECT_EQ(readBytes(native("closed.ini")), line + "\r\n");
}

TEST_F(SequentialFilesTest, AGivenUpCloseKeepsThePreviousFileAndLeavesNoTemporaryFile)
{
    testsupport::makeFolder(native("given-up"));
    writeBytes(native("given-up/board.pak"), "previous");
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/given-up/board.pak", nr);
    files.print(nr, std::string(5000, 'z'));
    {
        FileSizeLimit limit(1024);
        EXPECT_EQ(testsupport::errorNumberOf([&] { files.tryClose(nr); }), ErrorNumber::DeviceError);
    }
    // The number is still taken after the failed tryClose, and discard is what frees it and
    // removes the temporary file without touching the target.
    files.discard(nr);
    EXPECT_FALSE(files.isOpen(nr));
    EXPECT_EQ(readBytes(native("given-up/board.pak")), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(native("given-up")), {}), 1);
}

// The signal of a write beyond the file-size limit would end the program on its default action.
TEST_F(SequentialFilesTest, AWriteBeyondTheFileSizeLimitFailsAsAPrintWithoutEndingTheProgram)
{
    // Run in a child process, so that a signal would end the child and not the test program. The
    // child returns 0 for the expected error, 2 for a different one and 1 if the print went
    // through.
    const int outcome = platformtest::inChild([] {
        auto& layer = SequentialFiles::instance();
        const int16_t nr = layer.freeFile();
        layer.openForOutput("C:/limited.txt", nr);
        FileSizeLimit limit(1024);
        try {
            layer.print(nr, std::string(200000, 'x'));
        } catch (const PlatformError& failure) {
            return failure.number() == ErrorNumber::DeviceError ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(outcome, 0);
}
#endif

#ifdef _WIN32
// Another program that holds the target open without sharing its deletion keeps it from being
// replaced: the close waits a little, then fails and keeps the previous file; once the other
// program lets go, the next write replaces it.
TEST_F(SequentialFilesTest, AFileHeldOpenByAnotherProgramIsReplacedOnceItIsLetGo)
{
    writeBytes(native("held.pak"), "previous");
    // Only reading is shared, so the layer can neither delete nor replace the target while this
    // handle is open.
    HANDLE held = CreateFileA(native("held.pak").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int16_t nr = files.freeFile();
    files.openForOutput("C:/held.pak", nr);
    files.print(nr, "new");
    // Although it fails, this close gives up the new content and frees the number, which is why
    // the same number can be opened again below and the text has to be printed anew.
    EXPECT_EQ(testsupport::errorNumberOf([&] { files.close(nr); }), ErrorNumber::AccessDenied);
    CloseHandle(held);
    EXPECT_EQ(readBytes(native("held.pak")), "previous");

    files.openForOutput("C:/held.pak", nr);
    files.print(nr, "new");
    files.close(nr);
    EXPECT_EQ(readBytes(native("held.pak")), "new\r\n");
}
#endif

} // namespace
