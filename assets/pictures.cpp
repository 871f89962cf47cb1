// SPDX-License-Identifier: MIT
#include "tumblewick/pictures.h"

#include <QFile>

namespace tumblewick::pictures {

// Looks up each design picture's resource path in turn and stops at the first one missing.
bool DesignPicturesPresent() {
    for (const char* path : {kMan, kClosedBin, kOpenBin})
        if (!QFile::exists(QString::fromLatin1(path))) return false;
    return true;
}

}  // namespace tumblewick::pictures
