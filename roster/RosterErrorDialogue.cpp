// The error routine of RosterClass and the small operations around it: the switches, the last
// error, the error notice and the status report.
#include "RosterClass.h"

#include "platform/core/MessageBoxes.h"

#include <string>

namespace {

const char* flagText(bool flag) { return flag ? "True" : "False"; }

} // namespace

// RosterClass::attempt calls this from its catch block for each failure and acts on the number
// that comes back. The code and text are stored before the message box switch is looked at, so a
// silent failure can still be read through ReturnErrorCode.
int16_t RosterClass::ErrorHandler(const platform::PlatformError& failure)
{
    ErrorCode = failure.code();
    ErrorText = failure.description();
    // An open that ends this way leaves FileIsOpen false, and the later line reads and writes then
    // return without touching the file.
    if (!ShowMessageBoxes)
        return RosterAction::GiveUp;

    ErrorMsgbox();
    const std::string question = "File I/O   Error " + std::to_string(ErrorCode) + " " + ErrorText;
    switch (platform::messageBoxes().askAbortRetryIgnore(question, "File I/O   Error ")) {
    // Only attempt looks at AllowAbort: when abort is not allowed, this answer ends the step as
    // GiveUp does.
    case platform::MessageBoxAnswer::Abort:
        return RosterAction::Abort;
    case platform::MessageBoxAnswer::Retry:
        return RosterAction::Retry;
    case platform::MessageBoxAnswer::Ignore:
        return RosterAction::Ignore;
    case platform::MessageBoxAnswer::Other:
        break;
    }
    return RosterAction::Other;
}

void RosterClass::ErrorMsgbox() const
{
    platform::messageBoxes().showOk("File I/O  Error " + std::to_string(ErrorCode) + "  " + ErrorText);
}

// Mode and file number outlast the close: after a finished write the report shows mode 2 beside
// "File is INI open =False".
void RosterClass::ShowStatus() const
{
    // The report tells of a failure only when one was recorded.
    const std::string report = std::string("Current Mode=") + std::to_string(CurrentMode) + '\r' +
                               "File is INI open =" + flagText(FileIsOpen) + '\r' + "Current File Handle = #" +
                               std::to_string(FileNr) + '\r' +
                               "Display error message boxes=" + flagText(ShowMessageBoxes) + '\r' +
                               "I/O Error Code =" + std::to_string(ErrorCode) + '\r' + "I/O Error = " + ErrorText;
    if (ErrorCode == 0)
        platform::messageBoxes().showInformation(report);
    else
        platform::messageBoxes().showOk(report);
}

int16_t RosterClass::ReturnErrorCode() const { return ErrorCode; }

std::string RosterClass::ReturnErrortext() const { return ErrorText; }

void RosterClass::AlowUserAbort(bool bYes) { AllowAbort = bYes; }

void RosterClass::SetErrorMode(bool bYes) { ShowMessageBoxes = bYes; }
