// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace talvenik {

// Asks for an existing WAV file. Returns its full path, or nothing when the
// user cancels. The dialog is modal; timers and other events keep being
// handled while it is open. The current directory is left as it is.
std::optional<QString> ChooseWavFile(QWidget* parent);

// The dialog ChooseWavFile runs, not yet shown.
std::unique_ptr<QFileDialog> CreateWavFileDialog(QWidget* parent);

} // namespace talvenik
