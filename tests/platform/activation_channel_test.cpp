// SPDX-License-Identifier: MIT
// The channel over which a second copy asks the running one to come forward:
// one request line is one request, and callers that send anything else, or
// hang, are hung up on without holding up the next caller.

#include "platform/activation_channel.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using talvenik::ActivationListener;
using talvenik::RequestActivation;

class ActivationChannelTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath(QStringLiteral("QK7-MaRt318.socket"));
    }

    // A caller of its own, connected, that has sent `bytes`.
    std::unique_ptr<QLocalSocket> caller(const QByteArray& bytes) const {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(m_path);
        EXPECT_TRUE(socket->waitForConnected(5000));
        if (!bytes.isEmpty()) {
            socket->write(bytes);
            EXPECT_TRUE(socket->waitForBytesWritten(5000));
        }
        return socket;
    }

    // Whether the listener hung up on the caller within the time.
    static bool HungUp(QLocalSocket& socket, int ms) {
        return QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; },
                               ms);
    }

    QTemporaryDir m_folder;
    QString m_path;
};

TEST_F(ActivationChannelTest, EachRequestIsOneActivation) {
    ActivationListener listener;
    ASSERT_TRUE(listener.listen(m_path));
    QSignalSpy activations(&listener, &ActivationListener::activationRequested);
    EXPECT_TRUE(RequestActivation(m_path));
    QTRY_COMPARE_WITH_TIMEOUT(activations.size(), 1, 10000);
    EXPECT_TRUE(RequestActivation(m_path));
    QTRY_COMPARE_WITH_TIMEOUT(activations.size(), 2, 10000);
    QTest::qWait(100);
    EXPECT_EQ(activations.size(), 2);
}

// Only this user can connect: the socket has no permission for anybody else.
TEST_F(ActivationChannelTest, TheSocketIsTheUsersOwnAndGoesWithTheListener) {
    {
        ActivationListener listener;
        ASSERT_TRUE(listener.listen(m_path));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 077, 0u);
        EXPECT_EQ(st.st_uid, ::geteuid());
    }
    EXPECT_FALSE(QFileInfo::exists(m_path));
    EXPECT_FALSE(RequestActivation(m_path, std::chrono::milliseconds(500)));
}

// A copy that was killed leaves its socket behind; the next one listens there.
TEST_F(ActivationChannelTest, ASocketLeftBehindIsReplaced) {
    // Bound and closed: the file stays, and nobody listens on it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_path);
    ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(m_path));
    EXPECT_FALSE(RequestActivation(m_path, std::chrono::milliseconds(500)));

    ActivationListener listener;
    ASSERT_TRUE(listener.listen(m_path));
    QSignalSpy activations(&listener, &ActivationListener::activationRequested);
    EXPECT_TRUE(RequestActivation(m_path));
    QTRY_COMPARE_WITH_TIMEOUT(activations.size(), 1, 10000);
}

TEST_F(ActivationChannelTest, NobodyListeningIsNoRequest) {
    EXPECT_FALSE(RequestActivation(m_path, std::chrono::milliseconds(500)));
    EXPECT_FALSE(RequestActivation(QString()));
    ActivationListener listener;
    EXPECT_FALSE(listener.listen(QString()));
    EXPECT_FALSE(listener.isListening());
    EXPECT_FALSE(listener.listen(m_folder.filePath(QStringLiteral("no/such/folder/socket"))));
}

// Anything but the request line is dropped, at once; a request split over
// two writes still counts once.
TEST_F(ActivationChannelTest, AnythingElseIsDroppedAndTheNextCallerIsHeard) {
    ActivationListener listener;
    ASSERT_TRUE(listener.listen(m_path));
    QSignalSpy activations(&listener, &ActivationListener::activationRequested);
    const QByteArray garbage[] = {
        "hello\n",        "ACTIVATE\n",          "activate\nactivate\n",
        "activate now\n", QByteArray(4096, 'a'), QByteArray("\0activate\n", 10),
    };
    for (const QByteArray& bytes : garbage) {
        SCOPED_TRACE(bytes.left(20).toStdString());
        auto socket = caller(bytes);
        EXPECT_TRUE(HungUp(*socket, 10000));
    }
    EXPECT_EQ(activations.size(), 0);

    auto split = caller("acti");
    QTest::qWait(50);
    split->write("vate\n");
    ASSERT_TRUE(split->waitForBytesWritten(5000));
    QTRY_COMPARE_WITH_TIMEOUT(activations.size(), 1, 10000);
}

// A caller that connects and says nothing, or half a line, keeps nobody
// waiting and is hung up on after a while.
TEST_F(ActivationChannelTest, AHangingCallerHoldsUpNobody) {
    ActivationListener listener;
    ASSERT_TRUE(listener.listen(m_path));
    QSignalSpy activations(&listener, &ActivationListener::activationRequested);
    auto silent = caller({});
    auto half = caller("activ");
    EXPECT_TRUE(RequestActivation(m_path));
    QTRY_COMPARE_WITH_TIMEOUT(activations.size(), 1, 10000);
    EXPECT_EQ(silent->state(), QLocalSocket::ConnectedState);

    const int hangUpMs = static_cast<int>(ActivationListener::kCallerTimeout.count()) + 10000;
    EXPECT_TRUE(HungUp(*silent, hangUpMs));
    EXPECT_TRUE(HungUp(*half, hangUpMs));
    EXPECT_EQ(activations.size(), 1);
}

} // namespace
