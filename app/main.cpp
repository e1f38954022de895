// SPDX-License-Identifier: MIT
#include "caret_rest.h"
#include "section_id_app.h"
#include "section_id_dlg.h"
#include "user_folder.h"

#include <QApplication>

namespace {

// The main window lives for one modal run, and the program with it.
void RunMainWindow() {
    talvenik::CSectionIdDlg dlg;
    dlg.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // An open window the user has left wakes nothing: the caret stops blinking.
    const talvenik::CaretRest caretRest;
    // Before anything looks in the current directory: the application object
    // fixes the settings path from it.
    talvenik::EnterUserFolderIfRequested(QCoreApplication::arguments());
    CSectionIdApp theApp;
    theApp.InitInstance(RunMainWindow);
    return theApp.ExitInstance();
}
