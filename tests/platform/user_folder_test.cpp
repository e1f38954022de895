// SPDX-License-Identifier: MIT
// The per-user folder: where it lies, that it holds the player's own files
// only (nothing of the installed data folder is copied into it), every way
// setting it up can fail (the program stays where it was started), and the
// real program started as the desktop entry starts it, from a fake install
// tree.

#include "platform/user_folder.h"

#include "tests/support/child_process.h"
#include "tests/support/current_folder.h"
#include "tests/support/environment_guard.h"
#include "tests/support/file_bytes.h"
#include "tests/support/forked_child.h"
#include "tests/support/virtual_x.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef TALVENIK_PROGRAM
#error "TALVENIK_PROGRAM must name the program"
#endif

namespace {

QStringList Entries(const QString& folder) {
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot);
    entries.sort();
    return entries;
}

// The names in a folder as the system spells them, sorted.
std::vector<std::string> RawEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
}

// Release notes as the about box reads them: code page 932 with CR LF, a
// trail byte 0x5C ("ソ" is 83 5C), a lone LF, a NUL and no final line end, so
// that any text-mode or re-encoding copy shows.
const QByteArray kShippedAbout("TALVENIK 0.4a\r\n\x83\x5C\x83\x74\x83\x67\r\n\n\tx\0y\x81\x40z",
                               31);
const QByteArray kShippedManual("<!DOCTYPE html>\n<html lang=\"ja\"><p>\xe3\x83\x98</p></html>\n");

TEST(UserFolderPath, FollowsXdgConfigHomeAndFallsBackToTheHomeFolder) {
    const EnvironmentGuard guard({"HOME", "XDG_CONFIG_HOME"});
    const struct {
        const char* label;
        std::optional<QByteArray> home;
        std::optional<QByteArray> configHome;
        QString folder;
    } cases[] = {
        {"XDG_CONFIG_HOME", "/home/ann", "/srv/conf", "/srv/conf/talvenik"},
        {"trailing separator", "/home/ann", "/srv/conf/", "/srv/conf/talvenik"},
        {"unset", "/home/ann", std::nullopt, "/home/ann/.config/talvenik"},
        {"empty", "/home/ann", "", "/home/ann/.config/talvenik"},
        {"relative, to be ignored", "/home/ann", "conf", "/home/ann/.config/talvenik"},
        {"no HOME needed", std::nullopt, "/srv/conf", "/srv/conf/talvenik"},
        {"no home at all", std::nullopt, std::nullopt, ""},
        {"empty home", "", "", ""},
        {"relative everything", "home", "conf", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.home)
            qputenv("HOME", *c.home);
        else
            qunsetenv("HOME");
        if (c.configHome)
            qputenv("XDG_CONFIG_HOME", *c.configHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(talvenik::UserFolderPath().toStdString(), c.folder.toStdString());
    }
}

// The folder is spelt as the environment spells it: a home or config folder
// whose name is no UTF-8, or is code page 932, is not turned into text.
TEST(UserFolderPath, KeepsTheEnvironmentsBytes) {
    const EnvironmentGuard guard({"HOME", "XDG_CONFIG_HOME"});
    const struct {
        const char* label;
        QByteArray home;
        std::optional<QByteArray> configHome;
        QByteArray folder;
    } cases[] = {
        {"config home", "/home/ann", "/srv/c\xff\xfe", "/srv/c\xff\xfe/talvenik"},
        {"home", "/home/\x83\x5c\x83\x74", std::nullopt, "/home/\x83\x5c\x83\x74/.config/talvenik"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        qputenv("HOME", c.home);
        if (c.configHome)
            qputenv("XDG_CONFIG_HOME", *c.configHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(talvenik::UserFolderBytes().toHex().toStdString(),
                  c.folder.toHex().toStdString());
    }
}

// A fake installed data folder with the release notes and the help page, a
// config home that does not exist yet (as on a fresh account) and a folder
// the program was started in.
class UserFolderSetUp : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_start = m_root.filePath("start");
        m_shipped = m_root.filePath("prefix/share/talvenik");
        m_folder = m_root.filePath("home/.config/talvenik");
        ASSERT_TRUE(QDir().mkpath(m_start) && QDir().mkpath(m_shipped));
        ASSERT_TRUE(WriteBytes(m_shipped + "/about.txt", kShippedAbout));
        ASSERT_TRUE(WriteBytes(m_shipped + "/manual.htm", kShippedManual));
        ASSERT_TRUE(m_current.Enter(m_start));
    }

    QString in(const char* name) const { return m_folder + "/" + name; }
    static QString currentPath() { return QFileInfo(QDir::currentPath()).canonicalFilePath(); }
    QString canonical(const QString& path) const { return QFileInfo(path).canonicalFilePath(); }

    QTemporaryDir m_root;
    QString m_start, m_shipped, m_folder;
    CurrentFolder m_current;
};

TEST_F(UserFolderSetUp, FirstStartCreatesAnEmptyFolderAndEntersIt) {
    ASSERT_TRUE(talvenik::EnterUserFolder(QFile::encodeName(m_folder)));
    EXPECT_EQ(currentPath(), canonical(m_folder));
    // The installed help page and release notes stay where they are.
    EXPECT_EQ(Entries(m_folder), QStringList());
    EXPECT_EQ(Entries(m_start), QStringList());

    // The next start finds everything in place and changes nothing.
    ASSERT_TRUE(QDir::setCurrent(m_start));
    ASSERT_TRUE(WriteBytes(in("TALVENIK.INI"), "[TALVENIK]\r\nNAME=Alice\r\n"));
    ASSERT_TRUE(talvenik::EnterUserFolder(QFile::encodeName(m_folder)));
    EXPECT_EQ(currentPath(), canonical(m_folder));
    EXPECT_EQ(Entries(m_folder), QStringList({"TALVENIK.INI"}));
    EXPECT_EQ(ReadBytes(in("TALVENIK.INI")), "[TALVENIK]\r\nNAME=Alice\r\n");
    EXPECT_EQ(Entries(m_shipped), QStringList({"about.txt", "manual.htm"}));
}

TEST_F(UserFolderSetUp, AFolderNameKeepsItsBytes) {
    const std::string root = QFile::encodeName(m_root.path()).toStdString();
    const std::string folder = root + "/c\xff\xfe\x83\x5c/talvenik";
    ASSERT_TRUE(talvenik::EnterUserFolder(QByteArray::fromStdString(folder)));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder));
    // Nothing went to a folder spelt otherwise.
    EXPECT_EQ(RawEntries(root), std::vector<std::string>({"c\xff\xfe\x83\x5c", "prefix", "start"}));
    EXPECT_EQ(RawEntries(folder), std::vector<std::string>());
    ASSERT_TRUE(QDir::setCurrent(m_start));
    std::filesystem::remove_all(root + "/c\xff\xfe\x83\x5c");
}

// Whatever the folder holds, under the shipped names too, is the player's:
// it stays as it is, and nothing joins it.
TEST_F(UserFolderSetUp, ThePlayersOwnFilesAreLeftAsTheyAre) {
    const struct {
        const char* label;
        std::function<bool(const QString&)> make; // makes the entry at the path
        std::function<bool(const QString&)> unchanged;
    } kinds[] = {
        {"edited file", [](const QString& p) { return WriteBytes(p, "mine\r\n"); },
         [](const QString& p) { return ReadBytes(p) == "mine\r\n"; }},
        {"empty file", [](const QString& p) { return WriteBytes(p, ""); },
         [](const QString& p) { return QFileInfo(p).isFile() && QFileInfo(p).size() == 0; }},
        {"folder", [](const QString& p) { return QDir().mkdir(p); },
         [](const QString& p) { return QFileInfo(p).isDir() && Entries(p).isEmpty(); }},
        {"dangling link", [](const QString& p) { return QFile::link("/nonexistent/x", p); },
         [](const QString& p) {
             return QFileInfo(p).isSymLink() && QFileInfo(p).symLinkTarget() == "/nonexistent/x";
         }},
    };
    for (const auto& kind : kinds) {
        for (const char* name : {"about.txt", "manual.htm"}) {
            SCOPED_TRACE(std::string(kind.label) + " " + name);
            ASSERT_TRUE(QDir(m_folder).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(m_folder));
            ASSERT_TRUE(kind.make(in(name)));
            ASSERT_TRUE(QDir::setCurrent(m_start));

            ASSERT_TRUE(talvenik::EnterUserFolder(QFile::encodeName(m_folder)));
            EXPECT_TRUE(kind.unchanged(in(name)));
            EXPECT_EQ(Entries(m_folder), QStringList({name}));
            EXPECT_EQ(currentPath(), canonical(m_folder));
        }
    }
}

TEST_F(UserFolderSetUp, AFolderThatCannotBeMadeLeavesTheProgramWhereItStarted) {
    const QString file = m_root.filePath("plain-file");
    ASSERT_TRUE(WriteBytes(file, "x"));
    const struct {
        const char* label;
        QString folder;
    } cases[] = {
        {"no folder", ""},
        {"the folder is a file", file},
        {"its parent is a file", file + "/talvenik"},
        {"deep below a file", file + "/a/b/talvenik"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(talvenik::EnterUserFolder(QFile::encodeName(c.folder)));
        EXPECT_EQ(currentPath(), canonical(m_start));
        EXPECT_EQ(ReadBytes(file), "x");
        EXPECT_EQ(Entries(m_start), QStringList());
    }
}

// Runs body in a child process that cannot override file permissions: as
// root it gives up its privileges first. Returns what body found wrong.
std::string WithoutPrivileges(const QString& root, const std::function<std::string()>& body) {
    const ChildReport child = RunInChild([&]() -> std::string {
        // nobody must reach the fixture's own temporary folder.
        if (::geteuid() == 0 &&
            ::chown(QFile::encodeName(root).constData(), kNobodyUid, kNogroupGid) != 0)
            return "cannot give up root";
        if (!DropRootToNobody())
            return "cannot give up root";
        return body();
    });
    std::string report = child.text;
    if (!WIFEXITED(child.status))
        report += " (the child did not end normally)";
    return report;
}

TEST(UserFolderPermissions, AnUnusableFolderLeavesTheProgramWhereItStarted) {
    const struct {
        const char* label;
        const char* folder; // below the root, which nobody owns in the child
        mode_t parentMode;  // of the config home
        std::optional<mode_t> folderMode;
    } cases[] = {
        {"config home not writable", "config/talvenik", 0555, std::nullopt},
        {"config home not searchable", "config/talvenik", 0666, std::nullopt},
        {"folder not writable", "config/talvenik", 0755, 0555},
        {"folder not searchable", "config/talvenik", 0755, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString start = root.filePath("start");
        const QString shipped = root.filePath("share");
        const QString config = root.filePath("config");
        const QString folder = root.filePath(c.folder);
        ASSERT_TRUE(QDir().mkpath(start) && QDir().mkpath(shipped) && QDir().mkpath(config));
        ASSERT_TRUE(WriteBytes(shipped + "/about.txt", kShippedAbout));
        ASSERT_TRUE(WriteBytes(shipped + "/manual.htm", kShippedManual));
        if (c.folderMode) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(WriteBytes(folder + "/TALVENIK.INI", "[TALVENIK]\r\nNAME=Bob\r\n"));
        }
        // Everything belongs to whoever runs the body; the folder and its
        // file are not made in every case.
        for (const QString& p : {start, shipped, shipped + "/about.txt", shipped + "/manual.htm",
                                 config, folder, folder + "/TALVENIK.INI"}) {
            if (::chown(QFile::encodeName(p).constData(),
                        ::geteuid() == 0 ? kNobodyUid : ::geteuid(),
                        ::geteuid() == 0 ? kNogroupGid : ::getegid()) != 0)
                continue;
        }

        const std::string report = WithoutPrivileges(root.path(), [&]() -> std::string {
            if (c.folderMode && ::chmod(QFile::encodeName(folder).constData(), *c.folderMode) != 0)
                return "cannot set up the folder";
            if (::chmod(QFile::encodeName(config).constData(), c.parentMode) != 0)
                return "cannot set up the config home";
            if (!QDir::setCurrent(start))
                return "cannot enter the start folder";
            const bool entered = talvenik::EnterUserFolder(QFile::encodeName(folder));
            const QString now = QDir::currentPath();
            ::chmod(QFile::encodeName(config).constData(), 0755);
            ::chmod(QFile::encodeName(folder).constData(), 0755);
            std::string wrong;
            if (entered)
                wrong += "entered an unusable folder; ";
            if (QFileInfo(now).canonicalFilePath() != QFileInfo(start).canonicalFilePath())
                wrong += "left the start folder for " + now.toStdString() + "; ";
            const QStringList expected = c.folderMode ? QStringList{"TALVENIK.INI"} : QStringList{};
            if (QFileInfo(folder).exists() && Entries(folder) != expected)
                wrong += "the folder holds " + Entries(folder).join(',').toStdString() + "; ";
            if (!c.folderMode && QFileInfo(folder).exists())
                wrong += "the folder was made; ";
            if (!Entries(start).isEmpty())
                wrong += "something was written where it started; ";
            return wrong;
        });
        ::chmod(QFile::encodeName(config).constData(), 0755);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        EXPECT_EQ(report, "");
    }
}

// --- the program itself, from a fake install tree ---

// prefix/bin/talvenik and prefix/share/talvenik, as cmake --install lays
// them out, a home with a config folder and a folder the desktop starts the
// program in.
class InstalledProgram : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_program = m_root.filePath("prefix/bin/talvenik");
        m_shipped = m_root.filePath("prefix/share/talvenik");
        m_home = m_root.filePath("home");
        m_configHome = m_root.filePath("config");
        m_start = m_root.filePath("start");
        m_runtime = m_root.filePath("runtime");
        for (const QString& folder : {m_root.filePath("prefix/bin"), m_shipped, m_home, m_start})
            ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkdir(m_runtime));
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A copy, not a link: the program finds its data from its own path.
        ASSERT_TRUE(QFile::copy(TALVENIK_PROGRAM, m_program));
        ASSERT_TRUE(WriteBytes(m_shipped + "/about.txt", kShippedAbout));
        ASSERT_TRUE(WriteBytes(m_shipped + "/manual.htm", kShippedManual));
    }

    QString user(const char* name) const { return m_configHome + "/talvenik/" + name; }

    std::unique_ptr<ChildProcess> start(const std::vector<std::string>& arguments,
                                        std::vector<std::pair<std::string, std::string>> env = {}) {
        ChildProcess::Options options;
        options.env = {{"XDG_RUNTIME_DIR", m_runtime.toStdString()},
                       {"HOME", m_home.toStdString()},
                       {"XDG_CONFIG_HOME", m_configHome.toStdString()},
                       {"QT_QPA_PLATFORM", "offscreen"}};
        for (const auto& [name, value] : env) {
            auto same = std::find_if(options.env.begin(), options.env.end(),
                                     [&name = name](const auto& e) { return e.first == name; });
            if (same != options.env.end())
                same->second = value;
            else
                options.env.emplace_back(name, value);
        }
        options.workingDirectory = m_start.toStdString();
        std::vector<std::string> argv{m_program.toStdString()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        auto p = std::make_unique<ChildProcess>(argv, options);
        EXPECT_TRUE(p->started());
        return p;
    }

    // The main window's start-up makes TALVENIK.INI where the program runs.
    static bool WaitForSettingsFile(ChildProcess& p, const QString& path) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (QFileInfo::exists(path))
                return true;
            if (p.waitForExit(0))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    QTemporaryDir m_root;
    QString m_program, m_shipped, m_home, m_configHome, m_start, m_runtime;
};

TEST_F(InstalledProgram, TheDesktopEntrysStartRunsInTheUserFolder) {
    auto p = start({"--user-folder"});
    ASSERT_TRUE(WaitForSettingsFile(*p, user("TALVENIK.INI")));
    // The help page and the release notes are read where they are installed.
    EXPECT_EQ(Entries(m_configHome + "/talvenik"), QStringList({"TALVENIK.INI"}));
    EXPECT_EQ(Entries(m_start), QStringList());
    EXPECT_EQ(Entries(m_home), QStringList());

    // One copy per user, wherever it is started from and however.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--user-folder"}, std::vector<std::string>{}}) {
        auto second = start(arguments);
        ASSERT_TRUE(second->waitForExit(60000)) << "a second copy must end at once";
        EXPECT_TRUE(WIFEXITED(second->status()) && WEXITSTATUS(second->status()) == 0);
    }
    EXPECT_FALSE(p->waitForExit(0));
    EXPECT_EQ(Entries(m_start), QStringList());
}

TEST_F(InstalledProgram, WithoutTheOptionItRunsWhereItIsStarted) {
    const struct {
        const char* label;
        std::vector<std::string> arguments;
        std::vector<std::pair<std::string, std::string>> env;
    } cases[] = {
        {"no arguments", {}, {}},
        {"the toolkit's own options", {"-platform", "offscreen", "-style", "Fusion"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto p = start(c.arguments, c.env);
        ASSERT_TRUE(WaitForSettingsFile(*p, m_start + "/TALVENIK.INI"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(p->waitForExit(0)) << "the program ended";
        EXPECT_FALSE(QFileInfo::exists(m_configHome));
        EXPECT_EQ(Entries(m_home), QStringList());
        EXPECT_EQ(Entries(m_start), QStringList({"TALVENIK.INI"}));
        p->kill(SIGKILL);
        ASSERT_TRUE(p->waitForExit(30000));
        QFile::remove(m_start + "/TALVENIK.INI");
    }
}

// What the program does not know ends it with status 2 before it looks at
// any folder: no window, no settings file, no user folder.
TEST_F(InstalledProgram, UnknownArgumentsEndItWithoutWritingAnything) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--bogus"},
                                                      {"--user-folder", "-x"},
                                                      {"--user-folder=/tmp"},
                                                      {"\xff\xfe"},
                                                      {""}}) {
        SCOPED_TRACE(arguments.front());
        auto p = start(arguments);
        ASSERT_TRUE(p->waitForExit(60000));
        EXPECT_TRUE(WIFEXITED(p->status()));
        EXPECT_EQ(WEXITSTATUS(p->status()), 2);
        EXPECT_FALSE(QFileInfo::exists(m_configHome));
        EXPECT_EQ(Entries(m_home), QStringList());
        EXPECT_EQ(Entries(m_start), QStringList());
    }
}

// A config home whose name is no UTF-8 is where the program runs, spelt as
// the environment spells it.
TEST_F(InstalledProgram, TheUserFolderKeepsTheEnvironmentsBytes) {
    const std::string configHome = QFile::encodeName(m_root.path()).toStdString() + "/c\xff\xfe";
    auto p = start({"--user-folder"}, {{"XDG_CONFIG_HOME", configHome}});
    const std::string settings = configHome + "/talvenik/TALVENIK.INI";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::access(settings.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline &&
           !p->waitForExit(0))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::access(settings.c_str(), F_OK), 0) << "no settings file in the user folder";
    EXPECT_EQ(RawEntries(configHome + "/talvenik"), std::vector<std::string>({"TALVENIK.INI"}));
    EXPECT_EQ(RawEntries(QFile::encodeName(m_root.path()).toStdString()),
              std::vector<std::string>({"c\xff\xfe", "home", "prefix", "runtime", "start"}));
    EXPECT_EQ(Entries(m_start), QStringList());
    p->kill(SIGKILL);
    ASSERT_TRUE(p->waitForExit(30000));
    std::filesystem::remove_all(configHome);
}

// Asked to run in the user folder and finding none it can use, the program
// says so and ends with status 1: it never falls back to the folder it was
// started in (from / as root that would be /TALVENIK.INI), and writes nothing.
TEST_F(InstalledProgram, AnUnusableUserFolderIsReportedAndNothingIsWritten) {
    if (!VirtualXAvailable())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    const QString plain = m_root.filePath("plain");
    ASSERT_TRUE(QDir().mkpath(plain));
    ASSERT_TRUE(WriteBytes(plain + "/talvenik", "mine\n"));
    const struct {
        const char* label;
        QString home;
        QString configHome;
        const char* file; // made below the root, holding "mine\n"
    } cases[] = {
        {"no home", "", "", nullptr},
        {"config home is a device", m_home, "/dev/null", nullptr},
        {"the folder is a file", m_home, plain, nullptr},
        {"~/.config is a file", m_home, "", "home/.config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.file) {
            ASSERT_TRUE(WriteBytes(m_root.filePath(c.file), "mine\n"));
        }
        const QStringList homeBefore = Entries(m_home);
        VirtualXOptions options;
        options.folder = m_start.toStdString();
        options.env = {{"XDG_RUNTIME_DIR", m_runtime.toStdString()},
                       {"HOME", c.home.toStdString()},
                       {"XDG_CONFIG_HOME", c.configHome.toStdString()}};
        const VirtualXRun run =
            RunAndCloseOnVirtualX({m_program.toStdString(), "--user-folder"}, options);
        ASSERT_TRUE(run.finished) << "the program did not end after its message";
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(Entries(m_start), QStringList());
        EXPECT_EQ(Entries(m_home), homeBefore);
        EXPECT_EQ(ReadBytes(plain + "/talvenik"), "mine\n");
        if (c.file) {
            EXPECT_EQ(ReadBytes(m_root.filePath(c.file)), "mine\n");
        }
        EXPECT_FALSE(QFileInfo::exists(m_configHome));
    }
}

// On a virtual X server, closed as a window manager closes it: the name it
// saves is the one it restored from the user folder, cut to 12 bytes there.
TEST_F(InstalledProgram, SettingsAreReadAndSavedInTheUserFolder) {
    if (!VirtualXAvailable())
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    ASSERT_TRUE(QDir().mkpath(m_configHome + "/talvenik"));
    ASSERT_TRUE(WriteBytes(user("TALVENIK.INI"), "[TALVENIK]\r\nNAME=ABCDEFGHIJKLMNO\r\n"));
    ASSERT_TRUE(WriteBytes(user("about.txt"), "my own notes\r\n"));

    VirtualXOptions options;
    options.folder = m_start.toStdString();
    options.env = {{"XDG_RUNTIME_DIR", m_runtime.toStdString()},
                   {"HOME", m_home.toStdString()},
                   {"XDG_CONFIG_HOME", m_configHome.toStdString()}};
    const VirtualXRun run =
        RunAndCloseOnVirtualX({m_program.toStdString(), "--user-folder"}, options);
    ASSERT_TRUE(run.finished) << "the program did not end after its close";
    EXPECT_EQ(run.exitCode, 0) << run.output;

    EXPECT_EQ(ReadBytes(user("TALVENIK.INI")), "[TALVENIK]\r\nNAME=ABCDEFGHIJKL\r\n");
    EXPECT_EQ(ReadBytes(user("about.txt")), "my own notes\r\n");
    EXPECT_FALSE(QFileInfo::exists(user("manual.htm")));
    EXPECT_EQ(Entries(m_start), QStringList());
}

} // namespace
