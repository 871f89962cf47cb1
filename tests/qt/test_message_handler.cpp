// SPDX-License-Identifier: MIT
// The program's one Qt message handler: the newest filter hears a message
// first and the first that takes it ends its way; what none takes reaches
// the handler that was there before; and with the last filter gone, that
// handler is Qt's own again.
#include <QLoggingCategory>
#include <QtTest>

#include "host/qt/messages/message_handler.h"

namespace {

QStringList heard;  // what reached the handler that was there before

void Outer(QtMsgType, const QMessageLogContext&, const QString& message) { heard << message; }

Q_LOGGING_CATEGORY(platform, "qt.qpa")
Q_LOGGING_CATEGORY(platformXcb, "qt.qpa.xcb")
Q_LOGGING_CATEGORY(notPlatform, "qt.qpabc")

// A filter that notes what it hears as "name:message" and takes what `takes` says.
host::qt::MessageFilter Noting(QStringList& log, const QString& name, std::function<bool(const QString&)> takes) {
    return [&log, name, takes](QtMsgType, const QMessageLogContext&, const QString& message) {
        log << name + QLatin1Char(':') + message;
        return takes(message);
    };
}

}  // namespace

class MessageHandlerTest : public QObject {
    Q_OBJECT
    QtMessageHandler before_ = nullptr;

private slots:
    void init() {
        heard.clear();
        before_ = qInstallMessageHandler(Outer);
    }
    void cleanup() { qInstallMessageHandler(before_); }

    void newestFirstAndTheFirstToTakeItEndsItsWay() {
        QStringList log;
        {
            host::qt::MessageFilterScope older(Noting(log, "older", [](const QString& m) { return m == "a"; }));
            host::qt::MessageFilterScope newer(Noting(log, "newer", [](const QString& m) { return m == "b"; }));
            qWarning("a");
            qWarning("b");
            qWarning("c");
        }
        QCOMPARE(log, (QStringList{"newer:a", "older:a", "newer:b", "newer:c", "older:c"}));
        QCOMPARE(heard, QStringList{"c"});
    }

    void aFilterGoneHearsNoMore() {
        QStringList log;
        host::qt::MessageFilterScope staying(Noting(log, "staying", [](const QString&) { return false; }));
        {
            host::qt::MessageFilterScope going(Noting(log, "going", [](const QString&) { return true; }));
            qWarning("while both stand");
        }
        qWarning("after one went");
        QCOMPARE(log, (QStringList{"going:while both stand", "staying:after one went"}));
        QCOMPARE(heard, QStringList{"after one went"});
    }

    void theLastGoneLeavesTheHandlerAsItWas() {
        {
            host::qt::MessageFilterScope only(
                [](QtMsgType, const QMessageLogContext&, const QString&) { return true; });
        }
        // Put back as it was: the handler now installed is Outer itself.
        const QtMessageHandler now = qInstallMessageHandler(Outer);
        QCOMPARE(reinterpret_cast<void*>(now), reinterpret_cast<void*>(&Outer));
        qWarning("heard directly");
        QCOMPARE(heard, QStringList{"heard directly"});
    }

    void categoriesHoldTheirOwnChildrenOnly() {
        QList<bool> in;
        host::qt::MessageFilterScope looking([&in](QtMsgType, const QMessageLogContext& context, const QString&) {
            in << host::qt::InCategory(context, "qt.qpa");
            return true;
        });
        qCWarning(platform) << "the category itself";
        qCWarning(platformXcb) << "one under it";
        qCWarning(notPlatform) << "a name that only starts the same";
        qWarning("the default category");
        QCOMPARE(in, (QList<bool>{true, true, false, false}));
    }
};

QTEST_GUILESS_MAIN(MessageHandlerTest)
#include "test_message_handler.moc"
