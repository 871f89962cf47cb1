// SPDX-License-Identifier: MIT
#include "host/qt/startup/standard_output.h"

namespace host::qt {

// No put area is ever set, so each single character lands here; an eof argument writes nothing and
// still counts as success.
StandardOutput::int_type StandardOutput::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(traits_type::to_char_type(c), stdout) == EOF ? traits_type::eof() : c;
}

// A short count from fwrite makes the stream go bad.
std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count) {
    return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<std::size_t>(count), stdout));
}

// The error flag stays set, so an earlier failed write is reported even when this flush succeeds.
int StandardOutput::sync() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : -1; }

}  // namespace host::qt
