// SPDX-License-Identifier: MIT
// talvenik-cli explain NAME: what each character adds, the sum and the ID.

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/input_names.h"
#include "cli/name_encoding.h"
#include "cli/output.h"

#include "platform/cp932.h"
#include "platform/text_cp932.h"
#include "section_id/name_explanation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string>

namespace talvenik::cli {
namespace {

// Shows how the code page 932 bytes of a name add up to its section ID, for one argument or for
// the non-blank lines of standard input. RunExplainCommand encodes the name with EncodeName,
// passes the bytes to ExplainName and gives the result to WriteTable or ExplanationJson, which
// both show a character's bytes through HexBytes. Tables go out as they are made, while the JSON
// objects for standard input are gathered in one array and written at the end. A line that cannot
// be encoded turns the exit status into a failure but does not stop the lines after it.
std::string HexBytes(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        char hex[4];
        // The cast keeps a byte from 0x80 up positive. Where char is signed, 0x83 would otherwise
        // widen to FFFFFF83 and be cut to "FFF" by the four-byte buffer, instead of giving "83".
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
        if (!text.empty())
            text += ' ';
        text += hex;
    }
    return text;
}

// The bytes must not be empty, since the first one is read before the size is looked at. Only a
// single byte counts: 0x09 is a control character, while a two-byte character is not, whatever its
// lead byte.
bool IsControl(std::string_view bytes) {
    const auto b = static_cast<unsigned char>(bytes[0]);
    return bytes.size() == 1 && (b < 0x20 || b == 0x7F);
}

void WriteTable(Output& out, const NameExplanation& e) {
    for (const ExplainedCharacter& c : e.characters) {
        // A tab or another control character would break the table.
        if (IsControl(c.bytes))
            out.Raw(CodePointName(static_cast<unsigned char>(c.bytes[0])));
        else if (out.Encoding() == OutputEncoding::Cp932)
            out.Raw(c.bytes);
        else
            out.Raw(DecodeCp932(c.bytes));
        out.Raw("\t");
        out.Raw(HexBytes(c.bytes));
        out.Raw("\t");
        out.Raw(std::to_string(c.value));
        out.Raw("\n");
    }
    out.Raw("sum\t");
    out.Raw(std::to_string(e.sum));
    out.Raw("\nsection_id\t");
    out.Raw(SectionIdName(e.sectionId));
    out.Raw("\n");
}

QJsonObject ExplanationJson(std::string_view utf8Name, const NameExplanation& e) {
    QJsonArray characters;
    for (const ExplainedCharacter& c : e.characters) {
        QJsonObject o;
        o.insert(QStringLiteral("char"), FromUtf8(DecodeCp932(c.bytes)));
        o.insert(QStringLiteral("bytes"), FromUtf8(HexBytes(c.bytes)));
        o.insert(QStringLiteral("value"), c.value);
        characters.append(o);
    }
    QJsonObject o;
    o.insert(QStringLiteral("name"), FromUtf8(utf8Name));
    o.insert(QStringLiteral("characters"), characters);
    // The cast names the 64-bit integer constructor of QJsonValue, so the choice does not depend
    // on the sum's own type.
    o.insert(QStringLiteral("sum"), static_cast<qint64>(e.sum));
    o.insert(QStringLiteral("digit"), SectionIdDigit(e.sectionId));
    o.insert(QStringLiteral("section_id"), FromUtf8(SectionIdName(e.sectionId)));
    return o;
}

} // namespace

void DescribeExplainCommand(CommandLine& cl) {
    cl.SetUsage(QStringLiteral("explain"), QStringLiteral("[options] [NAME]"),
                QStringLiteral("Shows how NAME gets its section ID: each character with its "
                               "code page 932\nbytes and the value it adds, then the sum and "
                               "the ID (its last digit).\nA NAME of -, or no NAME when standard "
                               "input is no terminal, explains each\nline of standard input, "
                               "the tables separated by an empty line."));
    cl.AddJsonOption(QStringLiteral("Print the explanation as one JSON object (an array of them "
                                    "for standard input)."));
    cl.AddEncodingOption();
    cl.AddPositional(QStringLiteral("NAME"),
                     QStringLiteral("A character name, or - for standard input."),
                     QStringLiteral("[NAME]"));
}

int RunExplainCommand(CommandLine& cl, const QStringList& arguments) {
    if (const auto done = cl.Parse(arguments))
        return *done;
    if (const auto wrong = cl.CheckPositional(0, 1, QStringLiteral("give at most one NAME"),
                                              QStringLiteral("NAME")))
        return *wrong;
    const QStringList positional = cl.Positional();
    // The empty list has to be tested first, because front() may not be called on it. A lone "-"
    // sets the flag too, and then standard input is read even from a terminal; only a missing NAME
    // is refused there.
    const bool fromInput = positional.isEmpty() || positional.front() == QLatin1String("-");
    if (positional.isEmpty() && StandardInputIsTerminal())
        return cl.UsageError(QStringLiteral("no NAME given"));

    Output out(stdout, cl.Encoding());
    if (!fromInput) {
        const std::string name = ArgumentBytes(positional.front());
        const auto bytes = EncodeName(name);
        // This return comes before anything is written, so even with the JSON option a failed
        // argument leaves no empty object or array behind.
        if (!bytes)
            return kExitFailure;
        const NameExplanation e = ExplainName(*bytes);
        if (cl.Json())
            out.Raw(QJsonDocument(ExplanationJson(name, e)).toJson().toStdString());
        else
            WriteTable(out, e);
        return FinishOutput(out);
    }

    bool failed = false;
    QJsonArray all;
    std::size_t tables = 0;
    // A return inside the callback ends the work on one line only, and reading goes on with the
    // next. The failures noted in the callback and the false result for a skipped line or a read
    // error end up in the same flag.
    if (!ForEachNameOnStandardInput([&](std::string_view name, std::size_t lineNumber) {
            const auto bytes = EncodeName(name, lineNumber);
            if (!bytes) {
                failed = true;
                return;
            }
            const NameExplanation e = ExplainName(*bytes);
            if (cl.Json()) {
                all.append(ExplanationJson(name, e));
                return;
            }
            // The separator goes before a table, and only printed tables are counted, so a failed
            // name leaves no stray empty line. With a good, a bad and a good name, the count is 0
            // and then 1, which gives one empty line between the two tables.
            if (tables++ > 0)
                out.Raw("\n");
            WriteTable(out, e);
        }))
        failed = true;
    // This runs even when no name was explained, so that the output is still a valid, empty array.
    if (cl.Json())
        out.Raw(QJsonDocument(all).toJson().toStdString());
    // The output is finished before the flag is looked at, so the good names are still completed
    // when others failed. A failed name then outranks the status of the writing.
    const int written = FinishOutput(out);
    return failed ? kExitFailure : written;
}

} // namespace talvenik::cli
