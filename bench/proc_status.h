// SPDX-License-Identifier: MIT
#pragma once
// A figure from /proc/self/status, in kB (VmRSS, VmHWM, ...), or -1.
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Scans the process status file line by line and parses the number after the matching name's
// colon.
inline long ProcStatusKb(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    const std::size_t length = std::strlen(field);
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status)) {
        // Without the colon test, asking for "Vm" would stop at "VmPeak:", whose name merely
        // begins that way.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kb = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kb;
}
