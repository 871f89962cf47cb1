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

// A BMP header with the given size; the simulated backend reads no further.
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

struct PictureFolderFixture {
    QTemporaryDir root;
    std::string appPath() const { return (root.path() + "/bin").toStdString(); }
    QString folder() const { return root.path() + "/share/tumblewick"; }
    std::string file(const char* name) const { return appPath() + "/../share/tumblewick/" + name; }

    PictureFolderFixture() {
        QDir(root.path()).mkpath("bin");
        QDir(root.path()).mkpath("share/tumblewick");
        for (const char* name : tumblewick::pictures::kLostRoundPictures)
            WriteBmpHeader(folder() + "/" + name, 69, 110);
    }
};
