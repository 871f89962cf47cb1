// SPDX-License-Identifier: MIT
#pragma once
// While a message box Qt keeps modal waits, the field's window behind it is
// blocked, and Qt drops any close request the desktop sends to a blocked
// window. The field's close button has to work even then, so on X11 the
// request is caught on its way in and handed to `closeAsked`; elsewhere
// this watches nothing, and the boxes are kept modal by the host instead
// (boxes/box_modality.h).
#include <cstdint>
#include <functional>

#include <QAbstractNativeEventFilter>
#include <QWindow>

namespace host::qt {

class BlockedCloseWatch final : public QAbstractNativeEventFilter {
public:
    // `closeAsked` gets the native id of the window the desktop wants
    // closed, and returns true if it took the request.
    explicit BlockedCloseWatch(std::function<bool(WId)> closeAsked);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Whether it hears the desktop's closes here.
    bool Watching() const { return watching_; }

private:
    std::function<bool(WId)> closeAsked_;
    bool watching_ = false;
    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteWindowAtom_ = 0;
};

}  // namespace host::qt
