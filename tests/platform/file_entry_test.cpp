// SPDX-License-Identifier: MIT
#include "platform/file_entry.h"

#include "tests/support/current_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Makes a file, a folder and a dangling link in a temporary folder, then checks which names
// FileEntryExists finds from inside it and after leaving it.
TEST(FileEntry, AnyEntryOfTheNameCounts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after dir, so it is destroyed first, while the temporary folder still exists.
    CurrentFolder current;
    ASSERT_TRUE(current.Enter(dir.path()));
    QFile file(QStringLiteral("about.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("TALVENIK.INI")));
    // The target comes first, and nothing called "nowhere" is ever made.
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), QStringLiteral("dangling")));

    // "about.txt/x" uses a plain file as a folder, so it must be false.
    struct Case {
        QString name;
        bool exists;
    } cases[] = {
        {QStringLiteral("about.txt"), true},
        {dir.filePath(QStringLiteral("about.txt")), true},
        {QStringLiteral("TALVENIK.INI"), true}, // a folder
        {QStringLiteral("dangling"), true},     // a link to nothing is still an entry
        {QStringLiteral("manual.htm"), false},
        {QStringLiteral("about.txt/x"), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talvenik::FileEntryExists(c.name), c.exists) << c.name.toStdString();

    // The file still exists in dir, so only the change of folder turns the answer to false.
    ASSERT_TRUE(current.Enter(current.previous()));
    EXPECT_FALSE(talvenik::FileEntryExists(QStringLiteral("about.txt"))); // relative to the new one
}
