// SPDX-License-Identifier: MIT
// talvenik-cli elements: the element list's eleven blocks, in the order of
// its dialog template. Each block is written exactly as the template holds it
// (LF line ends, a TAB before every tier) and followed by one empty line.

#include "cli/command_line.h"
#include "cli/output.h"

#include "resources/dialog_template.h"
#include "resources/element_list_dialog_ids.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace talvenik::cli {
void DescribeElementsCommand(CommandLine& cl) {
    cl.SetUsage(QStringLiteral("elements"), QStringLiteral("[options]"),
                QStringLiteral("Prints the element list: the weapon specials and their tiers, "
                               "one block each,\nas the element list window shows them, with "
                               "an empty line after every block."));
    cl.AddJsonOption(QStringLiteral("Print one JSON array of the blocks' texts."));
    cl.AddEncodingOption();
}

int RunElementsCommand(CommandLine& cl, const QStringList& arguments) {
    if (const auto done = cl.Parse(arguments))
        return *done;
    if (const auto wrong = cl.CheckPositional(0, 0, QStringLiteral("elements takes no arguments")))
        return *wrong;

    const res::DialogTemplate* tmpl =
        res::FindDialogTemplate(res::element_list_dialog::kTemplateId);
    if (tmpl == nullptr) {
        PrintError(std::string_view("the element list is missing from the resources"));
        return kExitFailure;
    }
    Output out(stdout, cl.Encoding());
    bool written = true;
    QJsonArray all;
    std::string block;
    for (const res::ControlTemplate& control : tmpl->controls) {
        if (control.kind != res::ControlKind::Static)
            continue;
        if (cl.Json()) {
            all.append(QString::fromUtf8(control.text.data(),
                                         static_cast<qsizetype>(control.text.size())));
            continue;
        }
        block.assign(control.text).append("\n\n");
        written = out.Text(block) && written;
    }
    if (cl.Json())
        out.Raw(QJsonDocument(all).toJson().toStdString());
    return FinishOutput(out, written);
}

} // namespace talvenik::cli
