// SPDX-License-Identifier: MIT
#pragma once

// The font build that the tests pinning exact glyph metrics were measured
// with, for their failure messages: another font, version or hinting measures
// differently, and such a test then fails without a fault in the program.
inline constexpr const char* kDialogFontBuild =
    "this expectation holds for IPAPGothic from fonts-ipafont-gothic 00303-23 (the package "
    "version Debian 12 ships) at 12 pixels with full hinting, the dialog font's stand-in; "
    "check `dpkg -l fonts-ipafont-gothic` and `fc-match 'IPAPGothic'`";
