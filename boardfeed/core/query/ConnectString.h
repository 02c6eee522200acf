#pragma once

#include <optional>
#include <string>
#include <vector>

namespace boardfeed {

// The engines a connect string can name by its first field.
enum class DatabaseEngine { Odbc, Sqlite };

// A connect string taken apart: its engine ("ODBC", "SQLite", the text before the first ";")
// and its "KEY=value" fields in their order. A value may stand in braces to hold ";" ("{a;b}",
// with "}}" for a "}" inside); values here are without their braces.
struct ConnectString {
    struct Field {
        std::string key;
        std::string value;
    };

    std::string engine;
    std::vector<Field> fields;

    static ConnectString parse(const std::string& text);
    // The engine that the first field names ("ODBC", "SQLite", letter case aside), if it is one
    // of them.
    std::optional<DatabaseEngine> namedEngine() const;
    // A value as a connect string holds it: in braces, with "}}" for "}", when it holds ";", a
    // brace, or blanks at its ends; otherwise as it stands.
    static std::string quotedValue(const std::string& value);
    // The text again: "ENGINE;KEY=value;...", a value put in braces where it needs them.
    std::string text() const;
    // The fields alone, without the engine: "KEY=value;...".
    std::string fieldsText() const;

    // The value of a field, its key compared without regard to letter case and blanks.
    std::optional<std::string> value(const std::string& key) const;
    void remove(const std::string& key);
};

// True for an ODBC connect string that brings no password of its own (PWD=): the one kind that
// takes the password kept in the credential store.
bool takesStoredPassword(const ConnectString& parsed);

// The connect string without its password field (PWD=); a string without one comes back as it is.
std::string withoutPassword(const std::string& connectString);

// A message with the password taken out where it repeats it as a value: the value of every PWD=
// field (in braces or not), and the password standing alone between separators (anything but a
// letter, a digit or "_"). A message without it comes back unchanged; a password that is only
// part of a word ("e" in "The") leaves the word alone.
std::string withoutPasswordIn(const std::string& message, const std::string& password);

} // namespace boardfeed
