// The connect string: any text taken apart and put together again gives the same fields, its
// password field goes, and fields built by the quoting rules written out plainly here come back
// as they were. The first byte chooses between any text and built fields.
#include "boardfeed/core/query/ConnectString.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using boardfeed::ConnectString;
using fuzzsupport::check;

bool sameFields(const ConnectString& a, const ConnectString& b)
{
    if (a.engine != b.engine || a.fields.size() != b.fields.size())
        return false;
    for (std::size_t i = 0; i < a.fields.size(); ++i)
        if (a.fields[i].key != b.fields[i].key || a.fields[i].value != b.fields[i].value)
            return false;
    return true;
}

void checkAnyText(const std::string& text)
{
    const ConnectString parsed = ConnectString::parse(text);
    const std::string again = parsed.text();
    const ConnectString reparsed = ConnectString::parse(again);
    check(sameFields(parsed, reparsed), "the text put together again gives the same fields");
    check(reparsed.text() == again, "the text put together again stays as it is");
    check(!boardfeed::ConnectString::parse(boardfeed::withoutPassword(text)).value("PWD"), "no password is left");
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameKey(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

// A key or an engine as the rules allow one: without ";" (and "=" in a key) and without blanks
// at its ends.
std::string cleaned(std::string text, bool key)
{
    std::string kept;
    for (char c : text)
        if (c != ';' && !(key && c == '='))
            kept += c;
    while (!kept.empty() && isBlank(kept.back()))
        kept.pop_back();
    while (!kept.empty() && isBlank(kept.front()))
        kept.erase(0, 1);
    return kept;
}

std::string braced(const std::string& value)
{
    std::string text = "{";
    for (char c : value)
        text += c == '}' ? std::string("}}") : std::string(1, c);
    return text + '}';
}

void checkBuiltFields(const std::string& input)
{
    // Parts of the input separated by 0x01 bytes: the engine, then keys and values in turn.
    std::vector<std::string> parts(1);
    for (char c : input) {
        if (c == '\x01')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    ConnectString expected;
    expected.engine = cleaned(parts[0], false);
    for (std::size_t i = 1; i + 1 < parts.size(); i += 2)
        expected.fields.push_back({cleaned(parts[i], true), parts[i + 1]});

    std::string allBraced = expected.engine;
    std::string asNeeded = expected.engine;
    for (std::size_t i = 0; i < expected.fields.size(); ++i) {
        allBraced += ';' + expected.fields[i].key + '=' + braced(expected.fields[i].value);
        asNeeded += ';' + expected.fields[i].key + '=' + ConnectString::quotedValue(expected.fields[i].value);
    }
    const ConnectString parsed = ConnectString::parse(allBraced);
    check(sameFields(parsed, expected), "braced values come back as they were");
    check(sameFields(ConnectString::parse(asNeeded), expected), "values braced where needed come back");

    for (const ConnectString::Field& field : expected.fields) {
        const std::string* first = nullptr;
        for (const ConnectString::Field& other : expected.fields)
            if (!first && sameKey(other.key, field.key))
                first = &other.value;
        check(parsed.value(field.key) == *first, "a key finds the first field of its name");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return fuzzsupport::checkBuiltOrAny(data, size, checkBuiltFields, checkAnyText);
}
