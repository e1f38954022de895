// SPDX-License-Identifier: MIT
#pragma once

// Runs the built talvenik-cli with arguments and standard input, and collects
// what it printed.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// environment empty: the test's own.
inline CliResult RunProgram(const QString& program, const QStringList& arguments,
                            const QByteArray& input, const QString& stdoutPath = {},
                            const QProcessEnvironment& environment = {}) {
    QProcess process;
    if (!stdoutPath.isEmpty())
        process.setStandardOutputFile(stdoutPath);
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    CliResult result;
    if (!process.waitForStarted(10000))
        return result;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

inline CliResult RunCli(const QStringList& arguments, const QByteArray& input = {}) {
    return RunProgram(QStringLiteral(TALVENIK_CLI), arguments, input);
}

// A run whose standard output goes to a file, such as /dev/full.
inline CliResult RunCliWithStdout(const QString& stdoutPath, const QStringList& arguments) {
    return RunProgram(QStringLiteral(TALVENIK_CLI), arguments, {}, stdoutPath);
}

// The same with arguments given as bytes, which need not be UTF-8. QProcess
// passes only text, so the shell makes each argument from octal escapes.
inline CliResult RunCliWithBytes(const QList<QByteArray>& arguments, const QByteArray& input = {}) {
    QString script = QStringLiteral("exec \"$0\"");
    for (const QByteArray& argument : arguments) {
        QString octal;
        for (const char c : argument)
            octal +=
                QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 3, 8, QLatin1Char('0'));
        script += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
    }
    return RunProgram(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), script, QStringLiteral(TALVENIK_CLI)}, input);
}

// A run with standard input from a file or a terminal and, when addressSpace is not 0, the
// child's address space limited to that many bytes (RLIMIT_AS): a program
// that grows without bound then dies of it. maxRssKiB is the child's peak
// resident memory, which the sanitizers' reserved space does not inflate.
struct LimitedCliResult : CliResult {
    int signal = 0; // the signal that ended the child, if any
    long maxRssKiB = 0;
};

// inputPath empty: standard input is a terminal (a pseudo-terminal that
// nobody types on), as in an interactive shell.
inline LimitedCliResult RunCliWithin(std::size_t addressSpace, const QStringList& arguments,
                                     const QByteArray& inputPath) {
    LimitedCliResult result;
    int terminal = -1;
    int terminalSide = -1;
    if (inputPath.isEmpty() && openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr) != 0)
        return result;
    struct Closer {
        int& fd;
        ~Closer() {
            if (fd >= 0)
                close(fd);
        }
    } closeTerminal{terminal}, closeTerminalSide{terminalSide};
    QTemporaryDir dir;
    if (!dir.isValid())
        return result;
    const QByteArray outPath = QFile::encodeName(dir.filePath(QStringLiteral("out")));
    const QByteArray errPath = QFile::encodeName(dir.filePath(QStringLiteral("err")));
    std::vector<QByteArray> argv{QByteArrayLiteral(TALVENIK_CLI)};
    for (const QString& a : arguments)
        argv.push_back(a.toUtf8());
    std::vector<char*> pointers;
    for (QByteArray& a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        if (terminal >= 0)
            close(terminal);
        const int in = inputPath.isEmpty() ? terminalSide : open(inputPath.constData(), O_RDONLY);
        const int out = open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        if (addressSpace != 0) {
            const rlimit limit{addressSpace, addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(127);
        }
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    if (terminalSide >= 0) {
        close(terminalSide);
        terminalSide = -1;
    }
    int status = 0;
    rusage usage{};
    QElapsedTimer clock;
    clock.start();
    pid_t done = 0;
    while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0) {
        if (clock.elapsed() > 120000) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            return result;
        }
        usleep(10000);
    }
    if (done != pid)
        return result;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.maxRssKiB = usage.ru_maxrss;
    QFile outFile(QFile::decodeName(outPath));
    QFile errFile(QFile::decodeName(errPath));
    if (outFile.open(QIODevice::ReadOnly))
        result.out = outFile.readAll();
    if (errFile.open(QIODevice::ReadOnly))
        result.err = errFile.readAll();
    return result;
}

// A run with standard input on a terminal.
inline CliResult RunCliOnTerminal(const QStringList& arguments) {
    return RunCliWithin(0, arguments, {});
}
