// SPDX-License-Identifier: MIT
#include "platform/wav_file_dialog.h"

#include "platform/font_merging.h"
#include "platform/text_cp932.h"
#include "resources/messages.h"

#include <QFileDialog>
#include <QStringList>

namespace talvenik {

std::unique_ptr<QFileDialog> CreateWavFileDialog(QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Qt reads the pattern from ASCII parentheses only, so the full-width ones
    // of the shown name stay text, and the pattern comes in a hidden pair.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // File names come in any script.
    dialog->setFont(BorrowingFont(dialog->font()));
    dialog->setNameFilter(FromUtf8(msg::kWavFilterDescription) + QStringLiteral(" (*.wav)"));
    return dialog;
}

std::optional<QString> ChooseWavFile(QWidget* parent) {
    const std::unique_ptr<QFileDialog> dialog = CreateWavFileDialog(parent);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace talvenik
