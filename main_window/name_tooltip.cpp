// SPDX-License-Identifier: MIT
#include "main_window/name_tooltip.h"

#include "platform/text_cp932.h"
#include "resources/messages.h"
#include "section_id/name_explanation.h"
#include "section_id/name_plan.h"

#include <QStringList>

#include <vector>

namespace talvenik {
namespace {

// The length is passed along because a string_view need not end in NUL.
QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A name or one character of it as it is shown: control characters by their
// code, everything escaped for rich text.
QString Shown(std::string_view cp932) {
    QString text;
    // Control characters are looked for after decoding, so the test sees whole characters and not
    // the second byte of a pair. A tab comes out as U+0009, and 0x1F as U+001F once toUpper() has
    // raised the hex digit.
    for (const QChar c : FromCp932(QByteArrayView(cp932.data(), qsizetype(cp932.size())))) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            text += QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else
            text += c;
    }
    // Escaping comes last and covers the whole text, so a name holding < or & cannot act as markup
    // in the tooltip.
    return text.toHtmlEscaped();
}

// 1 for the name's first character.
int CharacterNumber(std::string_view name, std::size_t offset) {
    int number = 1;
    // The offset counts bytes but the result counts characters, so the walk goes by character
    // length. With a double-byte character first, offset 2 takes one step and gives 2; offset 0
    // takes none and gives 1.
    for (std::size_t i = 0; i < offset && i < name.size(); ++number)
        i += Cp932CharacterLength(name, i);
    return number;
}

QString EditText(const NameSuggestion& s, std::string_view name) {
    switch (s.edit) {
    case NameEdit::FlipCase:
        return FromUtf8(msg::kTipFlipCase).arg(CharacterNumber(name, s.offset));
    case NameEdit::Append:
        return FromUtf8(msg::kTipAppend);
    case NameEdit::Replace:
        return FromUtf8(msg::kTipReplace).arg(CharacterNumber(name, s.offset));
    }
    return {};
}

} // namespace

QString NameTooltip(std::string_view cp932Name) {
    if (cp932Name.empty())
        return {};

    const NameExplanation explained = ExplainName(cp932Name);
    QStringList terms;
    for (const ExplainedCharacter& c : explained.characters)
        terms << QStringLiteral("%1=%2").arg(Shown(c.bytes), QString::number(c.value));

    // The sum's remainder by 10 is its last digit: a sum of 27 shows 7.
    QString html =
        QStringLiteral("<html><p style=\"white-space:pre\">「%1」 %2 = %3<br>"
                       "%4 %5 → <b>%6</b></p>")
            // One pass, so that a name holding "%3" stays as typed.
            .arg(Shown(cp932Name), terms.join(QStringLiteral(" + ")),
                 QString::number(explained.sum), FromUtf8(msg::kTipLastDigit),
                 QString::number(explained.sum % 10), Latin1(SectionIdName(explained.sectionId)));

    // PlanName lists each ID's suggestions together, the preferred one first.
    const std::vector<NameSuggestion> plan = PlanName(cp932Name);
    QString rows;
    const NameSuggestion* previous = nullptr;
    for (const NameSuggestion& s : plan) {
        // Keeping just the first row of each run relies on the plan being grouped by ID;
        // ungrouped, an ID could appear twice.
        if (previous && previous->sectionId == s.sectionId)
            continue;
        // This points into plan, which must not change during the loop.
        previous = &s;
        rows += QStringLiteral("<tr><td style=\"padding-right:8px\">%1</td>"
                               "<td style=\"padding-right:8px; white-space:pre\">%2</td>"
                               "<td>（%3）</td></tr>")
                    .arg(Latin1(SectionIdName(s.sectionId)), Shown(s.name), EditText(s, cp932Name));
    }
    // With no suggestions, the heading goes too, not just the table.
    if (!rows.isEmpty())
        html += QStringLiteral("<p>%1</p><table cellspacing=\"0\">%2</table>")
                    .arg(FromUtf8(msg::kTipOtherIds), rows);
    html += QStringLiteral("</html>");
    return html;
}

} // namespace talvenik
