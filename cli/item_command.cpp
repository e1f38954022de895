// SPDX-License-Identifier: MIT
// talvenik-cli item QUERY: which section IDs drop an item, and where.

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/output.h"

#include "platform/text_cp932.h"
#include "section_id/rare_item_search.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace talvenik::cli {
namespace {

// A rare list line is the item, then its drop places in full-width brackets.
QJsonObject MatchJson(const RareItemMatch& m) {
    // The name must be the start of the line, because its length in bytes is used as the offset at
    // which the places begin.
    const std::string_view item = RareItemName(m.line);
    std::string_view places = m.line.substr(item.size());
    constexpr std::string_view kOpen = "（";
    constexpr std::string_view kClose = "）";
    // Each bracket takes three bytes in UTF-8, so it is compared and removed as a string and not
    // as one char. From "X（Y）" with the item "X", the rest "（Y）" becomes "Y". A line without
    // brackets passes both tests unchanged, and empty places stay empty.
    if (places.starts_with(kOpen))
        places.remove_prefix(kOpen.size());
    if (places.ends_with(kClose))
        places.remove_suffix(kClose.size());
    QJsonObject o;
    o.insert(QStringLiteral("section_id"), FromUtf8(SectionIdName(m.sectionId)));
    o.insert(QStringLiteral("item"), FromUtf8(item));
    o.insert(QStringLiteral("places"), FromUtf8(places));
    return o;
}

} // namespace

void DescribeItemCommand(CommandLine& cl) {
    cl.SetUsage(QStringLiteral("item"), QStringLiteral("[options] QUERY"),
                QStringLiteral("Lists the rare items whose name contains QUERY, one line each: "
                               "the section ID\nthat drops it, a tab, the item with its drop "
                               "places. Full-width and half-width\nletters and digits match "
                               "alike, and so do upper and lower case."));
    cl.AddJsonOption(QStringLiteral("Print one JSON array of the matches: section ID, item and "
                                    "drop places."));
    cl.AddEncodingOption();
    cl.AddPositional(QStringLiteral("QUERY"),
                     QStringLiteral("Part of an item's name, e.g. DBの剣."));
}

int RunItemCommand(CommandLine& cl, const QStringList& arguments) {
    if (const auto done = cl.Parse(arguments))
        return *done;
    if (const auto wrong = cl.CheckPositional(1, 1, QStringLiteral("give exactly one QUERY"),
                                              QStringLiteral("QUERY")))
        return *wrong;
    const QStringList positional = cl.Positional();

    // Held in a variable because View(query) refers to its bytes during the search.
    const QByteArray query = ArgumentText(positional[0]).toUtf8();
    const auto matches = FindRareItems(View(query));
    // Having no match does not end the run: JSON output still gets an empty array, and the exit
    // status is set to failure at the end.
    if (matches.empty())
        PrintError(QStringLiteral("no rare item matches '%1'").arg(positional[0]));
    Output out(stdout, cl.Encoding());
    if (cl.Json()) {
        QJsonArray all;
        for (const RareItemMatch& m : matches)
            all.append(MatchJson(m));
        out.Raw(QJsonDocument(all).toJson().toStdString());
    } else {
        // A line is printed whole, with the places still in their brackets; only the JSON form
        // splits it.
        for (const RareItemMatch& m : matches) {
            out.Raw(SectionIdName(m.sectionId));
            out.Raw("\t");
            out.Text(m.line); // every stored line survives CP932
            out.Raw("\n");
        }
    }
    // Finishes the output in either case, but its status counts only when something matched.
    const int written = FinishOutput(out);
    return matches.empty() ? kExitFailure : written;
}

} // namespace talvenik::cli
