#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// A text of the roster's arrays. A line that a read took from the file is seen in place in the
// file's bytes, which the roster object keeps while the line is in its arrays; a text that the
// caller stores is a copy of its own. A read of many entries then costs no allocation and no copy
// per line, and the element stays small.
class RosterText {
public:
    RosterText() = default;
    explicit RosterText(const std::string& text)
    {
        if (text.empty())
            return;
        auto own = std::make_unique<char[]>(text.size());
        std::memcpy(own.get(), text.data(), text.size());
        view_ = std::string_view(own.get(), text.size());
        own_ = std::move(own);
    }
    // A line of bytes that outlive the element.
    static RosterText lineOf(std::string_view line)
    {
        RosterText text;
        text.view_ = line;
        return text;
    }

    std::string_view view() const { return view_; }
    std::string str() const { return std::string(view_); }

private:
    std::string_view view_;
    std::unique_ptr<char[]> own_; // the stored copy; none for a line of the file
};
