// SPDX-License-Identifier: MIT
// The harness that starts the program for the process tests and the
// benchmarks: what a child gets (its environment, its own runtime folder,
// its streams, its limits) and what is told about it afterwards.

#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string kShell = "/bin/sh";

// What `script` writes on its standard output, run by the shell.
std::string Said(const std::string& script, ChildProcess::Options options = {}) {
    options.captureStdout = true;
    ChildProcess child({kShell, "-c", script}, options);
    EXPECT_TRUE(child.started());
    std::string out = child.readAll(60000);
    EXPECT_TRUE(child.waitForExit(60000));
    EXPECT_TRUE(child.exitedNormally()) << script;
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ChildProcessTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(::mkdtemp(m_folder.data()), nullptr); }
    void TearDown() override {
        for (const char* name : {"/out", "/err"})
            ::unlink((m_folder + name).c_str());
        ::rmdir(m_folder.c_str());
    }
    std::string m_folder = "/tmp/talvenik-harness-test-XXXXXX";
};

// Every child has a runtime folder of its own, as a session's is (only its
// user may enter it), for as long as it runs; one the caller gives is used
// as it is.
TEST_F(ChildProcessTest, EveryChildHasARuntimeFolderOfItsOwnUnlessOneIsGiven) {
    ChildProcess::Options options;
    options.captureStdout = true;
    options.holdStdin = true;
    const std::string script = "echo \"$XDG_RUNTIME_DIR\"; read x";
    std::string first, second;
    {
        ChildProcess child({kShell, "-c", script}, options);
        ChildProcess other({kShell, "-c", script}, options);
        ASSERT_TRUE(child.started() && other.started());
        first = child.readLine(60000);
        second = other.readLine(60000);
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first, child.privateRuntimeDirectory());
        EXPECT_NE(first, second) << "each child has a folder of its own";
        const char* ours = std::getenv("XDG_RUNTIME_DIR");
        EXPECT_NE(first, ours ? ours : "");
        struct stat st {};
        ASSERT_EQ(::stat(first.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());
        child.release();
        ASSERT_TRUE(child.waitForExit(60000));
    }
    EXPECT_NE(::access(first.c_str(), F_OK), 0) << "the folder goes with the child";
    EXPECT_NE(::access(second.c_str(), F_OK), 0) << "the folder goes with the child";

    ChildProcess::Options given;
    given.env = {{"XDG_RUNTIME_DIR", m_folder}};
    EXPECT_EQ(Said("echo \"$XDG_RUNTIME_DIR\"", given), m_folder + "\n");
    EXPECT_EQ(::access(m_folder.c_str(), F_OK), 0) << "a folder the caller gave stays";
}

TEST_F(ChildProcessTest, TheEnvironmentIsOursWithTheChangesAsked) {
    ::setenv("TALVENIK_HARNESS_KEPT", "kept", 1);
    ::setenv("TALVENIK_HARNESS_GONE", "there", 1);
    ::setenv("TALVENIK_HARNESS_CHANGED", "before", 1);
    ChildProcess::Options options;
    options.env = {{"TALVENIK_HARNESS_GONE", std::nullopt},
                   {"TALVENIK_HARNESS_CHANGED", "after"},
                   {"TALVENIK_HARNESS_NEW", "new"}};
    EXPECT_EQ(Said("echo \"$TALVENIK_HARNESS_KEPT ${TALVENIK_HARNESS_GONE-unset} "
                   "$TALVENIK_HARNESS_CHANGED $TALVENIK_HARNESS_NEW\"",
                   options),
              "kept unset after new\n");
    for (const char* name :
         {"TALVENIK_HARNESS_KEPT", "TALVENIK_HARNESS_GONE", "TALVENIK_HARNESS_CHANGED"})
        ::unsetenv(name);
}

// A program that cannot be run, or not where it was asked to, never counts
// as started.
TEST_F(ChildProcessTest, AChildThatCannotStartIsNotStarted) {
    const struct {
        const char* label;
        std::string program;
        std::string folder;
    } cases[] = {
        {"no such program", m_folder + "/none", ""},
        {"a folder, not a program", m_folder, ""},
        {"no such working folder", kShell, m_folder + "/none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ChildProcess::Options options;
        options.workingDirectory = c.folder;
        ChildProcess child({c.program, "-c", "exit 0"}, options);
        EXPECT_FALSE(child.started());
        EXPECT_FALSE(child.waitForExit(100));
    }
    ChildProcess::Options options;
    options.workingDirectory = m_folder;
    EXPECT_EQ(Said("pwd", options), m_folder + "\n");
}

TEST_F(ChildProcessTest, StreamsGoToFilesAndTheAddressSpaceIsLimited) {
    ChildProcess::Options files;
    files.stdoutFile = m_folder + "/out";
    files.stderrFile = m_folder + "/err";
    for (int run = 0; run < 2; ++run) {
        ChildProcess child({kShell, "-c", "echo out; echo err >&2"}, files);
        ASSERT_TRUE(child.waitForExit(60000));
    }
    EXPECT_EQ(ReadFile(m_folder + "/out"), "out\n") << "standard output starts the file again";
    EXPECT_EQ(ReadFile(m_folder + "/err"), "err\nerr\n") << "standard error is added to it";

    ChildProcess::Options together;
    together.stderrToStdout = true;
    EXPECT_EQ(Said("echo out; echo err >&2", together), "out\nerr\n");

    ChildProcess::Options limited;
    limited.addressSpaceKiB = 512 * 1024;
    EXPECT_EQ(Said("ulimit -v", limited), "524288\n");
}

// What the benchmarks read of a run: its wall time from just before the
// fork, and its peak memory.
TEST_F(ChildProcessTest, AnEndedChildTellsItsStatusTimeAndMemory) {
    ChildProcess child({kShell, "-c", "sleep 0.2; exit 3"});
    ASSERT_TRUE(child.started());
    EXPECT_FALSE(child.exited());
    ASSERT_TRUE(child.waitForExit(60000));
    EXPECT_TRUE(WIFEXITED(child.status()));
    EXPECT_EQ(WEXITSTATUS(child.status()), 3);
    EXPECT_FALSE(child.exitedNormally());
    EXPECT_GE(child.wallSeconds(), 0.2);
    EXPECT_GT(child.maxRssKb(), 0);

    // The shell becomes the sleep: a shell that ran it as a child of its own
    // would leave it behind when ended, holding the test's output open.
    ChildProcess killed({kShell, "-c", "exec sleep 300"});
    killed.kill(SIGTERM);
    ASSERT_TRUE(killed.waitForExit(60000));
    EXPECT_TRUE(WIFSIGNALED(killed.status()));
    EXPECT_EQ(WTERMSIG(killed.status()), SIGTERM);
}

TEST(FindProgram, FindsWhatAShellWouldRun) {
    EXPECT_FALSE(FindProgram("sh").empty());
    EXPECT_EQ(FindProgram("/bin/sh"), "/bin/sh");
    EXPECT_EQ(FindProgram("talvenik-no-such-program"), "");
}

} // namespace
