// The board's preview: the rows it shows for the packet file, a damaged and a cut packet marked,
// and the rows read again when the packet file is replaced.
#include "boardfeed/windows/BoardPreview.h"

#include "FileHelpers.h"
#include "PacketCases.h"
#include "TestEnvironment.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Rows = std::vector<std::string>;

using packetcases::recordOf;

// The packet file replaced as the encoder replaces it: written beside it, then renamed over it.
void replacePacketFile(const std::string& bytes)
{
    testsupport::putBytes("Wall.pak.new", bytes);
    std::filesystem::rename(testsupport::onDrive("Wall.pak.new"), testsupport::onDrive("Wall.pak"));
}

class BoardPreviewTest : public ::testing::Test {
protected:
    void TearDown() override { testsupport::removeOnDrive("Wall.pak"); }

    // Each row as its marker, its text and its fault, joined by "|".
    Rows rows() const
    {
        const auto* grid = windowtest::control<QTableWidget>(preview, "Grid1");
        Rows shown;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QStringList cells;
            for (int column : {0, 2, 4})
                cells << grid->item(row, column)->text();
            shown.push_back(cells.join(QLatin1Char('|')).toStdString());
        }
        return shown;
    }
    QColor colourOf(int row) const
    {
        return windowtest::control<QTableWidget>(preview, "Grid1")->item(row, 2)->foreground().color();
    }

    boardfeed::BoardPreview preview{"C:/Wall.pak"};
};

TEST_F(BoardPreviewTest, ShowsEveryPacketsLineAndMarksTheDamagedAndTheCutOne)
{
    testsupport::putBytes("Wall.pak", recordOf("1;2;3", " 17") + recordOf("4;5;6", " 99") + recordOf("7;8;9", " 35") +
                                          recordOf("abcd", " 143").substr(0, 14));
    preview.show();
    EXPECT_EQ(rows(), (Rows{"|1;2;3|", "!|4;5;6|checksum mismatch: the bytes give 26", "|7;8;9|",
                            "!|abcd|cut off: the file ends inside the packet"}));
    EXPECT_NE(colourOf(1), colourOf(0));
    EXPECT_EQ(colourOf(3), colourOf(1));
    EXPECT_EQ(colourOf(2), colourOf(0));
    EXPECT_EQ(windowtest::control<QLabel>(preview, "Label1")->text().toStdString(),
              "C:/Wall.pak: 4 packets, 2 not sound");
}

TEST_F(BoardPreviewTest, ReadsThePacketFileAgainEachTimeItIsReplaced)
{
    testsupport::putBytes("Wall.pak", recordOf("1;2;3", " 17"));
    preview.show();
    ASSERT_EQ(rows(), (Rows{"|1;2;3|"}));

    QSignalSpy reloads(&preview, &boardfeed::BoardPreview::reloaded);
    replacePacketFile(recordOf("first", " 301"));
    QTRY_VERIFY_WITH_TIMEOUT(rows() == (Rows{"|first|"}), 10000);
    // The file watched before is gone with the rename: the new one is watched in its turn.
    replacePacketFile(recordOf("second", " 385") + recordOf("1;2;3", " 18"));
    QTRY_VERIFY_WITH_TIMEOUT(rows() == (Rows{"|second|", "!|1;2;3|checksum mismatch: the bytes give 17"}), 10000);
    EXPECT_GE(reloads.count(), 2);
}

TEST_F(BoardPreviewTest, AMissingPacketFileSaysSoAndIsShownOnceItIsWritten)
{
    testsupport::removeOnDrive("Wall.pak");
    preview.show();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(
        windowtest::control<QLabel>(preview, "Label1")->text().toStdString().rfind("C:/Wall.pak cannot be read: ", 0),
        0u);
    replacePacketFile(recordOf("1;2;3", " 17"));
    QTRY_VERIFY_WITH_TIMEOUT(rows() == (Rows{"|1;2;3|"}), 10000);
}

TEST_F(BoardPreviewTest, FitsSmallScreens) { testsupport::expectFitsTheSmallScreens(preview); }

} // namespace

namespace {

// The sign's bytes as the sign shows them: one character of its code page each, so that a lone
// 0xE9 is an e acute and the two bytes of UTF-8's are two characters.
TEST_F(BoardPreviewTest, EachByteIsOneCharacterOfTheSignsCodePage)
{
    testsupport::putBytes("Wall.pak", recordOf("caf\xE9", " 0") + recordOf("\xC3\xA9t\xE9", " 0") +
                                          recordOf("\x80 \x81 \x1B!", " 0"));
    preview.show();
    const auto* grid = windowtest::control<QTableWidget>(preview, "Grid1");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("\u00C3\u00A9t\u00E9"));
    EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("\u20AC \\x81 \\x1B!"));
}

// Tab and Shift+Tab leave the rows for the button and back; Escape closes the window.
TEST_F(BoardPreviewTest, TabLeavesTheRowsAndEscapeCloses)
{
    testsupport::putBytes("Wall.pak", recordOf("1;2;3", " 17") + recordOf("7;8;9", " 35"));
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    auto* grid = windowtest::control<QTableWidget>(preview, "Grid1");
    auto* close = windowtest::control<QPushButton>(preview, "Command1");
    grid->setFocus();
    grid->setCurrentCell(0, 2);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_TRUE(close->hasFocus());
    QTest::keyClick(close, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_FALSE(grid->hasFocus());
    EXPECT_EQ(grid->currentRow(), 0) << "Tab never moved in the rows";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
}

} // namespace
