// SPDX-License-Identifier: MIT
// The program's one Qt message handler: the newest filter hears a message
// first and the first that takes it ends its way; what none takes reaches
// the handler that was there before; and with the last filter gone, that
// handler is Qt's own again. And the filter that keeps the compositor's
// slips Qt recovers from off the terminal takes those alone.
#include <QLoggingCategory>
#include <QtTest>

#include "host/qt/messages/compositor_slips_quiet.h"
#include "host/qt/messages/message_handler.h"

namespace {

QStringList heard;  // what reached the handler that was there before

void Outer(QtMsgType, const QMessageLogContext&, const QString& message) { heard << message; }

Q_LOGGING_CATEGORY(platform, "qt.qpa")
Q_LOGGING_CATEGORY(platformXcb, "qt.qpa.xcb")
Q_LOGGING_CATEGORY(notPlatform, "qt.qpabc")
Q_LOGGING_CATEGORY(wayland, "qt.qpa.wayland")
Q_LOGGING_CATEGORY(xcb, "qt.qpa.xcb")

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

    // What Qt's Wayland platform says when the compositor sends it a
    // keyboard leave for a window that does not have the keyboard, as Qt
    // 6.4 and 6.8 word it; and what only looks like it.
    void compositorSlipsAloneKeptQuiet_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("kept");
        const QString leave = QStringLiteral(
            "Ignoring unexpected wl_keyboard.leave event. wl_surface argument does not match the current focus This "
            "is most likely a compositor bug");
        QTest::newRow("a keyboard leave out of order") << "qt.qpa.wayland" << int(QtWarningMsg) << leave << true;
        QTest::newRow("the same words from X11's platform") << "qt.qpa.xcb" << int(QtWarningMsg) << leave << false;
        QTest::newRow("the same words in the default category") << "" << int(QtWarningMsg) << leave << false;
        QTest::newRow("the same words, critical") << "qt.qpa.wayland" << int(QtCriticalMsg) << leave << false;
        QTest::newRow("another word of the Wayland platform")
            << "qt.qpa.wayland" << int(QtWarningMsg) << "Unexpected wl_keyboard.enter event. Keyboard already has focus"
            << false;
        QTest::newRow("the compositor gone")
            << "" << int(QtWarningMsg) << "The Wayland connection broke. Did the Wayland compositor die?" << false;
    }
    void compositorSlipsAloneKeptQuiet() {
        QFETCH(QString, category);
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(bool, kept);
        {
            host::qt::CompositorSlipsQuiet quiet;
            const QLoggingCategory& from = category == "qt.qpa.wayland" ? wayland()
                                           : category == "qt.qpa.xcb"   ? xcb()
                                                                        : *QLoggingCategory::defaultCategory();
            if (type == QtCriticalMsg)
                qCCritical(from).noquote() << message;
            else
                qCWarning(from).noquote() << message;
        }
        QCOMPARE(heard, kept ? QStringList{} : QStringList{message});
    }
};

QTEST_GUILESS_MAIN(MessageHandlerTest)
#include "test_message_handler.moc"
