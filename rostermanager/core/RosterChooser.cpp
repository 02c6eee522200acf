/*
 * Links the file dialog to the module: Load leaves a name in the dialog, which Select copies from
 * there, while Create uses only its argument.
 */
#include "RosterChooser.h"

#include "Module1.h"

namespace rostermanager {

std::string RosterChooser::Load()
{
    CommonDialog1.Filter = "*.ini";
    CommonDialog1.FileName = "C:\\*.ini";
    CommonDialog1.ShowOpen();
    return CommonDialog1.FileName;
}

void RosterChooser::Select() { module_.CurrentRosterPath = CommonDialog1.FileName; }

void RosterChooser::Create(const std::string& nameBoxText) { module_.CreateSpareRoster(nameBoxText); }

} // namespace rostermanager
