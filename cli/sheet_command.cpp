// SPDX-License-Identifier: MIT
// talvenik-cli sheet [CATEGORY]: the data sheet's categories, or one body.
// The data sheet stores a body with CR LF line ends and often no final line
// end, as its window shows it. For a terminal or a pipe it is written with
// LF line ends and one final line end; --raw writes it as stored, to be
// compared byte for byte.

#include "cli/command_line.h"
#include "cli/output.h"

#include "platform/text_cp932.h"
#include "reference/data_sheet_categories.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <string>

namespace talvenik::cli {
namespace {

// A radio id, a radio label or a caption; letters compare case-insensitively.
const DataSheetCategory* FindCategory(const QString& word) {
    bool isNumber = false;
    const int id = word.toInt(&isNumber);
    // A word that parses as a number is looked up as a radio id only; if no category has that id,
    // labels and captions are not tried.
    if (isNumber)
        return FindDataSheetCategory(id);
    // The entry is taken by reference because its address is returned; a copy would be gone after
    // the loop.
    for (const DataSheetCategory& entry : DataSheetCategories()) {
        if (word.compare(FromUtf8(entry.radioLabel), Qt::CaseInsensitive) == 0 ||
            word.compare(FromUtf8(entry.caption), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

// CR LF becomes LF.
std::string WithLineFeeds(std::string_view body) {
    std::string text;
    text.reserve(body.size());
    // Drops a CR only when an LF follows, so "a\r\nb\r" becomes "a\nb\r" with its lone CR kept.
    // The bound on i + 1 keeps a CR in last place from reading past the end.
    for (std::size_t i = 0; i < body.size(); ++i)
        if (!(body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n'))
            text += body[i];
    return text;
}

QStringList CategoryLabels() {
    QStringList labels;
    for (const DataSheetCategory& entry : DataSheetCategories())
        labels << FromUtf8(entry.radioLabel);
    return labels;
}

// Leaves the body out, which keeps the list of categories short; RunSheetCommand adds it when one
// category is asked for.
QJsonObject CategoryJson(const DataSheetCategory& entry) {
    QJsonObject o;
    o.insert(QStringLiteral("id"), entry.radioId);
    o.insert(QStringLiteral("label"), FromUtf8(entry.radioLabel));
    o.insert(QStringLiteral("caption"), FromUtf8(entry.caption));
    return o;
}

} // namespace

void DescribeSheetCommand(CommandLine& cl) {
    cl.SetUsage(QStringLiteral("sheet"), QStringLiteral("[options] [CATEGORY]"),
                QStringLiteral("Without CATEGORY, lists the data sheet's 23 categories, one "
                               "per line:\nradio id, tab, radio label, tab, caption.\n"
                               "With CATEGORY (a radio id, a radio label or a caption, in any "
                               "case),\nprints that category's text with LF line ends and one "
                               "final line end;\n--raw prints it exactly as the data sheet "
                               "stores it, CR LF and all."));
    // RunSheetCommand asks for this option by the same spelling, so the two strings must change
    // together.
    cl.AddOption(QCommandLineOption(QStringLiteral("raw"),
                                    QStringLiteral("Print the text as stored: CR LF line ends, "
                                                   "nothing added.")));
    cl.AddJsonOption(QStringLiteral("Print the list, or the category with its text, as JSON."));
    cl.AddEncodingOption();
    cl.AddPositional(QStringLiteral("CATEGORY"), QStringLiteral("e.g. 1053, ソード or Sword."),
                     QStringLiteral("[CATEGORY]"), CategoryLabels());
}

int RunSheetCommand(CommandLine& cl, const QStringList& arguments) {
    if (const auto done = cl.Parse(arguments))
        return *done;

    if (const auto wrong = cl.CheckPositional(0, 1, QStringLiteral("give at most one CATEGORY")))
        return *wrong;
    const QStringList words = cl.Positional();

    // The list and the single category each create their own Output, so a usage error for an
    // unknown category comes before any output exists.
    if (words.isEmpty()) {
        Output out(stdout, cl.Encoding());
        if (cl.Json()) {
            QJsonArray all;
            for (const DataSheetCategory& entry : DataSheetCategories())
                all.append(CategoryJson(entry));
            out.Raw(QJsonDocument(all).toJson().toStdString());
            return FinishOutput(out);
        }
        bool written = true;
        std::string line;
        for (const DataSheetCategory& entry : DataSheetCategories()) {
            // assign replaces the previous row but can reuse its storage, so one string serves the
            // whole list.
            line.assign(std::to_string(entry.radioId)).append("\t");
            line.append(entry.radioLabel).append("\t").append(entry.caption).append("\n");
            // Text stands first so that it runs for every row. A row that CP932 cannot hold is
            // left out and the later rows still follow; with the operands swapped, the first
            // failure would silence the rest.
            written = out.Text(line) && written;
        }
        // Passes on whether every row could be converted, which a flush alone would not reveal.
        return FinishOutput(out, written);
    }

    const DataSheetCategory* entry = FindCategory(words.front());
    // A null pointer covers both an unknown id and an unknown word, and the message points to the
    // listing.
    if (entry == nullptr)
        return cl.UsageError(
            QStringLiteral("unknown category '%1'; run '%2 sheet' to list the categories")
                .arg(words.front(), ProgramName()));
    Output out(stdout, cl.Encoding());
    if (cl.Json()) {
        QJsonObject o = CategoryJson(*entry);
        // The body has LF line ends here but gains no final one: "a\r\nb" becomes "a\nb". JSON is
        // handled before --raw, so that option does not change it.
        o.insert(QStringLiteral("body"), FromUtf8(WithLineFeeds(entry->body)));
        out.Raw(QJsonDocument(o).toJson().toStdString());
        return FinishOutput(out);
    }
    // The argument is evaluated before the call, so the text is buffered by the time FinishOutput
    // runs. --raw leaves the line ends alone, but Text still converts to the chosen encoding.
    if (cl.IsSet(QStringLiteral("raw")))
        return FinishOutput(out, out.Text(entry->body));
    std::string text = WithLineFeeds(entry->body);
    // An empty body stays empty rather than becoming a blank line, and the test also guards
    // back(), which needs at least one character. A body already ending in LF gets no second one.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return FinishOutput(out, out.Text(text));
}

} // namespace talvenik::cli
