/*
 * Holds the set of prints by name and turns one entry, its arguments and a report directory into a
 * filled Report. MakeRegisteredReport checks the argument names, picks the template through
 * PrintTemplate, runs the entry's data routine and then loads datasets and fields into the report.
 * The data routine reads its values through PrintArguments, whose readers throw PrintRefusal on
 * bad text, while a damaged user template is reported by a false return and a message. Callers
 * therefore have two ways of failing to handle.
 */
#include "reports/engine/core/PrintRegistry.h"

#include "calendar/core/SolarDate.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/FrameTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <limits>

namespace rpt {

namespace {

// The map is built on the first call, so registering does not depend on the order in which static
// objects are set up. QMap keeps the entries sorted by name.
QMap<QString, PrintEntry> &registry()
{
    static QMap<QString, PrintEntry> prints;
    return prints;
}

// Being noreturn lets the typed readers end on a refusal without returning a value.
[[noreturn]] void refuse(const QString &message)
{
    throw PrintRefusal{PrintRefusal::BadValue, message};
}

} // namespace

// A value given as empty text counts as given and comes back empty; the fallback is for a missing
// name.
QString PrintArguments::text(const QString &name, const QString &fallback) const
{
    return m_values.contains(name) ? m_values.value(name) : fallback;
}

// The fallback is returned without the range check, so a caller can pass one outside low to high
// as a "not given" mark, as person() does with 0 and a low of 1.
qint64 PrintArguments::number(const QString &name, qint64 fallback, qint64 low, qint64 high) const
{
    if (!m_values.contains(name))
        return fallback;
    bool ok = false;
    const qint64 n = m_values.value(name).trimmed().toLongLong(&ok);
    if (!ok || n < low || n > high)
        refuse(QStringLiteral("%1 takes a whole number from %2 to %3, not \"%4\"")
                   .arg(name)
                   .arg(low)
                   .arg(high)
                   .arg(m_values.value(name)));
    return n;
}

TSolarDay PrintArguments::day(const QString &name, const TSolarDay &fallback) const
{
    if (!m_values.contains(name))
        return fallback;
    const QString typed = m_values.value(name);
    const TSolarDayRead read = ReadSolarDay(typed);
    // The failing cases need no break because refuse() throws. NotADate leaves the switch for the
    // general message below it.
    switch (read.outcome) {
    case TSolarDayRead::Ok:
        return *read.day;
    case TSolarDayRead::NoSuchDay:
        refuse(QStringLiteral("%1: the solar calendar has no day %2").arg(name, typed));
    case TSolarDayRead::OutOfRange:
        refuse(QStringLiteral("%1: %2 is outside the years %3 to %4")
                   .arg(name, typed)
                   .arg(TSolarDay::FirstYear)
                   .arg(TSolarDay::LastYear));
    case TSolarDayRead::NotADate:
        break;
    }
    refuse(QStringLiteral("%1 takes a solar date such as 1405/08/01, not \"%2\"").arg(name, typed));
}

// Each end falls back on its own. Giving just a first day that lies after the fallback's last day
// is therefore refused too.
TSolarRange PrintArguments::range(const TSolarRange &fallback, const QString &from, const QString &to) const
{
    const TSolarRange r{day(from, fallback.from), day(to, fallback.to)};
    if (r.to < r.from)
        refuse(QStringLiteral("The first day %1 (%2) is after the last day %3 (%4)")
                   .arg(r.from.text(), from, r.to.text(), to));
    return r;
}

int PrintArguments::person() const
{
    return int(number(QStringLiteral("person"), 0, 1, std::numeric_limits<int>::max()));
}

PrintArguments::PeriodShift PrintArguments::periodShift() const
{
    const bool period = has(QStringLiteral("period")), shift = has(QStringLiteral("shift"));
    // Past this check both names are present or both are missing, so the two reads below give two
    // real ids or two zeros.
    if (period != shift)
        refuse(QStringLiteral("period and shift go together: give both or neither"));
    PeriodShift p;
    p.given = period;
    p.period = int(number(QStringLiteral("period"), 0, 1, std::numeric_limits<int>::max()));
    p.shift = int(number(QStringLiteral("shift"), 0, 1, std::numeric_limits<int>::max()));
    return p;
}

PrintParameter PersonParameter(const QString &byDefault)
{
    return {QStringLiteral("person"), QStringLiteral("personnel code of one employee"), byDefault};
}

QVector<PrintParameter> PeriodShiftParameters()
{
    return {{QStringLiteral("period"), QStringLiteral("WorkingTimeID of one work period (with shift)"),
             QStringLiteral("every period")},
            {QStringLiteral("shift"), QStringLiteral("WorkingShiftID of one shift (with period)"),
             QStringLiteral("every shift")}};
}

QVector<PrintParameter> MonthParameters(const QString &what)
{
    return {{QStringLiteral("from"), QStringLiteral("first day of ") + what,
             QStringLiteral("the first day of this month")},
            {QStringLiteral("to"), QStringLiteral("last day of ") + what, QStringLiteral("the last day of this month")}};
}

TSolarDay Today()
{
    return *TSolarDay::fromText(Date_CurrentDate(dbSolar));
}

TSolarRange ThisMonth()
{
    const TSolarDay today = Today();
    // Days are handled as yyyymmdd numbers: month 8 of 1405 starts at 14050801, and with 30 days
    // it ends at 14050801 - 1 + 30 = 14050830.
    const int first = today.year() * 10000 + today.month() * 100 + 1;
    const int last = first - 1 + Date_DaysPerMonth(today.year(), today.month(), dbSolar);
    return {*TSolarDay::fromNumber(first), *TSolarDay::fromNumber(last)};
}

TSolarRange ThisMonthToToday()
{
    return {ThisMonth().from, Today()};
}

QString PlainTitle(const QString &framedTitle)
{
    // The outer trim lets the frame be found at the very ends, and the last one drops the blanks
    // inside it. The two ends are stripped independently, and brackets in the middle stay.
    QString t = framedTitle.trimmed();
    if (t.startsWith(QStringLiteral("((")))
        t = t.mid(2);
    if (t.endsWith(QStringLiteral("))")))
        t.chop(2);
    return t.trimmed();
}

void RegisterPrint(PrintEntry entry)
{
    // The key is copied first so that it does not depend on an entry being moved from in the same
    // call.
    const QString name = entry.name;
    registry().insert(name, std::move(entry));
}

// Returns copies, so the list stays usable after the registry changes.
QVector<PrintEntry> RegisteredPrints()
{
    QVector<PrintEntry> all;
    for (const PrintEntry &e : registry())
        all << e;
    return all;
}

// The pointer leads into the registry itself and must not be kept past ClearRegisteredPrints.
const PrintEntry *FindPrint(const QString &name)
{
    const auto it = registry().constFind(name);
    return it == registry().constEnd() ? nullptr : &*it;
}

void ClearRegisteredPrints()
{
    registry().clear();
}

QString UserTemplateFile(const QString &reportDir, const QString &name)
{
    return QDir(reportDir).filePath(name);
}

bool UserOrBuiltinTemplate(const QString &name, const QString &reportDir,
                           const std::function<ReportTemplate()> &builtin, ReportTemplate *t, bool *fromUserFile,
                           QString *reason)
{
    const QString userFile = UserTemplateFile(reportDir, name);
    // An empty directory means no user files. Without that test the name would be looked up in the
    // current directory.
    const bool user = !reportDir.isEmpty() && QFileInfo(userFile).isFile();
    // Set as soon as the file exists, so it is true even when reading that file fails below.
    if (fromUserFile)
        *fromUserFile = user;
    if (user) {
        // Read into a local first, so a half-read file does not reach the caller's template.
        ReportTemplate read;
        QString why;
        if (loadTemplateFile(userFile, &read, &why)) {
            *t = read;
            return true;
        }
        if (reason)
            *reason = why;
    }
    *t = builtin ? builtin() : ReportTemplate();
    // Reached with the built-in template in place: true when there was no user file, false when
    // there was one that could not be read.
    return !user;
}

bool PrintTemplate(const PrintEntry &entry, const QString &reportDir, ReportTemplate *t, bool *fromUserFile,
                   QString *error)
{
    QString why;
    if (UserOrBuiltinTemplate(entry.name, reportDir, entry.builtin, t, fromUserFile, &why))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(UserTemplateFile(reportDir, entry.name)), why);
    return false;
}

void RefuseNothingToPrint()
{
    throw PrintRefusal{PrintRefusal::NothingToPrint, kNothingToPrint};
}

DatasetPtr RequireRows(DatasetPtr rows)
{
    if (!rows || rows->rowCount() == 0)
        RefuseNothingToPrint();
    return rows;
}

bool MakeRegisteredReport(TDM &dm, const PrintEntry &entry, const PrintArguments &args, const QString &reportDir,
                          Report *report, QString *error)
{
    // Names are checked before the template is read or the search runs, so a mistyped parameter is
    // refused instead of silently printing with the default.
    for (auto it = args.values().constBegin(); it != args.values().constEnd(); ++it) {
        bool known = false;
        for (const PrintParameter &p : entry.parameters)
            known = known || p.name == it.key();
        if (!known) {
            QStringList names;
            for (const PrintParameter &p : entry.parameters)
                names << p.name;
            refuse(names.isEmpty()
                       ? QStringLiteral("%1 takes no parameter, not %2").arg(entry.name, it.key())
                       : QStringLiteral("%1 has no parameter %2 (it takes: %3)")
                             .arg(entry.name, it.key(), names.join(QStringLiteral(", "))));
        }
    }
    ReportTemplate t;
    if (!PrintTemplate(entry, reportDir, &t, nullptr, error))
        return false;
    // The search runs before the caller's report is replaced, so a PrintRefusal thrown here leaves
    // that report as it was.
    const PrintData data = entry.data ? entry.data(dm, args) : PrintData{};
    *report = Report(t);
    for (const DatasetPtr &ds : data.datasets)
        report->addDataset(ds);
    // Added after the print's own datasets, so it wins over one of the same name.
    report->addDataset(settingsDataset(dm));
    // Set before the print's own fields, which may therefore override it. A template without such
    // an object just ignores the field.
    report->setField(QStringLiteral("MemoDate"), Today().text());
    for (auto it = data.fields.constBegin(); it != data.fields.constEnd(); ++it)
        report->setField(it.key(), it.value());
    // Runs last, so it sees the datasets and fields already in place.
    if (data.fill)
        data.fill(*report);
    return true;
}

} // namespace rpt
