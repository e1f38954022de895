// SPDX-License-Identifier: MIT
// talvenik-cli explain NAME: what each character adds, the sum and the ID.

#include "command_line.h"
#include "name_encoding.h"
#include "output.h"

#include "cp932.h"
#include "name_explanation.h"

#include <cstdio>
#include <string>

namespace talvenik::cli {
namespace {

std::string HexBytes(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
        if (!text.empty())
            text += ' ';
        text += hex;
    }
    return text;
}

bool IsControl(std::string_view bytes) {
    const auto b = static_cast<unsigned char>(bytes[0]);
    return bytes.size() == 1 && (b < 0x20 || b == 0x7F);
}

} // namespace

int RunExplainCommand(const QStringList& arguments) {
    CommandLine cl(QStringLiteral("explain [options] NAME"),
                   QStringLiteral("Shows how NAME gets its section ID: each character with its "
                                  "code page 932\nbytes and the value it adds, then the sum and "
                                  "the ID (its last digit)."));
    cl.AddEncodingOption();
    cl.Parser().addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("A character name."));
    if (const auto done = cl.Parse(arguments))
        return *done;
    if (const auto wrong = cl.CheckPositional(1, 1, QStringLiteral("give exactly one NAME"),
                                              QStringLiteral("NAME")))
        return *wrong;

    const auto bytes = EncodeName(cl.Positional().front());
    if (!bytes)
        return kExitFailure;
    const NameExplanation e = ExplainName(*bytes);

    Output out(stdout, cl.Encoding());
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
    return FinishOutput(out);
}

} // namespace talvenik::cli
