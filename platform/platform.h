// SPDX-License-Identifier: MIT
#pragma once

// The window-system services the program's windows use, on Qt 6.
//
// A window is a TemplateDialog: it is built from a numbered dialog template
// (resources/), every control a real widget found again by its number, laid
// out in dialog units of the template's font (dialog_units.h). The controls
// send what happens to them to the dialog's hooks: commands, edit changes,
// slider moves; each paint asks the dialog for the control's text colour. The
// builder's own controls are StaticText, ByteLimitedLineEdit (the CP932 byte
// limit of a name field) and MultiLineEdit; the rest are Qt's. Captions too
// wide for their control in the substitute font are condensed to fit
// (caption_fit.h).
//
// Around the dialogs: message boxes, opening documents and addresses,
// sounds, the WAV file chooser, the pop-up menu, icons, cursors and strings of
// the resources, the one-second interval timer, the file-entry test and the
// QString side of the CP932 codec. Each lives in its own header, listed here.

#include "platform/byte_limited_line_edit.h"
#include "platform/caption_fit.h"
#include "platform/dialog_units.h"
#include "platform/file_entry.h"
#include "platform/interval_timer.h"
#include "platform/message_box.h"
#include "platform/multi_line_edit.h"
#include "platform/popup_menu.h"
#include "platform/prefix_text.h"
#include "platform/resource_loader.h"
#include "platform/shell_open.h"
#include "platform/sound.h"
#include "platform/static_text.h"
#include "platform/template_dialog.h"
#include "platform/text_cp932.h"
#include "platform/wav_file_dialog.h"
