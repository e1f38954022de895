// SPDX-License-Identifier: MIT
#pragma once

// The templates size their controls for the face they name, which is not
// installed here (dialog_units.h). The stand-in draws Latin letters, digits
// and full-width brackets wider than those sizes allow for, so a caption can
// overrun its control. Such a caption is drawn condensed across, to the
// widest of a few fixed widths (100 per cent down to kMinimumStretch in steps
// of kStretchStep) at which it fits; its height and the control's place stay. A
// caption that needs more is clipped as it stands. The widths are few because
// each is a font of its own: the toolkit sets every one up with a query to the
// system's font configuration and draws its glyphs anew, which a window of
// captions each condensed by its own per cent paid for at start-up. The step
// is wide enough that a caption which overruns by a little is condensed to the
// first width at once: the width between it and the plain one, which would be
// set up only to be turned down, is never tried.
//
// StaticText fits its own text whenever the text, font or size changes; the
// dialog builder fits the captions of push buttons, radio buttons and check
// boxes once, when it creates them.

#include <QFont>

#include <functional>

class QAbstractButton;
class QTextLayout;

namespace talvenik {

inline constexpr int kMinimumStretch = 84;
inline constexpr int kStretchStep = 8;
static_assert((100 - kMinimumStretch) % kStretchStep == 0);

// The widest of the widths 100, 100 - kStretchStep, ... kMinimumStretch (per
// cent) at which fits(stretch) holds; 100 when fits(100) does, or when none
// does. A text that fits at some stretch is taken to fit at every narrower one.
// Only those widths are ever asked about.
int FittingStretch(const std::function<bool(int stretch)>& fits);

// The same answer, found from an estimate (any per cent): every width tried
// costs a trial layout, in a font Qt may not have loaded yet. The widest width
// not wider than the estimate is tried first, then the widths beside it, one
// by one. fits(100) is taken not to hold.
int FittingStretch(const std::function<bool(int stretch)>& fits, int estimate);

// The stretch at which a text `natural` wide at 100 per cent would just fill
// `room`, were widths proportional to the stretch; rounded up to a whole per
// cent and kept within kMinimumStretch to 100.
int EstimatedStretch(double natural, double room);

// The estimate for a text laid out (and perhaps wrapped) at 100 per cent in
// `lines` lines of `width`: its widest paragraph against one line while every
// paragraph has a line of its own, else its whole width against all lines.
int EstimatedStretch(const QTextLayout& plain, double width, int lines);

// font, condensed across to stretch per cent; its height stays.
QFont Condensed(const QFont& font, int stretch);

// The stretch the button's caption is drawn at now, 100 for the plain font.
int CaptionStretch(const QAbstractButton& button);

// Whether the button's caption, in its font condensed to stretch per cent,
// fits the room the button's style leaves for it beside the indicator or
// inside the bevel.
bool CaptionFitsAt(const QAbstractButton& button, int stretch);

// Condenses the button's font just enough for its caption to fit; a caption
// that fits keeps the font as it is.
void FitCaption(QAbstractButton& button);

} // namespace talvenik
