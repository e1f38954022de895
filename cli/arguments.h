// SPDX-License-Identifier: MIT
#pragma once

// The command line as the subcommands take it. On POSIX the system hands the
// program bytes, most often UTF-8; they are decoded here without losing any:
// a byte that is no part of valid UTF-8 becomes a lone surrogate, U+DC80 to
// U+DCFF, which valid UTF-8 never yields. ArgumentBytes gives back exactly
// the bytes, so that a name can be reported where its UTF-8 breaks, as names
// from standard input are (arguments_posix.cpp). On Windows the arguments
// come from the system as UTF-16 and are taken as they are
// (arguments_win.cpp).

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace talvenik::cli {

// The program's arguments, argv[0] included: main()'s own, decoded as above,
// or on Windows the system's UTF-16 list, which main()'s bytes only
// approximate.
QStringList ProgramArguments(int argc, const char* const* argv);

// One argument from the bytes it was given as.
QString DecodeArgument(std::string_view bytes);

// The bytes an argument was given as.
std::string ArgumentBytes(const QString& argument);

// An argument as text, with every byte that was no valid UTF-8 taken as
// U+FFFD (a search term, for one). Messages quote ArgumentBytes instead.
QString ArgumentText(const QString& argument);

} // namespace talvenik::cli
