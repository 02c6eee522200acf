/*
 * Takes connect strings apart into an engine and KEY=value fields, puts them together again, and
 * keeps passwords out of strings and messages. parse() walks the text field by field while
 * readValue() moves the position over each value, so that a ";" inside braces ends no field;
 * text() and fieldsText() go the other way through quotedValue(). Masking a message does not go
 * through parse(), since a message is free text: PWD= values are masked first, then the password
 * itself.
 */
#include "boardfeed/core/query/ConnectString.h"

#include <algorithm>
#include <cctype>

namespace boardfeed {

namespace {

// Blanks and tabs around a key or before a braced value are not part of it.
constexpr char kBlanks[] = " \t";

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(kBlanks);
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The lambda takes unsigned char because toupper() is undefined for the negative values that a
// plain char above 0x7F can have.
bool sameKey(const std::string& a, const std::string& b)
{
    const std::string x = trimmed(a), y = trimmed(b);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](unsigned char p, unsigned char q) {
               return std::toupper(p) == std::toupper(q);
           });
}

// A value read from position `at` (just after its "=") up to the ";" that ends its field.
std::string readValue(const std::string& text, std::size_t& at)
{
    std::string value;
    const auto start = text.find_first_not_of(kBlanks, at);
    if (start != std::string::npos && text[start] == '{') {
        // In "{a}}b};" the doubled "}" adds one to the value and the single one before ";" ends
        // it, which gives "a}b". Without a closing brace the rest of the text is the value.
        std::size_t i = start + 1;
        for (; i < text.size(); ++i) {
            if (text[i] == '}') {
                if (i + 1 < text.size() && text[i + 1] == '}') {
                    value += '}';
                    ++i;
                    continue;
                }
                break;
            }
            value += text[i];
        }
        // Whatever stands between the closing brace and the next ";" is not part of the value.
        const auto end = text.find(';', i);
        at = end == std::string::npos ? text.size() : end + 1;
        return value;
    }
    const auto end = text.find(';', at);
    value = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    return value;
}

} // namespace

ConnectString ConnectString::parse(const std::string& text)
{
    ConnectString result;
    const auto firstSemicolon = text.find(';');
    result.engine = trimmed(text.substr(0, firstSemicolon));
    std::size_t at = firstSemicolon == std::string::npos ? text.size() : firstSemicolon + 1;
    while (at < text.size()) {
        const auto equals = text.find('=', at);
        const auto semicolon = text.find(';', at);
        // In "ODBC;Trusted;DSN=a" the first "=" found from "Trusted" on belongs to DSN, behind the
        // ";" that ends "Trusted", so it must not be taken for this field's.
        if (equals == std::string::npos || (semicolon != std::string::npos && semicolon < equals)) {
            // A field without "=": kept as a key without a value.
            const std::string key =
                trimmed(text.substr(at, semicolon == std::string::npos ? std::string::npos : semicolon - at));
            if (!key.empty())
                result.fields.push_back({key, {}});
            at = semicolon == std::string::npos ? text.size() : semicolon + 1;
            continue;
        }
        const std::string key = trimmed(text.substr(at, equals - at));
        at = equals + 1;
        std::string value = readValue(text, at);
        result.fields.push_back({key, std::move(value)});
    }
    return result;
}

// "a}b" becomes "{a}}b}". A value such as "{x" needs braces too, since readValue() takes a leading
// "{" for the start of a braced value.
std::string ConnectString::quotedValue(const std::string& value)
{
    const bool needsBraces = value.find_first_of(";{}") != std::string::npos ||
                             (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!needsBraces)
        return value;
    std::string text = "{";
    for (char c : value) {
        text += c;
        if (c == '}')
            text += '}';
    }
    return text + '}';
}

std::string ConnectString::text() const { return engine + ';' + fieldsText(); }

std::string ConnectString::fieldsText() const
{
    std::string result;
    for (const Field& field : fields) {
        if (!result.empty())
            result += ';';
        result += field.key + '=' + quotedValue(field.value);
    }
    return result;
}

std::optional<DatabaseEngine> ConnectString::namedEngine() const
{
    if (sameKey(engine, "ODBC"))
        return DatabaseEngine::Odbc;
    if (sameKey(engine, "SQLite"))
        return DatabaseEngine::Sqlite;
    return std::nullopt;
}

// When a key occurs twice the first field counts, while remove() takes out all of them.
std::optional<std::string> ConnectString::value(const std::string& key) const
{
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return sameKey(f.key, key); });
    if (field == fields.end())
        return std::nullopt;
    return field->value;
}

void ConnectString::remove(const std::string& key)
{
    fields.erase(std::remove_if(fields.begin(), fields.end(), [&](const Field& f) { return sameKey(f.key, key); }),
                 fields.end());
}

// A "PWD=" with nothing behind it counts as a password of its own: value() then gives an empty
// string, not nullopt.
bool takesStoredPassword(const ConnectString& parsed)
{
    return parsed.namedEngine() == DatabaseEngine::Odbc && !parsed.value("PWD");
}

std::string withoutPassword(const std::string& connectString)
{
    ConnectString parsed = ConnectString::parse(connectString);
    // Returned as it came, because text() would rebuild it and drop the blanks around its keys.
    if (!parsed.value("PWD"))
        return connectString;
    parsed.remove("PWD");
    return parsed.text();
}

namespace {

const std::string kMask = "********";

bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Where the value of a PWD= field ends that starts at `at`: at its closing brace, or at the
// first ";", quote or blank; never inside the password when it stands there.
std::size_t passwordValueEnd(const std::string& text, std::size_t at, const std::string& password)
{
    if (at < text.size() && text[at] == '{') {
        // A doubled "}" is stepped over as a pair, so "{a}}b}" ends at its last character. With an
        // unclosed brace everything to the end of the text belongs to the value.
        std::size_t i = at + 1;
        while (i < text.size() && !(text[i] == '}' && (i + 1 == text.size() || text[i + 1] != '}')))
            i += text[i] == '}' ? 2 : 1;
        return std::min(i + 1, text.size());
    }
    std::size_t end = text.find_first_of(";'\" \t\r\n", at);
    if (end == std::string::npos)
        end = text.size();
    // With the password "a;b", the value in "PWD=a;b" would end at the ";" and leave "b" readable;
    // the password's own length moves the end behind it.
    if (!password.empty() && text.compare(at, password.size(), password) == 0)
        end = std::max(end, at + password.size());
    return end;
}

// Every PWD= value of the text masked; the key is found without regard to letter case and to
// blanks or tabs around it.
std::string withPwdValuesMasked(const std::string& text, const std::string& password)
{
    std::string result;
    std::size_t copied = 0;
    for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
        // A word byte in front makes this the end of a longer key, such as "MYPWD".
        if (!sameKey(text.substr(at, 3), "PWD") || (at > 0 && isWordByte(text[at - 1])))
            continue;
        std::size_t equals = text.find_first_not_of(kBlanks, at + 3);
        if (equals == std::string::npos || text[equals] != '=')
            continue;
        const std::size_t valueStart = std::min(text.find_first_not_of(kBlanks, equals + 1), text.size());
        const std::size_t valueEnd = passwordValueEnd(text, valueStart, password);
        if (valueEnd == valueStart)
            continue;
        result.append(text, copied, valueStart - copied).append(kMask);
        copied = valueEnd;
        at = valueEnd - 1;
    }
    return result.append(text, copied, std::string::npos);
}

} // namespace

std::string withoutPasswordIn(const std::string& message, const std::string& password)
{
    // The fields go first: in braces a password "a}b" is written "a}}b", which the search below
    // would not find.
    std::string text = withPwdValuesMasked(message, password);
    if (password.empty())
        return text;
    for (auto at = text.find(password); at != std::string::npos; at = text.find(password, at + 1)) {
        const std::size_t end = at + password.size();
        const bool standsAlone =
            (at == 0 || !isWordByte(text[at - 1])) && (end == text.size() || !isWordByte(text[end]));
        if (standsAlone) {
            text.replace(at, password.size(), kMask);
            // The search goes on behind the mask; a password such as "*" would otherwise be found
            // in it again without end.
            at += kMask.size() - 1;
        }
    }
    return text;
}

} // namespace boardfeed
