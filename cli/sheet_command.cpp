// SPDX-License-Identifier: MIT
// talvenik-cli sheet [CATEGORY]: the data sheet's categories, or one body.
// A body is written exactly as the data sheet holds it, CR LF line ends and
// all, with nothing added, so that it can be compared byte for byte.

#include "command_line.h"
#include "output.h"

#include "data_sheet_categories.h"

#include <QString>

#include <string>

namespace talvenik::cli {
namespace {

QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A radio id, a radio label or a caption; letters compare case-insensitively.
const DataSheetCategory* FindCategory(const QString& word) {
    bool isNumber = false;
    const int id = word.toInt(&isNumber);
    if (isNumber)
        return FindDataSheetCategory(id);
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        if (word.compare(FromUtf8(entry.radioLabel), Qt::CaseInsensitive) == 0 ||
            word.compare(FromUtf8(entry.caption), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

} // namespace

int RunSheetCommand(const QStringList& arguments) {
    CommandLine cl(QStringLiteral("sheet [options] [CATEGORY]"),
                   QStringLiteral("Without CATEGORY, lists the data sheet's 23 categories, one "
                                  "per line:\nradio id, tab, radio label, tab, caption.\n"
                                  "With CATEGORY (a radio id, a radio label or a caption, in any "
                                  "case),\nprints that category's text exactly as the data sheet "
                                  "shows it, CR LF\nline ends kept and nothing added."));
    cl.AddEncodingOption();
    cl.Parser().addPositionalArgument(QStringLiteral("CATEGORY"),
                                      QStringLiteral("e.g. 1053, ソード or Sword."),
                                      QStringLiteral("[CATEGORY]"));
    if (const auto done = cl.Parse(arguments))
        return *done;

    if (const auto wrong = cl.CheckPositional(0, 1, QStringLiteral("give at most one CATEGORY")))
        return *wrong;
    const QStringList words = cl.Positional();

    if (words.isEmpty()) {
        Output out(stdout, cl.Encoding());
        bool written = true;
        std::string line;
        for (const DataSheetCategory& entry : DataSheetCategories()) {
            line.assign(std::to_string(entry.radioId)).append("\t");
            line.append(entry.radioLabel).append("\t").append(entry.caption).append("\n");
            written = out.Text(line) && written;
        }
        return FinishOutput(out, written);
    }

    const DataSheetCategory* entry = FindCategory(words.front());
    if (entry == nullptr) {
        PrintError(QStringLiteral("unknown category '%1'; run '%2 sheet' to list the categories")
                       .arg(words.front(), FromUtf8(kProgramName)));
        return kExitUsage;
    }
    Output out(stdout, cl.Encoding());
    return FinishOutput(out, out.Text(entry->body));
}

} // namespace talvenik::cli
