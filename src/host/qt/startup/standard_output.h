// SPDX-License-Identifier: MIT
#pragma once
// The standard output as a C++ stream, made only when there is something to
// write (--help, --version). std::cout would do, but <iostream> sets up the
// standard streams and the C++ library's locales as the program starts, and
// so does making any stream: that reads about 0.4 MB of the library into
// memory, for a game that almost never writes a line.
#include <cstdio>
#include <ostream>
#include <streambuf>

namespace host::qt {

class StandardOutput final : public std::streambuf {
public:
    StandardOutput() : stream_(this) {}
    std::ostream& Stream() { return stream_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    // Flushing says whether what was written reached the file.
    int sync() override;

private:
    std::ostream stream_;
};

}  // namespace host::qt
