// SPDX-License-Identifier: MIT
// The least that the toolkit allows for typing a name and seeing a result: a
// plain dialog of the main window's pixel size and font, with a line edit
// where the name field is and one label, where the section ID is shown, that
// follows every change of the text with a text derived from it. The typing
// benchmark runs it beside TALVENIK, so that what a key costs in a bare field
// and a label is the yardstick.

#include "platform/dialog_units.h"
#include "resources/dialog_template.h"
#include "resources/main_dialog_ids.h"
#include "section_id/name_field.h"
#include "section_id/section_id.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <string_view>

namespace {

QRect ControlRect(const talvenik::res::DialogTemplate& t, int id, talvenik::DialogBaseUnits units) {
    for (const auto& c : t.controls) {
        if (c.id == id)
            return talvenik::MapDialogRect(QRect(c.x, c.y, c.cx, c.cy), units);
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    namespace main_dialog = talvenik::res::main_dialog;
    QApplication application(argc, argv);
    const talvenik::res::DialogTemplate* main =
        talvenik::res::FindDialogTemplate(main_dialog::kTemplateId);
    if (!main)
        return 1;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("bare field"));
    const QFont font = talvenik::DialogFont(main->fontFace, main->pointSize);
    application.setFont(font);
    dialog.setFont(font);
    const talvenik::DialogBaseUnits units = talvenik::MeasureDialogBaseUnits(font);
    dialog.setFixedSize(talvenik::MapDialogRect(QRect(0, 0, main->cx, main->cy), units).size());

    QLineEdit field(&dialog);
    field.setGeometry(ControlRect(*main, main_dialog::kNameField, units));
    field.setMaxLength(static_cast<int>(talvenik::kNameFieldByteLimit));
    QLabel result(&dialog);
    result.setGeometry(ControlRect(*main, main_dialog::kSectionIdDisplay, units));
    // The name's section ID, or nothing for no name, as the result follows.
    QObject::connect(&field, &QLineEdit::textChanged, &result, [&result](const QString& text) {
        const std::string bytes = text.toStdString();
        const std::string_view name =
            bytes.empty() ? std::string_view()
                          : talvenik::SectionIdName(talvenik::DeriveSectionId(bytes));
        result.setText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    });
    field.setFocus();
    dialog.exec();
    return 0;
}
