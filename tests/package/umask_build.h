// SPDX-License-Identifier: MIT
#pragma once
// The packages package.umask_builds leaves behind for the tests that check
// and install one (it builds the same package under two umasks).
#include <QDir>
#include <QString>
#include <QStringList>

namespace packagetest {

struct BuiltPackage {
    QString deb;      // the package's path; empty when there is none
    QString skipped;  // why there is none, when package.umask_builds made none (it says why itself)
    QString error;    // why there is none, when it left other than one package
};

// The one package package.umask_builds built under `umask` ("077", "002").
inline BuiltPackage PackageFromUmaskBuilds(const QString& umask) {
    BuiltPackage built;
    const QDir builds(QStringLiteral(TUMBLEWICK_UMASK_BUILDS_DIR "/umask-") + umask);
    if (!builds.exists()) {
        built.skipped = QStringLiteral("package.umask_builds made no package in ") + builds.path();
        return built;
    }
    const QStringList debs = builds.entryList({QStringLiteral("*.deb")}, QDir::Files);
    if (debs.size() != 1) {
        built.error = QStringLiteral("package.umask_builds left [%1] in %2, not one package; run it first")
                          .arg(debs.join(QStringLiteral(", ")), builds.path());
        return built;
    }
    built.deb = builds.filePath(debs.first());
    return built;
}

}  // namespace packagetest
