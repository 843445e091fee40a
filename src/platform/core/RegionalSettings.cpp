/*
 * Compares the user's stored regional values with a fixed table and rewrites the whole table when
 * a compared value differs. Reads and writes go through the registry store, and a complete rewrite
 * ends with an "Intl" notice to the listeners in this process. The listeners, their next id and
 * the broadcast count live in one static object.
 */
#include "platform/core/RegionalSettings.h"

#include <QMap>
#include <QVector>

const QVector<TRegionalValue> &RegionalValues()
{
    // CheckRegionalSettings picks entries 0 to 4 by position, so moving one of them would set the
    // wrong flag. iTime and iTLZero are written but not compared: a difference in those two alone
    // causes no rewrite.
    static const QVector<TRegionalValue> values = {
        {QStringLiteral("LocaleName"), PERSIAN_LOCALE_NAME, true},
        {QStringLiteral("sShortTime"), QStringLiteral("HH:mm"), true},
        {QStringLiteral("sTimeFormat"), QStringLiteral("HH:mm:ss"), true},
        {QStringLiteral("sShortDate"), QStringLiteral("yyyy/MM/dd"), true},
        {QStringLiteral("sLongDate"), QStringLiteral("dddd, dd MMMM yyyy"), true},
        {QStringLiteral("iTime"), QStringLiteral("1"), false},
        {QStringLiteral("iTLZero"), QStringLiteral("1"), false},
    };
    return values;
}

namespace {
bool matches(int index)
{
    const TRegionalValue &value = RegionalValues().at(index);
    const QString current = ReadRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, value.name);
    // An absent value reads as empty text, which never equals an expected text.
    return current.compare(value.expected, Qt::CaseInsensitive) == 0;
}

struct Listeners {
    QMap<int, SettingChange::Listener> byId;
    int nextId = 1;
    int sent = 0;
};

Listeners &listeners()
{
    static Listeners all;
    return all;
}
} // namespace

TRegionalCheck CheckRegionalSettings()
{
    TRegionalCheck check;
    check.UserLocaleOK = matches(0);
    check.ShortTimeOK = matches(1);
    check.LongTimeOK = matches(2);
    check.ShortDateOK = matches(3);
    check.LongDateOK = matches(4);
    check.AllOK = check.UserLocaleOK && check.ShortTimeOK && check.LongTimeOK && check.ShortDateOK
                  && check.LongDateOK;
    return check;
}

bool ApplyRegionalSettings()
{
    for (const TRegionalValue &value : RegionalValues()) {
        // A failure leaves the earlier values written and sends no notice. If the third write
        // fails, the first two stay changed.
        if (!WriteRegistryString(HKEY_CURRENT_USER, REG_PATH_USER_INTL, value.name, value.expected))
            return false;
    }
    SettingChange::broadcast(QStringLiteral("Intl"));
    return true;
}

TRegionalOutcome EnsureRegionalSettings()
{
    if (CheckRegionalSettings().AllOK)
        return TRegionalOutcome::AlreadySet;
    return ApplyRegionalSettings() ? TRegionalOutcome::Applied : TRegionalOutcome::ApplyFailed;
}

int SettingChange::addListener(Listener listener)
{
    Listeners &all = listeners();
    // Ids count up from 1 and are not reused, so an old id cannot remove a later listener.
    const int id = all.nextId++;
    all.byId.insert(id, std::move(listener));
    return id;
}

void SettingChange::removeListener(int id)
{
    listeners().byId.remove(id);
}

void SettingChange::broadcast(const QString &section)
{
    Listeners &all = listeners();
    // Counted before the calls, so a broadcast with no listeners counts too.
    ++all.sent;
    // A listener may remove itself while being called: walk a copy.
    const auto current = all.byId;
    // Listeners run in the order they were added. One removed during the walk is still called this
    // time, and one added waits for the next broadcast.
    for (const auto &listener : current)
        listener(section);
}

int SettingChange::broadcastCount()
{
    return listeners().sent;
}
