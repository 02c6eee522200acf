#pragma once

#include "platform/core/CommonDialog.h"
#include "platform/core/MessageBoxes.h"
#include "platform/core/ProgramControl.h"

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// Thrown by the test ender in place of ending the process.
struct ProgramEnded : std::runtime_error {
    ProgramEnded() : std::runtime_error("the program ended") {}
};

// Message boxes that record every text and answer the questions from a script.
class ScriptedMessageBoxes : public platform::MessageBoxes {
public:
    struct Question {
        std::string text;
        std::string title;
    };

    ScriptedMessageBoxes() { platform::setMessageBoxes(this); }
    ~ScriptedMessageBoxes() override { platform::setMessageBoxes(nullptr); }

    void showOk(const std::string& text) override { notices.push_back(text); }
    void showInformation(const std::string& text) override
    {
        notices.push_back(text);
        informationNotices.push_back(text);
    }
    void showOk(const std::string& text, const std::string& title) override
    {
        notices.push_back(text);
        noticeTitles.push_back(title);
    }

    bool askYesNo(const std::string& text, const std::string& title) override
    {
        yesNoQuestions.push_back({text, title});
        if (yesNoAnswers.empty())
            throw std::logic_error("unexpected question: " + text);
        const bool yes = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return yes;
    }

    platform::SaveAnswer askSaveDiscardCancel(const std::string& text, const std::string& title) override
    {
        saveQuestions.push_back({text, title});
        if (saveAnswers.empty())
            throw std::logic_error("unexpected question: " + text);
        const platform::SaveAnswer answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    platform::MessageBoxAnswer askAbortRetryIgnore(const std::string& text, const std::string& title) override
    {
        questions.push_back({text, title});
        if (beforeAnswer)
            beforeAnswer();
        if (answers.empty())
            throw std::logic_error("unexpected question: " + text);
        const platform::MessageBoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<platform::MessageBoxAnswer> answers;
    std::function<void()> beforeAnswer; // runs while the question is shown
    std::deque<bool> yesNoAnswers;      // true for Yes
    std::deque<platform::SaveAnswer> saveAnswers;
    std::vector<std::string> notices;            // every box with an OK button, in its order
    std::vector<std::string> informationNotices; // those of them that tell of no failure
    std::vector<std::string> noticeTitles;       // of the notices shown with a title, in their order
    std::vector<Question> questions;
    std::vector<Question> yesNoQuestions;
    std::vector<Question> saveQuestions;
};

// A file-open dialog whose choices come from a script; nothing scripted means cancel.
class ScriptedFileDialog : public platform::FileOpenDialogs {
public:
    ScriptedFileDialog() { platform::setFileOpenDialogs(this); }
    ~ScriptedFileDialog() override { platform::setFileOpenDialogs(nullptr); }

    std::optional<std::string> showOpen(const platform::FileOpenRequest& request) override
    {
        requests.push_back(request);
        if (choices.empty())
            return std::nullopt;
        std::optional<std::string> choice = choices.front();
        choices.pop_front();
        return choice;
    }

    std::deque<std::optional<std::string>> choices;
    std::vector<platform::FileOpenRequest> requests;
};

// Turns the end of the program into a ProgramEnded exception while it lives.
class CatchProgramEnd {
public:
    CatchProgramEnd()
    {
        platform::setProgramEnder([] { throw ProgramEnded(); });
    }
    ~CatchProgramEnd() { platform::setProgramEnder(nullptr); }
};

// Records the programs started while it lives, instead of starting them.
class RecordProgramStarts {
public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        platform::ProgramFailed onFailure; // the test calls it as the program's failure would
    };

    RecordProgramStarts()
    {
        platform::setProgramStarter([this](const std::string& program, const std::vector<std::string>& arguments,
                                           const platform::ProgramFailed& onFailure) {
            starts.push_back({program, arguments, onFailure});
        });
    }
    ~RecordProgramStarts() { platform::setProgramStarter(nullptr); }

    std::vector<Start> starts;
};

} // namespace testsupport
