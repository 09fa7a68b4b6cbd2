// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The one place that speaks Enchant's C API.
#include "enchant_dictionaries.h"

#include <enchant.h>

#include <QHash>

#include <map>

namespace scribix::speller {

namespace {

class EnchantDictionary final : public Dictionary
{
public:
    EnchantDictionary(EnchantBroker *broker, EnchantDict *dict, QString language)
        : m_broker(broker)
        , m_dict(dict)
        , m_language(std::move(language))
    {
    }
    ~EnchantDictionary() override { enchant_broker_free_dict(m_broker, m_dict); }
    EnchantDictionary(const EnchantDictionary &) = delete;
    EnchantDictionary &operator=(const EnchantDictionary &) = delete;

    QString language() const override { return m_language; }

    bool isCorrect(const QString &word) override
    {
        const auto cached = m_correct.constFind(word);
        if (cached != m_correct.constEnd())
            return *cached;
        const QByteArray utf8 = word.toUtf8();
        // 0 is a known word, positive a misspelling; an error (negative) flags nothing.
        const bool correct = enchant_dict_check(m_dict, utf8.constData(), utf8.size()) <= 0;
        m_correct.insert(word, correct);
        return correct;
    }

    QStringList suggestions(const QString &word) override
    {
        const QByteArray utf8 = word.toUtf8();
        size_t count = 0;
        char **list = enchant_dict_suggest(m_dict, utf8.constData(), utf8.size(), &count);
        QStringList result;
        for (size_t i = 0; i < count; ++i)
            result.append(QString::fromUtf8(list[i]));
        if (list)
            enchant_dict_free_string_list(m_dict, list);
        result.removeDuplicates();
        return result;
    }

    void add(const QString &word) override
    {
        const QByteArray utf8 = word.toUtf8();
        enchant_dict_add(m_dict, utf8.constData(), utf8.size());
        m_correct.insert(word, true);
    }

private:
    EnchantBroker *m_broker;
    EnchantDict *m_dict;
    QString m_language;
    QHash<QString, bool> m_correct;
};

void collectLanguage(const char *tag, const char *, const char *, const char *, void *languages)
{
    static_cast<QStringList *>(languages)->append(QString::fromUtf8(tag));
}

} // namespace

class EnchantDictionaries::Broker
{
public:
    Broker()
        : m_broker(enchant_broker_init())
    {
        // The system ordering puts aspell before hunspell for some languages; hunspell
        // knows hyphenated words and curly apostrophes.
        enchant_broker_set_ordering(m_broker, "*", "hunspell");
    }
    ~Broker()
    {
        m_open.clear();
        enchant_broker_free(m_broker);
    }
    Broker(const Broker &) = delete;
    Broker &operator=(const Broker &) = delete;

    QStringList languages()
    {
        QStringList languages;
        enchant_broker_list_dicts(m_broker, collectLanguage, &languages);
        languages.removeDuplicates();
        languages.sort();
        return languages;
    }

    Dictionary *dictionary(const QString &language)
    {
        const auto open = m_open.find(language);
        if (open != m_open.end())
            return open->second.get();
        // Enchant answers a request for a language it lacks with a neighbour (en_US for
        // en_GB), and even dict_exists says yes for it: only a listed dictionary is
        // that language's own.
        const QByteArray tag = language.toUtf8();
        if (!languages().contains(language) || !enchant_broker_dict_exists(m_broker, tag.constData()))
            return nullptr;
        // A language's own line in the system ordering outranks "*": pin it too.
        enchant_broker_set_ordering(m_broker, tag.constData(), "hunspell");
        EnchantDict *dict = enchant_broker_request_dict(m_broker, tag.constData());
        if (!dict)
            return nullptr;
        auto &entry = m_open[language];
        entry = std::make_unique<EnchantDictionary>(m_broker, dict, language);
        return entry.get();
    }

private:
    EnchantBroker *m_broker;
    std::map<QString, std::unique_ptr<EnchantDictionary>> m_open;
};

EnchantDictionaries::EnchantDictionaries() = default;
EnchantDictionaries::~EnchantDictionaries() = default;

EnchantDictionaries::Broker &EnchantDictionaries::broker()
{
    if (!m_broker)
        m_broker = std::make_unique<Broker>();
    return *m_broker;
}

QStringList EnchantDictionaries::languages()
{
    return broker().languages();
}

Dictionary *EnchantDictionaries::dictionary(const QString &language)
{
    return broker().dictionary(language);
}

} // namespace scribix::speller
