// SPDX-License-Identifier: MIT
#include "host/qt/startup/wayland_globals.h"

#include <chrono>
#include <cstdint>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace host::qt {

namespace {

// The wire format: each message is a 32-bit object id, then a 32-bit word
// holding its size in bytes (high half) and its opcode (low half), then its
// arguments, all in the machine's own byte order.
constexpr std::uint32_t kDisplay = 1, kRegistry = 2, kSyncDone = 3;
// Opcodes are counted apart for each interface, and apart for requests and events, so all three
// events can be 0; the object id tells them apart.
constexpr std::uint16_t kGetRegistry = 1, kSync = 0;
constexpr std::uint16_t kGlobalEvent = 0, kDoneEvent = 0, kErrorEvent = 0;
constexpr std::size_t kMostWeRead = 1 << 20;

// Owns one descriptor, so that each early return in WaylandGlobals closes it. A failed socket
// call's -1 is left alone, and copying is off because two owners would close the same descriptor
// twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Copied out because a word among chars need not be aligned. There is no bounds check: the caller
// makes sure that four bytes stand at this offset.
std::uint32_t WordAt(const std::vector<char>& bytes, std::size_t at) {
    std::uint32_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

void PutRequest(std::vector<char>* out, std::uint32_t object, std::uint16_t opcode, std::uint32_t newId) {
    // Each request sent here is three words, 12 bytes in all; with opcode 1 the second word is
    // 0x000C0001.
    const std::uint32_t words[3] = {object, (12u << 16) | opcode, newId};
    const char* bytes = reinterpret_cast<const char*>(words);
    out->insert(out->end(), bytes, bytes + sizeof words);
}

// The interface named by a global event's arguments: a name, then a string
// (its length with the closing zero, then the bytes padded to 4).
bool InterfaceOf(const std::vector<char>& message, std::string* interface) {
    if (message.size() < 16) return false;
    const std::uint32_t length = WordAt(message, 12);
    // A length of 0 would wrap round in the length - 1 below, and the sum is made in size_t so
    // that a huge length cannot overflow 32 bits. For "wl_shm" the length is 7 and 6 characters
    // are kept.
    if (length == 0 || 16 + std::size_t(length) > message.size()) return false;
    interface->assign(message.data() + 16, length - 1);
    return true;
}

}  // namespace

// A display of "wayland-0" with "/run/user/1000" gives "/run/user/1000/wayland-0", while an
// absolute display stands as it is. Empty means that no path can be made, which WaylandGlobals
// reports as Unreachable.
std::string WaylandSocketPath(const std::string& display, const std::string& runtimeDir) {
    if (display.empty()) return {};
    if (display.front() == '/') return display;
    if (runtimeDir.empty()) return {};
    return runtimeDir + "/" + display;
}

std::optional<std::vector<std::string>> WaylandGlobals(const std::string& socketPath, int timeoutMs, NoGlobals* why) {
    NoGlobals ignored;
    if (!why) why = &ignored;
    *why = NoGlobals::Unreachable;
    sockaddr_un address{};
    // A path that fills sun_path exactly is refused too, as it would leave no room for the closing
    // zero that the zeroed address supplies.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0 || ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;

    std::vector<char> request;
    PutRequest(&request, kDisplay, kGetRegistry, kRegistry);
    PutRequest(&request, kDisplay, kSync, kSyncDone);
    // A compositor that hangs up here gives an error, not SIGPIPE. A short send counts as a
    // failure as well, and both leave the reason at Unreachable.
    if (::send(socket.fd(), request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        return std::nullopt;

    // One deadline covers the whole exchange, so a compositor that sends a few bytes at a time
    // cannot start the wait afresh with each.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::string> globals;
    std::vector<char> pending;
    for (;;) {
        // Whole messages first; the sync's answer comes after every global.
        while (pending.size() >= 8) {
            const std::uint32_t object = WordAt(pending, 0);
            const std::uint32_t sizeAndOpcode = WordAt(pending, 4);
            const std::size_t size = sizeAndOpcode >> 16;
            const std::uint16_t opcode = sizeAndOpcode & 0xffff;
            // The size counts the 8 bytes of the header, so a smaller one is broken; a size of 0
            // would erase nothing and keep this loop turning for ever.
            if (size < 8) {
                *why = NoGlobals::Garbled;
                return std::nullopt;
            }
            // The rest of this message has not come yet; what is here stays in pending for the
            // next read to complete.
            if (pending.size() < size) break;
            const std::vector<char> message(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(size));
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(size));
            if (object == kSyncDone && opcode == kDoneEvent) return globals;
            if (object == kDisplay && opcode == kErrorEvent) {
                *why = NoGlobals::Garbled;
                return std::nullopt;
            }
            std::string interface;
            if (object == kRegistry && opcode == kGlobalEvent && InterfaceOf(message, &interface))
                globals.push_back(std::move(interface));
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{socket.fd(), POLLIN, 0};
        // Time already used up must not reach poll, which takes a negative timeout as waiting
        // without end.
        const int ready = left.count() <= 0 ? 0 : ::poll(&readable, 1, static_cast<int>(left.count()));
        if (ready == 0) {
            *why = NoGlobals::Silent;
            return std::nullopt;
        }
        if (ready < 0) return std::nullopt;
        char buffer[4096];
        const ssize_t got = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (got <= 0) return std::nullopt;  // hung up
        if (pending.size() + std::size_t(got) > kMostWeRead) {
            *why = NoGlobals::Garbled;
            return std::nullopt;
        }
        pending.insert(pending.end(), buffer, buffer + got);
    }
}

}  // namespace host::qt
