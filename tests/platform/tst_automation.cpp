// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/automation.h"

#include <QTest>

using namespace scribix::platform;

namespace {

// Answers "Echo" with its first argument and fails every other member.
class EchoObject final : public AutomationObject
{
public:
    std::optional<AutomationValue> call(const QString &member, const QList<AutomationValue> &arguments) override
    {
        // The name is matched exactly, case included, and the empty check must come before
        // first(), which needs at least one argument.
        if (member != u"Echo" || arguments.isEmpty())
            return std::nullopt;
        return arguments.first();
    }
};

} // namespace

class TestAutomation : public QObject
{
    Q_OBJECT
private slots:
    void createsFromRegisteredIdentifiersOnly();
    void valueAsText();
};

void TestAutomation::createsFromRegisteredIdentifiersOnly()
{
    AutomationRegistry registry;
    int created = 0;
    // The factory counts its own runs, so the test can tell a lookup that failed from one that
    // built an object and dropped it.
    registry.registerServer(QStringLiteral("Echo.Server"), [&created] {
        ++created;
        return std::make_unique<EchoObject>();
    });
    QVERIFY(!registry.createObject(QStringLiteral("Word.Basic")));
    QVERIFY(!registry.createObject(QString()));
    QCOMPARE(created, 0);
    // Each creation is a new object; identifiers ignore case, as the automation world's do.
    auto first = registry.createObject(QStringLiteral("Echo.Server"));
    auto second = registry.createObject(QStringLiteral("echo.SERVER"));
    // Both objects are still alive here, so different pointers prove two separate objects and not
    // one address used twice.
    QVERIFY(first && second && first != second);
    QCOMPARE(created, 2);
    QCOMPARE(first->call(QStringLiteral("Echo"), { qint16(2) }), AutomationValue { qint16(2) });
}

void TestAutomation::valueAsText()
{
    // QString compares null and empty as equal, so this accepts either form for a value without
    // content.
    QCOMPARE(toText(AutomationValue {}), QString());
    QCOMPARE(toText(AutomationValue { QStringLiteral("a\r\nb") }), QStringLiteral("a\r\nb"));
    // The lowest qint16: its magnitude, 32768, does not fit the type, so the sign cannot be
    // handled by negating in 16 bits.
    QCOMPARE(toText(AutomationValue { qint16(-32768) }), QStringLiteral("-32768"));
}

QTEST_APPLESS_MAIN(TestAutomation)
#include "tst_automation.moc"
