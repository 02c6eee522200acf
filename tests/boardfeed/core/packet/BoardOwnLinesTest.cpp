// The board's own lines: the notice of old rows before the flat file's lines, and the all-clear
// of an empty flat file, are the conversion's; the flat file is left as it is.
#include "PacketCases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using packetcases::recordOf;

struct OwnLinesCase {
    const char* name;
    std::string notice;
    std::string allClear;
    std::string flatFile;
    std::string sameAsFlatFile; // the flat file whose conversion gives the same bytes
};

void PrintTo(const OwnLinesCase& c, std::ostream* out) { *out << c.name; }

class BoardOwnLines : public packetcases::Conversion, public ::testing::WithParamInterface<OwnLinesCase> {};

TEST_P(BoardOwnLines, AreEncodedAsTheLinesOfAFlatFileThatHeldThem)
{
    const OwnLinesCase& c = GetParam();
    const std::string encoded = convert(c.sameAsFlatFile);
    module.BoardNotice = c.notice;
    module.AllClearText = c.allClear;
    testsupport::putBytes("feed.txt", c.flatFile);
    EXPECT_TRUE(module.ConvertFlatFile());
    EXPECT_EQ(testsupport::bytesOf("Wall.pak"), encoded);
    EXPECT_EQ(testsupport::bytesOf("feed.txt"), c.flatFile); // the rows only
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardOwnLines,
    ::testing::Values(
        OwnLinesCase{"NoticeBeforeTheRows", "NO DATA", "", " 1; 123456;3: 45:7\r\n 2; 7;0: 1:0\r\n",
                     "NO DATA\r\n 1; 123456;3: 45:7\r\n 2; 7;0: 1:0\r\n"},
        OwnLinesCase{"NoticeOfAnEmptyBoard", "NO NEW DATA SINCE 09:42", "", "", "NO NEW DATA SINCE 09:42\r\n"},
        OwnLinesCase{"AllClearOfAnEmptyFlatFile", "", "ALL CLEAR", "", "ALL CLEAR\r\n"},
        OwnLinesCase{"AllClearNotWithRows", "", "ALL CLEAR", " 1; 5;0: 1:0\r\n", " 1; 5;0: 1:0\r\n"},
        OwnLinesCase{"NoticeThenAllClear", "NO DATA", "ALL CLEAR", "", "NO DATA\r\nALL CLEAR\r\n"},
        OwnLinesCase{"AShortNoticeIsSkippedAsAShortLineIs", "NO", "", " 1; 5;0: 1:0\r\n", " 1; 5;0: 1:0\r\n"},
        OwnLinesCase{"ANoticeWhoseSumOverflowsEndsThePacketFile", std::string(200, '\xFF'), "", " 1; 5;0: 1:0\r\n",
                     std::string(200, '\xFF') + "\r\n 1; 5;0: 1:0\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

class OwnLineBytes : public packetcases::Conversion {};

TEST_F(OwnLineBytes, TheNoticeIsTheFirstRecordAndTheAllClearTheOnlyOne)
{
    module.BoardNotice = "NO DATA"; // 471 folds to 216, and the end byte's 4
    EXPECT_EQ(convert("1;2;3\r\n"), recordOf("NO DATA", " 220") + recordOf("1;2;3", " 17"));
    module.BoardNotice.clear();
    module.AllClearText = "ALL CLEAR"; // 608 folds to 353
    EXPECT_EQ(convert(""), recordOf("ALL CLEAR", " 357"));
    testsupport::removeOnDrive("feed.txt");
    module.ConvertFlatFile(); // a missing flat file is an empty one
    EXPECT_EQ(testsupport::bytesOf("Wall.pak"), recordOf("ALL CLEAR", " 357"));
}

} // namespace
