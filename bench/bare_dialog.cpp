// SPDX-License-Identifier: MIT
// The least that the toolkit allows for a window like the main one: a plain
// dialog of the main window's pixel size, in its font, with one Japanese
// label, run modally as the main window is. The benchmarks run it beside
// TALVENIK, so that the machine's noise cancels out in the ratios.

#include "platform/dialog_units.h"
#include "resources/dialog_template.h"
#include "resources/main_dialog_ids.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const talvenik::res::DialogTemplate* main =
        talvenik::res::FindDialogTemplate(talvenik::res::main_dialog::kTemplateId);
    if (!main)
        return 1;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("bare dialog"));
    const QFont font = talvenik::DialogFont(main->fontFace, main->pointSize);
    dialog.setFont(font);
    const talvenik::DialogBaseUnits units = talvenik::MeasureDialogBaseUnits(font);
    dialog.setFixedSize(talvenik::MapDialogRect(QRect(0, 0, main->cx, main->cy), units).size());
    QLabel label(QStringLiteral("武器取得比（1=低/13=高）"), &dialog);
    label.move(8, 8);
    dialog.exec();
    return 0;
}
