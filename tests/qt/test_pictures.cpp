// SPDX-License-Identifier: MIT
// Pictures through the Qt backend: the ones built in, read once; files read
// while the game runs, and what a file that cannot be read gives back.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "host/qt/qt_backend.h"

namespace {

const QImage& NativeOf(const host::Picture& picture) {
    return *std::static_pointer_cast<const QImage>(picture.native);
}

}  // namespace

Q_DECLARE_METATYPE(host::DesignPicture)

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void aFileThatCannotBeRead_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");  // written first, unless null
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "lost1.bmp" << QByteArray() << "no such file";
        QTest::newRow("a folder") << "." << QByteArray() << "not a regular file (a folder)";
        QTest::newRow("empty") << "lost2.bmp" << QByteArray("") << "empty file";
        QTest::newRow("text, not a bitmap") << "lost3.bmp" << QByteArray("not a picture\n") << "not a BMP picture";
        QTest::newRow("a bitmap cut short") << "lost4.bmp" << QByteArray("BM\x46\x00\x00\x00", 6) << "truncated: the file ends inside the header";
    }
    void aFileThatCannotBeRead() {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(name);
        if (!contents.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        host::qt::QtBackend backend;
        std::string error;
        const host::Picture picture = backend.LoadPictureFile(path.toStdString(), &error);
        QVERIFY(picture.IsEmpty());
        QVERIFY(!picture.native);
        QCOMPARE(QString::fromStdString(error), reason);
    }

    void aBitmapFileIsReadWhole() {
        QTemporaryDir folder;
        QImage written(5, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) written.setPixel(x, y, qRgb(40 * x, 80 * y, 255 - 40 * x));
        const QString path = folder.filePath("lost1.bmp");
        QVERIFY(written.save(path, "BMP"));

        host::qt::QtBackend backend;
        std::string error;
        const host::Picture picture = backend.LoadPictureFile(path.toStdString(), &error);
        QCOMPARE(picture.widthPixels, 5);
        QCOMPARE(picture.heightPixels, 3);
        QCOMPARE(QString::fromStdString(picture.source), path);
        QVERIFY(picture.native);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) QCOMPARE(NativeOf(picture).pixel(x, y), written.pixel(x, y));
    }

    void builtInPictures_data() {
        QTest::addColumn<host::DesignPicture>("which");
        QTest::addColumn<QString>("resource");
        QTest::newRow("the man") << host::DesignPicture::Man << ":/pictures/man.bmp";
        QTest::newRow("a closed bin") << host::DesignPicture::ClosedBin << ":/pictures/closed_bin.bmp";
        QTest::newRow("the open bin") << host::DesignPicture::OpenBin << ":/pictures/open_bin.bmp";
    }
    void builtInPictures() {
        QFETCH(host::DesignPicture, which);
        QFETCH(QString, resource);
        const QImage expected(resource);
        QVERIFY2(!expected.isNull(), "the program carries the picture");
        host::qt::QtBackend backend;
        const host::Picture first = backend.DesignPictureOf(which);
        const host::Picture again = backend.DesignPictureOf(which);
        QCOMPARE(first.widthPixels, expected.width());
        QCOMPARE(first.heightPixels, expected.height());
        QCOMPARE(QString::fromStdString(first.source), resource);
        QCOMPARE(NativeOf(first), expected.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(again.native.get(), first.native.get());  // read once, shared after
    }

    void noBuiltInPicture() {
        host::qt::QtBackend backend;
        QVERIFY(backend.DesignPictureOf(host::DesignPicture::None).IsEmpty());
    }
};

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
