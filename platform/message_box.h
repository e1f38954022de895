// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace talvenik {

// The title of every message box: the application's name.
inline constexpr char kMessageBoxTitle[] = "TALVENIK";

// Shows text in a modal message box with one OK button and returns when it is
// closed. The box is modal for the whole application, parent or not.
void ShowMessageBox(QWidget* parent, const QString& text);

// The box ShowMessageBox runs, not yet shown.
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, const QString& text);

} // namespace talvenik
