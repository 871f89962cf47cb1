// SPDX-License-Identifier: MIT
#pragma once
// The program's one Qt message handler. Parts of the host that need to
// hear what Qt says, or to keep it off the terminal for a while (the
// display guard while the display opens, the image reader's quiet scope
// while a picture is read, the watch for a lost display while the program
// runs), each stand a filter in it for as long as they need one. A message
// goes to the newest filter first; the first that takes it ends its way,
// and one that none takes goes on to the handler that was there before.
//
// The handler is installed as the first filter stands and the one before it
// put back as the last one goes, so a program that stands none has Qt's
// own handling untouched.
#include <functional>
#include <list>

#include <QString>
#include <QtGlobal>

namespace host::qt {

// True when the filter took the message and nothing else should see it.
using MessageFilter = std::function<bool(QtMsgType type, const QMessageLogContext& context, const QString& message)>;

class MessageFilterScope {
public:
    explicit MessageFilterScope(MessageFilter filter);
    ~MessageFilterScope();
    MessageFilterScope(const MessageFilterScope&) = delete;
    MessageFilterScope& operator=(const MessageFilterScope&) = delete;

private:
    std::list<MessageFilter>::iterator standing_;
};

// Whether a message belongs to a logging category or one under it
// ("qt.qpa" holds "qt.qpa" and "qt.qpa.xcb", not "qt.qpabc").
bool InCategory(const QMessageLogContext& context, const char* category);

}  // namespace host::qt
