// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "color_schemes.h"

#include "desktop/colors.h"
#include "platform/text_area.h"

#include <QAction>
#include <QGuiApplication>

namespace scribix::format {

// Resolves a scheme's two colours against the application's palette and gives them to the text
// area, the display and the menu's check marks. The scheme's number indexes both colorSchemes and
// items, so the enum, the table and the menu must keep one order.
void applyColorScheme(Scheme scheme, platform::TextArea &text, const std::function<QWidget &()> &readout,
    std::span<QAction *const, 4> items)
{
    const ColorScheme &colors = colorSchemes.at(std::size_t(scheme));
    const QPalette system = QGuiApplication::palette();
    const QColor fore = platform::toQColor(colors.foreColor, system);
    const QColor back = platform::toQColor(colors.backColor, system);
    text.setForeColor(fore);
    text.setBackColor(back);
    platform::setForeColor(readout(), fore);
    platform::setBackColor(readout(), back);
    // BlueAndWhite is 2, so items[2] is checked and the others are cleared.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == std::size_t(scheme));
}

} // namespace scribix::format
