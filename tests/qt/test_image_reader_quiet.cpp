// SPDX-License-Identifier: MIT
// While a picture is read, what Qt's image reader says is kept for the
// game's one line instead of reaching stderr; everything else still goes
// where it went before, and once the read is over the reader is heard again.
#include <QLoggingCategory>
#include <QtTest>

#include "host/qt/messages/image_reader_quiet.h"

namespace {

QStringList heard;  // what got past to the handler that was there before

void Outer(QtMsgType, const QMessageLogContext& context, const QString& message) {
    heard << QStringLiteral("%1: %2").arg(QString::fromLatin1(context.category ? context.category : "?"), message);
}

Q_LOGGING_CATEGORY(imageIo, "qt.gui.imageio")
Q_LOGGING_CATEGORY(imageIoJpeg, "qt.gui.imageio.jpeg")
Q_LOGGING_CATEGORY(platform, "qt.qpa.xcb")

}  // namespace

class ImageReaderQuietTest : public QObject {
    Q_OBJECT
    QtMessageHandler before_ = nullptr;

private slots:
    void init() {
        heard.clear();
        before_ = qInstallMessageHandler(Outer);
    }
    void cleanup() { qInstallMessageHandler(before_); }

    void readerMessagesAreKeptOthersPassOn() {
        QString said;
        {
            host::qt::ImageReaderQuiet quiet;
            qCWarning(imageIo) << "QImageIOHandler: Rejecting image as it exceeds the current allocation limit";
            qCWarning(imageIoJpeg) << "libjpeg says\nsomething on two lines";
            qCWarning(platform) << "not about pictures";
            qWarning("nor is this");
            said = quiet.Said();
        }
        QCOMPARE(said, QStringLiteral("QImageIOHandler: Rejecting image as it exceeds the current allocation limit; "
                                      "libjpeg says something on two lines"));
        QCOMPARE(heard, (QStringList{QStringLiteral("qt.qpa.xcb: not about pictures"),
                                     QStringLiteral("default: nor is this")}));
    }

    void afterTheReadTheReaderIsHeardAgain() {
        { host::qt::ImageReaderQuiet quiet; }
        qCWarning(imageIo) << "heard";
        QCOMPARE(heard, QStringList{QStringLiteral("qt.gui.imageio: heard")});
    }
};

QTEST_GUILESS_MAIN(ImageReaderQuietTest)
#include "test_image_reader_quiet.moc"
