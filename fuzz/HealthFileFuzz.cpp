// The health file: any text is read without harm and gives finite numbers only, and a reason of
// any bytes escaped by the rules written out plainly here comes back as it was, also after any
// text before it. The first byte chooses between any text and a built reason.
#include "boardfeed/core/board/HealthFile.h"

#include "FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

using boardfeed::HealthRecord;
using boardfeed::readHealthFile;
using fuzzsupport::check;

void checkAnyText(const std::string& text)
{
    const HealthRecord read = readHealthFile(text);
    for (const auto& number : {read.rows, read.lastSuccess, read.lastAttempt, read.lastRefreshDuration, read.failures})
        check(!number || std::isfinite(*number), "numbers are finite");
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void checkBuiltReason(const std::string& input)
{
    // Before the first 0x01 byte: text before the sample; after it: the reason.
    const std::size_t split = input.find('\x01');
    const std::string before = split == std::string::npos ? std::string() : input.substr(0, split);
    const std::string reason = split == std::string::npos ? input : input.substr(split + 1);
    const std::string sample = "boardfeed_last_failure_info{board=\"b\",reason=\"" + escaped(reason) + "\"} 1\n";
    check(readHealthFile(sample).lastFailure == reason, "the reason comes back");
    check(readHealthFile(before + '\n' + sample).lastFailure == reason, "the reason comes back after any text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return fuzzsupport::checkBuiltOrAny(data, size, checkBuiltReason, checkAnyText);
}
