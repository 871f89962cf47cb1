// SPDX-License-Identifier: MIT
// Pictures through the Qt backend: the ones built in, read once; files read
// while the game runs, and what a file that cannot be read gives back.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "host/qt/backend/qt_backend.h"
#include "tumblewick/picture_names.h"

namespace {

// Loads pictures through QtBackend and checks both what comes back and what is said when nothing
// does. LoadPictureFile is tried on files written into a temporary folder, LoadDesignPicture on
// the pictures built into the program as Qt resources. A failed load gives an empty Picture and a
// reason in the error string; a good one gives size, source and native pixels. This helper
// dereferences native, so it may be used only on a picture that loaded.
const QImage& NativeOf(const host::Picture& picture) { return picture.native->image; }

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void aFileThatCannotBeRead_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");  // written first, unless null
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "lost1.bmp" << QByteArray() << "no such file";
        // The path becomes the temporary folder itself, which exists but is no file.
        QTest::newRow("a folder") << "." << QByteArray() << "not a regular file (a folder)";
        // QByteArray("") is empty but not null, so a file of no bytes is written; the default-made
        // QByteArray() above is null and leaves the file missing.
        QTest::newRow("empty") << "lost2.bmp" << QByteArray("") << "empty file";
        QTest::newRow("text, not a bitmap") << "lost3.bmp" << QByteArray("not a picture\n") << "not a BMP picture";
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end. The data begins with BM as a bitmap does, then stops after 6 bytes, short of the
        // 14-byte file header.
        QTest::newRow("a bitmap cut short")
            << "lost4.bmp" << QByteArray("BM\x46\x00\x00\x00", 6) << "truncated: the file ends inside the header";
    }
    void aFileThatCannotBeRead() {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(name);
        // Must ask isNull and not isEmpty, or the empty file would never be made and its row would
        // report a missing one.
        if (!contents.isNull()) {
            // The file is closed at the end of this block, so its bytes are on disk before the
            // backend reads it.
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
        // Red depends on the column and green on the row, so all 15 pixels differ and a picture
        // read upside down, mirrored or with red and blue swapped would fail. Pixel (4,2), for
        // example, is (160,160,95).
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
        namespace pictures = tumblewick::pictures;
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("resource");
        QTest::newRow("the man") << QByteArray(pictures::man) << ":/pictures/man.bmp";
        QTest::newRow("a closed bin") << QByteArray(pictures::closed_bin) << ":/pictures/closed_bin.bmp";
        QTest::newRow("the open bin") << QByteArray(pictures::open_bin) << ":/pictures/open_bin.bmp";
    }
    void builtInPictures() {
        QFETCH(QByteArray, name);
        QFETCH(QString, resource);
        // Qt reads the resource directly here, which gives a result to compare with that does not
        // pass through the backend.
        const QImage expected(resource);
        QVERIFY2(!expected.isNull(), "the program carries the picture");
        host::qt::QtBackend backend;
        std::string error;
        // Both calls share one error string, so the check after them covers the second load as
        // well.
        const host::Picture first = backend.LoadDesignPicture(name.toStdString(), &error);
        const host::Picture again = backend.LoadDesignPicture(name.toStdString(), &error);
        QVERIFY2(error.empty(), error.c_str());
        QCOMPARE(first.widthPixels, expected.width());
        QCOMPARE(first.heightPixels, expected.height());
        QCOMPARE(QString::fromStdString(first.source), resource);
        // The backend's pixels are expected in RGB32, and images in different formats do not
        // compare equal, so the expected one is converted first.
        QCOMPARE(NativeOf(first), expected.convertToFormat(QImage::Format_RGB32));
        // Compares addresses, not pixels. Both pictures are still held, so equal addresses mean
        // one shared object and not a second copy.
        QCOMPARE(again.native.get(), first.native.get());  // read once, shared after
    }

    void pictureTheProgramLacksIsEmptyWithAReason() {
        host::qt::QtBackend backend;
        std::string error;
        QVERIFY(backend.LoadDesignPicture("no_such_picture.bmp", &error).IsEmpty());
        // Only the resource path is looked for, so the rest of the wording may change without
        // breaking this.
        QVERIFY2(error.find(":/pictures/no_such_picture.bmp") != std::string::npos, error.c_str());
    }
};

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
