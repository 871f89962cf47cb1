// SPDX-License-Identifier: MIT
#pragma once
// Small stand-ins for the lost-round picture files, laid out the way the game
// finds them: <app>/bin next to <app>/share/tumblewick.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <string>

// A whole 24-bit BMP of the given size, every pixel black: the backends
// check that all the pixel data is there before they take a picture.
inline bool WriteBlankBmp(const QString& path, int width, int height) {
    const qint32 rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray file(54 + rowBytes * height, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<qint32>(file.size(), file.data() + 2);
    qToLittleEndian<qint32>(54, file.data() + 10);
    qToLittleEndian<qint32>(40, file.data() + 14);
    qToLittleEndian<qint32>(width, file.data() + 18);
    qToLittleEndian<qint32>(height, file.data() + 22);
    qToLittleEndian<qint16>(1, file.data() + 26);
    qToLittleEndian<qint16>(24, file.data() + 28);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

struct PictureFolderFixture {
    QTemporaryDir root;
    std::string appPath() const { return (root.path() + "/bin").toStdString(); }
    QString folder() const { return root.path() + "/share/tumblewick"; }
    std::string file(const char* name) const { return appPath() + "/../share/tumblewick/" + name; }

    PictureFolderFixture() {
        QDir(root.path()).mkpath("bin");
        QDir(root.path()).mkpath("share/tumblewick");
        WriteBlankBmp(folder() + "/dancing.bmp", 69, 110);
        WriteBlankBmp(folder() + "/dancing2.bmp", 69, 110);
    }
};
