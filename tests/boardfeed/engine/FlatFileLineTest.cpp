// The lines of the flat file: the row of an activity and the time stamp of a single shot.
#include "boardfeed/engine/FlatFileLine.h"
#include "boardfeed/engine/ActivityDatabase.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

using boardfeed::ActivityRows;
using boardfeed::flatFileNumber;

// A value as the database gives it, where nullopt stands for a missing one, and the text expected
// in the flat file.
struct NumberCase {
    std::optional<std::string> value;
    std::string written;
};

class FlatFileNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FlatFileNumber, WritesWholeNumbersAsNumberText)
{
    EXPECT_EQ(flatFileNumber(GetParam().value), GetParam().written);
}

// A whole number loses its outer blanks and leading zeros and gets a blank where a minus sign
// would stand: "007" becomes " 7", but "-2" stays "-2". The 20-digit number is too large for 64
// bits, so it is kept as text instead of overflowing.
INSTANTIATE_TEST_SUITE_P(Values, FlatFileNumber,
                         ::testing::Values(NumberCase{std::string("1"), " 1"},
                                           NumberCase{std::string("123456"), " 123456"},
                                           NumberCase{std::string("0"), " 0"}, NumberCase{std::string("-2"), "-2"},
                                           NumberCase{std::string(" 7 "), " 7"}, NumberCase{std::string("007"), " 7"},
                                           NumberCase{std::nullopt, ""}, NumberCase{std::string(""), ""},
                                           // Not a whole number: written as it stands, the row still reaches the board.
                                           NumberCase{std::string("A1"), "A1"}, NumberCase{std::string("1.5"), "1.5"},
                                           NumberCase{std::string("-"), "-"},
                                           NumberCase{std::string("99999999999999999999"), "99999999999999999999"}));

// A row must list its six values in the order of these column names.
ActivityRows rowsOf(std::vector<ActivityRows::Row> rows)
{
    return ActivityRows({"activity_num", "Severity", "client_id", "time_out", "refer_to", "work_group_id"},
                        std::move(rows));
}

TEST(ActivityLine, IsSeverityNumberAndDurationOfTheCurrentRow)
{
    const ActivityRows rows = rowsOf({{std::string("123456"), std::string("1"), std::string("ACME"),
                                       std::string("3: 45:7"), std::string("R"), std::string("W")}});
    // The line's order differs from the columns': severity, number, then duration. The first two
    // go through the number text, hence their leading blanks, while "3: 45:7" is copied as it
    // stands.
    EXPECT_EQ(boardfeed::activityLine(rows), " 1; 123456;3: 45:7");
}

TEST(ActivityLine, MissingValuesAddEmptyText)
{
    const ActivityRows rows =
        rowsOf({{std::nullopt, std::string("7"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    // Both separators stay when the number and the duration are missing, so the fields keep their
    // places.
    EXPECT_EQ(boardfeed::activityLine(rows), " 7;;");
}

TEST(TimeStampLine, IsTheShortDateAndTheLongTimeOfTheLocaleWithoutTimeZone)
{
    const QDateTime moment(QDate(2024, 3, 9), QTime(17, 5, 42));
    // The locale is passed in, so the result does not hang on the machine's settings. The same
    // moment gives a 12-hour time in one locale and a 24-hour time in the other, both with a
    // two-digit year and no zone after the time.
    EXPECT_EQ(boardfeed::timeStampLine(moment, QLocale(QLocale::English, QLocale::UnitedStates)),
              "; 3/9/24 5:05:42 PM");
    EXPECT_EQ(boardfeed::timeStampLine(moment, QLocale(QLocale::German, QLocale::Germany)), "; 09.03.24 17:05:42");
}

} // namespace
