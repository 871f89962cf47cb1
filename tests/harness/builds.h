// SPDX-License-Identifier: MIT
#pragma once
// The game as this tree built it, and an installed copy of it: the
// programs a desk starts.
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace harness {

// Where the build put the game and its pictures (given at compile time).
QString BuiltProgram();
QString BuildDir();
QString PictureDir();  // all five pictures as the build drew them

// The game installed by `cmake --install` into a private prefix, removed
// with this object.
class InstalledCopy {
public:
    bool Install(QString* error);
    QString Prefix() const { return prefix_.path(); }
    QString Program() const { return prefix_.path() + QStringLiteral("/bin/tumblewick"); }
    QString PictureDir() const { return prefix_.path() + QStringLiteral("/share/tumblewick"); }

private:
    QTemporaryDir prefix_;
};

}  // namespace harness
