#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace enginetest {

// Collects the lines of Boardfeed's log category while it lives, in place of the program's
// own handler.
class LogCapture {
public:
    LogCapture()
    {
        lines().clear();
        previous_ = qInstallMessageHandler(&collect);
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> collected;
        return collected;
    }

    // The lines that begin with the text.
    static std::vector<std::string> linesStartingWith(const std::string& start)
    {
        std::vector<std::string> found;
        for (const std::string& line : lines())
            if (line.rfind(start, 0) == 0)
                found.push_back(line);
        return found;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && std::string(context.category) == "wallboard.boardfeed")
            lines().push_back(message.toStdString());
    }

    QtMessageHandler previous_;
};

} // namespace enginetest
