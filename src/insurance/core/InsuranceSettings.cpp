/*
 * Loads, checks and stores the workshop's insurance settings as key and text rows of one table.
 * Two lookups map a key to its member in a settings object, and a third reads the year out of a
 * ceiling key; loading, key checking and single changes all rely on them. Ceilings start from
 * built-in yearly defaults, which stored rows replace or take away. An empty ceiling row therefore
 * has a meaning of its own and differs from having no row.
 */
#include "insurance/core/InsuranceSettings.h"
#include "insurance/core/InsuranceTexts.h"

#include "common/NumberText.h"

namespace {


// Reads the whole table into a map. Should a key occur twice, the row read last wins.
QMap<QString, QString> storedValues(TDM &dm)
{
    QMap<QString, QString> values;
    dm.forEachRow(QStringLiteral("SELECT SettingKey, SettingValue FROM InsuranceSetting_tbl"), {},
                  [&](const TRow &row) { values.insert(row.asString(QStringLiteral("SettingKey")),
                                                       row.asString(QStringLiteral("SettingValue"))); });
    return values;
}

// Deleting before inserting leaves one row for the key, whether or not it existed. The two
// statements belong together, and SaveInsuranceSettings runs them inside a transaction.
void store(TDM &dm, const QString &key, const QString &value)
{
    dm.exec(QStringLiteral("DELETE FROM InsuranceSetting_tbl WHERE SettingKey = ?"), {key});
    dm.exec(QStringLiteral("INSERT INTO InsuranceSetting_tbl (SettingKey, SettingValue) VALUES (?, ?)"), {key, value});
}

// A ceiling key's year, or 0 when `key` is none.
int ceilingYear(const QString &key)
{
    if (!key.startsWith(InsuranceKeys::CeilingPrefix))
        return 0;
    const QString year = key.mid(InsuranceKeys::CeilingPrefix.size());
    bool ok = false;
    const int y = year.toInt(&ok);
    // The length test gives a year a single spelling: 01403 also parses as 1403 but has five
    // characters and is refused.
    return ok && year.size() == 4 && y >= 1300 && y <= 1700 ? y : 0;
}

// Returns a pointer into the given object, valid as long as that object, or null when the key is
// no text setting. Loading writes through it, while the key checks just test it for null.
QString *textMember(TInsuranceSettings &s, const QString &key)
{
    if (key == InsuranceKeys::WorkshopCode) return &s.workshopCode;
    if (key == InsuranceKeys::WorkshopName) return &s.workshopName;
    if (key == InsuranceKeys::Employer) return &s.employer;
    if (key == InsuranceKeys::Address) return &s.address;
    if (key == InsuranceKeys::ListNumber) return &s.listNumber;
    if (key == InsuranceKeys::ContractRow) return &s.contractRow;
    return nullptr;
}

int *shareMember(TInsuranceSettings &s, const QString &key)
{
    if (key == InsuranceKeys::WorkerShare) return &s.workerShare;
    if (key == InsuranceKeys::EmployerShare) return &s.employerShare;
    if (key == InsuranceKeys::UnemploymentShare) return &s.unemploymentShare;
    return nullptr;
}

} // namespace

// An absent year gives nullopt rather than 0, because a ceiling of 0 would cut the insurable wage
// to nothing.
std::optional<qint64> TInsuranceSettings::ceilingOf(int year) const
{
    if (!ceilings.contains(year))
        return std::nullopt;
    return ceilings.value(year);
}

// These are daily figures; ComputeInsuranceList multiplies them by the days worked.
QMap<int, qint64> DefaultInsuranceCeilings()
{
    return {{1402, 12'385'996}, {1403, 16'721'096}, {1404, 24'245'592}};
}

TInsuranceSettings LoadInsuranceSettings(TDM &dm)
{
    TInsuranceSettings s;
    // The defaults go in first so that stored rows can override them. A stored 17000000 for 1403
    // replaces 16,721,096, and an empty row leaves 1403 without a ceiling.
    s.ceilings = DefaultInsuranceCeilings();
    const QMap<QString, QString> stored = storedValues(dm);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (QString *text = textMember(s, it.key()))
            *text = it.value();
        else if (int *share = shareMember(s, it.key()))
            *share = int(ReadWholeNumber(it.value(), 100).value);
        else if (const int year = ceilingYear(it.key())) {
            const TNumberRead figure = ReadWholeNumber(it.value(), LargestAmount);
            // A stored empty figure takes the year's default away.
            if (figure.ok() && figure.value > 0)
                s.ceilings.insert(year, figure.value);
            else
                s.ceilings.remove(year);
        }
    }
    return s;
}

// Gives the settings in the key and text form that the table holds. Years without a ceiling do not
// appear here, so SaveInsuranceSettings deals with them separately.
QList<QPair<QString, QString>> InsuranceSettingValues(const TInsuranceSettings &s)
{
    QList<QPair<QString, QString>> values = {
        {InsuranceKeys::WorkshopCode, s.workshopCode},
        {InsuranceKeys::WorkshopName, s.workshopName},
        {InsuranceKeys::Employer, s.employer},
        {InsuranceKeys::Address, s.address},
        {InsuranceKeys::ListNumber, s.listNumber},
        {InsuranceKeys::ContractRow, s.contractRow},
        {InsuranceKeys::WorkerShare, QString::number(s.workerShare)},
        {InsuranceKeys::EmployerShare, QString::number(s.employerShare)},
        {InsuranceKeys::UnemploymentShare, QString::number(s.unemploymentShare)},
    };
    for (auto it = s.ceilings.begin(); it != s.ceilings.end(); ++it)
        values.append({InsuranceKeys::CeilingPrefix + QString::number(it.key()), QString::number(it.value())});
    return values;
}

bool IsInsuranceSettingKey(const QString &key)
{
    // The probe is a throwaway object; what counts is whether a lookup finds a member in it.
    TInsuranceSettings probe;
    return textMember(probe, key) || shareMember(probe, key) || ceilingYear(key) > 0;
}

// Returns empty text when the value was stored and a message when it was refused, in which case
// nothing is changed.
QString SetInsuranceSetting(TDM &dm, const QString &key, const QString &value)
{
    TInsuranceSettings probe;
    if (textMember(probe, key)) {
        store(dm, key, value.trimmed());
        return {};
    }
    if (shareMember(probe, key)) {
        const TNumberRead share = ReadWholeNumber(value, 100);
        if (!share.ok())
            return InsuranceText::shareRefused(key);
        // The number that was read is stored, not the text as typed, so loading meets plain
        // digits.
        store(dm, key, QString::number(share.value));
        return {};
    }
    if (const int year = ceilingYear(key)) {
        // Blank input is the way to take a ceiling away. The empty row it stores also hides a
        // built-in default for that year.
        if (value.trimmed().isEmpty()) {
            store(dm, key, QString());
            return {};
        }
        const TNumberRead figure = ReadMoney(value, false, LargestAmount);
        // Zero is refused as a ceiling, since loading would treat a stored 0 as no ceiling at all.
        if (!figure.ok() || figure.value == 0)
            return InsuranceText::ceilingRefused(year);
        store(dm, key, QString::number(figure.value));
        return {};
    }
    return InsuranceText::unknownKey(key);
}

void SaveInsuranceSettings(TDM &dm, const TInsuranceSettings &s)
{
    // One transaction covers the deletes and inserts, so a failure midway does not leave a mix of
    // old and new settings.
    dm.transaction([&] {
        for (const auto &[key, value] : InsuranceSettingValues(s))
            store(dm, key, value);
        // Years whose figure was taken away keep an empty row, so a default does not return.
        for (int year : DefaultInsuranceCeilings().keys())
            if (!s.ceilings.contains(year))
                store(dm, InsuranceKeys::CeilingPrefix + QString::number(year), QString());
        const QMap<QString, QString> stored = storedValues(dm);
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const int year = ceilingYear(it.key());
            // Removes leftover rows of years that have neither a ceiling nor a default. Taking
            // away 1405 deletes its row, while 1403 keeps the empty row stored above. Other keys
            // give year 0 and are left alone.
            if (year && !s.ceilings.contains(year) && !DefaultInsuranceCeilings().contains(year))
                dm.exec(QStringLiteral("DELETE FROM InsuranceSetting_tbl WHERE SettingKey = ?"), {it.key()});
        }
    });
}
