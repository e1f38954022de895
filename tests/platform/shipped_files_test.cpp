// SPDX-License-Identifier: MIT
// Where the shipped release notes and help page are read from: the folder the
// program runs in when it has an entry of the name, else the installed data
// folder, else nowhere (the name itself, which is then missing).

#include "platform/shipped_files.h"

#include "tests/support/file_bytes.h"
#include "tests/support/working_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using talvenik::InstalledDataFolder;
using talvenik::SetInstalledDataFolder;
using talvenik::ShippedFile;

// An entry of the name, made at the path; or none.
using Entry = std::function<bool(const QString& path)>;
const Entry kNone = [](const QString&) { return true; };
const Entry kFile = [](const QString& p) { return WriteBytes(p, "x"); };
const Entry kFolder = [](const QString& p) { return QDir().mkdir(p); };
const Entry kDanglingLink = [](const QString& p) { return QFile::link("/nonexistent/x", p); };

TEST(ShippedFile, TheFoldersOwnEntryWinsElseTheInstalledOne) {
    const struct {
        const char* label;
        Entry here;      // in the folder the program runs in
        Entry installed; // in the data folder
        bool fromInstalled;
    } cases[] = {
        {"own file", kFile, kFile, false},
        {"own folder", kFolder, kFile, false},
        {"own dangling link", kDanglingLink, kFile, false},
        {"installed file", kNone, kFile, true},
        {"installed folder", kNone, kFolder, true},
        {"installed dangling link", kNone, kDanglingLink, true},
        {"neither", kNone, kNone, false},
    };
    struct Restore {
        ~Restore() { SetInstalledDataFolder(before); }
        QString before = InstalledDataFolder();
    } restore;
    for (const auto& c : cases) {
        for (const char* name : {talvenik::kReleaseNotesFileName, talvenik::kHelpPageFileName}) {
            SCOPED_TRACE(std::string(c.label) + " " + name);
            WorkingFolder here;
            QTemporaryDir data;
            ASSERT_TRUE(here.isValid() && data.isValid());
            ASSERT_TRUE(c.here(QLatin1String(name)));
            ASSERT_TRUE(c.installed(data.filePath(QLatin1String(name))));
            SetInstalledDataFolder(data.path());
            EXPECT_EQ(ShippedFile(QLatin1String(name)),
                      c.fromInstalled ? data.filePath(QLatin1String(name)) : QLatin1String(name));
            // Without a data folder there is only the folder's own.
            SetInstalledDataFolder(QString());
            EXPECT_EQ(ShippedFile(QLatin1String(name)), QLatin1String(name));
        }
    }
}

} // namespace
