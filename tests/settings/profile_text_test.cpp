// SPDX-License-Identifier: MIT
#include "settings/profile_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace std::string_literals;
using talvenik::FormatProfileInt;
using talvenik::ParseProfileInt;
using talvenik::ReadProfileValue;
using talvenik::WriteProfileValue;

namespace {

// Checks reading and writing of INI-style text held in strings, from a table of single calls and
// from two loops that write a value and read it back. Small builder functions each fill a Row,
// Rows() gathers them, and GoogleTest turns each row into its own test, whose body picks the call
// by the row's Op. The functions under test take the whole file as a string and a write hands back
// the whole new file, so no test touches the disk. Rows share nothing but constants and can run in
// any order. The table pins exact bytes, while the loops pin that reading undoes writing.
enum class Op { Read, ReadInt, Write, WriteInt };

// One row: the file's bytes, one call on them, and what it must give.
struct Row {
    // Serves both as the source of the test's name and as the text printed for the row on failure,
    // so it should tell the row apart from its neighbours.
    std::string what;
    // May hold NUL bytes. A literal that contains one needs the s suffix, because conversion from
    // a plain character pointer stops at the first NUL and the row would test a shorter file.
    std::string file;
    Op op = Op::Read;
    // Most rows use this section. ReadIn and WriteIn are the builders that replace it.
    std::string section = "TALVENIK";
    std::string key = "NAME";
    std::string value;                   // Write: the value
    std::int32_t number = 0;             // ReadInt: the default; WriteInt: the value
    // An empty optional means that the key was not found on a read or that the write was refused.
    // It differs from an empty string: "NAME=" must read as "", a missing NAME as nullopt.
    std::optional<std::string> expected; // Read: the value; Write*: the new file
    // Unsigned because results wrap modulo 2^32: "-5" must give 4294967296 - 5 = 4294967291, and
    // "4294967301" must give 5.
    std::uint32_t expectedInt = 0;       // ReadInt
};

// Leaves section at its default and takes the key as a parameter, since several rows ask for a key
// spelled differently from the one in the file.
Row Read(std::string what, std::string file, std::string key, std::optional<std::string> expected) {
    Row r;
    r.what = std::move(what);
    r.file = std::move(file);
    r.op = Op::Read;
    r.key = std::move(key);
    r.expected = std::move(expected);
    return r;
}

// Builds on Read and then overrides the section, so both kinds of row run through the same case of
// the test.
Row ReadIn(std::string what, std::string file, std::string section, std::string key,
           std::optional<std::string> expected) {
    Row r = Read(std::move(what), std::move(file), std::move(key), std::move(expected));
    r.section = std::move(section);
    return r;
}

// Takes just the text after the equals sign, not a whole file. Rows that need another layout, such
// as one without the key, go through ReadIntFile.
Row ReadInt(std::string what, std::string value, std::int32_t defaultValue,
            std::uint32_t expected) {
    Row r;
    r.what = std::move(what);
    // A value of "42" becomes a section header line followed by "TIMERLOOP=42", both ended by CR
    // LF. Quotes in the value go into the file as they stand, so the row also passes through quote
    // removal.
    r.file = "[TALVENIK]\r\nTIMERLOOP=" + value + "\r\n";
    r.op = Op::ReadInt;
    r.key = "TIMERLOOP";
    r.number = defaultValue;
    r.expectedInt = expected;
    return r;
}

// Lets ReadInt set the operation, key and numbers, then throws away the file it built from the
// empty value and puts the caller's in its place.
Row ReadIntFile(std::string what, std::string file, std::int32_t defaultValue,
                std::uint32_t expected) {
    Row r = ReadInt(std::move(what), "", defaultValue, expected);
    r.file = std::move(file);
    return r;
}

// The expected text is the complete file after the write, not just the changed line, so a row also
// fails when a neighbouring line, a line end or a byte-order mark changes. Pass std::nullopt where
// the write must be refused.
Row Write(std::string what, std::string file, std::string key, std::string value,
          std::optional<std::string> expected) {
    Row r;
    r.what = std::move(what);
    r.file = std::move(file);
    r.op = Op::Write;
    r.key = std::move(key);
    r.value = std::move(value);
    r.expected = std::move(expected);
    return r;
}

// Like Write, but for a section other than the default. Used for names that must be refused and
// for a new header whose name holds a two-byte character.
Row WriteIn(std::string what, std::string file, std::string section, std::string key,
            std::string value, std::optional<std::string> expected) {
    Row r = Write(std::move(what), std::move(file), std::move(key), std::move(value),
                  std::move(expected));
    r.section = std::move(section);
    return r;
}

// The expected file is a plain string here, so a row of this kind cannot ask for a refusal.
Row WriteInt(std::string what, std::string file, std::int32_t value, std::string expected) {
    Row r;
    r.what = std::move(what);
    r.file = std::move(file);
    r.op = Op::WriteInt;
    r.key = "TIMERLOOP";
    r.number = value;
    r.expected = std::move(expected);
    return r;
}

// 1 << 20 is 1,048,576 characters, enough to expose a fixed-size line buffer. The parentheses
// matter: with braces the two arguments would be taken as a list of characters.
const std::string kLongValue(1 << 20, 'x');
// The second byte of each pair is also an ASCII letter: 0x65 is e, 0x58 is X and 0x67 is g. Code
// that changed case byte by byte, without regard to pairs, would damage this value.
const std::string kTest = "\x83\x65\x83\x58\x83\x67"; // "テスト" in code page 932

// The NUL rows fix the order of steps in a read: cut at the NUL, then trim, then remove quotes. "
// a \0 b" is cut to " a " and trimmed to "a", while a quoted value cut before its closing quote
// keeps the opening one. In the write rows, quotes are added just where a read would otherwise
// lose something: blanks at the ends or a matching pair around the value. When adding a row,
// remember that a hex escape swallows following hex digits, so a letter from A to F right after
// one needs a split literal.
std::vector<Row> Rows() {
    return {
        // --- reading: layout and names ---
        Read("empty file", "", "NAME", std::nullopt),
        Read("plain key", "[TALVENIK]\r\nNAME=abc\r\n", "NAME", "abc"),
        Read("names ignore case", "[talvenik]\r\nname=abc\r\n", "NaMe", "abc"),
        Read("blanks around everything", "  [ TALVENIK ]  \r\n\t NAME \t=\t abc def \t\r\n", "NAME",
             "abc def"),
        Read("text after the bracket ignored", "[TALVENIK] ; note\r\nNAME=abc\r\n", "NAME", "abc"),
        Read("second key of the section", "[TALVENIK]\r\nNAME=abc\r\nTIMERLOOP=1\r\n", "TIMERLOOP",
             "1"),
        Read("first of two equal keys wins", "[TALVENIK]\r\nNAME=first\r\nname=second\r\n", "NAME",
             "first"),
        Read("key of another section", "[OTHER]\r\nNAME=x\r\n[TALVENIK]\r\nA=1\r\n", "NAME",
             std::nullopt),
        Read("missing section", "[OTHER]\r\nNAME=x\r\n", "NAME", std::nullopt),
        Read("key above every header", "NAME=x\r\n[TALVENIK]\r\n", "NAME", std::nullopt),
        Read("later header of the same name ignored",
             "[TALVENIK]\r\nA=1\r\n[TALVENIK]\r\nNAME=x\r\n", "NAME", std::nullopt),
        Read("comment is no key", "[TALVENIK]\r\n;NAME=x\r\n  ; NAME=y\r\n", "NAME", std::nullopt),
        Read("line without = is no key", "[TALVENIK]\r\nNAME\r\n", "NAME", std::nullopt),
        Read("empty key is no key", "[TALVENIK]\r\n=abc\r\n", "", std::nullopt),
        Read("unclosed header is no header", "[TALVENIK\r\nNAME=x\r\n", "NAME", std::nullopt),
        Read("first = splits", "[TALVENIK]\r\nNAME=a=b\r\n", "NAME", "a=b"),
        Read("hash is no comment", "[TALVENIK]\r\n#NAME=x\r\nNAME=y\r\n", "#NAME", "x"),
        // --- reading: values ---
        Read("empty value is present", "[TALVENIK]\r\nNAME=\r\n", "NAME", ""),
        Read("blank value is empty", "[TALVENIK]\r\nNAME=   \r\n", "NAME", ""),
        Read("double quotes removed", "[TALVENIK]\r\nNAME=\" ab \"\r\n", "NAME", " ab "),
        Read("single quotes removed", "[TALVENIK]\r\nNAME='ab'\r\n", "NAME", "ab"),
        Read("only one pair removed", "[TALVENIK]\r\nNAME=\"\"ab\"\"\r\n", "NAME", "\"ab\""),
        Read("unmatched quotes kept", "[TALVENIK]\r\nNAME=\"ab'\r\n", "NAME", "\"ab'"),
        Read("lone quote kept", "[TALVENIK]\r\nNAME=\"\r\n", "NAME", "\""),
        Read("quotes outside the blanks", "[TALVENIK]\r\nNAME= \"ab\" \r\n", "NAME", "ab"),
        Read("code page 932 bytes as they are", "[TALVENIK]\r\nNAME=" + kTest + "\r\n", "NAME",
             kTest),
        Read("very long line", "[TALVENIK]\r\nNAME=" + kLongValue + "\r\n", "NAME", kLongValue),
        // --- reading: damaged and foreign files ---
        Read("LF line ends", "[TALVENIK]\nNAME=abc\n", "NAME", "abc"),
        Read("no final line end", "[TALVENIK]\r\nNAME=abc", "NAME", "abc"),
        Read("doubled CR", "[TALVENIK]\r\r\nNAME=abc\r\r\n", "NAME", "abc"),
        Read("UTF-8 byte-order mark", "\xEF\xBB\xBF[TALVENIK]\r\nNAME=abc\r\n", "NAME", "abc"),
        // A value ends at its first NUL, as the system's own readers end a
        // text there.
        Read("a value ends at its first NUL", "[TALVENIK]\r\n\0\0\r\nNAME=a\0b\r\n"s, "NAME", "a"),
        Read("a value cut by NUL is trimmed", "[TALVENIK]\r\nNAME= a \0 b\r\n"s, "NAME", "a"),
        Read("a value that starts with NUL is empty", "[TALVENIK]\r\nNAME=\0abc\r\n"s, "NAME", ""),
        Read("quotes cut by NUL stay", "[TALVENIK]\r\nNAME=\"a\0b\"\r\n"s, "NAME", "\"a"),
        Read("binary garbage before the section",
             "\xFF\xFE\x00\x01[\r\n=\r\n]\x81\r\n[TALVENIK]\r\nNAME=ok\r\n"s, "NAME", "ok"),
        Read("half-written key line", "[TALVENIK]\r\nNA", "NAME", std::nullopt),
        Read("half-written header", "[TALV", "NAME", std::nullopt),
        // A trail byte that looks like a letter is not folded, and a trail
        // byte 0x5D is no closing bracket.
        Read("trail byte not folded", "[TALVENIK]\r\n\x82\x61=x\r\n", "\x82\x41", std::nullopt),
        Read("trail byte matched as is", "[TALVENIK]\r\n\x82\x61=x\r\n", "\x82\x61", "x"),
        ReadIn("trail byte 0x5D in a header", "[\x81]X]\r\nNAME=x\r\n", "\x81]X", "NAME", "x"),

        // --- numbers ---
        ReadIntFile("missing key gives the default", "[TALVENIK]\r\n", 7, 7),
        ReadIntFile("missing file gives the default", "", -1, 4294967295u),
        ReadInt("empty value gives the default", "", 7, 7),
        ReadInt("empty quotes give the default", "\"\"", 7, 7),
        ReadInt("plain number", "42", 7, 42),
        ReadInt("zero", "0", 7, 0),
        ReadInt("digits up to the first other character", "42A", 7, 42),
        ReadInt("no leading digit gives 0", "A42", 7, 0),
        ReadInt("hexadecimal is not read", "0x10", 7, 0),
        ReadInt("plus sign", "+5", 7, 5),
        ReadInt("minus sign wraps", "-5", 7, 4294967291u),
        ReadInt("sign alone gives 0", "-", 7, 0),
        ReadInt("blanks inside quotes skipped", "\" 42\"", 7, 42),
        ReadInt("largest", "4294967295", 7, 4294967295u),
        ReadInt("overflow wraps", "4294967296", 7, 0),
        ReadInt("overflow wraps on", "4294967301", 7, 5),
        ReadInt("int minimum", "-2147483648", 7, 2147483648u),

        // --- writing ---
        Write("new file", "", "NAME", "abc", "[TALVENIK]\r\nNAME=abc\r\n"),
        Write("replace keeps the other lines", "; top\r\n[TALVENIK]\r\nNAME=old\r\nTIMERLOOP=1\r\n",
              "NAME", "new", "; top\r\n[TALVENIK]\r\nNAME=new\r\nTIMERLOOP=1\r\n"),
        Write("replaced line takes the caller's spelling", "[talvenik]\r\n  name = old  \r\n",
              "NAME", "new", "[talvenik]\r\nNAME=new\r\n"),
        Write("only the first of two equal keys", "[TALVENIK]\r\nNAME=a\r\nNAME=b\r\n", "NAME", "c",
              "[TALVENIK]\r\nNAME=c\r\nNAME=b\r\n"),
        Write("empty value", "[TALVENIK]\r\nNAME=abc\r\n", "NAME", "", "[TALVENIK]\r\nNAME=\r\n"),
        Write("new key after the last key line",
              "[TALVENIK]\r\nNAME=abc\r\n\r\n; next\r\n[OTHER]\r\nX=1\r\n", "TIMERLOOP", "1",
              "[TALVENIK]\r\nNAME=abc\r\nTIMERLOOP=1\r\n\r\n; next\r\n[OTHER]\r\nX=1\r\n"),
        Write("new key after a comment inside the section",
              "[TALVENIK]\r\nNAME=abc\r\n; c\r\nA=1\r\n", "B", "2",
              "[TALVENIK]\r\nNAME=abc\r\n; c\r\nA=1\r\nB=2\r\n"),
        Write("first key right after the header", "[TALVENIK]\r\n; c\r\n", "NAME", "x",
              "[TALVENIK]\r\nNAME=x\r\n; c\r\n"),
        Write("empty file holding only a header", "[TALVENIK]", "NAME", "x",
              "[TALVENIK]\r\nNAME=x\r\n"),
        Write("last line without a line end", "[TALVENIK]\r\nNAME=abc", "TIMERLOOP", "1",
              "[TALVENIK]\r\nNAME=abc\r\nTIMERLOOP=1\r\n"),
        Write("replace in a last line without a line end", "[TALVENIK]\r\nNAME=abc", "NAME", "x",
              "[TALVENIK]\r\nNAME=x"),
        Write("LF lines keep LF, new lines get CR LF", "[TALVENIK]\nNAME=abc\n", "TIMERLOOP", "1",
              "[TALVENIK]\nNAME=abc\nTIMERLOOP=1\r\n"),
        Write("replace in an LF file", "[TALVENIK]\nNAME=abc\nA=1\n", "NAME", "x",
              "[TALVENIK]\nNAME=x\nA=1\n"),
        Write("missing section appended", "[OTHER]\r\nX=1\r\n", "NAME", "x",
              "[OTHER]\r\nX=1\r\n[TALVENIK]\r\nNAME=x\r\n"),
        Write("missing section after a last line without end", "[OTHER]\r\nX=1", "NAME", "x",
              "[OTHER]\r\nX=1\r\n[TALVENIK]\r\nNAME=x\r\n"),
        Write("key of another section untouched", "[OTHER]\r\nNAME=y\r\n", "NAME", "x",
              "[OTHER]\r\nNAME=y\r\n[TALVENIK]\r\nNAME=x\r\n"),
        Write("byte-order mark alone", "\xEF\xBB\xBF", "NAME", "x",
              "\xEF\xBB\xBF[TALVENIK]\r\nNAME=x\r\n"),
        Write("byte-order mark kept", "\xEF\xBB\xBF[TALVENIK]\r\nNAME=a\r\n", "NAME", "b",
              "\xEF\xBB\xBF[TALVENIK]\r\nNAME=b\r\n"),
        Write("key above the header stays, and so does the mark",
              "\xEF\xBB\xBFNAME=q\r\n[TALVENIK]\r\n", "NAME", "b",
              "\xEF\xBB\xBFNAME=q\r\n[TALVENIK]\r\nNAME=b\r\n"),
        Write("garbage kept", "\x00\xFF\r\n["s, "NAME", "x",
              "\x00\xFF\r\n[\r\n[TALVENIK]\r\nNAME=x\r\n"s),
        Write("the first of two equal headers", "[TALVENIK]\r\nA=1\r\n[TALVENIK]\r\nNAME=y\r\n",
              "NAME", "x", "[TALVENIK]\r\nA=1\r\nNAME=x\r\n[TALVENIK]\r\nNAME=y\r\n"),
        Write("code page 932 value", "", "NAME", kTest, "[TALVENIK]\r\nNAME=" + kTest + "\r\n"),
        Write("leading blank quoted", "", "NAME", " a", "[TALVENIK]\r\nNAME=\" a\"\r\n"),
        Write("trailing TAB quoted", "", "NAME", "a\t", "[TALVENIK]\r\nNAME=\"a\t\"\r\n"),
        Write("double quotes at both ends quoted", "", "NAME", "\"a\"",
              "[TALVENIK]\r\nNAME=\"\"a\"\"\r\n"),
        Write("single quotes at both ends quoted", "", "NAME", "'a'",
              "[TALVENIK]\r\nNAME=\"'a'\"\r\n"),
        Write("one quote not quoted", "", "NAME", "\"a", "[TALVENIK]\r\nNAME=\"a\r\n"),
        Write("mixed quotes not quoted", "", "NAME", "\"a'", "[TALVENIK]\r\nNAME=\"a'\r\n"),
        Write("inner blank not quoted", "", "NAME", "a b", "[TALVENIK]\r\nNAME=a b\r\n"),
        Write("CR LF refused", "[TALVENIK]\r\nNAME=a\r\n", "NAME", "a\r\nb", std::nullopt),
        Write("LF refused", "", "NAME", "a\nb", std::nullopt),
        Write("CR refused", "", "NAME", "a\rb", std::nullopt),
        Write("NUL refused", "", "NAME", "a\0b"s, std::nullopt),
        Write("key with = refused", "", "A=B", "x", std::nullopt),
        Write("empty key refused", "", "", "x", std::nullopt),
        Write("key with blank ends refused", "", " NAME", "x", std::nullopt),
        Write("comment key refused", "", ";NAME", "x", std::nullopt),
        Write("bracket key refused", "", "[NAME", "x", std::nullopt),
        WriteIn("section with ] refused", "", "A]B", "NAME", "x", std::nullopt),
        WriteIn("empty section refused", "", "", "NAME", "x", std::nullopt),
        WriteIn("trail byte 0x5D is no ]", "", "\x81]", "NAME", "x", "[\x81]]\r\nNAME=x\r\n"),
        // Found by the fuzzer: the header shares the first line with a lone
        // byte-order mark, and the mark stays in front of it.
        WriteIn("byte-order mark alone, then a new section", "\xEF\xBB\xBF", "\x81]", "A", "",
                "\xEF\xBB\xBF[\x81]]\r\nA=\r\n"),
        WriteInt("number as %d", "[TALVENIK]\r\nNAME=a\r\n", 1,
                 "[TALVENIK]\r\nNAME=a\r\nTIMERLOOP=1\r\n"),
        WriteInt("negative number", "", -5, "[TALVENIK]\r\nTIMERLOOP=-5\r\n"),
        WriteInt("int minimum", "", INT32_MIN, "[TALVENIK]\r\nTIMERLOOP=-2147483648\r\n"),
    };
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs each name
// to be unique within the suite.
std::string RowName(const testing::TestParamInfo<Row>& info) {
    // The index keeps names unique even where two descriptions match, as the two "int minimum"
    // rows do. The first row becomes "0_empty_file". Inserting a row shifts the numbers of those
    // after it, so a test filter is better matched on the words.
    std::string name = std::to_string(info.index) + "_";
    // The cast is needed because isalnum is undefined for negative values other than EOF, and char
    // may be signed. Each rejected character becomes one underscore, so "without = is" turns into
    // "without___is".
    for (const char c : info.param.what)
        name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
    return name;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Row. It prints the description alone, which keeps raw bytes and the million-character value out
// of the parameter's printout.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.what;
}

// Needs no set-up of its own; it exists to give the test body GetParam() with the row's type.
class ProfileTextTable : public testing::TestWithParam<Row> {};

// Makes the one call the row describes. A new Op value needs a case here, because a row that
// matches no case would pass without checking anything.
TEST_P(ProfileTextTable, GivesExpectedResult) {
    const Row& r = GetParam();
    switch (r.op) {
    case Op::Read:
        // Compares optionals, so a missing key and an empty value count as different results.
        EXPECT_EQ(ReadProfileValue(r.file, r.section, r.key), r.expected);
        break;
    case Op::ReadInt:
        // The result of the read goes on unchanged, even when it is empty, so the choice of the
        // default is left to ParseProfileInt. With a default of -1 and no key, the expected result
        // is 4294967295.
        EXPECT_EQ(ParseProfileInt(ReadProfileValue(r.file, r.section, r.key), r.number),
                  r.expectedInt);
        break;
    case Op::Write:
        EXPECT_EQ(WriteProfileValue(r.file, r.section, r.key, r.value), r.expected);
        break;
    case Op::WriteInt:
        // Numbers are turned into text first and then take the same path as any other value, so
        // the placement rules for new and replaced lines hold for them too.
        EXPECT_EQ(WriteProfileValue(r.file, r.section, r.key, FormatProfileInt(r.number)),
                  r.expected);
        break;
    }
}

// Rows() supplies one test per row, and RowName replaces GoogleTest's default numbering with
// readable names.
INSTANTIATE_TEST_SUITE_P(Rules, ProfileTextTable, testing::ValuesIn(Rows()), RowName);

// Every value the writer accepts reads back as itself, whatever the file
// looked like before.
TEST(ProfileTextRoundTrip, EveryWrittenValueReadsBack) {
    // Chosen around the quoting rules: blanks at the ends, lone and paired quotes, characters with
    // a meaning elsewhere in a file, and lead bytes with no proper trail byte, one of them
    // followed by a quote. CR, LF and NUL are left out because the table expects values holding
    // them to be refused, which would stop this test at its assertion.
    const std::vector<std::string> values = {
        "",          " ",       "  a  ", "\t",     "\"",       "''",   "\"\"", "'a'",
        "\"a\"",     "\" a \"", "a\"",   "=",      "a=b",      ";",    "[x]",  kTest,
        " " + kTest, "\x82",    "a\x82", "\x82\"", "\xFF\xFE", "\v\f",
    };
    // These lead the writer down different paths: create the section, replace a key, replace one
    // that has other case, LF line ends and quotes, and add a key to a header that ends the file
    // without a line end. The last literal needs the s suffix for its NUL.
    const std::vector<std::string> files = {
        "",
        "[TALVENIK]\r\nNAME=old\r\n",
        "[talvenik]\n  name = \"old\"",
        "\xEF\xBB\xBFgarbage\x00\r\n[OTHER]\r\nNAME=x\r\n[TALVENIK]"s,
    };
    for (const std::string& file : files) {
        for (const std::string& value : values) {
            // Names the pair in the failure message, since one test covers every combination. The
            // trace ends with each pass of the inner loop.
            SCOPED_TRACE("value [" + value + "] in file [" + file + "]");
            const std::optional<std::string> written =
                WriteProfileValue(file, "TALVENIK", "NAME", value);
            // Must come before the dereferences below, which are undefined on an empty optional.
            // ASSERT leaves the whole test, so later pairs do not run after a refusal, whereas a
            // failed EXPECT lets the loop go on.
            ASSERT_TRUE(written.has_value());
            EXPECT_EQ(ReadProfileValue(*written, "TALVENIK", "NAME"), value);
            // By now the key exists, so this write has to replace the line that the first one
            // left. Equal bytes show that quotes do not pile up and that no second key line or
            // line end is added.
            const std::optional<std::string> again =
                WriteProfileValue(*written, "TALVENIK", "NAME", value);
            EXPECT_EQ(again, written) << "a second write of the same value changed the file";
        }
    }
}

// Covers the full path of a number: format, write into an empty file, read the text back, parse.
TEST(ProfileTextRoundTrip, EveryIntReadsBackAsItself) {
    // Zero, both signs and both ends of the range. INT32_MIN matters most, as its magnitude does
    // not fit in a signed 32-bit integer.
    for (const std::int32_t n : {0, 1, -1, 42, -5, INT32_MAX, INT32_MIN}) {
        const std::optional<std::string> file =
            WriteProfileValue("", "TALVENIK", "TIMERLOOP", FormatProfileInt(n));
        ASSERT_TRUE(file.has_value());
        // The default of 99 is not among the tested numbers, so a key that was not found cannot
        // pass for a correct result.
        const std::uint32_t read =
            ParseProfileInt(ReadProfileValue(*file, "TALVENIK", "TIMERLOOP"), 99);
        // The parser returns the wrapped unsigned form, and the cast brings the sign back: -5 is
        // written as "-5", read as 4294967291 and converted to -5 again.
        EXPECT_EQ(static_cast<std::int32_t>(read), n);
    }
}

} // namespace
