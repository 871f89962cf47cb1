// SPDX-License-Identifier: MIT
#pragma once
// The one way to put a program on a backend: the backend, the host standing
// on it and the program on the host, made and joined in that order, and
// taken apart in the reverse one. The host attaches itself to the backend
// as it is made, so nothing is left to wire by hand. The program is a
// host::Program made on the host.
//
//   host::HostedProgram<host::qt::QtBackend, MyProgram> app;
//   app.Start();
#include <utility>

#include "host/forms_host.h"
#include "host/program.h"

namespace host {

template <class BackendType, class ProgramType>
class HostedProgram {
public:
    // The arguments go to the backend.
    template <class... BackendArgs>
    explicit HostedProgram(BackendArgs&&... args) : backend(std::forward<BackendArgs>(args)...) {}
    HostedProgram(const HostedProgram&) = delete;
    HostedProgram& operator=(const HostedProgram&) = delete;

    BackendType backend;
    FormsHost host{backend};
    ProgramType program{host};

    // Loads and shows the program's start-up window.
    void Start() { host.Start(program); }
    // The same through a program standing in front of this one (the
    // benchmark wraps the timers' handlers this way); it outlives the host's use of it.
    void Start(Program& inFront) { host.Start(inFront); }
};

}  // namespace host
