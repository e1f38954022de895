// SPDX-License-Identifier: MIT
// talvenik-cli plan NAME [ID]: names one small edit away that have another ID.

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/input_names.h"
#include "cli/name_encoding.h"
#include "cli/output.h"

#include "platform/cp932.h"
#include "platform/text_cp932.h"
#include "section_id/name_plan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

namespace talvenik::cli {
namespace {

// A display name in any case, or a digit.
std::optional<SectionId> ParseSectionId(const QString& text) {
    bool isNumber = false;
    const int digit = text.toInt(&isNumber);
    // Only a single character counts as a digit. toInt also accepts forms such as "10" or "+5";
    // those go on to the name lookup instead.
    if (isNumber && text.size() == 1)
        return SectionIdFromDigit(digit);
    const QByteArray upper = text.toUpper().toUtf8();
    return SectionIdFromName(View(upper));
}

QStringList SectionIdNames() {
    QStringList names;
    // The optional is dereferenced unchecked, which relies on every number from 0 to
    // kSectionIdCount - 1 having an ID.
    for (int d = 0; d < kSectionIdCount; ++d)
        names << FromUtf8(SectionIdName(*SectionIdFromDigit(d)));
    return names;
}

// Plans names one by one, as lines or JSON; remembers whether any failed.
class Planner {
public:
    // Keeps a reference to the output, which must outlive the planner.
    Planner(Output& out, std::optional<SectionId> wanted, bool json, bool fromInput)
        : m_out(out), m_wanted(wanted), m_json(json), m_fromInput(fromInput) {}

    // Handles one name from encoding to output. A name that fails is reported and remembered in
    // m_failed, and the caller can go on with the next one. lineNumber is 0 for an argument.
    void Name(std::string_view utf8, std::size_t lineNumber) {
        const auto name = EncodeName(utf8, lineNumber);
        // Both checks report the problem themselves, and the second runs only if the first passed,
        // so a name gets one message at most. JSON escapes TAB, CR and LF, so it needs no line
        // check.
        if (!name || (!m_json && !FitsOnALine(utf8, lineNumber))) {
            m_failed = true;
            return;
        }
        // The ID is derived from the CP932 bytes, not from the UTF-8 the name arrived in.
        const SectionId current = DeriveSectionId(*name);
        std::vector<NameSuggestion> plan;
        // An empty optional never equals a value, so without a wanted ID this branch is not taken.
        // A name that already has the wanted ID gets a message but does not count as a failure.
        if (m_wanted == current) {
            PrintError(LinePrefix(lineNumber)
                           .append(utf8)
                           .append(" already has the section ID ")
                           .append(SectionIdName(current)));
        } else {
            plan = m_wanted ? PlanName(*name, *m_wanted) : PlanName(*name);
            // An empty plan sets the failure status but does not return: in JSON the name still
            // appears, with an empty list of suggestions.
            if (plan.empty()) {
                PrintError(LinePrefix(lineNumber)
                               .append("no suggestion for ")
                               .append(utf8)
                               .append(": names hold at most ")
                               .append(std::to_string(kMaxNameBytes))
                               .append(" bytes"));
                m_failed = true;
            }
        }
        if (m_json) {
            QJsonArray suggestions;
            for (const NameSuggestion& s : plan) {
                QJsonObject o;
                o.insert(QStringLiteral("section_id"), FromUtf8(SectionIdName(s.sectionId)));
                // Suggestions come back as CP932 bytes, while JSON strings are built from Unicode,
                // hence the decoding.
                o.insert(QStringLiteral("name"), FromUtf8(DecodeCp932(s.name)));
                suggestions.append(o);
            }
            // For a single argument the suggestions themselves become the top-level array. For
            // standard input that array holds one object per name, each with "name" and
            // "suggestions".
            if (!m_fromInput) {
                m_all = suggestions;
                return;
            }
            QJsonObject o;
            o.insert(QStringLiteral("name"), FromUtf8(utf8));
            o.insert(QStringLiteral("suggestions"), suggestions);
            m_all.append(o);
            return;
        }
        for (const NameSuggestion& s : plan) {
            // Several names: each line says which one it is for, as the first field.
            if (m_fromInput) {
                // Both spellings of the name are at hand, so the one that fits the output goes out
                // through Raw; Text would encode it a second time.
                m_out.Raw(m_out.Encoding() == OutputEncoding::Cp932 ? std::string_view(*name)
                                                                    : utf8);
                m_out.Raw("\t");
            }
            m_out.Raw(SectionIdName(s.sectionId));
            m_out.Raw("\t");
            m_out.Raw(m_out.Encoding() == OutputEncoding::Cp932 ? s.name : DecodeCp932(s.name));
            m_out.Raw("\n");
        }
    }

    // For failures outside a single name, such as standard input that could not be read to its
    // end.
    void Fail() { m_failed = true; }

    // Call once, after the last name. JSON is written only here, because the array is complete
    // only now; plain lines have gone to the output as each name was planned.
    int Finish() {
        if (m_json)
            m_out.Raw(QJsonDocument(m_all).toJson().toStdString());
        // The output is finished before m_failed is looked at, so the suggestions for good names
        // still come out when another name failed. A failed name then decides the exit status over
        // the result of writing.
        const int written = FinishOutput(m_out);
        return m_failed ? kExitFailure : written;
    }

private:
    Output& m_out;
    // Empty when any other ID will do.
    std::optional<SectionId> m_wanted;
    bool m_json;
    bool m_fromInput;
    QJsonArray m_all;
    bool m_failed = false;
};

} // namespace

void DescribePlanCommand(CommandLine& cl) {
    cl.SetUsage(QStringLiteral("plan"), QStringLiteral("[options] [NAME [ID]]"),
                QStringLiteral("Suggests names that differ from NAME by one small edit and have "
                               "another\nsection ID: a letter's case flipped, one character "
                               "added, or one replaced,\nwithin 12 bytes. Each line: the ID, a "
                               "tab, the suggested name.\nA NAME of -, or no NAME when standard "
                               "input is no terminal, plans each line\nof standard input; each "
                               "line of the output then starts with the name and a tab."));
    cl.AddJsonOption(QStringLiteral("Print one JSON array of the suggestions (for standard "
                                    "input, of each name with its suggestions)."));
    cl.AddEncodingOption();
    cl.AddPositional(QStringLiteral("NAME"),
                     QStringLiteral("A character name, or - for standard input."),
                     QStringLiteral("[NAME]"));
    cl.AddPositional(QStringLiteral("ID"),
                     QStringLiteral("Only this ID: a name such as PINKAL, or its digit."),
                     QStringLiteral("[ID]"), SectionIdNames());
}

int RunPlanCommand(CommandLine& cl, const QStringList& arguments) {
    if (const auto done = cl.Parse(arguments))
        return *done;
    if (const auto wrong = cl.CheckPositional(
            0, 2, QStringLiteral("give a NAME and at most one ID"), QStringLiteral("NAME")))
        return *wrong;
    const QStringList positional = cl.Positional();
    // Without this check a bare "plan" at a terminal would sit waiting for typed names. A NAME of
    // - still reads from the terminal.
    if (positional.isEmpty() && StandardInputIsTerminal())
        return cl.UsageError(QStringLiteral("no NAME given"));
    std::optional<SectionId> wanted;
    if (positional.size() == 2) {
        // "3" is taken as a digit and "pinkal" as the name PINKAL. An unknown ID ends the command
        // before any name is planned.
        wanted = ParseSectionId(positional[1]);
        if (!wanted)
            return cl.UsageError(QStringLiteral("unknown section ID '%1'").arg(positional[1]));
    }
    // The test for an empty list comes first because front() needs an element. With - as the NAME
    // an ID may follow, and it then applies to each line.
    const bool fromInput = positional.isEmpty() || positional.front() == QLatin1String("-");

    // Declared before the planner, which refers to it, and so destroyed after it.
    Output out(stdout, cl.Encoding());
    Planner planner(out, wanted, cl.Json(), fromInput);
    // Line number 0 marks the name as an argument. If reading standard input fails, names already
    // planned are still printed, and Fail makes the exit status show it.
    if (!fromInput)
        planner.Name(ArgumentBytes(positional.front()), 0);
    else if (!ForEachNameOnStandardInput(
                 [&](std::string_view name, std::size_t line) { planner.Name(name, line); }))
        planner.Fail();
    return planner.Finish();
}

} // namespace talvenik::cli
