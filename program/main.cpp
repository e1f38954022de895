// SPDX-License-Identifier: MIT
#include "main_window/section_id_dlg.h"
#include "platform/caret_rest.h"
#include "platform/dialog_units.h"
#include "platform/display_connection.h"
#include "platform/font_configuration_preload.h"
#include "platform/light_palette.h"
#include "platform/message_box.h"
#include "platform/resource_loader.h"
#include "platform/termination_signals.h"
#include "platform/text_cp932.h"
#include "platform/toolkit_translations.h"
#include "platform/user_folder.h"
#include "program/section_id_app.h"
#include "program/start_options.h"
#include "resources/dialog_template.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"

#include <QApplication>

namespace {

// The name of the desktop entry (desktop/), which docks and task switchers
// match the window with; its StartupWMClass is the window class the toolkit
// gives the window, the program's file name.
constexpr char kDesktopFileName[] = "example.talvenik.Talvenik";

} // namespace

int main(int argc, char** argv) {
    // --help, --version and unknown options end here: no window, no display
    // needed, nothing written.
    const talvenik::StartOptions options =
        talvenik::ParseStartOptions(talvenik::ArgumentsOf(argc, argv));
    if (options.action != talvenik::StartOptions::Run)
        return talvenik::FinishStartOptions(options);

    // Logging out, kill and Ctrl+C end the run as closing the main window
    // does, from the very start.
    talvenik::TerminationSignals::Install();
    talvenik::FontConfigurationPreload fontConfiguration;
    // Without a display the toolkit would abort; the watch ends the run with
    // one line instead.
    talvenik::DisplayConnectionWatch displayWatch;
    QApplication application(argc, argv);
    displayWatch.stop();
    const talvenik::TerminationSignals terminationSignals;
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopFileName));
    talvenik::InstallToolkitTranslations();
    talvenik::UseLightPalette();
    QApplication::setWindowIcon(talvenik::LoadWindowIcon(talvenik::res::kAppIconId));
    fontConfiguration.wait();
    // Menus, message boxes and tooltips are in Japanese as well: the whole
    // program speaks in the main window's font. Set before any widget, it is
    // also the one font the toolkit sets up before the first paint.
    if (const auto* window =
            talvenik::res::FindDialogTemplate(talvenik::CSectionIdDlg::kTemplateId))
        QApplication::setFont(talvenik::DialogFont(window->fontFace, window->pointSize));
    // An open window the user has left wakes nothing: the caret stops blinking.
    const talvenik::CaretRest caretRest;
    // Before anything looks in the current directory: the application object
    // fixes the settings path from it. Without the folder asked for, the
    // program does not run where it happened to be started.
    const talvenik::UserFolderStart userFolder =
        talvenik::EnterUserFolderIfRequested(options.userFolder);
    if (userFolder.outcome == talvenik::UserFolderStart::Unusable) {
        talvenik::ShowMessageBox(
            nullptr, talvenik::FromUtf8(talvenik::msg::kUserFolderUnusable).arg(userFolder.folder));
        return 1;
    }
    CSectionIdApp theApp;
    theApp.InitInstance();
    return theApp.ExitInstance();
}
