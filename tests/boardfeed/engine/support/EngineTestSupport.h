#pragma once

#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/sampledata/ActivityTableWriter.h"

#include "FileHelpers.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QSettings>

#include <gtest/gtest.h>

#include <regex>
#include <utility>

#include <string>
#include <vector>

namespace enginetest {

using testsupport::bytesOf;
using testsupport::onDrive;
using testsupport::putBytes;

// The database settings of Boardfeed as a user would leave them in Boardfeed.conf.
inline void setDatabaseSettings(const std::string& dataSourceName, const std::string& connectString)
{
    const auto settings = boardfeed::openSettings();
    settings->clear();
    if (!dataSourceName.empty())
        settings->setValue(QStringLiteral("DataSourceName"), QString::fromStdString(dataSourceName));
    if (!connectString.empty())
        settings->setValue(QStringLiteral("ConnectString"), QString::fromStdString(connectString));
}

inline void clearDatabaseSettings() { setDatabaseSettings({}, {}); }

// An open problem that the activity query shows, opened an hour and a bit ago.
inline boardfeed::ActivityRecord problem(long long number, long long severity, const std::string& client)
{
    return {number,
            severity,
            client,
            boardfeed::actDtBefore(QDateTime::currentDateTime(), 3 * 3600 + 45 * 60 + 7),
            "REF",
            "NETWORK",
            std::string("PROBLEM"),
            std::string("OPENED")};
}

// Open problems of one client, numbered one after another from the first number on.
inline std::vector<boardfeed::ActivityRecord> openProblems(int count, long long firstNumber = 1)
{
    std::vector<boardfeed::ActivityRecord> rows;
    for (int n = 0; n < count; ++n)
        rows.push_back(problem(firstNumber + n, 101, "ACME"));
    return rows;
}

// The activity database the program opens without settings, C:/activity.sqlite, holding rows.
inline void useActivities(const std::vector<boardfeed::ActivityRecord>& rows)
{
    testsupport::removeOnDrive("activity.sqlite");
    boardfeed::createActivityDatabase("C:/activity.sqlite", rows);
}

// Three open problems, in the order of the query: 300 and 200 of ACME, then 500 of BETA.
inline std::vector<boardfeed::ActivityRecord> threeProblems()
{
    return {problem(500, 107, "BETA"), problem(200, 101, "ACME"), problem(300, 101, "ACME")};
}

// The roster C:/Wall.ini with the given streams (path, description), written as the program writes it.
inline void writeRoster(const std::vector<std::pair<std::string, std::string>>& streams)
{
    boardfeed::Module1 writer;
    writer.StreamCount = static_cast<int16_t>(streams.size());
    for (std::size_t i = 0; i < streams.size(); ++i) {
        writer.StreamFile.at(static_cast<long long>(i + 1)) = streams[i].first;
        writer.StreamDescription.at(static_cast<long long>(i + 1)) = streams[i].second;
    }
    writer.SaveStreamTable();
}

// The lines of a file on drive C, without their CR LF.
inline std::vector<std::string> linesOf(const std::string& name)
{
    const std::string bytes = bytesOf(name);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << name << " does not end with CR LF";
    return lines;
}

// The flat-file lines with their time_out field checked and dropped: " 1; 300".
inline std::vector<std::string> rowsOf(const std::string& name)
{
    std::vector<std::string> rows;
    const std::regex line("( [0-9]+; [0-9]+);[0-9]+: [0-9]+:[0-9]+");
    for (const std::string& text : linesOf(name)) {
        std::smatch parts;
        if (std::regex_match(text, parts, line))
            rows.push_back(parts[1]);
        else
            ADD_FAILURE() << "not a flat-file line: \"" << text << '"';
    }
    return rows;
}

// The records of the packet file C:/Wall.pak.
inline std::size_t packetRecords() { return linesOf("Wall.pak").size(); }

} // namespace enginetest
