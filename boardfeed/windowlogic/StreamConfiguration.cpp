/*
 * Edits the stream table held in Module1 for a window that shows one entry at a time. shownEntry_
 * remembers which entry the boxes show, apart from Module1's StreamIndex, and storing goes by
 * shownEntry_ alone. A path typed or picked is checked against the suite's own files before it
 * enters the table; it reaches the roster file when WriteIniFile saves.
 */
#include "boardfeed/windowlogic/StreamConfiguration.h"

#include "boardfeed/core/Module1.h"
#include "boardfeed/engine/run/BoardfeedFiles.h"
#include "boardfeed/engine/settings/DatabaseSettings.h"
#include "boardfeed/engine/settings/HealthSettings.h"
#include "boardfeed/engine/settings/SettingsFile.h"
#include "boardfeed/engine/settings/SettingsReader.h"

#include "platform/core/MessageBoxes.h"
#include "platform/core/PlatformError.h"
#include "platform/core/SuiteFiles.h"

namespace boardfeed {

EntryShown StreamConfiguration::Load()
{
    module_.LoadStreamTable();
    module_.StreamIndex = 1;
    shownEntry_ = 1;
    return {module_.StreamFile.at(1), module_.StreamDescription.at(1)};
}

void StreamConfiguration::MakeShownEntryCurrent() { module_.StreamIndex = shownEntry_; }

void StreamConfiguration::CheckNotASuiteFile(int16_t n, const std::string& path) const
{
    // The window's load has set the roster's and the packet file's paths; the others are the
    // settings' as the next Start reads them.
    const auto file = openSettings();
    SettingsReader settings(*file);
    const DatabaseSettings database = DatabaseSettings::read(settings);
    const std::string healthFile = HealthSettings::read(settings).HealthFile;
    platform::checkNotASuiteFile("The flat file " + path + " of stream " + std::to_string(n), path,
                                 boardfeedFiles(module_, database, healthFile));
}

void StreamConfiguration::StoreBoxes(const std::string& path, const std::string& description)
{
    // Has to come first: it throws for a refused path, so neither field changes and WriteIniFile
    // does not get to its save.
    CheckNotASuiteFile(shownEntry_, path);
    module_.StreamFile.at(shownEntry_) = path;
    module_.StreamDescription.at(shownEntry_) = description;
}

EntryShown StreamConfiguration::ChangeStream(int16_t n, bool viewOnly, const std::string& shownPath)
{
    // Both indices move before the dialog opens, so entry n stays current even when its new file
    // is refused.
    module_.StreamIndex = n;
    shownEntry_ = n;
    // The count grows here and never shrinks: with 3 streams, n = 5 makes it 5, and going back to
    // 2 leaves it at 5.
    if (n > module_.StreamCount)
        module_.StreamCount = n;
    if (!viewOnly) {
        CommonDialog1.FileName = shownPath;
        CommonDialog1.DialogTitle = "Select FlatText File Name ";
        CommonDialog1.ShowOpen();
        try {
            // Throws before either assignment, so path and description stay a matching pair.
            CheckNotASuiteFile(n, CommonDialog1.FileName);
            module_.StreamFile.at(n) = CommonDialog1.FileName;
            module_.StreamDescription.at(n) = ";" + CommonDialog1.FileName;
        } catch (const platform::PlatformError& failure) {
            // The boxes still show entry n as it is, so that they store into it nothing else.
            platform::messageBoxes().showOk(platform::errorMessage(failure) + ". The entry keeps its file.");
        }
    }
    return {module_.StreamFile.at(n), module_.StreamDescription.at(n)};
}

// Unlike Load, sets neither StreamIndex nor shownEntry_ itself.
void StreamConfiguration::LoadIniFile() { module_.LoadStreamTable(); }

void StreamConfiguration::WriteIniFile(const std::string& path, const std::string& description)
{
    StoreBoxes(path, description);
    module_.SaveStreamTable();
}

} // namespace boardfeed
