// SPDX-License-Identifier: MIT
#pragma once

// The public BMP suite, where it lies beside the project: its folders g
// (good files), q (questionable) and b (bad). Tests that walk it skip when it
// is not there.

#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#ifndef TALVENIK_BMPSUITE_DIR
#error "TALVENIK_BMPSUITE_DIR must name the BMP suite's folder"
#endif

inline QString BmpSuiteDir() {
    return QString::fromUtf8(TALVENIK_BMPSUITE_DIR);
}

// The .bmp files of one of the suite's folders, by name.
inline QStringList BmpSuiteFiles(const char* group) {
    QStringList out;
    const QDir dir(BmpSuiteDir() + QLatin1Char('/') + QLatin1String(group));
    for (const QString& name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

#define SKIP_WITHOUT_BMP_SUITE()                                                                   \
    do {                                                                                           \
        if (!QDir(BmpSuiteDir()).exists()) {                                                       \
            GTEST_SKIP() << "BMP suite not found at " << TALVENIK_BMPSUITE_DIR;                    \
        }                                                                                          \
    } while (false)
