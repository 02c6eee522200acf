#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The one implementation of a seam that the program's main (or a test) has installed. Asking for
// it before anything is installed is a mistake of the wiring, not a failure of the program.
template <typename Interface>
class InstalledSeam {
public:
    // constexpr: the holder is ready before any code runs, so no order of start-up loses an
    // installation.
    constexpr explicit InstalledSeam(const char* what) : what_(what) {}

    Interface& get() const
    {
        if (installed_ == nullptr)
            throw std::logic_error(std::string("no ") + what_ + " installed");
        return *installed_;
    }
    // nullptr removes it.
    void set(Interface* implementation) { installed_ = implementation; }

private:
    const char* what_;
    Interface* installed_ = nullptr;
};

} // namespace platform
