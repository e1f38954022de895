// SPDX-License-Identifier: MIT
#include "message_box.h"

#include "font_merging.h"

#include <QMessageBox>

namespace talvenik {

std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, const QString& text) {
    // The exclamation mark is what a plain OK box of the system always showed.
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
