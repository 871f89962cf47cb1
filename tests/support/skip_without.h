// SPDX-License-Identifier: MIT
#pragma once
// In initTestCase: skip the whole program, naming what is missing, when a
// tool it drives is not installed. CTest shows such a program as skipped.
#include <QStringList>
#include <QTest>

#define SKIP_WITHOUT(missingTools)                                                                           \
    do {                                                                                                     \
        const QStringList missing_ = (missingTools);                                                         \
        if (!missing_.isEmpty())                                                                             \
            QSKIP(qPrintable(QStringLiteral("these tests need %1 (scripts/install-deps test installs them)") \
                                 .arg(missing_.join(QStringLiteral(", ")))));                                \
    } while (false)
