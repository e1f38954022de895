// SPDX-License-Identifier: MIT
#include "platform/message_box.h"

#include "platform/font_merging.h"

#include <QMessageBox>

namespace talvenik {

std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, const QString& text) {
    // Every message the program shows tells of something that could not be
    // done (a start that failed, a help file or a browser not found), so the
    // box bears the warning sign.
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Warning, QString::fromLatin1(kMessageBoxTitle), text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    UseFontShowing(*box, text);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void ShowMessageBox(QWidget* parent, const QString& text) {
    const std::unique_ptr<QMessageBox> box = CreateMessageBox(parent, text);
    box->exec();
}

} // namespace talvenik
