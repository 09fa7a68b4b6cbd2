// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "dictionaries.h"

#include <memory>

namespace scribix::speller {

// The dictionaries Enchant 2 finds, hunspell's first. Answers are cached per word, so
// that a long text costs one lookup per distinct word. Enchant keeps the personal
// word list in $XDG_CONFIG_HOME/enchant/.
class EnchantDictionaries final : public Dictionaries
{
public:
    EnchantDictionaries();
    ~EnchantDictionaries() override;

    QStringList languages() override;
    Dictionary *dictionary(const QString &language) override;

private:
    class Broker;
    Broker &broker();
    std::unique_ptr<Broker> m_broker; // started on first use
};

} // namespace scribix::speller
