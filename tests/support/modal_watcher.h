// SPDX-License-Identifier: MIT
#pragma once

// Answers the modal windows that a test's code opens, while it runs: a
// message box is recorded as "box|title|text|buttons" and confirmed, a dialog
// of the program as "dialog|template|how modal" and closed, anything else as
// "other|class" and closed. The window given to the watcher is left alone.

#include "platform/template_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

class ModalWatcher {
public:
    explicit ModalWatcher(QWidget* leftAlone = nullptr) : m_leftAlone(leftAlone) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Poll(); });
        m_timer.start();
    }

    QStringList seen;

    // Waits until something has been seen, or the time is up.
    bool WaitForAny(int ms = 30000) {
        return QTest::qWaitFor([this] { return !seen.isEmpty(); }, ms);
    }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_leftAlone)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QStringList buttons;
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            seen << QStringLiteral("box|%1|%2|%3")
                        .arg(box->windowTitle(), box->text(), buttons.join(','));
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        } else if (auto* dlg = qobject_cast<talvenik::TemplateDialog*>(modal)) {
            // No parent given: modal for the whole program, the main window included.
            const bool appModal =
                dlg->windowModality() == Qt::ApplicationModal && !dlg->parentWidget();
            seen << QStringLiteral("dialog|%1|%2")
                        .arg(dlg->templateId())
                        .arg(appModal ? QStringLiteral("application modal")
                                      : QStringLiteral("other"));
            dlg->reject();
        } else {
            seen << QStringLiteral("other|%1").arg(modal->metaObject()->className());
            modal->close();
        }
    }

    QWidget* m_leftAlone;
    QTimer m_timer;
};
