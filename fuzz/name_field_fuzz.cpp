// SPDX-License-Identifier: MIT
//
// Feeds arbitrary bytes to the name field's road: the CP932 cut to the field's
// 12 bytes, the codec between the field's text and its bytes, and the result
// panel. Each input is taken as a NAME restored from the settings file (bytes,
// cut, decoded for the field and encoded back), as text typed or pasted
// (UTF-8, encoded and cut) and as raw bytes of any length. It must hold:
//   - a cut never ends inside a double-byte character: it lands on the end or
//     on a character boundary, is as long as the limit allows, and splitting
//     valid text there decodes to the same text as the whole;
//   - decoding always gives valid UTF-8; decoded valid CP932 encodes again,
//     and those bytes decode to the same text; an encoding either succeeds
//     with bytes that are stable under decode and encode, or names the first
//     character it cannot hold, at an offset inside the input;
//   - the window's own rules (name_field.h) keep a restored name to whole
//     CP932 characters within the field, give any text bytes that are CP932,
//     and never change a name's length with the case toggle;
//   - every text the panel yields comes from the tables: a section ID's name,
//     a ratio, remark, appraisal bonus or rare item list of that same ID, the
//     name's byte length, "-" or nothing; in the panel's write order, and
//     matching what the panel answers afterwards, colours included.

#include "fuzz/utf8_check.h"
#include "platform/cp932.h"
#include "resources/main_dialog_ids.h"
#include "section_id/name_field.h"
#include "section_id/result_panel.h"
#include "section_id/section_id.h"
#include "section_id/section_id_profile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace talvenik;
using namespace talvenik::res::main_dialog;
using fuzz_check::IsValidUtf8;
using fuzz_check::Utf8CharAt;

constexpr std::size_t kFieldLimit = 12;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "name_field_fuzz: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok)
        Fail(what);
}

std::size_t UnitWidth(std::string_view cp932, std::size_t at) {
    return IsCp932LeadByte(static_cast<unsigned char>(cp932[at])) ? 2 : 1;
}

void CheckCut(std::string_view bytes, std::size_t limit) {
    const std::size_t n = Cp932PrefixLength(bytes, limit);
    Check(n <= bytes.size(), "the cut is longer than the text");
    Check(n <= limit, "the cut is longer than the limit");
    // On a character boundary, counted from the start as the field counts.
    std::size_t at = 0;
    while (at < n)
        at += UnitWidth(bytes, at);
    Check(at == n || n == bytes.size(), "the cut ends inside a double-byte character");
    // As long as the limit allows.
    Check(n == bytes.size() || n + UnitWidth(bytes, n) > limit, "the cut is shorter than needed");

    // Where the text is valid CP932, the codec sees the same boundary.
    const std::string whole = DecodeCp932(bytes);
    if (whole.find(kReplacement) == std::string::npos)
        Check(DecodeCp932(bytes.substr(0, n)) + DecodeCp932(bytes.substr(n)) == whole,
              "the cut splits a character the codec decodes");
}

// The restored-name road: bytes to the field's text and back.
void CheckDecoding(std::string_view bytes) {
    const std::string text = DecodeCp932(bytes);
    Check(IsValidUtf8(text), "decoding gave invalid UTF-8");
    if (text.find(kReplacement) != std::string::npos)
        return;
    const Cp932Encoding again = EncodeCp932(text);
    Check(again.ok(), "decoded CP932 does not encode again");
    Check(again.bytes.size() == bytes.size(), "decoded CP932 encodes to another length");
    Check(DecodeCp932(again.bytes) == text, "decoded CP932 encodes to another text");
}

// The typed road: UTF-8 text to bytes. Returns the bytes when it encodes.
std::optional<std::string> CheckEncoding(std::string_view utf8) {
    Cp932Encoding encoded = EncodeCp932(utf8);
    if (!encoded.ok()) {
        Check(encoded.bytes.empty(), "a failed encoding substituted something");
        Check(encoded.errorOffset < utf8.size(), "the unencodable offset is outside the text");
        Check(EncodeCp932(utf8.substr(0, encoded.errorOffset)).ok(),
              "the reported character is not the first bad one");
        // The character found there, or U+FFFD for malformed UTF-8.
        char32_t cp = 0;
        if (Utf8CharAt(utf8.substr(encoded.errorOffset), cp) == 0)
            cp = U'\uFFFD';
        Check(*encoded.unencodable == cp, "another character than the bad one is reported");
        return std::nullopt;
    }
    Check(IsValidUtf8(utf8), "malformed UTF-8 was encoded");
    const std::string back = DecodeCp932(encoded.bytes);
    Check(back.find(kReplacement) == std::string::npos, "encoded bytes do not decode");
    const Cp932Encoding stable = EncodeCp932(back);
    Check(stable.ok() && stable.bytes == encoded.bytes, "encoded bytes are not stable");
    return std::move(encoded.bytes);
}

bool IsRatioText(std::string_view text, int ratio) {
    return text == std::to_string(ratio);
}

void CheckPanel(ResultPanel& panel, std::string_view name) {
    const auto writes = panel.OnNameChanged(name);
    const std::string length = std::to_string(name.size());
    Check(panel.GetNameBytes() == name, "the panel keeps another name");
    Check(panel.GetNameLength() == static_cast<int>(name.size()),
          "the panel counts another length");

    if (name.empty()) {
        Check(panel.IsEmpty(), "an empty name shows an ID");
        const int order[] = {kNameSizeDisplay, kSectionIdDisplay, kAppraisalBonusDisplay,
                             RatioCell(0),     RatioCell(1),      RatioCell(2),
                             RatioCell(3),     RatioCell(4),      RatioCell(5),
                             RatioCell(6),     RatioCell(7),      RatioCell(8),
                             RatioCell(9),     RatioCell(10),     RatioCell(11),
                             kRemarkDisplay,   kRareItemsField};
        for (std::size_t i = 0; i < writes.size(); ++i) {
            Check(writes[i].control == order[i], "an empty name writes in another order");
            const std::string_view text = writes[i].text;
            const bool empty =
                writes[i].control == kRemarkDisplay || writes[i].control == kRareItemsField;
            if (writes[i].control == kNameSizeDisplay)
                Check(text == "0", "an empty name shows a length");
            else
                Check(empty ? text.empty() : text == "-", "an empty name shows a text");
        }
        Check(panel.GetTextColour(kSectionIdDisplay) == Rgb{0, 0, 0},
              "an empty name's ID is not black");
        return;
    }

    const std::optional<SectionId> id = panel.GetSectionId();
    Check(id.has_value(), "a name shows no ID");
    Check(*id == DeriveSectionId(name), "the panel shows another ID");
    const SectionIdProfile& p = GetSectionIdProfile(*id);
    const int order[] = {
        kNameSizeDisplay,       kSectionIdDisplay, RatioCell(0),  RatioCell(1),  RatioCell(2),
        RatioCell(3),           RatioCell(4),      RatioCell(5),  RatioCell(6),  RatioCell(7),
        RatioCell(8),           RatioCell(9),      RatioCell(10), RatioCell(11), kRemarkDisplay,
        kAppraisalBonusDisplay, kRareItemsField};
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const int control = writes[i].control;
        const std::string_view text = writes[i].text;
        Check(control == order[i], "a name writes in another order");
        Check(panel.GetText(control) == text, "the panel answers another text than it wrote");
        if (control == kNameSizeDisplay)
            Check(text == length, "the length is not the byte count");
        else if (control == kSectionIdDisplay)
            Check(text == SectionIdName(*id), "the ID's text is not its name");
        else if (control >= kFirstRatioCell && control <= kLastRatioCell)
            Check(IsRatioText(text, p.ratios[static_cast<std::size_t>(control - kFirstRatioCell)]),
                  "a ratio is not the ID's");
        else if (control == kRemarkDisplay)
            Check(text == p.remark, "the remark is not the ID's");
        else if (control == kAppraisalBonusDisplay)
            Check(text == p.appraisalBonus, "the appraisal bonus is not the ID's");
        else
            Check(text == p.rareItems, "the rare items are not the ID's");
    }
    // The name field, a button, and the numbers between the panel's controls
    // that name none.
    for (int control : {kNameField, kSectionIdDisplay + 1, kNameSizeDisplay + 1,
                        kNameSizeDisplay + 2, kAppraisalBonusDisplay + 1, kMagFeedButton})
        Check(panel.GetText(control).empty(), "a control outside the panel has a text");

    Check(panel.GetTextColour(kSectionIdDisplay) == p.nameColour, "the ID is not in its colour");
    for (int k = 0; k < kWeaponClassCount; ++k) {
        const auto c = static_cast<WeaponClass>(k);
        const std::optional<Rgb> colour = panel.GetTextColour(RatioCell(k));
        if (c == WeaponClass::Saber || c == WeaponClass::Handgun || c == WeaponClass::Cane)
            Check(!colour.has_value(), "a fixed class is coloured");
        else if (p.highClass == c)
            Check(colour == Rgb{255, 0, 0}, "the high class is not red");
        else if (p.lowClass == c)
            Check(colour == Rgb{0, 0, 255}, "the low class is not blue");
        else
            Check(colour == Rgb{0, 0, 0}, "a plain class is not black");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{11},
                              kFieldLimit, std::size_t{13}, size})
        CheckCut(input, limit);
    CheckDecoding(input);

    ResultPanel panel;
    // Restored from the settings file: cut, shown, read back from the field.
    const std::string_view restored = input.substr(0, Cp932PrefixLength(input, kFieldLimit));
    CheckDecoding(restored);
    const Cp932Encoding shown = EncodeCp932(DecodeCp932(restored));
    CheckPanel(panel, shown.ok() ? std::string_view(shown.bytes) : restored);
    // Typed or pasted: encoded, then cut to the field.
    if (const std::optional<std::string> typed = CheckEncoding(input)) {
        const std::string_view cut(typed->data(), Cp932PrefixLength(*typed, kFieldLimit));
        CheckPanel(panel, cut);
    }
    // The window's own rules: a restored name is whole CP932 characters
    // within the field, the bytes of any text are CP932 that reads back as
    // itself, and the case toggle keeps the length.
    const std::string field = RestoredNameText(input);
    Check(IsValidUtf8(field), "a restored name is invalid UTF-8");
    const Cp932Encoding fieldBytes = EncodeCp932(field);
    Check(fieldBytes.ok(), "a restored name holds a character CP932 cannot");
    Check(fieldBytes.bytes.size() <= kFieldLimit, "a restored name is longer than the field");
    Check(NameFieldBytes(field) == fieldBytes.bytes, "a restored name stands for other bytes");
    const std::string bytes = NameFieldBytes(input);
    Check(DecodeCp932(bytes).find(kReplacement) == std::string::npos,
          "a text stands for bytes that are no CP932");
    for (int flag : {kCaseFlagUpper, kCaseFlagLower})
        Check(Cp932Length(ToggleNameCase(field, flag).name) == fieldBytes.bytes.size(),
              "the case toggle changes a name's length");
    CheckPanel(panel, fieldBytes.bytes);
    // The panel takes any bytes of any length, and the empty field at last.
    CheckPanel(panel, input);
    CheckPanel(panel, {});
    return 0;
}
