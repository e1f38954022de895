// SPDX-License-Identifier: MIT
#include "platform/display_connection.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace talvenik {

namespace {

// Holds back what is logged during the connection and replays it in order once stop() runs. The
// handler is a plain function, so the list and the earlier handler are shared through globals, and
// only one watch may run at a time.
struct HeldMessage {
    QtMsgType type;
    // Copies, as the context's pointers need not outlive the call; a null pointer stays a null
    // array, which stop() turns back into null.
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler g_previous = nullptr;
std::vector<HeldMessage>* g_held = nullptr;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The toolkit would abort next, with a message about reinstalling.
        std::fputs(kNoDisplayLine, stderr);
        std::fflush(stderr);
        // Runs no exit handlers or static destructors and need not flush streams, hence the flush
        // before it.
        std::_Exit(kNoDisplayStatus);
    }
    if (g_held)
        g_held->push_back(
            {type, context.file, context.function, context.category, context.line, text});
}

} // namespace

DisplayConnectionWatch::DisplayConnectionWatch() {
    g_held = new std::vector<HeldMessage>;
    g_previous = qInstallMessageHandler(Hold);
}

DisplayConnectionWatch::~DisplayConnectionWatch() {
    stop();
}

void DisplayConnectionWatch::stop() {
    if (!m_bWatching)
        return;
    m_bWatching = false;
    // Restored before the replay, so nothing logged below joins the list being walked.
    qInstallMessageHandler(g_previous);
    std::vector<HeldMessage>* held = g_held;
    g_held = nullptr;
    for (const HeldMessage& m : *held) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        if (g_previous)
            g_previous(m.type, context, m.text);
        else
            qt_message_output(m.type, context, m.text);
    }
    delete held;
}

} // namespace talvenik
