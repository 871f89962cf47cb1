// SPDX-License-Identifier: MIT
#pragma once
// Small stand-ins for the lost-round picture files, laid out the way the game
// finds them: <app>/bin next to <app>/share/tumblewick.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "support/bmp_maker.h"
#include "tumblewick/picture_names.h"

// A BMP header with the given size: the simulated backend reads no further
// into the program's own pictures.
inline bool WriteBmpHeader(const QString& path, int width, int height) {
    const QByteArray header = MakeBmp({.width = width, .height = height, .pixels = QByteArray(""), .keep = 54});
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size();
}

// A whole 24-bit BMP of the given size, every pixel black: both backends
// check that a lost-round picture's pixel data is all there.
inline bool WriteBlankBmp(const QString& path, int width, int height) {
    const QByteArray file =
        MakeBmp({.width = width, .height = height, .pixels = QByteArray(BmpRowBytes(width, 24) * height, '\0')});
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
        for (const char* name : tumblewick::pictures::kLostRoundPictures) WriteBlankBmp(folder() + "/" + name, 69, 110);
    }
};
