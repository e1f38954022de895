// SPDX-License-Identifier: MIT
// --json on every command: one JSON document on standard output, UTF-8
// whatever --encoding says, with the values the text output shows.
#include "tests/cli/cli_run.h"

#include "platform/cp932.h"
#include "platform/text_cp932.h"
#include "reference/data_sheet_categories.h"
#include "resources/data_sheet_dialog_ids.h"
#include "resources/dialog_template.h"
#include "resources/element_list_dialog_ids.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using namespace talvenik::res::data_sheet_dialog;

// Runs the command-line program with --json and compares the parsed standard output with values
// obtained in three ways: literals, the same command's plain output, and the data sheet and dialog
// tables linked into the test. RunCli yields exit code, output and errors; Parse turns the output
// into a document, and comparing whole arrays or objects also catches extra or missing keys. Size
// checks come before indexing and before comparing derived lists, so an empty list cannot match an
// empty answer. The last two tests compare the same arguments across encodings and across plain
// and JSON output.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

using talvenik::FromUtf8;

// fromJson also rejects text after the first document, so this checks that the output holds
// exactly one. The check is an EXPECT because ASSERT cannot be used in a function that returns a
// value: after a failure the caller goes on with a null document, whose array() and object() are
// empty.
QJsonDocument Parse(const QByteArray& out) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
    return doc;
}

// QJsonObject compares by key and value, so the order of keys here does not matter; bytes is
// upper-case hex with a space between bytes, and value must be a number, not a string.
QJsonObject Character(const QString& c, const char* bytes, int value) {
    return QJsonObject{{"char", c}, {"bytes", bytes}, {"value", value}};
}

TEST(CliJson, ExplainGivesEachCharacterWithItsBytesAndValue) {
    const auto r = RunCli({"explain", "--json", U("Aア\tあ")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The values add up to 5 + 5 + 0 + 0 = 10, which leaves digit 0, VIRIDIA. The TAB counts as a
    // character of its own with value 0 and stays a real TAB in the JSON strings.
    const QJsonObject expected{
        {"name", U("Aア\tあ")},
        {"characters", QJsonArray{Character("A", "41", 5), Character(U("ア"), "83 41", 5),
                                  Character("\t", "09", 0), Character(U("あ"), "82 A0", 0)}},
        {"sum", 10},
        {"digit", 0},
        {"section_id", "VIRIDIA"},
    };
    EXPECT_EQ(Parse(r.out).object(), expected);

    // Names from standard input: an array of the same objects.
    const auto lines = RunCli({"explain", "--json"}, "Alice\n" + U("Aア\tあ").toUtf8() + "\n");
    ASSERT_EQ(lines.exitCode, 0) << lines.err.toStdString();
    // With names from standard input the top level is an array, where the name given as an
    // argument produced a bare object.
    const QJsonArray all = Parse(lines.out).array();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].toObject()["section_id"].toString(), "YELLOWBOZE");
    EXPECT_EQ(all[0].toObject()["sum"].toInt(), 28);
    EXPECT_EQ(all[1].toObject(), expected);
}

TEST(CliJson, PlanGivesTheSuggestionsTheLinesShow) {
    // The plain run supplies the expected suggestions, so both forms must agree in content and in
    // order.
    const auto plain = RunCli({"plan", "Alice", "redria"});
    const auto r = RunCli({"plan", "--json", "Alice", "redria"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonArray expected;
    for (const QByteArray& line : plain.out.split('\n')) {
        // The newline that ends the output leaves an empty last piece after the split.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        expected.append(QJsonObject{{"section_id", QString::fromUtf8(fields[0])},
                                    {"name", QString::fromUtf8(fields[1])}});
    }
    // Without this count, a plain run that printed nothing would give an empty list for the JSON
    // to match.
    ASSERT_EQ(expected.size(), 9);
    EXPECT_EQ(Parse(r.out).array(), expected);

    // The argument "-" reads the names from standard input, and each name's suggestions are then
    // wrapped in an object that carries the name. The upper-case REDRIA must give the same list as
    // redria above.
    const auto lines = RunCli({"plan", "--json", "-", "REDRIA"}, "Alice\n");
    ASSERT_EQ(lines.exitCode, 0) << lines.err.toStdString();
    EXPECT_EQ(Parse(lines.out).array(),
              (QJsonArray{QJsonObject{{"name", "Alice"}, {"suggestions", expected}}}));

    // Nothing to suggest is still one document.
    const auto same = RunCli({"plan", "--json", "Alice", "YELLOWBOZE"});
    // Both runs print an empty array; the exit code tells them apart: 0 when the name already has
    // the wanted ID, 1 when no suggestion could be made.
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(Parse(same.out).array(), QJsonArray());
    const auto tooLong = RunCli({"plan", "--json", "wwwwwwwwwwwww"});
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_EQ(Parse(tooLong.out).array(), QJsonArray());
}

TEST(CliJson, ItemSplitsTheLineIntoItemAndPlaces) {
    const auto r = RunCli({"item", "--json", U("ＤＢの剣＠３０６９")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The query is in full-width characters, but item keeps the half-width spelling of the list.
    // The full-width parentheses that enclose the places in the text output belong to neither
    // field.
    EXPECT_EQ(Parse(r.out).array(), (QJsonArray{QJsonObject{{"section_id", "BLUEFULL"},
                                                            {"item", U("DBの剣@3069")},
                                                            {"places", U("EP1：遺跡：アラン")}},
                                                QJsonObject{{"section_id", "PINKAL"},
                                                            {"item", U("DBの剣@3069")},
                                                            {"places", U("EP1：遺跡：メラン")}}}));

    // Every match, item and places put together, is the line the text shows.
    const auto cards = RunCli({"item", U("カード")});
    const QJsonArray all = Parse(RunCli({"item", "--json", U("カード")}).out).array();
    QByteArray joined;
    for (const QJsonValue& v : all) {
        const QJsonObject o = v.toObject();
        // Puts back the TAB, the parentheses and the newline that the JSON form leaves out, so the
        // comparison below covers every byte and the order of the matches.
        joined += (o["section_id"].toString() + "\t" + o["item"].toString() + U("（") +
                   o["places"].toString() + U("）\n"))
                      .toUtf8();
    }
    EXPECT_EQ(joined.toStdString(), cards.out.toStdString());

    const auto none = RunCli({"item", "--json", U("エクスカリバー")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(Parse(none.out).array(), QJsonArray());
    // The message goes to standard error, which leaves standard output a valid document even when
    // the command fails.
    EXPECT_FALSE(none.err.isEmpty());
}

TEST(CliJson, SheetGivesTheListOrOneCategoryWithLfLines) {
    const auto list = RunCli({"sheet", "--json"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    QJsonArray expected;
    // Follows the table's own order, which the JSON list has to keep.
    for (const talvenik::DataSheetCategory& entry : talvenik::DataSheetCategories())
        expected.append(QJsonObject{{"id", entry.radioId},
                                    {"label", FromUtf8(entry.radioLabel)},
                                    {"caption", FromUtf8(entry.caption)}});
    ASSERT_EQ(expected.size(), 23);
    EXPECT_EQ(Parse(list.out).array(), expected);
    // The expected list comes from the table, so this literal first entry pins the table's content
    // as well.
    EXPECT_EQ(expected[0].toObject(),
              (QJsonObject{{"id", kHunterRadio}, {"label", "HU"}, {"caption", "Hunter"}}));

    const auto one = RunCli({"sheet", "--json", "Difference"});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    const QJsonObject o = Parse(one.out).object();
    // keys() returns the names sorted, hence the alphabetical list. Compared with an entry of the
    // full list, body is the one key added.
    EXPECT_EQ(o.keys(), (QStringList{"body", "caption", "id", "label"}));
    EXPECT_EQ(o["id"].toInt(), kDifferencesRadio);
    EXPECT_EQ(o["label"].toString(), U("相違点"));
    EXPECT_EQ(o["caption"].toString(), "Difference");
    // The table's CR LF line ends are turned into LF before comparing, since the JSON body has LF
    // alone.
    EXPECT_EQ(
        o["body"].toString(),
        FromUtf8(talvenik::FindDataSheetCategory(kDifferencesRadio)->body).replace("\r\n", "\n"));
}

TEST(CliJson, ElementsGivesTheElevenBlocks) {
    const auto r = RunCli({"elements", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonArray expected;
    // The expected blocks are the texts of the dialog's static controls in template order;
    // controls of other kinds are skipped.
    for (const talvenik::res::ControlTemplate& c :
         talvenik::res::FindDialogTemplate(talvenik::res::element_list_dialog::kTemplateId)
             ->controls)
        if (c.kind == talvenik::res::ControlKind::Static)
            expected.append(FromUtf8(c.text));
    ASSERT_EQ(expected.size(), 11);
    EXPECT_EQ(Parse(r.out).array(), expected);
}

// JSON is UTF-8 whatever --encoding asks of the text output.
TEST(CliJson, EveryCommandWritesUtf8WhateverTheEncoding) {
    // Each case must succeed and print at least one character from U+3080 to U+30BF, because the
    // loop looks for the UTF-8 bytes E3 82 that begin those characters.
    const QList<QStringList> cases = {
        {"id", "--json", U("アリス")},
        {"explain", "--json", U("アリス")},
        {"plan", "--json", U("アリス"), "REDRIA"},
        {"item", "--json", U("カード")},
        {"sheet", "--json"},
        {"sheet", "--json", U("ソード")},
        {"elements", "--json"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const auto utf8 = RunCli(args);
        const auto cp932 = RunCli(args + QStringList{"--encoding", "cp932"});
        EXPECT_EQ(utf8.exitCode, 0) << utf8.err.toStdString();
        EXPECT_EQ(cp932.exitCode, 0) << cp932.err.toStdString();
        EXPECT_FALSE(Parse(utf8.out).isNull());
        // Byte equality is stricter than comparing parsed documents: spacing and key order must
        // not change with the encoding either.
        EXPECT_EQ(cp932.out.toStdString(), utf8.out.toStdString());
        EXPECT_TRUE(utf8.out.contains("\xE3\x82")) << "holds katakana in UTF-8";
        EXPECT_TRUE(utf8.out.endsWith("\n"));
    }
}

// Plain output has one record a line with TAB between fields: a name with a
// TAB, CR or LF would break it and is refused there, with the others still
// printed; JSON has room for any name.
TEST(CliJson, NamesThatWouldBreakTheLinesAreRefusedInPlainOutputOnly) {
    // Each case gives the arguments, the standard input, and the exact plain output and error
    // text. In the third, the CR before LF in "C\rD\r\n" belongs to the line end, so only the
    // inner CR is reported, and lines count from 1.
    const struct {
        QStringList args;
        QByteArray input;
        QByteArray out;
        const char* err;
    } cases[] = {
        {{"id", "Alice", "A\tB", "Bob"},
         {},
         "Alice\tYELLOWBOZE\nBob\tPINKAL\n",
         "talvenik-cli: \"A\\x09B\" holds a TAB, CR or LF, which plain output cannot show; use "
         "--json\n"},
        {{"id", "A\nB", "Bob"},
         {},
         "Bob\tPINKAL\n",
         "talvenik-cli: \"A\\x0AB\" holds a TAB, CR or LF, which plain output cannot show; use "
         "--json\n"},
        {{"id", "-"},
         "Alice\nA\tB\nC\rD\r\nBob\n",
         "Alice\tYELLOWBOZE\nBob\tPINKAL\n",
         "talvenik-cli: line 2: \"A\\x09B\" holds a TAB, CR or LF, which plain output cannot "
         "show; use --json\n"
         "talvenik-cli: line 3: \"C\\x0DD\" holds a TAB, CR or LF, which plain output cannot "
         "show; use --json\n"},
        {{"plan", "A\tB"},
         {},
         {},
         "talvenik-cli: \"A\\x09B\" holds a TAB, CR or LF, which plain output cannot show; use "
         "--json\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto r = RunCli(c.args, c.input);
        // One refused name is enough for exit code 1, even when the other names were printed.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out.toStdString(), c.out.toStdString());
        EXPECT_EQ(r.err.toStdString(), c.err);

        // Puts --json right after the command word and keeps the remaining arguments and the
        // input, so the output form is the only difference from the run above.
        const auto json = RunCli(QStringList{c.args[0], "--json"} + c.args.mid(1), c.input);
        EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
        EXPECT_TRUE(json.err.isEmpty());
        EXPECT_FALSE(Parse(json.out).isNull());
    }
    // The control characters must come back unchanged after parsing, not as the \x09 form used in
    // the error messages.
    const QJsonArray names = Parse(RunCli({"id", "--json", "A\tB", "C\rD"}).out).array();
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0].toObject()["name"].toString(), "A\tB");
    EXPECT_EQ(names[1].toObject()["name"].toString(), "C\rD");
}

} // namespace
