// SPDX-License-Identifier: MIT
#pragma once
// Small stand-ins for the lost-round picture files, laid out the way the game
// finds them: <app>/bin next to <app>/share/tumblewick.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <string>

#include "tumblewick/picture_names.h"

// A BMP header with the given size: the simulated backend reads no further
// into the program's own pictures.
inline bool WriteBmpHeader(const QString& path, int width, int height) {
    QByteArray header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    qToLittleEndian<qint32>(54, header.data() + 10);
    qToLittleEndian<qint32>(40, header.data() + 14);
    qToLittleEndian<qint32>(width, header.data() + 18);
    qToLittleEndian<qint32>(height, header.data() + 22);
    qToLittleEndian<qint16>(1, header.data() + 26);
    qToLittleEndian<qint16>(24, header.data() + 28);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size();
}

// A whole 24-bit BMP of the given size, every pixel black: both backends
// check that a lost-round picture's pixel data is all there.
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
    // A picture's path as the game names it: the folder beside bin, with no "bin/.." in it.
    std::string file(const char* name) const { return (folder() + "/" + name).toStdString(); }

    PictureFolderFixture() {
        QDir(root.path()).mkpath("bin");
        QDir(root.path()).mkpath("share/tumblewick");
        for (const char* name : tumblewick::pictures::kLostRoundPictures)
            WriteBlankBmp(folder() + "/" + name, 69, 110);
    }
};
