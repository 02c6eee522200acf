// The lines of the flat file: the row of an activity and the time stamp of a single shot.
#include "boardfeed/engine/run/FlatFileLine.h"
#include "boardfeed/engine/database/ActivityConnection.h"
#include "boardfeed/engine/database/ActivityRows.h"

#include "CaseNames.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

using boardfeed::ActivityRows;
using boardfeed::flatFileNumber;

// A value without content stands for a NULL in the column. The expected text is the whole result,
// including the blank that a number without a minus sign gets in front.
struct NumberCase {
    std::optional<std::string> value;
    std::string written;
};

class FlatFileNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FlatFileNumber, WritesNumbersAsNumberText) { EXPECT_EQ(flatFileNumber(GetParam().value), GetParam().written); }

// The cases fix the rule: a blank or a minus comes first, and a plus sign, leading zeros and
// trailing zeros of the fraction go. So "2.50e+1" is 2.50 times 10 and gives " 25", and a zero
// loses its minus. Twenty nines exceed a 64-bit integer and must keep their digits, while
// "1e99999" is left as text.
INSTANTIATE_TEST_SUITE_P(
    Values, FlatFileNumber,
    ::testing::Values(NumberCase{std::string("1"), " 1"}, NumberCase{std::string("123456"), " 123456"},
                      NumberCase{std::string("0"), " 0"}, NumberCase{std::string("-2"), "-2"},
                      NumberCase{std::string(" 7 "), " 7"}, NumberCase{std::string("007"), " 7"},
                      NumberCase{std::string("+4"), " 4"}, NumberCase{std::string("100"), " 100"},
                      NumberCase{std::string("-120"), "-120"}, NumberCase{std::string("-0"), " 0"},
                      // Numbers that are not whole, as the number-to-text conversion writes them.
                      NumberCase{std::string("12.5"), " 12.5"}, NumberCase{std::string("123456.00"), " 123456"},
                      NumberCase{std::string("-3.0"), "-3"}, NumberCase{std::string("-0.50"), "-0.5"},
                      NumberCase{std::string(".5"), " 0.5"}, NumberCase{std::string("5."), " 5"},
                      NumberCase{std::string("-0.0"), " 0"}, NumberCase{std::string("1e3"), " 1000"},
                      NumberCase{std::string("1.5E-2"), " 0.015"}, NumberCase{std::string("2.50e+1"), " 25"},
                      NumberCase{std::string("99999999999999999999"), " 99999999999999999999"},
                      NumberCase{std::nullopt, ""}, NumberCase{std::string(""), ""},
                      // No number: written as it stands, the row still reaches the board.
                      NumberCase{std::string("A1"), "A1"}, NumberCase{std::string("-"), "-"},
                      NumberCase{std::string("."), "."}, NumberCase{std::string("1.2.3"), "1.2.3"},
                      NumberCase{std::string("1e"), "1e"}, NumberCase{std::string("12a"), "12a"},
                      NumberCase{std::string("- 3"), "- 3"}, NumberCase{std::string("1e99999"), "1e99999"}),
    [](const auto& info) { return testsupport::caseName(info.index, info.param.value.value_or("null")); });

ActivityRows rowsOf(std::vector<ActivityRows::Value> values)
{
    // activity_num, Severity and time_out, the columns the program reads.
    const std::size_t rowCount = values.size() / 3;
    // The values are one flat list, row after row, so three of them make one row. The count is
    // taken before the list is moved away.
    return ActivityRows(3, rowCount, std::move(values));
}

TEST(ActivityLine, IsSeverityNumberAndDurationOfTheCurrentRow)
{
    // The row holds the number before the severity, and the line turns them round. The duration is
    // text and gets no blank in front.
    const ActivityRows rows = rowsOf({std::string("123456"), std::string("1"), std::string("3: 45:7")});
    EXPECT_EQ(boardfeed::activityLine(rows), " 1; 123456;3: 45:7");
}

TEST(ActivityLine, MissingValuesAddEmptyText)
{
    // Both semicolons stay when a value is missing, so the remaining fields keep their places.
    const ActivityRows rows = rowsOf({std::nullopt, std::string("7"), std::nullopt});
    EXPECT_EQ(boardfeed::activityLine(rows), " 7;;");
}

TEST(TimeStampLine, IsTheShortDateAndTheLongTimeOfTheLocaleWithoutTimeZone)
{
    // A fixed moment and locales named in the calls make the expected text independent of the
    // machine's clock and language. The line starts with a semicolon, and both locales give the
    // year two digits.
    const QDateTime moment(QDate(2024, 3, 9), QTime(17, 5, 42));
    EXPECT_EQ(boardfeed::timeStampLine(moment, QLocale(QLocale::English, QLocale::UnitedStates)),
              "; 3/9/24 5:05:42 PM");
    EXPECT_EQ(boardfeed::timeStampLine(moment, QLocale(QLocale::German, QLocale::Germany)), "; 09.03.24 17:05:42");
}

} // namespace
