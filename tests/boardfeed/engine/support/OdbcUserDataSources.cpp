// The ODBC driver manager reads its user data sources from the file that ODBCINI names; for this
// binary that is a file of its own test folder, holding one data source on the SQLite ODBC driver.
#include "DataSourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

class OdbcUserDataSources : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string file = testsupport::TestEnvironment::instance().root() + "/odbc.ini";
        testsupport::writeBytes(file, "[" + datasourcetest::kOdbcSource +
                                          "]\nDescription=Activity tests\nDriver=SQLite3\n"
                                          "Database=" +
                                          datasourcetest::odbcSourceFile() + "\n");
        qputenv("ODBCINI", QByteArray::fromStdString(file));
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new OdbcUserDataSources);

} // namespace
