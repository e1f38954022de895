// SPDX-License-Identifier: MIT
// talvenik-cli plan NAME [ID]: names one small edit away that have another ID.

#include "command_line.h"
#include "name_encoding.h"
#include "output.h"

#include "cp932.h"
#include "name_plan.h"

#include <cstdio>
#include <string>

namespace talvenik::cli {
namespace {

// A display name in any case, or a digit.
std::optional<SectionId> ParseSectionId(const QString& text) {
    bool isNumber = false;
    const int digit = text.toInt(&isNumber);
    if (isNumber && text.size() == 1)
        return SectionIdFromDigit(digit);
    const QByteArray upper = text.toUpper().toUtf8();
    return SectionIdFromName(
        std::string_view(upper.constData(), static_cast<std::size_t>(upper.size())));
}

} // namespace

int RunPlanCommand(const QStringList& arguments) {
    CommandLine cl(QStringLiteral("plan [options] NAME [ID]"),
                   QStringLiteral("Suggests names that differ from NAME by one small edit and have "
                                  "another\nsection ID: a letter's case flipped, one character "
                                  "added, or one replaced,\nwithin 12 bytes. Each line: the ID, a "
                                  "tab, the suggested name."));
    cl.AddEncodingOption();
    cl.Parser().addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("A character name."));
    cl.Parser().addPositionalArgument(
        QStringLiteral("ID"), QStringLiteral("Only this ID: a name such as PINKAL, or its digit."),
        QStringLiteral("[ID]"));
    if (const auto done = cl.Parse(arguments))
        return *done;
    if (const auto wrong = cl.CheckPositional(
            1, 2, QStringLiteral("give a NAME and at most one ID"), QStringLiteral("NAME")))
        return *wrong;
    const QStringList positional = cl.Positional();
    std::optional<SectionId> wanted;
    if (positional.size() == 2) {
        wanted = ParseSectionId(positional[1]);
        if (!wanted)
            return cl.UsageError(QStringLiteral("unknown section ID '%1'").arg(positional[1]));
    }

    const auto name = EncodeName(positional[0]);
    if (!name)
        return kExitFailure;
    const SectionId current = DeriveSectionId(*name);
    if (wanted == current) {
        PrintError(
            QStringLiteral("%1 already has the section ID %2")
                .arg(positional[0], QString::fromLatin1(SectionIdName(current).data(),
                                                        qsizetype(SectionIdName(current).size()))));
        return kExitOk;
    }
    const auto plan = wanted ? PlanName(*name, *wanted) : PlanName(*name);
    if (plan.empty()) {
        PrintError(QStringLiteral("no suggestion for %1: names hold at most %2 bytes")
                       .arg(positional[0])
                       .arg(kMaxNameBytes));
        return kExitFailure;
    }

    Output out(stdout, cl.Encoding());
    for (const NameSuggestion& s : plan) {
        out.Raw(SectionIdName(s.sectionId));
        out.Raw("\t");
        out.Raw(out.Encoding() == OutputEncoding::Cp932 ? s.name : DecodeCp932(s.name));
        out.Raw("\n");
    }
    return FinishOutput(out);
}

} // namespace talvenik::cli
