// SPDX-License-Identifier: MIT
// The system menu on Windows: items appended to the window's own menu come
// back as WM_SYSCOMMAND messages.

#include "platform/system_menu.h"

#include <QWidget>

#include <windows.h>

namespace talvenik {

bool AppendSystemMenuItem(QWidget& window, int command, const QString& text) {
    HMENU menu = ::GetSystemMenu(reinterpret_cast<HWND>(window.winId()), FALSE);
    if (menu == nullptr)
        return false;
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    return ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(command),
                         reinterpret_cast<LPCWSTR>(text.utf16())) != FALSE;
}

std::optional<int> SystemMenuCommand(const QByteArray& eventType, const void* message) {
    if (eventType != "windows_generic_MSG" || message == nullptr)
        return std::nullopt;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_SYSCOMMAND)
        return std::nullopt;
    return static_cast<int>(msg->wParam & 0xFFFF);
}

} // namespace talvenik
