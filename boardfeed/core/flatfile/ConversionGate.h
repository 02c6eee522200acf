#pragma once

#include <cstdint>
#include <string>

namespace boardfeed {

// What the file system says of a file without reading it: whether it exists, which file it is
// (device and inode) and its size and time of last change, to the nanosecond where the system
// keeps them.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // since the epoch

    static FileIdentity of(const std::string& nativePath);

    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// Whether a conversion of the flat file into the packet file would change anything: a resting
// run would otherwise rewrite the same packet file many times a second. The packet file is the
// product of the flat file alone, so while neither file has changed since the last conversion,
// converting again writes what is already there.
class ConversionGate {
public:
    // The flat file is stamped before the conversion reads it, so that a change made while it
    // runs is seen at the next check; the packet file after the conversion wrote it.
    struct Stamp {
        std::string flatPath;
        std::string packetPath;
        FileIdentity flat;
        FileIdentity packet;
        bool flatSettled = false; // changed long enough ago that a further change shows
    };

    // True when either file (or the path of either) differs from the last conversion, when the
    // run forced one, or when the last conversion read a flat file changed so recently that a
    // second change in the same tick of the file system's clock would not show in its identity,
    // and that change has settled since.
    bool NeedsConversion(const std::string& flatPath, const std::string& packetPath) const;
    // The same without the flat file's too recent change: a conversion was forced, or a file
    // or a path is not what the last conversion left.
    bool FilesDiffer(const std::string& flatPath, const std::string& packetPath) const;
    // Records the flat file as it is now; call right before the conversion.
    void BeforeConversion(const std::string& flatPath);
    // Records the packet file as the conversion left it.
    void AfterConversion(const std::string& packetPath);
    // The next check asks for a conversion whatever the files say: the run itself has just
    // rewritten the flat file, perhaps within the same tick and at the same size.
    void Force() { known_ = false; }
    // Whether the next check converts whatever the files say, or the files are to be looked at
    // again soon because the flat file changed too recently to tell a second change from the
    // first.
    bool MustLookAgain() const { return !known_ || !last_.flatSettled; }
    // The files as they are now count as converted: after a refresh that could not write the
    // flat file, the packet file it still matches is not written again.
    void Accept(const std::string& flatPath, const std::string& packetPath)
    {
        BeforeConversion(flatPath);
        AfterConversion(packetPath);
    }

private:
    Stamp last_;
    bool known_ = false;
};

} // namespace boardfeed
