// The ODBC driver manager reads its user data sources from the file that ODBCINI names and its
// drivers from the odbcinst.ini of the folder that ODBCSYSINI names; for this binary both are
// files of its own test folder, holding the SQLite ODBC driver and one data source on it.
#include "DataSourceTestSupport.h"
#include "OdbcDriverPath.h"

#include <gtest/gtest.h>

namespace {

class OdbcUserDataSources : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string folder = testsupport::TestEnvironment::instance().root();
        testsupport::writeBytes(folder + "/odbcinst.ini",
                                "[SQLite3]\nDriver=" + testsupport::odbcDriverPath("libsqlite3odbc.so") + "\n");
        testsupport::writeBytes(folder + "/odbc.ini", "[" + datasourcetest::kOdbcSource +
                                                          "]\nDescription=Activity tests\nDriver=SQLite3\n"
                                                          "Database=" +
                                                          datasourcetest::odbcSourceFile() + "\n");
        qputenv("ODBCSYSINI", QByteArray::fromStdString(folder));
        qputenv("ODBCINI", QByteArray::fromStdString(folder + "/odbc.ini"));
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new OdbcUserDataSources);

} // namespace
