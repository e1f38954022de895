// SPDX-License-Identifier: MIT
// talvenik-cli id NAME...: the section ID of each name, as "name<TAB>ID"
// lines or as one JSON array with the ID's whole profile.

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/input_names.h"
#include "cli/name_encoding.h"
#include "cli/output.h"

#include "platform/cp932.h"
#include "platform/text_cp932.h"
#include "section_id/section_id.h"
#include "section_id/section_id_profile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <array>
#include <cstdio>
#include <string>

namespace talvenik::cli {
namespace {

// Derives the section ID of each name and prints it as a line or as an element of a JSON array.
// RunIdCommand walks the arguments in order, replaces a "-" by the lines of standard input and
// sends each name to one IdPrinter, whose Finish must be called last. The printer encodes a name
// to code page 932 unless IsAscii shows that its bytes can be used unchanged, and derives the ID
// from those bytes. In JSON mode it adds the name to a profile object built beforehand for that
// ID. A failed name is remembered for the exit status while the rest are still printed.
bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Each part is padded to two hexadecimal digits, so that 255, 128, 0 gives "#FF8000" and not
// "#FF800".
QString HexColour(Rgb c) {
    return QStringLiteral("#%1%2%3")
        .arg(c.r, 2, 16, QLatin1Char('0'))
        .arg(c.g, 2, 16, QLatin1Char('0'))
        .arg(c.b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// A missing class becomes an explicit null, so every object has the same keys.
QJsonValue ClassValue(std::optional<WeaponClass> c) {
    return c ? QJsonValue(FromUtf8(WeaponClassName(*c))) : QJsonValue(QJsonValue::Null);
}

// The part of a name's JSON object that depends on its ID only.
QJsonObject ProfileJson(SectionId id) {
    const SectionIdProfile& p = GetSectionIdProfile(id);
    QJsonArray ratios;
    for (int r : p.ratios)
        ratios.append(r);
    QJsonObject o;
    o.insert(QStringLiteral("section_id"), FromUtf8(SectionIdName(id)));
    o.insert(QStringLiteral("digit"), SectionIdDigit(id));
    o.insert(QStringLiteral("name_colour"), HexColour(p.nameColour));
    o.insert(QStringLiteral("ratios"), ratios);
    o.insert(QStringLiteral("high_class"), ClassValue(p.highClass));
    o.insert(QStringLiteral("low_class"), ClassValue(p.lowClass));
    o.insert(QStringLiteral("remark"), FromUtf8(p.remark));
    o.insert(QStringLiteral("appraisal_bonus"), FromUtf8(p.appraisalBonus));
    QJsonArray rareItems;
    for (const QString& line :
         FromUtf8(p.rareItems)
             .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts))
        rareItems.append(line);
    o.insert(QStringLiteral("rare_items"), rareItems);
    return o;
}

// Turns names into lines or JSON objects; remembers whether any failed.
// The JSON array is written object by object, so that a long list from
// standard input never has to be held as one document.
class IdPrinter {
public:
    // JSON mode builds the profile of every ID once, so that a name costs a copy and not a new
    // split of the item text. It also writes the opening bracket at once, which Finish has to
    // close.
    IdPrinter(Output& out, bool json) : m_out(out), m_json(json) {
        if (!m_json)
            return;
        for (int d = 0; d < kSectionIdCount; ++d)
            m_profiles[static_cast<std::size_t>(d)] = ProfileJson(*SectionIdFromDigit(d));
        m_out.Raw("[");
    }

    // lineNumber: the name's line on standard input, 0 for an argument.
    void Name(std::string_view utf8, std::size_t lineNumber) {
        std::string_view cp932 = utf8;
        // Declared outside the branch because cp932 may become a view of its bytes, which must
        // live until the name has been written.
        Cp932Encoding encoded;
        if (!IsAscii(utf8)) {
            encoded = EncodeCp932(utf8);
            if (!encoded.ok()) {
                ReportUnencodableName(utf8, encoded, lineNumber);
                m_failed = true;
                return;
            }
            cp932 = encoded.bytes;
        }
        const SectionId id = DeriveSectionId(cp932);
        if (m_json) {
            WriteJson(utf8, cp932.size(), id);
            return;
        }
        // Only the line format needs this test. JSON escapes line breaks inside a string, so that
        // branch has already returned.
        if (!FitsOnALine(utf8, lineNumber)) {
            m_failed = true;
            return;
        }
        // Raw gets bytes that are already in the output's encoding, so the form that matches it is
        // picked here.
        m_out.Raw(m_out.Encoding() == OutputEncoding::Cp932 ? cp932 : utf8);
        m_out.Raw("\t");
        m_out.Raw(SectionIdName(id));
        m_out.Raw("\n");
    }

    // Closes the JSON array, if any, and returns the exit status.
    int Finish() {
        // Objects are written without a final line break, so one is added before the bracket. With
        // no objects the result is "[]" on one line.
        if (m_json)
            m_out.Raw(m_objects > 0 ? "\n]\n" : "]\n");
        const int written = FinishOutput(m_out);
        return m_failed ? kExitFailure : written;
    }

    // For failures that happen outside Name, such as a read error on standard input.
    void Fail() { m_failed = true; }

private:
    void WriteJson(std::string_view utf8, std::size_t cp932Length, SectionId id) {
        // This is a copy: the inserts below detach it and leave the stored profile without a name
        // for the next use. The index is the ID's digit, as in the constructor.
        QJsonObject o = m_profiles[static_cast<std::size_t>(SectionIdDigit(id))];
        o.insert(QStringLiteral("name"), FromUtf8(utf8));
        // Counts code page 932 bytes, not UTF-8 ones: "あ" gives 2, although its UTF-8 form has 3.
        o.insert(QStringLiteral("bytes"), static_cast<qint64>(cp932Length));
        const QByteArray text = QJsonDocument(o).toJson(QJsonDocument::Indented);
        // Indent the object as an element of the array.
        m_line.assign(m_objects++ > 0 ? ",\n    " : "\n    ");
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text[i];
            m_line += c;
            // The line break that ends the text gets no indent, so it stays the last character and
            // can be removed below. The next comma then follows the closing brace directly.
            if (c == '\n' && i + 1 < text.size())
                m_line.append("    ");
        }
        if (!m_line.empty() && m_line.back() == '\n')
            m_line.pop_back();
        // JSON is UTF-8 whatever the text output's encoding.
        m_out.Raw(m_line);
    }

    Output& m_out;
    bool m_json;
    std::array<QJsonObject, kSectionIdCount> m_profiles;
    std::size_t m_objects = 0;
    // Kept as a member so that its storage is reused from one object to the next.
    std::string m_line;
    bool m_failed = false;
};

} // namespace

void DescribeIdCommand(CommandLine& cl) {
    cl.SetUsage(QStringLiteral("id"), QStringLiteral("[options] [NAME...]"),
                QStringLiteral("Prints each name and its section ID, separated by a tab.\n"
                               "A NAME of -, or no NAME when standard input is no terminal, "
                               "reads names\nfrom standard input, one per line (LF or CR LF); "
                               "blank lines are skipped.\nUse -- before names that start "
                               "with -."));
    cl.AddJsonOption(QStringLiteral("Print one JSON array with each name's whole profile."));
    cl.AddEncodingOption();
    cl.AddPositional(QStringLiteral("NAME"),
                     QStringLiteral("A character name, or - for standard input."),
                     QStringLiteral("[NAME...]"), {}, true);
}

int RunIdCommand(CommandLine& cl, const QStringList& arguments) {
    if (const auto done = cl.Parse(arguments))
        return *done;
    QStringList names = cl.Positional();
    if (names.isEmpty()) {
        if (StandardInputIsTerminal())
            return cl.UsageError(QStringLiteral("no NAME given"));
        names << QStringLiteral("-");
    }
    // Checked for all names before the printer exists, so that a usage error is not preceded by
    // some results or an opening bracket.
    for (const QString& name : names)
        if (name.isEmpty())
            return cl.UsageError(QStringLiteral("a NAME is empty"));

    Output out(stdout, cl.Encoding());
    IdPrinter printer(out, cl.Json());
    for (const QString& name : names) {
        // A "-" may stand between other names: "A - B" prints A, then the names read, then B.
        if (name == QLatin1String("-")) {
            if (!ForEachNameOnStandardInput([&](std::string_view line, std::size_t lineNumber) {
                    printer.Name(line, lineNumber);
                }))
                printer.Fail();
            continue;
        }
        printer.Name(ArgumentBytes(name), 0);
    }
    return printer.Finish();
}

} // namespace talvenik::cli
