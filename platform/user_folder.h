// SPDX-License-Identifier: MIT
#pragma once

// The per-user folder. The program keeps everything it reads and writes in
// the folder it runs in; an installed copy started from the desktop menu
// (with --user-folder) runs in $XDG_CONFIG_HOME/talvenik (on Windows in
// %APPDATA%\talvenik) instead of wherever the desktop happened to start it.
// main() moves there before the application object fixes the settings path,
// so TALVENIK.INI and the skin bitmaps are looked up in that folder, and a
// player's own about.txt or manual.htm there wins over the installed ones
// (shipped_files.h).
//
// The folder's path is the environment's own bytes: a home or config folder
// whose name is no valid UTF-8 is used as it is spelt, never as text. The
// system's side is in user_folder_posix.cpp and user_folder_win.cpp.
//
// The folder is created on the first start and holds the player's own files
// only: nothing is copied into it. When the folder cannot be found, created
// or entered, the program does not run at all: main() tells the user and
// ends, so that nothing is written in the folder it happened to be started
// in.

#include <QByteArray>
#include <QString>

namespace talvenik {

// $XDG_CONFIG_HOME/talvenik (~/.config/talvenik when unset or relative), in
// the environment's bytes; empty when the user has no home to put it in. On
// Windows %APPDATA%\talvenik, in UTF-8.
QByteArray UserFolderBytes();

// The same as text, for showing it; not for opening it.
QString UserFolderPath();

// How the folder is spoken of when the user has no home to put it in.
QString UserFolderWithoutHome();

// The installed data folder, share/talvenik beside the program's bin folder,
// found from the running executable so that any install prefix works; empty
// when the executable's folder is unknown.
QString ShippedDataFolder();

// Creates folder when missing and makes it the current directory. False,
// with the current directory left as it was, when the folder cannot be
// created, is not a writable folder or cannot be entered.
bool EnterUserFolder(const QByteArray& folder);

// What main() runs before anything else looks at the current directory.
struct UserFolderStart {
    enum Outcome {
        NotRequested, // the program runs where it was started
        Entered,      // it runs in the per-user folder
        Unusable,     // it must not run: there is no folder to run in
    };
    Outcome outcome = NotRequested;
    // The folder meant, as text to show; UserFolderWithoutHome() without a home.
    QString folder;
};

// EnterUserFolder() on UserFolderBytes() when the command line asked for it.
UserFolderStart EnterUserFolderIfRequested(bool requested);

} // namespace talvenik
