#pragma once

// Nodes that are no regular file, made inside a test's own folder, so that no test ever names a
// device, a FIFO or a socket of the machine. POSIX systems only.

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

enum class NodeKind { Fifo, Device, Socket };

inline const char* nodeName(NodeKind kind)
{
    return kind == NodeKind::Fifo ? "FIFO" : kind == NodeKind::Device ? "Device" : "Socket";
}

// What the file layer calls the node in its message: "Not a regular file: <path> (a FIFO)".
inline const char* nodeWords(NodeKind kind)
{
    return kind == NodeKind::Fifo ? "a FIFO" : kind == NodeKind::Device ? "a device" : "a socket";
}

// Makes the node at nativePath. Empty when it was made; otherwise why not, for GTEST_SKIP when
// the reason is the test's rights (a device node needs root), or for a failure.
// The device is a character device of a number that no driver of the machine serves: even a
// faulty open of it would reach nothing.
inline std::string makeNode(NodeKind kind, const std::string& nativePath)
{
    switch (kind) {
    case NodeKind::Fifo:
        return ::mkfifo(nativePath.c_str(), 0600) == 0 ? "" : std::string("mkfifo: ") + std::strerror(errno);
    case NodeKind::Device:
        if (::mknod(nativePath.c_str(), S_IFCHR | 0600, makedev(63, 7)) == 0)
            return "";
        return errno == EPERM ? "making a device node needs root" : std::string("mknod: ") + std::strerror(errno);
    case NodeKind::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (nativePath.size() >= sizeof address.sun_path)
            return "the path is too long for a socket";
        nativePath.copy(address.sun_path, nativePath.size());
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const int error = errno;
        ::close(listener);
        return bound ? "" : std::string("bind: ") + std::strerror(error);
    }
    }
    return "unknown node";
}

// A reason that a test may skip for: the rights it runs with, not a fault of the code.
inline bool isRightsReason(const std::string& reason) { return reason == "making a device node needs root"; }

// The kind of node at the path, links not followed, as the test made it; a regular file or
// nothing is none of them.
inline bool isNode(NodeKind kind, const std::string& nativePath)
{
    struct stat node {};
    if (::lstat(nativePath.c_str(), &node) != 0)
        return false;
    return kind == NodeKind::Fifo     ? S_ISFIFO(node.st_mode)
           : kind == NodeKind::Device ? S_ISCHR(node.st_mode)
                                      : S_ISSOCK(node.st_mode);
}

} // namespace testsupport
