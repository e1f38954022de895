// SPDX-License-Identifier: MIT
#include "section_id_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CSectionIdApp theApp;
    theApp.InitInstance();
    return theApp.ExitInstance();
}
