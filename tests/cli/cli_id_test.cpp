// SPDX-License-Identifier: MIT
#include "tests/cli/cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

// An ASCII byte adds its value modulo 10, and the last digit of the sum picks the ID. Alice is 65,
// 108, 105, 99, 101, which adds 5 + 8 + 5 + 9 + 1 = 28, so digit 8. alice starts with 97 and
// reaches 30, digit 0: upper and lower case count as different names. The space in "A B" counts
// too: 5 + 2 + 6 = 13, digit 3.
TEST(CliId, OneLinePerNameWithTheDisplayName) {
    const auto r = RunCli({"id", "Alice", "alice", "A B", U("ア"), U("Ｒ"), U("あ")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "Alice\tYELLOWBOZE\n"
                                   "alice\tVIRIDIA\n"
                                   "A B\tBLUEFULL\n"
                                   "ア\tPINKAL\n"
                                   "Ｒ\tBLUEFULL\n"
                                   "あ\tVIRIDIA\n");
    EXPECT_TRUE(r.err.isEmpty());
}

TEST(CliId, JsonCarriesTheWholeProfile) {
    const auto r = RunCli({"id", "--json", "Alice", "I", U("ア")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    const QJsonArray array = doc.array();
    ASSERT_EQ(array.size(), 3);

    const QJsonObject alice = array[0].toObject();
    // The number of keys is fixed, so that a field added to or dropped from the output is noticed
    // here.
    EXPECT_EQ(alice.keys().size(), 11);
    EXPECT_EQ(alice["name"].toString(), "Alice");
    EXPECT_EQ(alice["bytes"].toInt(), 5);
    EXPECT_EQ(alice["section_id"].toString(), "YELLOWBOZE");
    EXPECT_EQ(alice["digit"].toInt(), 8);
    EXPECT_EQ(alice["name_colour"].toString(), "#FFFF00");
    // A class that an ID lacks is written as null. A missing key would fail as well, because
    // QJsonValue tells undefined from null.
    EXPECT_TRUE(alice["high_class"].isNull());
    EXPECT_TRUE(alice["low_class"].isNull());
    EXPECT_EQ(alice["appraisal_bonus"].toString(), U("特になし"));

    const QJsonObject blue = array[1].toObject(); // "I" adds 3
    EXPECT_EQ(blue["section_id"].toString(), "BLUEFULL");
    EXPECT_EQ(blue["high_class"].toString(), "Partisan");
    EXPECT_EQ(blue["low_class"].toString(), "Wand");
    const QJsonArray ratios = blue["ratios"].toArray();
    ASSERT_EQ(ratios.size(), 12);
    // The twelve ratios add up to 100. Their position in the array carries the meaning, so the
    // order is checked too.
    const int expected[] = {13, 7, 6, 13, 6, 13, 7, 7, 4, 13, 10, 1};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(ratios[k].toInt(), expected[k]) << k;
    // The rare list is stored as CR LF lines; JSON gives the lines.
    const QJsonArray rare = blue["rare_items"].toArray();
    ASSERT_EQ(rare.size(), 4);
    EXPECT_TRUE(rare[0].toString().startsWith(U("インペリアルピック（EP1：森：グルグス・グー/")));
    EXPECT_EQ(rare[3].toString(), U("ブルーフルカード（EP2：中央管理区：ウル・ギボン）"));
    // Splitting at CR LF must leave neither a stray CR in a line nor an empty entry after the last
    // break.
    for (const QJsonValue& line : rare) {
        EXPECT_FALSE(line.toString().isEmpty());
        EXPECT_FALSE(line.toString().contains(QLatin1Char('\r')) ||
                     line.toString().contains(QLatin1Char('\n')));
    }
    EXPECT_EQ(blue["remark"].toString(), U("戦闘用杖をはじめとして、パルチザン系もそろう。"));

    const QJsonObject kana = array[2].toObject();
    EXPECT_EQ(kana["name"].toString(), U("ア"));
    EXPECT_EQ(kana["bytes"].toInt(), 2) << "bytes count CP932, not UTF-8";
    EXPECT_EQ(kana["name_colour"].toString(), "#FF00FF");
}

TEST(CliId, NamesFromStandardInput) {
    // CR LF and LF, blank lines, a byte order mark and no final line break.
    const QByteArray input = "\xEF\xBB\xBF"
                             "Alice\r\n\r\n   \nalice\n\xE3\x82\xA2\r\nR2D2";
    // Only four names come back: the byte order mark is not part of Alice, the empty line and the
    // line of three spaces are skipped, and R2D2 counts although no line break follows it.
    const auto r = RunCli({"id", "-"}, input);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(),
              "Alice\tYELLOWBOZE\nalice\tVIRIDIA\nア\tPINKAL\nR2D2\tVIRIDIA\n");
}

TEST(CliId, ManyNamesFromStandardInputKeepTheirOrder) {
    // Far more than one read block, so lines cross block boundaries.
    QByteArray input;
    QByteArray expected;
    for (int i = 0; i < 200000; ++i) {
        const QByteArray name = "n" + QByteArray::number(i);
        // Every third name, starting with n0, ends in CR LF, so both line endings are mixed
        // throughout the input.
        input += name + (i % 3 ? "\n" : "\r\n");
        // Works out the digit independently of the program. For n12 the bytes 110, 49 and 50 add 0
        // + 9 + 0, so digit 9 and WHITILL. The names are plain ASCII, so whether char is signed
        // does not matter.
        int sum = 0;
        for (char c : name)
            sum += c % 10;
        const char* ids[] = {"VIRIDIA", "GREENNILL", "SKYLY", "BLUEFULL",   "PURPLENUM",
                             "PINKAL",  "REDRIA",    "ORAN",  "YELLOWBOZE", "WHITILL"};
        expected += name + "\t" + ids[sum % 10] + "\n";
    }
    const auto r = RunCli({"id", "-"}, input);
    EXPECT_EQ(r.exitCode, 0);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
    EXPECT_TRUE(r.out == expected);
}

TEST(CliId, Cp932OutputEncoding) {
    const auto r = RunCli({"id", "--encoding", "cp932", U("ア"), "Alice"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Only the name changes with the encoding; the TAB and the ID are ASCII and have the same
    // bytes in both.
    EXPECT_EQ(r.out.toStdString(), "\x83\x41\tPINKAL\nAlice\tYELLOWBOZE\n");

    // JSON is UTF-8 whatever --encoding says.
    const auto json = RunCli({"id", "--json", "--encoding=cp932", U("ア")});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_TRUE(json.out.contains("\"name\": \"\xE3\x82\xA2\"")) << json.out.toStdString();
    EXPECT_FALSE(json.out.contains("\x83\x41")) << "no code page 932";
}

TEST(CliId, NameCp932CannotHoldIsReportedAndTheOthersStillPrinted) {
    // A name that cannot be encoded costs the exit status, not the rest of the run: Bob comes
    // after it and is still printed.
    const auto r = RunCli({"id", "Alice", U("x😀"), "Bob"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.toStdString(), "Alice\tYELLOWBOZE\nBob\tPINKAL\n");
    EXPECT_TRUE(r.err.contains("U+1F600")) << r.err.toStdString();

    // The second line starts and ends with U+00E9, which code page 932 lacks. The message names
    // the line as well, since a name read from input cannot be found on the command line.
    const auto in = RunCli({"id", "-"}, "Alice\n\xC3\xA9t\xC3\xA9\nBob\n");
    EXPECT_EQ(in.exitCode, 1);
    EXPECT_EQ(in.out.toStdString(), "Alice\tYELLOWBOZE\nBob\tPINKAL\n");
    EXPECT_TRUE(in.err.contains("line 2")) << in.err.toStdString();
    EXPECT_TRUE(in.err.contains("U+00E9")) << in.err.toStdString();

    // \xEF opens a three-byte sequence but an ordinary i follows, so the line is malformed and not
    // merely impossible to encode. The message differs accordingly.
    const auto malformed = RunCli({"id", "-"}, "Al\xEFice\nBob\n");
    EXPECT_EQ(malformed.exitCode, 1);
    EXPECT_EQ(malformed.out.toStdString(), "Bob\tPINKAL\n");
    EXPECT_TRUE(malformed.err.contains("line 1")) << malformed.err.toStdString();
    EXPECT_TRUE(malformed.err.contains("not valid UTF-8")) << malformed.err.toStdString();

    const auto json = RunCli({"id", "--json", U("😀"), "Alice"});
    EXPECT_EQ(json.exitCode, 1);
    // The bad name leaves no entry and no null behind, and the output still has to parse as a
    // whole array.
    const QJsonArray array = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(array.size(), 1);
    EXPECT_EQ(array[0].toObject()["name"].toString(), "Alice");
}

// A usage error is one line saying what is wrong and one saying where the
// help is, in the same words whatever the command.
TEST(CliId, WrongCommandLinesGiveOneLineAndStatusTwo) {
    // The table also fixes how a wrong option is quoted: --bogus=1 is reported without its value,
    // and in the cluster -hx the unknown x wins over the help that h asks for. Mistakes made
    // before a command is known point to the program's own help, the others to the command's.
    const struct {
        QStringList args;
        const char* message; // after "talvenik-cli: "
        const char* help;    // the help to try
    } cases[] = {
        {{"id", ""}, "a NAME is empty", "talvenik-cli id --help"},
        {{"id", "Alice", ""}, "a NAME is empty", "talvenik-cli id --help"},
        {{"id", "--bogus", "Alice"}, "unknown option '--bogus'", "talvenik-cli id --help"},
        {{"id", "--bogus=1", "Alice"}, "unknown option '--bogus'", "talvenik-cli id --help"},
        {{"id", "-x", "Alice"}, "unknown option '-x'", "talvenik-cli id --help"},
        {{"id", "-hx", "Alice"}, "unknown option '-x'", "talvenik-cli id --help"},
        {{"id", "--json=yes", "Alice"}, "option '--json' takes no value", "talvenik-cli id --help"},
        {{"id", "Alice", "--encoding"},
         "option '--encoding' needs a value",
         "talvenik-cli id --help"},
        {{"id", "--encoding", "latin1", "Alice"},
         "unknown encoding 'latin1' (use utf-8 or cp932)",
         "talvenik-cli id --help"},
        {{"explain", "Alice", "Bob"}, "give at most one NAME", "talvenik-cli explain --help"},
        {{"plan", "Alice", "BLACKHOLE"},
         "unknown section ID 'BLACKHOLE'",
         "talvenik-cli plan --help"},
        {{"item"}, "give exactly one QUERY", "talvenik-cli item --help"},
        {{"sheet", "Sabre"},
         "unknown category 'Sabre'; run 'talvenik-cli sheet' to list the categories",
         "talvenik-cli sheet --help"},
        {{"elements", "--raw"}, "unknown option '--raw'", "talvenik-cli elements --help"},
        {{"help", "nosuchcmd"}, "unknown command 'nosuchcmd'", "talvenik-cli help --help"},
        {{"nosuchcmd"}, "unknown command 'nosuchcmd'", "talvenik-cli --help"},
        {{"--bogus"}, "unknown option '--bogus'", "talvenik-cli --help"},
        {{"-V"}, "unknown option '-V'", "talvenik-cli --help"},
        {{}, "no command given", "talvenik-cli --help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        // Standard error is compared as a whole, so neither a further line nor a different wording
        // for one command gets through.
        EXPECT_EQ(r.err.toStdString(),
                  std::string("talvenik-cli: ") + c.message + "\nTry '" + c.help + "'.\n");
    }
}

// With no NAME, a terminal on standard input means the user forgot the name;
// a pipe or a file means the names come from there.
TEST(CliId, NoNameReadsStandardInputUnlessItIsATerminal) {
    for (const char* command : {"id", "explain", "plan"}) {
        SCOPED_TRACE(command);
        // Run with a terminal on standard input, the command has to end with a usage error and not
        // sit waiting for typed names.
        const auto terminal = RunCliOnTerminal({command});
        EXPECT_EQ(terminal.exitCode, 2);
        EXPECT_TRUE(terminal.out.isEmpty());
        EXPECT_EQ(terminal.err.toStdString(), std::string("talvenik-cli: no NAME given\nTry "
                                                          "'talvenik-cli ") +
                                                  command + " --help'.\n");
    }
    // A "-" is replaced by the names from standard input at its own place, so Carol stays ahead of
    // them and Dave after them. The rows of explain show a byte, its hexadecimal value and its
    // digit: A is 41, decimal 65, hence 5. An empty line separates two names.
    const struct {
        QStringList args;
        QByteArray out;
    } cases[] = {
        {{"id"}, "Alice\tYELLOWBOZE\nBob\tPINKAL\n"},
        {{"id", "-"}, "Alice\tYELLOWBOZE\nBob\tPINKAL\n"},
        {{"id", "Carol", "-", "Dave"},
         "Carol\tORAN\nAlice\tYELLOWBOZE\nBob\tPINKAL\nDave\tPURPLENUM\n"},
        {{"explain"},
         "A\t41\t5\nl\t6C\t8\ni\t69\t5\nc\t63\t9\ne\t65\t1\nsum\t28\n"
         "section_id\tYELLOWBOZE\n\nB\t42\t6\no\t6F\t1\nb\t62\t8\nsum\t15\n"
         "section_id\tPINKAL\n"},
        {{"explain", "-"},
         "A\t41\t5\nl\t6C\t8\ni\t69\t5\nc\t63\t9\ne\t65\t1\nsum\t28\n"
         "section_id\tYELLOWBOZE\n\nB\t42\t6\no\t6F\t1\nb\t62\t8\nsum\t15\n"
         "section_id\tPINKAL\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto r = RunCli(c.args, "Alice\n\nBob\n");
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.out.toStdString());
    }
    // plan says which name each suggestion is for, as the first field.
    QByteArray planned;
    // Given a NAME as an argument, plan prints its lines without it. The expected text for
    // standard input is therefore each single run's output with the name and a TAB put before
    // every line.
    for (const char* name : {"Alice", "Bob"})
        for (const QByteArray& line : RunCli({"plan", name, "REDRIA"}).out.split('\n'))
            if (!line.isEmpty())
                planned += QByteArray(name) + "\t" + line + "\n";
    for (const QStringList& args : {QStringList{"plan"}, QStringList{"plan", "-", "REDRIA"}}) {
        const auto r = RunCli(args, "Alice\n\nBob\n");
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Three words mean the call with "-" and REDRIA, whose text was prepared above. Without an
        // ID only the number of lines is compared: both names together must give as many as the
        // two single runs.
        if (args.size() == 3)
            EXPECT_EQ(r.out.toStdString(), planned.toStdString());
        else
            EXPECT_EQ(r.out.count('\n'), RunCli({"plan", "Alice"}).out.count('\n') +
                                             RunCli({"plan", "Bob"}).out.count('\n'));
    }
}

TEST(CliId, HelpAndVersion) {
    const auto help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Usage: talvenik-cli"));
    EXPECT_TRUE(help.out.contains("\n  id "));

    const auto idHelp = RunCli({"id", "--help"});
    EXPECT_EQ(idHelp.exitCode, 0);
    EXPECT_TRUE(idHelp.out.contains("--json"));
    EXPECT_TRUE(idHelp.out.contains("--encoding"));

    const auto version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.toStdString(), "talvenik-cli 0.4a\n");
}

TEST(CliId, DoubleDashLetsANameStartWithADash) {
    const auto r = RunCli({"id", "--", "-A"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "-A\tVIRIDIA\n"); // 45 and 65 add 5 + 5
}

// The program gets its arguments as bytes; a name whose bytes are no valid
// UTF-8 is told as a name from standard input is, not as the U+FFFD that a
// decoder would have put in, and the other names are still printed.
TEST(CliId, ArgumentBytesThatAreNoUtf8AreReportedAsStandardInputReportsThem) {
    // Positions in the messages count bytes from 1 and point to where the bad sequence begins: in
    // "x\xE3\x82" that is the E3 at byte 2, not the end of the text. The first literal is split
    // because a b directly after \xff would be read as another hexadecimal digit.
    const struct {
        QByteArray name;
        const char* message; // after "talvenik-cli: " and, on standard input, "line 1: "
    } cases[] = {
        {"a\xff"
         "b",
         "the name is not valid UTF-8 at byte 2"},
        {"x\xE3\x82", "the name is not valid UTF-8 at byte 2"},    // cut short
        {"ab\xC0\xAF", "the name is not valid UTF-8 at byte 3"},   // overlong "/"
        {"\xED\xA0\x80", "the name is not valid UTF-8 at byte 1"}, // a surrogate
        // A real U+FFFD, and a character whose UTF-16 ends in DC80, are text.
        {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\" cannot be written in code page 932: it holds U+FFFD"},
        {"\xF0\x90\x82\x80",
         "\"\xF0\x90\x82\x80\" cannot be written in code page 932: it holds U+10080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The arguments go in as raw bytes because a QString holds UTF-16 and could not carry an
        // invalid UTF-8 sequence unchanged.
        const auto argument = RunCliWithBytes({"id", "Alice", c.name, "Bob"});
        EXPECT_EQ(argument.exitCode, 1);
        EXPECT_EQ(argument.out.toStdString(), "Alice\tYELLOWBOZE\nBob\tPINKAL\n");
        EXPECT_EQ(argument.err.toStdString(), std::string("talvenik-cli: ") + c.message + "\n");

        // The same bytes on standard input give the same message, with only the line number put
        // before it.
        const auto input = RunCli({"id", "-"}, c.name + "\n");
        EXPECT_EQ(input.exitCode, 1);
        EXPECT_EQ(input.err.toStdString(),
                  std::string("talvenik-cli: line 1: ") + c.message + "\n");

        // explain and plan have to refuse the name in the same words as id, with nothing on
        // standard output.
        for (const QByteArray command : {"explain", "plan"}) {
            const auto tool = RunCliWithBytes({command, c.name});
            EXPECT_EQ(tool.exitCode, 1) << command.toStdString();
            EXPECT_TRUE(tool.out.isEmpty()) << command.toStdString();
            EXPECT_EQ(tool.err.toStdString(), std::string("talvenik-cli: ") + c.message + "\n")
                << command.toStdString();
        }
    }
}

TEST(CliId, ArgumentBytesOfValidUtf8ComeThroughAsTheyAre) {
    const auto r = RunCliWithBytes({"id", "--", "\xE3\x82\xA2", "A B", "-A"}); // "ア"
    // The bytes are handed over raw here too, so checking for valid UTF-8 must not alter names
    // that pass, including one with a space and one that starts with a dash.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "ア\tPINKAL\nA B\tBLUEFULL\n-A\tVIRIDIA\n");
}

// Other arguments that are no valid UTF-8 are quoted with their bytes
// escaped in messages.
TEST(CliId, MessagesQuoteBadArgumentBytesEscaped) {
    // An unknown command is a usage error, so status 2, and a second line with the hint follows;
    // hence only the start is compared.
    const auto command = RunCliWithBytes({"x\xFF"});
    EXPECT_EQ(command.exitCode, 2);
    EXPECT_TRUE(command.err.startsWith("talvenik-cli: unknown command 'x\\xFF'\n"))
        << command.err.toStdString();
    // A query without a match is no usage error: the status is 1 and no hint about the help
    // follows.
    const auto item = RunCliWithBytes({"item", "x\xFF"});
    EXPECT_EQ(item.exitCode, 1);
    EXPECT_EQ(item.err.toStdString(), "talvenik-cli: no rare item matches 'x\\xFF'\n");
}

// A message never hands the terminal a control character from the input: C0
// controls, DEL, C1 controls and bytes that are no valid UTF-8 are shown as
// \xHH, a backslash as \\, and everything else as it is.
TEST(CliId, MessagesShowControlCharactersOfTheInputEscaped) {
    // In the expected texts "\\x1B" stands for the four visible characters that replace an ESC.
    // The query C:\x1B, typed with a real backslash, comes back with the backslash doubled, so it
    // cannot be mistaken for an escaped ESC. Printable text such as the emoji passes unchanged.
    const struct {
        QList<QByteArray> arguments;
        QByteArray input;
        const char* firstLine; // of standard error, after "talvenik-cli: "
    } cases[] = {
        {{"item", "\x1B]0;owned\x07"}, {}, "no rare item matches '\\x1B]0;owned\\x07'"},
        {{"item", "a\nb\rc\td\x7F"}, {}, "no rare item matches 'a\\x0Ab\\x0Dc\\x09d\\x7F'"},
        {{"item", "\xC2\x9B"
                  "2J\xC2\xA0\x9B"},
         {},
         "no rare item matches '\\xC2\\x9B2J\xC2\xA0\\x9B'"}, // C1 CSI, NBSP kept, a lone byte
        {{"item", "C:\\x1B"}, {}, "no rare item matches 'C:\\\\x1B'"},
        {{"id", "\x1B[2J\xF0\x9F\x98\x80"},
         {},
         "\"\\x1B[2J\xF0\x9F\x98\x80\" cannot be written in code page 932: it holds U+1F600"},
        {{"id", "-"},
         "Alice\n\x1B"
         "c\xC2\x85\xF0\x9F\x98\x80\n",
         "line 2: \"\\x1Bc\\xC2\\x85\xF0\x9F\x98\x80\" cannot be written in code page 932: it "
         "holds U+0085"},
        {{"\x1B[31mred"}, {}, "unknown command '\\x1B[31mred'"},
        {{"sheet", "\x1B[H"},
         {},
         "unknown category '\\x1B[H'; run 'talvenik-cli sheet' to list the "
         "categories"},
        {{"plan", "Alice", "\x1B[H"}, {}, "unknown section ID '\\x1B[H'"},
        {{"elements", "--encoding", "\x1B[H"},
         {},
         "unknown encoding '\\x1B[H' (use utf-8 or cp932)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstLine);
        const auto r = RunCliWithBytes(c.arguments, c.input);
        EXPECT_NE(r.exitCode, 0);
        const QByteArray first = r.err.left(r.err.indexOf('\n'));
        EXPECT_EQ(first.toStdString(), std::string("talvenik-cli: ") + c.firstLine);
        // Goes over all of standard error, hint line included, and over every control value from
        // NUL to 0x1F. Only the line break is left out, because it ends the messages themselves.
        for (char control = 0; control < 0x20; ++control) {
            if (control != '\n') {
                EXPECT_FALSE(r.err.contains(control)) << int(control);
            }
        }
        EXPECT_FALSE(r.err.contains('\x7F'));
    }
}

// One endless line (a device such as /dev/zero, a binary file) must not take
// all memory: a line over 1 MiB is reported by its number and skipped unkept,
// and the names around it are still read.
TEST(CliId, LinesOverOneMebibyteAreSkippedWithBoundedMemory) {
    const QByteArray mebibyte(1 << 20, 'a');
    // The limit counts the line without its ending. 1048576 bytes before CR LF are accepted, and
    // as each a adds 7 the sum is 7340032, digit 2, SKYLY. Of "\r\r\n" only the last CR belongs to
    // the ending; the other makes the line one byte too long. Skipped lines still count, which
    // gives the numbers 2, 4 and 6.
    const struct {
        const char* what;
        QByteArray input;
        QByteArray out;
        QByteArray err;
        int exitCode;
    } cases[] = {
        {"exactly 1 MiB, with CR LF", "Alice\n" + mebibyte + "\r\nBob\n",
         "Alice\tYELLOWBOZE\n" + mebibyte + "\tSKYLY\nBob\tPINKAL\n", "", 0},
        {"one byte over, between names and at the end",
         "Alice\n" + mebibyte + "a\nBob\n" + mebibyte + "\r\r\nC\n" + mebibyte + "a",
         "Alice\tYELLOWBOZE\nBob\tPINKAL\nC\tORAN\n",
         "talvenik-cli: line 2 is longer than 1 MiB\n"
         "talvenik-cli: line 4 is longer than 1 MiB\n"
         "talvenik-cli: line 6 is longer than 1 MiB\n",
         1},
        {"a long first line after a byte order mark", "\xEF\xBB\xBF" + mebibyte + "a\nBob\n",
         "Bob\tPINKAL\n", "talvenik-cli: line 1 is longer than 1 MiB\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = RunCli({"id", "-"}, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // Only the first 64 bytes are shown on failure, because the output can hold a name of a
        // full mebibyte.
        EXPECT_TRUE(r.out == c.out) << r.out.left(64).toStdString();
        EXPECT_EQ(r.err.toStdString(), c.err.toStdString());
    }
}

TEST(CliId, AnEndlessLineKeepsMemoryBounded) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves terabytes of address space up front; only the
    // resident memory below is checked then.
    constexpr std::size_t kAddressSpace = 0;
#else
    // Far below the line, far above what the program needs to start.
    constexpr std::size_t kAddressSpace = std::size_t{256} << 20;
#endif
    // Twice the address space allowed above, so a program that kept the whole line could not get
    // the memory for it.
    constexpr qint64 kLine = qint64{512} << 20;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* what;
        QByteArray tail; // after 512 MiB of NUL bytes, written sparse
        QByteArray out;
    } cases[] = {
        {"then a name", "\nAlice\n", "Alice\tYELLOWBOZE\n"},
        {"to the end", "", ""},
    };
    // explain and plan read names as id does; what they print for the name
    // after the line is what they print for it alone.
    const QList<QStringList> commands = {{"id", "-"}, {"id"},        {"explain", "-"},
                                         {"explain"}, {"plan", "-"}, {"plan"}};
    for (const QStringList& command : commands) {
        for (const auto& c : cases) {
            SCOPED_TRACE(command.join(' ').toStdString() + ", " + c.what);
            QFile input(dir.filePath(QStringLiteral("input")));
            ASSERT_TRUE(input.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Extending the file makes it read as NUL bytes without writing them. The position
            // stays at the start, so the seek is needed for the tail to land after the long line.
            ASSERT_TRUE(input.resize(kLine));
            ASSERT_TRUE(input.seek(kLine));
            ASSERT_EQ(input.write(c.tail), c.tail.size());
            // Closing writes out what QFile still buffers, so the program sees the tail when it
            // opens the file.
            input.close();

            const auto r =
                RunCliWithin(kAddressSpace, command, QFile::encodeName(input.fileName()));
            // A program that runs into the limit may be ended by a signal; here it has to finish
            // by itself with status 1.
            EXPECT_EQ(r.signal, 0) << r.err.toStdString();
            EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
            // The reference run gets only the tail as input. The skipped line may therefore add
            // nothing to standard output and must not disturb the name after it.
            EXPECT_EQ(r.out.toStdString(), RunCli(command, c.tail).out.toStdString());
            if (command == QStringList{"id", "-"}) {
                EXPECT_EQ(r.out.toStdString(), c.out.toStdString());
            }
            EXPECT_EQ(r.err.toStdString(), "talvenik-cli: line 1 is longer than 1 MiB\n");
            // 192 MiB is well below the 512 MiB line, so this check still catches a program that
            // keeps the line when no address-space limit is set.
            EXPECT_LT(r.maxRssKiB, 192 * 1024) << "peak resident memory in KiB";
        }
    }
}

// A full disk or a closed pipe must not pass for success, whatever the
// command writes.
TEST(CliId, EveryWriteFailureIsReportedWithStatusOne) {
    // Help and version texts are included because they are output too: a script that redirects
    // them has to learn that the write failed.
    const QList<QStringList> cases = {
        {"--help"},
        {"-h"},
        {"--version"},
        {"-v"},
        {"id", "--help"},
        {"explain", "-h"},
        {"plan", "--help"},
        {"item", "--help"},
        {"sheet", "--help"},
        {"elements", "--help"},
        {"id", "Alice"},
        {"id", "--json", "Alice"},
        {"explain", "Alice"},
        {"plan", "Alice"},
        {"item", U("カード")},
        {"sheet"},
        {"sheet", "HU"},
        {"elements"},
    };
    for (const QStringList& args : cases) {
        // Writing to /dev/full fails with "no space left on device". A failure may show only when
        // buffered output is flushed, so a short text such as the version tests the last flush as
        // well.
        const auto r = RunCliWithStdout(QStringLiteral("/dev/full"), args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.toStdString(), "talvenik-cli: cannot write the output\n")
            << args.join(' ').toStdString();
    }
}
