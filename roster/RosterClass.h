#pragma once

#include "RosterTexts.h"
#include "platform/core/PlatformError.h"

#include <cstdint>
#include <string>
#include <string_view>

// The two forms of the roster file. Plain files hold entry lines only; Headed files begin with
// a header line that names the file.
enum class RosterVariant { Plain, Headed };

// The answers of the error routine to a failed file step.
namespace RosterAction {
constexpr int16_t Other = 0;  // the question box gave another answer: as GiveUp
constexpr int16_t GiveUp = 1; // message boxes are off: the failing operation ends
constexpr int16_t Abort = 3;  // ends the program when abort is allowed, otherwise as GiveUp
constexpr int16_t Retry = 4;  // the failed step is done again
constexpr int16_t Ignore = 5; // the operation goes on with the step after the failed one
} // namespace RosterAction

// The entries of one roster file in memory: entry n is element n of TextArray and of
// DescriptionArray. Reads and writes the file in one call each and answers file failures
// through one error routine (off by default: the failure is recorded and the step ends).
class RosterClass {
public:
    explicit RosterClass(RosterVariant variant);
    ~RosterClass();
    RosterClass(const RosterClass&) = delete;
    RosterClass& operator=(const RosterClass&) = delete;

    void SetRosterName(const std::string& RosterName);
    void OpenRoster(const std::string& Mode);
    void CloseRoster();
    void WriteIniLine(const std::string& sString);
    std::string ReadIniLine();

    void LoadIniTextArray(const std::string& sString, const std::string& Description, int16_t IniLineNr);
    std::string GetIniText(int16_t IniLineNr) const;
    std::string GetIniDescription(int16_t IniLineNr) const;
    int16_t GetNrLinesLoaded() const;

    void WriteRoster();
    void ReadRoster();

    void AlowUserAbort(bool bYes);
    void SetErrorMode(bool bYes);
    int16_t ReturnErrorCode() const;
    std::string ReturnErrortext() const;
    void ErrorMsgbox() const;
    void ShowStatus() const;
    int16_t ErrorHandler(const platform::PlatformError& failure);

private:
    enum class StepOutcome { Succeeded, Ignored, GaveUp };

    // Runs one file step, asking the error routine on each failure and acting on its answer.
    template <typename Step>
    StepOutcome attempt(Step step);

    bool hasFileBehindNumber() const;
    // The rest of the file in one go into FileBytes, as one step of the error routine.
    void ReadRestOfFile();
    // Appends every line of FileBytes to the arrays, as the file layer splits lines.
    void TakeLines();
    // Writes the bytes of many lines as one step of the error routine.
    void WriteLines(std::string_view bytes);
    // The number of entries, or the overflow error naming where the file read last went past it.
    int16_t entryCount() const;

    int16_t CurrentMode = 0;
    bool ShowMessageBoxes = false;
    bool AllowAbort = true;
    int16_t ErrorCode = 0;
    std::string ErrorText = "Sucessfull";
    RosterTexts TextArray{5};
    RosterTexts DescriptionArray{5};
    int16_t LineCounter = 1;
    std::string RosterName;
    int16_t FileNr = 0;
    bool FileIsOpen = false;
    const RosterVariant Variant;
    std::string TooManyEntriesAt; // " (file: entry 32768 at line n)" after a read of more entries
    std::string FileBytes;        // the file read last: the arrays' lines are seen in it
};
