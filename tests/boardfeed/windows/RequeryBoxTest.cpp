// The box "Run the query again at every refresh" of the "Data source" window: it shows the
// setting RequeryEachRefresh, OK saves it and Cancel leaves it.
#include "boardfeed/engine/credentials/PasswordSource.h"
#include "boardfeed/engine/settings/RunSettings.h"
#include "boardfeed/windows/DataSourceDialog.h"

#include "DataSourceTestSupport.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using boardfeed::RunSettings;

// Opens DataSourceDialog, works its check box and buttons as a user would, and reads the outcome
// back through RunSettings. The settings file is the only state that lasts between dialogs, so it
// is removed before and after each test.
class RequeryBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        datasourcetest::removeSettingsFile();
        // Gives the dialog a database setting to open with.
        datasourcetest::setDatabaseSettings({}, "SQLite;DATABASE=C:/activity.sqlite");
    }
    void TearDown() override { datasourcetest::removeSettingsFile(); }

    QCheckBox* box(boardfeed::DataSourceDialog& dialog)
    {
        auto* found = dialog.findChild<QCheckBox*>(QStringLiteral("requeryEachRefresh"));
        // This only records the failure and still returns null, so the first test asserts on the
        // pointer before using it.
        EXPECT_NE(found, nullptr);
        return found;
    }
    void press(boardfeed::DataSourceDialog& dialog, const QString& caption)
    {
        // Captions are compared with their ampersands, and the first match is clicked and ends the
        // search.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == caption)
                return button->click();
        ADD_FAILURE() << "no button " << caption.toStdString();
    }

    datasourcetest::ScriptedCredentialStore store;
    boardfeed::StoredPasswords passwords;
};

TEST_F(RequeryBox, IsOffByDefaultAndOkSavesIt)
{
    boardfeed::DataSourceDialog dialog(passwords);
    ASSERT_NE(box(dialog), nullptr);
    EXPECT_EQ(box(dialog)->text(), "&Run the query again at every refresh");
    EXPECT_FALSE(box(dialog)->isChecked());
    box(dialog)->click();
    press(dialog, QStringLiteral("O&K"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(RunSettings::read().RequeryEachRefresh);

    // A second dialog has to take the tick from the saved setting, as it shares no widget with the
    // first.
    boardfeed::DataSourceDialog again(passwords);
    EXPECT_TRUE(box(again)->isChecked()) << "the box shows the setting";
}

TEST_F(RequeryBox, CancelLeavesTheSetting)
{
    boardfeed::DataSourceDialog dialog(passwords);
    box(dialog)->click();
    press(dialog, QStringLiteral("&Cancel"));
    EXPECT_FALSE(RunSettings::read().RequeryEachRefresh);
}

} // namespace
