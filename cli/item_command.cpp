// SPDX-License-Identifier: MIT
// talvenik-cli item QUERY: which section IDs drop an item, and where.

#include "arguments.h"
#include "command_line.h"
#include "output.h"

#include "rare_item_search.h"

#include <cstdio>

namespace talvenik::cli {

int RunItemCommand(const QStringList& arguments) {
    CommandLine cl(QStringLiteral("item [options] QUERY"),
                   QStringLiteral("Lists the rare items whose name contains QUERY, one line each: "
                                  "the section ID\nthat drops it, a tab, the item with its drop "
                                  "places. Full-width and half-width\nletters and digits match "
                                  "alike, and so do upper and lower case."));
    cl.AddEncodingOption();
    cl.Parser().addPositionalArgument(QStringLiteral("QUERY"),
                                      QStringLiteral("Part of an item's name, e.g. DBの剣."));
    if (const auto done = cl.Parse(arguments))
        return *done;
    if (const auto wrong = cl.CheckPositional(1, 1, QStringLiteral("give exactly one QUERY"),
                                              QStringLiteral("QUERY")))
        return *wrong;
    const QStringList positional = cl.Positional();

    const QByteArray query = ArgumentText(positional[0]).toUtf8();
    const auto matches =
        FindRareItems(std::string_view(query.constData(), static_cast<std::size_t>(query.size())));
    if (matches.empty()) {
        PrintError(QStringLiteral("no rare item matches '%1'").arg(positional[0]));
        return kExitFailure;
    }
    Output out(stdout, cl.Encoding());
    for (const RareItemMatch& m : matches) {
        out.Raw(SectionIdName(m.sectionId));
        out.Raw("\t");
        out.Text(m.line); // every stored line survives CP932
        out.Raw("\n");
    }
    return FinishOutput(out);
}

} // namespace talvenik::cli
