// SPDX-License-Identifier: MIT
#include "host/qt/messages/message_handler.h"

#include <cstring>
#include <mutex>

#include <QMessageLogContext>

namespace host::qt {

namespace {

// Qt may say something from any of its threads, and a filter may itself
// say something on the way (the display guard replays what it held), so
// the lock is one the same thread may take again.
struct Filters {
    std::recursive_mutex lock;
    std::list<MessageFilter> standing;  // the newest first
    QtMessageHandler before = nullptr;
};

Filters& TheFilters() {
    static Filters filters;
    return filters;
}

void PassOn(QtMessageHandler before, QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (before) {
        before(type, context, message);
        return;
    }
    // Nothing was installed before: Qt's own default, for this one message.
    const QtMessageHandler mine = qInstallMessageHandler(nullptr);
    qt_message_output(type, context, message);
    qInstallMessageHandler(mine);
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    Filters& filters = TheFilters();
    const std::lock_guard<std::recursive_mutex> hold(filters.lock);
    for (const MessageFilter& filter : filters.standing)
        if (filter(type, context, message)) return;
    PassOn(filters.before, type, context, message);
}

}  // namespace

MessageFilterScope::MessageFilterScope(MessageFilter filter) {
    Filters& filters = TheFilters();
    const std::lock_guard<std::recursive_mutex> hold(filters.lock);
    if (filters.standing.empty()) filters.before = qInstallMessageHandler(&Handle);
    filters.standing.push_front(std::move(filter));
    standing_ = filters.standing.begin();
}

MessageFilterScope::~MessageFilterScope() {
    Filters& filters = TheFilters();
    const std::lock_guard<std::recursive_mutex> hold(filters.lock);
    filters.standing.erase(standing_);
    if (filters.standing.empty()) {
        qInstallMessageHandler(filters.before);
        filters.before = nullptr;
    }
}

bool InCategory(const QMessageLogContext& context, const char* category) {
    if (!context.category) return false;
    const std::size_t length = std::strlen(category);
    return std::strncmp(context.category, category, length) == 0 &&
           (context.category[length] == '\0' || context.category[length] == '.');
}

}  // namespace host::qt
