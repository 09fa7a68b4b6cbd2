// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/colors.h"

#include <QtGlobal>

#include <array>
#include <functional>
#include <span>

class QAction;
class QWidget;

namespace scribix::platform {
class TextArea;
}

namespace scribix::format {

struct ColorScheme {
    quint32 foreColor; // 0x00BBGGRR or a system colour
    quint32 backColor;
};

// The Colors submenu's schemes, in menu order.
enum class Scheme { WhiteAndBlack, PurpleAndYellow, BlueAndWhite, BlackAndSilver };

inline constexpr std::array<ColorScheme, 4> colorSchemes = { {
    { platform::systemColor(18), 0x00FFFFFF }, // button text on white
    { 0x00FF8080, 0x0080FFFF }, // light violet-blue on light yellow
    { 0x00FFFFFF, 0x00C00000 }, // white on dark blue
    { 0x00808080, 0x00000000 }, // mid grey on black
} };

// Gives the text area, then the calculator's display, the scheme's colours, and then
// checks the scheme's item and clears the other three, in menu order. readout is asked
// for the display once per colour; asking may load the calculator window, hidden.
void applyColorScheme(Scheme scheme, platform::TextArea &text, const std::function<QWidget &()> &readout,
    std::span<QAction *const, 4> items);

} // namespace scribix::format
