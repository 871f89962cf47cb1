// SPDX-License-Identifier: MIT
#pragma once
// Answers a message box from inside its wait, the way a player would: once
// the box is the application's modal widget, `answer` gets it.
#include <functional>
#include <memory>

class QMessageBox;

namespace testing {

struct BoxWatch {
    bool seen = false;      // the box came up and was handed to `answer`
    bool rescued = false;   // nothing answered it in time: it was rejected to end the wait
};

// `delayMs` after the box comes up, `answer` runs; if the box is still
// there `rescueMs` after that, it is rejected so a broken test fails rather
// than hangs.
std::shared_ptr<BoxWatch> WhenBoxWaits(std::function<void(QMessageBox&)> answer, int delayMs = 0,
                                       int rescueMs = 3000);

}  // namespace testing
