// SPDX-License-Identifier: MIT
// Every include of the program's sources against the layers they may use.
// The rules are the table below: which files make up a layer, which other
// layers' headers they may include, and which system headers (the standard
// library only, Qt Core only, or anything the system offers). A file of one
// layer that includes a header of a layer it may not use, a window-free file
// that includes Qt or a system header, or a source folder that no rule
// covers, fails the test with the file, the line and the rule.
//
// tests/, bench/ and fuzz/ use whatever they check and are not walked; no
// source file may include anything of theirs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifndef TALVENIK_QT_CORE_INCLUDES
#error "TALVENIK_QT_CORE_INCLUDES must name Qt Core's include folders"
#endif

namespace {

namespace fs = std::filesystem;

enum class System {
    StandardOnly, // the C++ standard library, and nothing else
    QtCore,       // the standard library, the system's headers and Qt Core
    Any,          // any header the system offers, every Qt module included
};

struct Layer {
    std::string_view name;
    // A pattern ending in "/" is a folder and everything under it; one ending
    // in "." is a file of that name with any extension; others a whole path.
    // The first layer whose pattern matches a file is the file's layer.
    std::vector<std::string_view> files;
    // The other layers whose headers it may include; its own always.
    std::vector<std::string_view> uses;
    System system;
    // System headers beyond what `system` allows.
    std::vector<std::string_view> alsoSystem = {};
};

// The window-free libraries, which every layer above them may use.
const std::vector<std::string_view> kWindowFree = {
    "codec",           "template labels", "settings text", "mag feed model",
    "reference texts", "section IDs",     "resources"};

std::vector<std::string_view> WindowFreeAnd(std::initializer_list<std::string_view> more) {
    std::vector<std::string_view> uses = kWindowFree;
    uses.insert(uses.end(), more);
    return uses;
}

const std::vector<Layer> kLayers = {
    // Window-free: the standard library only, and one another where their
    // libraries link one another.
    {"codec", {"platform/cp932."}, {}, System::StandardOnly, {"iconv.h"}},
    {"template labels", {"platform/template_labels."}, {"resources"}, System::StandardOnly},
    {"settings text", {"settings/profile_text."}, {"codec"}, System::StandardOnly},
    {"mag feed model",
     {"mag_feed/mag_feed_timer.", "mag_feed/mag_feed_view.h"},
     {"resources"},
     System::StandardOnly},
    // The windows: the main window, the timer's dialog and the reference
    // dialogs. They are handed the settings they keep and open one another.
    {"windows",
     {"main_window/", "mag_feed/", "reference/about_dlg.", "reference/data_sheet_dlg.",
      "reference/element_list_dlg."},
     WindowFreeAnd({"platform", "qt text", "settings"}),
     System::Any},
    {"reference texts", {"reference/"}, {"codec", "resources"}, System::StandardOnly},
    {"section IDs", {"section_id/"}, {"codec", "resources"}, System::StandardOnly},
    {"resources", {"resources/"}, {}, System::StandardOnly},
    // The settings file and the typed settings over it.
    // Code page 932 and UTF-8 for Qt's strings, shared by everything that
    // converts with Qt Core.
    {"qt text", {"platform/text_cp932."}, {"codec"}, System::QtCore},
    {"settings", {"settings/"}, WindowFreeAnd({"qt text"}), System::QtCore},
    // The window system's and the operating system's services.
    {"platform", {"platform/"}, WindowFreeAnd({"qt text"}), System::Any},
    // The composition root puts everything together.
    {"program",
     {"program/"},
     WindowFreeAnd({"windows", "platform", "qt text", "settings", "cli", "desktop tool"}),
     System::Any},
    {"cli", {"cli/"}, WindowFreeAnd({"qt text", "settings"}), System::QtCore},
    // A build-time tool that draws the resources' icons.
    {"desktop tool", {"desktop/"}, WindowFreeAnd({"platform", "qt text"}), System::Any},
};

// Top-level folders that hold C++ sources outside every layer.
const std::set<std::string, std::less<>> kNotWalked = {"tests", "bench", "fuzz"};

// The C++20 standard library's headers, by name.
std::set<std::string, std::less<>> StandardHeaders() {
    std::istringstream names(
        "algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv "
        "cfloat charconv chrono cinttypes climits clocale cmath compare complex concepts "
        "condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio "
        "cstdlib cstring ctime cuchar cwchar cwctype deque exception execution "
        "filesystem format forward_list fstream functional future initializer_list "
        "iomanip ios iosfwd iostream istream iterator latch limits list locale map "
        "memory memory_resource mutex new numbers numeric optional ostream queue random "
        "ranges ratio regex scoped_allocator semaphore set shared_mutex source_location "
        "span sstream stack stdexcept stop_token streambuf string string_view syncstream "
        "system_error thread tuple type_traits typeindex typeinfo unordered_map "
        "unordered_set utility valarray variant vector version ");
    std::set<std::string, std::less<>> headers;
    for (std::string name; names >> name;)
        headers.insert(name);
    return headers;
}

const std::set<std::string, std::less<>> kStandardHeaders = StandardHeaders();

bool Matches(std::string_view pattern, std::string_view path) {
    if (pattern.ends_with('/'))
        return path.starts_with(pattern);
    // A file of that name with any extension: "platform/cp932." is cp932.h
    // and cp932.cpp, never cp932_table.h.
    if (pattern.ends_with('.'))
        return path.starts_with(pattern) &&
               path.substr(pattern.size()).find('/') == std::string_view::npos;
    return path == pattern;
}

const Layer* LayerOf(std::string_view path) {
    for (const Layer& layer : kLayers) {
        for (std::string_view pattern : layer.files) {
            if (Matches(pattern, path))
                return &layer;
        }
    }
    return nullptr;
}

// Qt Core's include folders, as the build uses them.
std::vector<fs::path> QtCoreFolders() {
    std::vector<fs::path> folders;
    std::stringstream all(TALVENIK_QT_CORE_INCLUDES);
    for (std::string folder; std::getline(all, folder, '|');) {
        if (!folder.empty())
            folders.emplace_back(folder);
    }
    return folders;
}

bool IsQtHeader(std::string_view header) {
    return header.starts_with('Q');
}

bool IsQtCoreHeader(std::string_view header) {
    static const std::vector<fs::path> folders = QtCoreFolders();
    for (const fs::path& folder : folders) {
        const bool coreFolder = folder.filename() == "QtCore";
        if ((coreFolder || header.starts_with("QtCore/")) && fs::exists(folder / header))
            return true;
    }
    return false;
}

struct Include {
    int line;
    bool system; // <...>
    std::string header;
};

std::vector<Include> IncludesOf(std::istream& in) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (std::regex_search(text, m, kInclude))
            includes.push_back({line, m[1] == "<", m[2]});
    }
    return includes;
}

// What is wrong with one include of the file at path (relative to the
// source folder, with "/"), or nothing.
std::optional<std::string> Violation(std::string_view path, const Include& include) {
    const Layer* layer = LayerOf(path);
    if (!layer)
        return "no layer rule covers " + std::string(path);
    const std::string& header = include.header;
    const auto extra = [&](std::string_view h) {
        return std::find(layer->alsoSystem.begin(), layer->alsoSystem.end(), h) !=
               layer->alsoSystem.end();
    };
    if (include.system) {
        if (extra(header) || kStandardHeaders.contains(header))
            return std::nullopt;
        switch (layer->system) {
        case System::StandardOnly:
            return "the " + std::string(layer->name) +
                   " layer is window-free and uses the standard library only, not <" + header + ">";
        case System::QtCore:
            if (IsQtHeader(header) && !IsQtCoreHeader(header))
                return "the " + std::string(layer->name) + " layer uses Qt Core only, not <" +
                       header + ">";
            return std::nullopt;
        case System::Any:
            return std::nullopt;
        }
    }
    if (header.find('/') == std::string::npos)
        return "\"" + header + "\" names no folder: the project's headers are included as " +
               "\"folder/file.h\"";
    const Layer* used = LayerOf(header);
    if (!used)
        return "\"" + header + "\" is in no layer the program's sources may use";
    if (used == layer ||
        std::find(layer->uses.begin(), layer->uses.end(), used->name) != layer->uses.end())
        return std::nullopt;
    return "the " + std::string(layer->name) + " layer may not use the " + std::string(used->name) +
           " layer (\"" + header + "\")";
}

std::vector<std::string> ViolationsIn(std::string_view path, std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> found;
    for (const Include& include : IncludesOf(in)) {
        if (const std::optional<std::string> wrong = Violation(path, include))
            found.push_back(std::string(path) + ":" + std::to_string(include.line) + ": " + *wrong);
    }
    return found;
}

bool IsSource(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.ends_with(".cpp") || name.ends_with(".h") || name.ends_with(".h.in");
}

// A build folder inside the sources (build/, build-sanitize/) holds
// generated code; it is not the program's.
bool IsBuildFolder(const fs::path& folder) {
    return fs::exists(folder / "CMakeCache.txt");
}

// The rules themselves, on files made up for the purpose: each planted bad
// include is caught, and its good neighbours are not.
TEST(IncludeLayers, EveryArrowOfTheTableHolds) {
    const struct {
        const char* file;
        const char* line;
        bool allowed;
    } cases[] = {
        {"section_id/x.cpp", "#include \"section_id/section_id.h\"", true},
        {"section_id/x.cpp", "#include \"platform/cp932.h\"", true},
        {"section_id/x.cpp", "#include \"platform/static_text.h\"", false},
        {"section_id/x.cpp", "#include \"settings/settings.h\"", false},
        {"section_id/x.h", "#include \"resources/main_dialog_ids.h\"", true},
        {"section_id/x.cpp", "#include <string_view>", true},
        {"section_id/x.cpp", "#include <QString>", false},
        {"section_id/x.cpp", "#include <unistd.h>", false},
        {"section_id/x.cpp", "#include <iconv.h>", false},
        {"platform/cp932.cpp", "#include <iconv.h>", true},
        {"platform/cp932.cpp", "#include <QString>", false},
        {"platform/cp932.cpp", "#include \"resources/messages.h\"", false},
        {"platform/template_labels.cpp", "#include \"resources/dialog_template.h\"", true},
        {"mag_feed/mag_feed_timer.cpp", "#include \"resources/messages.h\"", true},
        {"mag_feed/mag_feed_timer.cpp", "#include \"platform/interval_timer.h\"", false},
        {"mag_feed/mag_feed_dlg.cpp", "#include \"platform/interval_timer.h\"", true},
        {"mag_feed/mag_feed_dlg.cpp", "#include \"settings/settings.h\"", true},
        {"mag_feed/mag_feed_dlg.cpp", "#include \"program/section_id_app.h\"", false},
        {"reference/release_notes.cpp", "#include \"platform/cp932.h\"", true},
        {"reference/release_notes.cpp", "#include <QFile>", false},
        {"reference/about_dlg.cpp", "#include \"reference/release_notes.h\"", true},
        {"reference/about_dlg.cpp", "#include <QLabel>", true},
        {"main_window/x.cpp", "#include \"mag_feed/mag_feed_dlg.h\"", true},
        {"main_window/x.cpp", "#include \"section_id/name_field.h\"", true},
        {"main_window/x.cpp", "#include \"program/section_id_app.h\"", false},
        {"main_window/x.cpp", "#include \"cli/arguments.h\"", false},
        {"settings/x.cpp", "#include \"settings/profile_text.h\"", true},
        {"settings/profile_text.cpp", "#include \"settings/profile_file.h\"", false},
        {"settings/x.cpp", "#include <QFile>", true},
        {"settings/x.cpp", "#include <QtCore/QFile>", true},
        {"settings/x.cpp", "#include <fcntl.h>", true},
        {"settings/x.cpp", "#include <QWidget>", false},
        {"settings/x.cpp", "#include \"platform/file_entry.h\"", false},
        {"settings/x.cpp", "#include \"platform/text_cp932.h\"", true},
        {"cli/x.cpp", "#include \"platform/text_cp932.h\"", true},
        {"platform/text_cp932.cpp", "#include <QWidget>", false},
        {"platform/x.cpp", "#include \"resources/dialog_template.h\"", true},
        {"platform/x.cpp", "#include \"settings/settings.h\"", false},
        {"platform/x.cpp", "#include \"main_window/section_id_dlg.h\"", false},
        {"platform/x.cpp", "#include <QWidget>", true},
        {"platform/x.cpp", "#include <windows.h>", true},
        {"cli/x.cpp", "#include \"platform/cp932.h\"", true},
        {"cli/x.cpp", "#include \"settings/settings.h\"", true},
        {"cli/x.cpp", "#include \"platform/static_text.h\"", false},
        {"cli/x.cpp", "#include <QJsonDocument>", true},
        {"cli/x.cpp", "#include <QImage>", false},
        {"program/x.cpp", "#include \"main_window/section_id_dlg.h\"", true},
        {"program/x.cpp", "#include \"platform/user_folder.h\"", true},
        {"program/x.cpp", "#include \"tests/support/file_bytes.h\"", false},
        {"program/x.cpp", "#include \"app/section_id_app.h\"", false},
        {"program/x.cpp", "#include \"section_id_app.h\"", false},
        {"desktop/export_icon.cpp", "#include \"platform/resource_loader.h\"", true},
        {"newfolder/x.cpp", "#include <string>", false},
        // Spelt with spaces, as the preprocessor takes it too.
        {"section_id/x.cpp", "  #  include \"platform/static_text.h\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        const std::vector<std::string> found = ViolationsIn(c.file, c.line);
        EXPECT_EQ(found.empty(), c.allowed) << (found.empty() ? std::string() : found.front());
    }
    // A line that only mentions an include is none.
    EXPECT_TRUE(ViolationsIn("section_id/x.cpp", "// #include \"platform/static_text.h\"").empty());
}

TEST(IncludeLayers, EveryIncludeOfTheSourcesKeepsToItsLayer) {
    const fs::path root = TALVENIK_SOURCE_DIR;
    std::vector<std::string> violations;
    std::map<std::string_view, int> filesOfLayer;
    int files = 0;
    for (const fs::directory_entry& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.starts_with('.') || kNotWalked.contains(name) ||
            IsBuildFolder(top.path()))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path())) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            const std::string path = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path(), std::ios::binary);
            ASSERT_TRUE(in) << path;
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            ++files;
            const Layer* layer = LayerOf(path);
            if (!layer) {
                violations.push_back("no layer rule covers " + path);
                continue;
            }
            ++filesOfLayer[layer->name];
            for (std::string& v : ViolationsIn(path, text))
                violations.push_back(std::move(v));
        }
    }
    std::sort(violations.begin(), violations.end());
    std::string report;
    for (const std::string& v : violations)
        report += "\n  " + v;
    EXPECT_TRUE(violations.empty())
        << "the layers are broken in " << violations.size() << " places:" << report;
    // Every rule covers files: a pattern that has gone stale would let its
    // files fall to another rule unseen.
    EXPECT_GT(files, 100);
    for (const Layer& layer : kLayers)
        EXPECT_GT(filesOfLayer[layer.name], 0) << "the " << layer.name << " layer has no files";
}

} // namespace
