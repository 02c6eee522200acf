/*
 * Edits the stream table held in a shared Module1 and remembers in shownEntry_ which entry the
 * boxes show. StreamIndex can be moved from outside, but shownEntry_ changes only in Load and
 * ChangeStream, so StoreBoxes still reaches the entry on show.
 */
#include "boardfeed/windowlogic/StreamConfiguration.h"

#include "boardfeed/core/Module1.h"

namespace boardfeed {

EntryShown StreamConfiguration::Load()
{
    module_.LoadStreamTable();
    module_.StreamIndex = 1;
    shownEntry_ = 1;
    return {module_.StreamFile.at(1), module_.StreamDescription.at(1)};
}

void StreamConfiguration::MakeShownEntryCurrent() { module_.StreamIndex = shownEntry_; }

void StreamConfiguration::StoreBoxes(const std::string& path, const std::string& description)
{
    module_.StreamFile.at(shownEntry_) = path;
    module_.StreamDescription.at(shownEntry_) = description;
}

EntryShown StreamConfiguration::ChangeStream(int16_t n, bool viewOnly, const std::string& shownPath)
{
    module_.StreamIndex = n;
    shownEntry_ = n;
    // Going past the end lengthens the table, in view mode too: with 3 streams, entry 5 makes the
    // count 5. Going back does not shorten it.
    if (n > module_.StreamCount)
        module_.StreamCount = n;
    if (!viewOnly) {
        CommonDialog1.FileName = shownPath;
        CommonDialog1.DialogTitle = "Select FlatText File Name ";
        CommonDialog1.ShowOpen();
        module_.StreamFile.at(n) = CommonDialog1.FileName;
        module_.StreamDescription.at(n) = ";" + CommonDialog1.FileName;
    }
    return {module_.StreamFile.at(n), module_.StreamDescription.at(n)};
}

void StreamConfiguration::LoadIniFile() { module_.LoadStreamTable(); }

void StreamConfiguration::WriteIniFile(const std::string& path, const std::string& description)
{
    // The boxes are stored first, or text typed since the last store would not reach the file.
    StoreBoxes(path, description);
    module_.SaveStreamTable();
}

} // namespace boardfeed
