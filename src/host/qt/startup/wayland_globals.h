// SPDX-License-Identifier: MIT
#pragma once
// What a Wayland compositor offers, asked before Qt is up: the names of
// its globals, read straight off its socket (a registry request and a sync
// on the wire), so the host needs no Wayland library of its own to decide
// which Qt platform to ask for.
#include <optional>
#include <string>
#include <vector>

namespace host::qt {

// The compositor's socket for a WAYLAND_DISPLAY value (a name in the runtime
// folder, or a path); empty when neither says where.
std::string WaylandSocketPath(const std::string& display, const std::string& runtimeDir);

// Why a compositor gave no list of globals.
enum class NoGlobals {
    Unreachable,  // no socket, nobody listening on it, or it hung up
    Silent,       // it took the connection but said nothing whole in time
    Garbled,      // it answered with an error or with what is no message
};

// The interfaces the compositor at socketPath announces, or nothing when it
// cannot be reached or does not answer within timeoutMs; *why, when given,
// then says which.
std::optional<std::vector<std::string>> WaylandGlobals(const std::string& socketPath, int timeoutMs,
                                                       NoGlobals* why = nullptr);

}  // namespace host::qt
