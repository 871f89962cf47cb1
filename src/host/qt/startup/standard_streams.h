// SPDX-License-Identifier: MIT
#pragma once
// Launchers and scripts sometimes start a program with a standard stream
// closed (`program 2>&-`) or with stderr a pipe nobody reads any more
// (`program 2>&1 | head -n 1`). Left alone, the first file the program
// opens (the display's socket) takes the free descriptor and a warning meant
// for stderr lands in the X protocol stream; or the first warning into the
// dead pipe ends the program with SIGPIPE. Called first thing in the start-up, before
// anything opens a file:
//
//   host::qt::SecureStandardStreams();

namespace host::qt {

// Descriptors 0, 1 and 2 are open afterwards (on /dev/null where they were
// not), and writing into a pipe whose reader has gone is an error the writer
// sees rather than a signal that ends the program.
void SecureStandardStreams();

}  // namespace host::qt
