// SPDX-License-Identifier: MIT
#include "platform/shell_open.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace talvenik {
namespace {

constexpr std::chrono::milliseconds kOpenerTimeout{5000};
// How often a child is looked at where the system cannot say when it ends.
constexpr std::chrono::milliseconds kPollInterval{20};
constexpr std::chrono::milliseconds kSlowPollInterval{1000};

// A scheme of two letters or more, so that a drive-letter path is no address.
bool LooksLikeAddress(const QString& target) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

// The current directory as the system spells it; empty when it is gone.
QByteArray CurrentDirectoryBytes() {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd == nullptr)
        return {};
    QByteArray bytes(cwd);
    std::free(cwd);
    return bytes.startsWith('/') ? bytes : QByteArray();
}

// The file's absolute path in the system's own bytes; empty when the current
// directory cannot be named.
QByteArray AbsolutePath(const QByteArray& name) {
    if (name.startsWith('/'))
        return name;
    QByteArray directory = CurrentDirectoryBytes();
    if (directory.isEmpty())
        return {};
    if (!directory.endsWith('/'))
        directory += '/';
    return directory + name;
}

// A name without a folder is run from the current directory, not looked up
// on PATH.
QByteArray ProgramPath(const QByteArray& name) {
    return name.contains('/') ? name : QByteArray("./") + name;
}

bool IsNativeProgram(const QByteArray& name) {
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(name.constData(), X_OK) != 0)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char head[4] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    const QByteArray bytes(head, got > 0 ? static_cast<qsizetype>(got) : 0);
    return bytes.startsWith("\x7f"
                            "ELF") ||
           bytes.startsWith("#!");
}

// The program's path on PATH; empty when it is on none. Only absolute
// folders count: an empty or relative entry would run whatever lies in the
// current directory under that name.
QByteArray FindOnPath(const QByteArray& program) {
    QByteArray path = qgetenv("PATH");
    if (path.isNull())
        path = "/usr/local/bin:/usr/bin:/bin";
    for (const QByteArray& folder : path.split(':')) {
        if (!folder.startsWith('/'))
            continue;
        const QByteArray candidate = folder + '/' + program;
        struct stat st {};
        if (::stat(candidate.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.constData(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Starts a child with byte arguments (the first is the program's path), its
// standard input (and, unless keepOutput, its standard output) on /dev/null,
// every signal as a fresh program has it. The child's id, or -1.
pid_t Spawn(const std::vector<QByteArray>& arguments, bool keepOutput) {
    std::vector<char*> argv;
    for (const QByteArray& a : arguments)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!keepOutput)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // A program started from here is the user's, not part of this one: what
    // this process blocks, ignores or handles is none of its business.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Reaps a child of this process once it has ended, so that none is left a
// zombie, and passes its wait status on. It lives on the application object
// and goes when the child has been reaped. Where the system offers a process
// descriptor, the end is reported to the event loop; elsewhere the child is
// looked at now and then.
class ChildWatch : public QObject {
public:
    using Ended = std::function<void(int status)>;

    static void Watch(pid_t pid, Ended ended, std::chrono::milliseconds pollInterval) {
        new ChildWatch(pid, std::move(ended), pollInterval);
    }

private:
    ChildWatch(pid_t pid, Ended ended, std::chrono::milliseconds pollInterval)
        : QObject(QCoreApplication::instance()), m_pid(pid), m_ended(std::move(ended)) {
#ifdef SYS_pidfd_open
        m_pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
        if (m_pidFd >= 0) {
            ::fcntl(m_pidFd, F_SETFD, FD_CLOEXEC);
            m_notifier = new QSocketNotifier(m_pidFd, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &ChildWatch::check);
        } else {
            auto* timer = new QTimer(this);
            timer->setInterval(pollInterval);
            connect(timer, &QTimer::timeout, this, &ChildWatch::check);
            timer->start();
        }
        // It may have ended already.
        QTimer::singleShot(0, this, &ChildWatch::check);
    }

    ~ChildWatch() override {
        if (m_pidFd >= 0)
            ::close(m_pidFd);
    }

    void check() {
        if (m_done)
            return;
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(m_pid, &status, WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0)
            return;
        m_done = true;
        if (m_notifier)
            m_notifier->setEnabled(false);
        // A child reaped elsewhere counts as failed.
        const Ended ended = std::move(m_ended);
        if (ended)
            ended(r == m_pid ? status : -1);
        deleteLater();
    }

    pid_t m_pid;
    Ended m_ended;
    int m_pidFd = -1;
    QSocketNotifier* m_notifier = nullptr;
    bool m_done = false;
};

bool StartProgram(const QByteArray& name) {
    const QByteArray path = ProgramPath(name);
    const pid_t pid = Spawn({path}, true);
    if (pid < 0)
        return false;
    // It runs as long as the user likes; it is only reaped here.
    ChildWatch::Watch(pid, nullptr, kSlowPollInterval);
    return true;
}

// Runs the opener with one argument and waits for its exit status, keeping the
// windows painted but holding back the user's input meanwhile.
bool RunOpener(const QByteArray& argument, std::chrono::milliseconds timeout) {
    const QByteArray opener = FindOnPath(QByteArrayLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    const pid_t pid = Spawn({opener, argument}, false);
    if (pid < 0)
        return false;

    struct Verdict {
        bool ended = false;
        int status = 0;
        QPointer<QEventLoop> loop;
    };
    const auto verdict = std::make_shared<Verdict>();
    QEventLoop loop;
    verdict->loop = &loop;
    ChildWatch::Watch(
        pid,
        [verdict](int status) {
            verdict->ended = true;
            verdict->status = status;
            if (verdict->loop)
                verdict->loop->quit();
        },
        kPollInterval);

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeout);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    // Still running the application it chose; it is reaped whenever it ends.
    if (!verdict->ended)
        return true;
    return WIFEXITED(verdict->status) && WEXITSTATUS(verdict->status) == 0;
}

bool Open(const QString& target, bool mayStartProgram, std::chrono::milliseconds openerTimeout) {
    if (target.isEmpty())
        return false;
    if (LooksLikeAddress(target)) {
        const QUrl url(target, QUrl::TolerantMode);
        if (!url.isValid())
            return false;
        return RunOpener(url.toEncoded(QUrl::FullyEncoded), openerTimeout);
    }
    const QByteArray name = QFile::encodeName(target);
    struct stat st {};
    if (name.contains('\0') || ::stat(name.constData(), &st) != 0)
        return false;
    if (mayStartProgram && IsNativeProgram(name))
        return StartProgram(name);
    const QByteArray path = AbsolutePath(name);
    if (path.isEmpty())
        return false;
    return RunOpener(path, openerTimeout);
}

} // namespace

bool OpenDocument(const QString& target) {
    return OpenDocument(target, kOpenerTimeout);
}

bool StartProgramOrOpen(const QString& target) {
    return StartProgramOrOpen(target, kOpenerTimeout);
}

bool OpenDocument(const QString& target, std::chrono::milliseconds openerTimeout) {
    return Open(target, false, openerTimeout);
}

bool StartProgramOrOpen(const QString& target, std::chrono::milliseconds openerTimeout) {
    return Open(target, true, openerTimeout);
}

} // namespace talvenik
