// The settings of the board's health: the notice's limit in its range, texts the sign can show,
// the health file beside the log by default; anything else named and its default used.
#include "boardfeed/engine/settings/HealthSettings.h"
#include "boardfeed/engine/log/LogHandler.h"
#include "boardfeed/engine/settings/SettingsReader.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using boardfeed::HealthSettings;

// One run of the parameterised test: the keys put in the file and what must be read back. A key
// left out of values is not in the file at all, so its expected field holds the default. An empty
// problems list demands that nothing is reported.
struct SettingsCase {
    const char* name;
    std::map<QString, QVariant> values;
    int noticeAfter;
    std::string noticeText;
    std::string allClear;
    std::vector<std::string> problems;
};

class HealthSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(HealthSettingsTest, TakeWhatTheSignCanShowAndNameTheRest)
{
    const QString path = QString::fromStdString(testsupport::TestEnvironment::instance().root() + "/health.conf");
    // Each case uses the same path, so a key left by an earlier case would otherwise be read as
    // this one's.
    QFile::remove(path);
    QSettings file(path, QSettings::IniFormat);
    for (const auto& [key, value] : GetParam().values)
        file.setValue(key, value);
    // The reader works on the same QSettings object that was just filled, so the values need not
    // reach the disk first.
    boardfeed::SettingsReader reader(file);
    const HealthSettings read = HealthSettings::read(reader);
    EXPECT_EQ(read.StaleNoticeAfterSeconds, GetParam().noticeAfter);
    EXPECT_EQ(read.StaleNoticeText, GetParam().noticeText);
    EXPECT_EQ(read.AllClearText, GetParam().allClear);
    // Problems are compared only after the read, which is what gathers them, and by whole text and
    // order. The order is that of the reading, not of the map: in AControlByte the notice text's
    // problem comes before the all-clear's, though the map sorts AllClearText first.
    EXPECT_EQ(reader.problems(), GetParam().problems);
}

// The default notice. Its text is also spelled out in the problem expected by AControlByte, so
// both change together.
const std::string kNotice = "NO NEW DATA SINCE %t";

// The limits are tested from both sides: 86400 is kept while 86401 falls back to 0, and a text of
// 200 bytes is kept while one of 201 is dropped. The last argument names each test after its case,
// so the names must be unique and made of characters googletest allows.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthSettingsTest,
    ::testing::Values(SettingsCase{"Defaults", {}, 0, kNotice, "", {}},
                      SettingsCase{"InRange",
                                   {{"StaleNoticeAfterSeconds", 86400},
                                    {"StaleNoticeText", "NO DATA"},
                                    {"AllClearText", "ALL CLEAR"}},
                                   86400,
                                   "NO DATA",
                                   "ALL CLEAR",
                                   {}},
                      SettingsCase{"AboveTheRange",
                                   {{"StaleNoticeAfterSeconds", 86401}},
                                   0,
                                   kNotice,
                                   "",
                                   {"StaleNoticeAfterSeconds=86401 is outside 0 to 86400; 0 is used"}},
                      SettingsCase{"NotANumber",
                                   {{"StaleNoticeAfterSeconds", "soon"}},
                                   0,
                                   kNotice,
                                   "",
                                   {"StaleNoticeAfterSeconds=soon is not a whole number from 0 to 86400; 0 is used"}},
                      SettingsCase{"AControlByte",
                                   {{"StaleNoticeText", "NO\tDATA"}, {"AllClearText", "ALL\x07"}},
                                   0,
                                   kNotice,
                                   "",
                                   {"StaleNoticeText holds the control byte 0x09; \"NO NEW DATA SINCE %t\" is used",
                                    "AllClearText holds the control byte 0x07; none is shown"}},
                      SettingsCase{"TooLong",
                                   {{"AllClearText", QString(201, QLatin1Char('A'))},
                                    {"StaleNoticeText", QString(200, QLatin1Char('N'))}},
                                   0,
                                   std::string(200, 'N'),
                                   "",
                                   {"AllClearText longer than 200 bytes; none is shown"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HealthSettings, TheHealthFileIsBesideTheLogUnlessSetAndEmptyIsNone)
{
    const QString path = QString::fromStdString(testsupport::TestEnvironment::instance().root() + "/health2.conf");
    QFile::remove(path);
    QSettings file(path, QSettings::IniFormat);
    const std::string beside =
        QDir::toNativeSeparators(QFileInfo(boardfeed::logFilePath()).absolutePath() + "/boardfeed.prom").toStdString();
    // Each call makes a new reader on the same settings, so the second call sees the value set in
    // between.
    const auto healthFile = [&file] {
        boardfeed::SettingsReader reader(file);
        return HealthSettings::read(reader).HealthFile;
    };
    EXPECT_EQ(healthFile(), beside);
    // A key set to an empty text differs from a missing one: it gives no path instead of the
    // default beside the log.
    file.setValue("HealthFile", "");
    EXPECT_EQ(healthFile(), "");
}

TEST(HealthSettings, TheNoticeHasTheTimeTheRowsWereRead)
{
    HealthSettings settings;
    // Hour and minute are padded to two digits, so 9 and 5 give 09:05.
    EXPECT_EQ(settings.noticeFor(9, 5), "NO NEW DATA SINCE 09:05");
    // Each %t is replaced, while an unknown %x and a lone % at the end stay as they are.
    settings.StaleNoticeText = "%t-%t %x 100%";
    EXPECT_EQ(settings.noticeFor(23, 59), "23:59-23:59 %x 100%");
}

} // namespace
