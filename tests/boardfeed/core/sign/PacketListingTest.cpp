// The packet inspector's lines and exit codes, and the rows of the board's preview, from a packet
// file on drive C.
#include "boardfeed/core/sign/PacketListing.h"
#include "boardfeed/core/sign/BoardPicture.h"

#include "platform/core/SequentialFiles.h"

#include "FileHelpers.h"
#include "PacketCases.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using packetcases::recordOf;

// A sound packet, one whose checksum was damaged, and one the end of the file cut.
const std::string kDamagedFile =
    recordOf("1;2;3", " 17") + recordOf("1;2;3", " 18") + recordOf("abcd", " 143").substr(0, 14);

// Runs the inspector and the preview on a Wall.pak that each test writes itself; TearDown removes
// it, so no test sees the packets of another.
class PacketFileShown : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Number 1 is free again only if the code under test closed what it opened, on the failing
        // paths too.
        EXPECT_EQ(platform::SequentialFiles::instance().freeFile(), 1); // the file is closed again
        testsupport::removeOnDrive("Wall.pak");
    }
    // Both streams are emptied first, so a test can call this twice and compare only the latest
    // output; the result is the exit code.
    int show(const std::string& path = "C:/Wall.pak")
    {
        out.str("");
        err.str("");
        return boardfeed::showPacketFile(path, out, err);
    }

    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(PacketFileShown, EveryPacketSoundPrintsALineEachAndEndsWithZero)
{
    testsupport::putBytes("Wall.pak", recordOf(" 1; 123456;3: 45:7", " 648") + recordOf("1;2;3", " 17"));
    EXPECT_EQ(show(), 0);
    EXPECT_EQ(out.str(), "1 \" 1; 123456;3: 45:7\" 648 ok\n2 \"1;2;3\" 17 ok\n");
    EXPECT_EQ(err.str(), "");
    testsupport::putBytes("Wall.pak", "");
    EXPECT_EQ(show(), 0);
    EXPECT_EQ(out.str(), "");
}

// The sum of 1;2;3 is 268, folded to 13, plus the end byte 4 gives 17, so the stored 18 is
// reported. The third packet stops after 14 bytes, ten of header and the four of abcd, and so has
// no checksum to show.
TEST_F(PacketFileShown, ADamagedChecksumAndACutPacketAreMarkedAndEndWithOne)
{
    testsupport::putBytes("Wall.pak", kDamagedFile);
    EXPECT_EQ(show(), 1);
    EXPECT_EQ(out.str(), "1 \"1;2;3\" 17 ok\n"
                         "2 \"1;2;3\" 18 checksum mismatch: the bytes give 17\n"
                         "3 \"abcd\" none cut off: the file ends inside the packet\n");
}

// The explicit length 10 keeps the zero byte in the text. The codes add up to 791, which gives 791
// - 255 + 4 = 540. A checksum that is not a number is printed quoted and escaped as well, so its
// escape sequence never reaches the terminal.
TEST_F(PacketFileShown, BytesATerminalCannotShowAreEscaped)
{
    testsupport::putBytes("Wall.pak",
                          recordOf(std::string("a\"b\\c\x01\x00\xE9\x7F\n", 10), " 1") + recordOf("1;2;3", "\x1B[2J"));
    EXPECT_EQ(show(), 1);
    EXPECT_EQ(out.str(), "1 \"a\\\"b\\\\c\\x01\\x00\\xE9\\x7F\\x0A\" 1 checksum mismatch: the bytes give 540\n"
                         "2 \"1;2;3\" \"\\x1B[2J\" bad checksum text\n");
}

TEST_F(PacketFileShown, AFileThatCannotBeReadIsSaidOnTheErrorStreamAndEndsWithOne)
{
    EXPECT_EQ(show("C:/no such file.pak"), 1);
    EXPECT_EQ(out.str(), "");
    // Only the start of the message is compared; the reason after it is left open.
    EXPECT_EQ(err.str().rfind("Boardfeed: the packet file C:/no such file.pak cannot be read: ", 0), 0u) << err.str();
}

TEST_F(PacketFileShown, ThePreviewsRowsMarkTheDamagedAndTheCutPacket)
{
    testsupport::putBytes("Wall.pak", kDamagedFile);
    const boardfeed::BoardPicture picture = boardfeed::readBoardPicture("C:/Wall.pak");
    ASSERT_EQ(picture.rows.size(), 3u);
    EXPECT_TRUE(picture.rows[0].sound);
    EXPECT_EQ(picture.rows[0].text, "1;2;3");
    EXPECT_EQ(picture.rows[0].fault, "");
    EXPECT_FALSE(picture.rows[1].sound);
    EXPECT_EQ(picture.rows[1].fault, "checksum mismatch: the bytes give 17");
    EXPECT_FALSE(picture.rows[2].sound);
    EXPECT_EQ(picture.rows[2].text, "abcd");
    EXPECT_EQ(picture.summary("C:/Wall.pak"), "C:/Wall.pak: 3 packets, 2 not sound");
}

// Unlike the inspector's lines, the preview leaves the backslash and the byte E9 as they are. The
// rows stop at kMostRows, while the packet count goes on to the end of the file: one special
// record plus 2000 plain ones make 2001.
TEST_F(PacketFileShown, ThePreviewEscapesControlBytesOnlyAndKeepsTheRowsOfAFileOfAnySizeBounded)
{
    // The codes add up to 620, so the sound checksum is 620 - 255 + 4 = 369.
    std::string file = recordOf(std::string("\x01\xE9\\abc", 6), " 369");
    for (std::size_t i = 0; i < boardfeed::BoardPicture::kMostRows; ++i)
        file += recordOf("1;2;3", " 17");
    testsupport::putBytes("Wall.pak", file);
    const boardfeed::BoardPicture picture = boardfeed::readBoardPicture("C:/Wall.pak");
    EXPECT_EQ(picture.rows.at(0).text, "\\x01\xE9\\abc");
    EXPECT_TRUE(picture.rows.at(0).sound) << picture.rows.at(0).fault;
    EXPECT_EQ(picture.rows.size(), boardfeed::BoardPicture::kMostRows);
    EXPECT_EQ(picture.packets, boardfeed::BoardPicture::kMostRows + 1);
    EXPECT_EQ(picture.summary("C:/Wall.pak"), "C:/Wall.pak: 2001 packets, all sound (the first 2000 shown)");
}

// No packet file is written here, so the read fails; the reason lands in failure, and the summary
// repeats it in place of the counts.
TEST_F(PacketFileShown, APreviewOfAMissingFileSaysWhy)
{
    const boardfeed::BoardPicture picture = boardfeed::readBoardPicture("C:/Wall.pak");
    EXPECT_TRUE(picture.rows.empty());
    EXPECT_FALSE(picture.failure.empty());
    EXPECT_EQ(picture.summary("C:/Wall.pak"), "C:/Wall.pak cannot be read: " + picture.failure);
}

} // namespace
