/*
 * Computes the insurance list of one month from the database, writes it as two files into a folder
 * and reports what was written as text or JSON. commandInsuranceList opens the database and
 * catches the program's errors; insuranceList reads the options, computes, and only then touches
 * the disk. The summary and the JSON are both made from the same computed list that went to the
 * files, not read back from them.
 */
#include "cli/InsuranceCommands.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "insurance/core/InsuranceList.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const char *const kInsuranceListUsage =
    "  insurance-list --year Y --month M [--period ID --shift ID] --out DIR\n"
    "                [--skip-incomplete] [--json]\n"
    "                Write the month's social-security list from the saved payslips whose\n"
    "                range lies in solar month Y/M (of one work period and shift when given):\n"
    "                DIR/DSKKAR00.DBF (the workshop) and DIR/DSKWOR00.DBF (one record a\n"
    "                worker), with the workshop's details and shares of the settings\n"
    "                (settings get insurance...). A worker without insurance number, national\n"
    "                code or job code stops the list, or is left out and named with\n"
    "                --skip-incomplete. Prints a summary, with --json the records as written.\n"
    "                Exits 1 with every reason when it refuses; nothing is written then.\n";

namespace {

// Pairs each field description with the value at the same position, so the record's values must be
// in the order of the given field list: workshop records go with WorkshopFields() and worker
// records with WorkerFields(). Fields of type 'N' become JSON numbers, the others texts.
QJsonObject recordJson(const QVector<TInsuranceField> &fields, const TInsuranceRecord &record)
{
    QJsonObject o;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant &v = record.values.value(i);
        if (fields[i].dbf.type == 'N')
            o.insert(fields[i].dbf.name, v.toLongLong());
        else
            o.insert(fields[i].dbf.name, v.toString());
    }
    return o;
}

// Reads one workshop figure by its field name, so the summary does not depend on field positions.
// A value that cannot be converted comes out as 0.
qint64 workshopValue(const TInsuranceList &list, const char *field)
{
    return list.workshop.value(WorkshopFields(), QString::fromLatin1(field)).toLongLong();
}

int insuranceList(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("insurance-list"));
    o.option("--year").option("--month").option("--period").option("--shift").option("--out")
        .flag("--skip-incomplete").flag("--json").parse(args);
    TInsuranceListRequest r;
    r.year = int(o.number("--year", 1300, 1999));
    r.month = int(o.number("--month", 1, 12));
    // The two tests differ when exactly one of the options is given. A period without a shift, or
    // the reverse, would leave half a filter, so it is refused; giving neither covers the whole
    // month.
    if (o.has("--period") != o.has("--shift"))
        throw CliRefusal(CliRefusal::Misused, QStringLiteral("insurance-list: --period and --shift go together"));
    if (o.has("--period")) {
        r.workingTimeId = o.id("--period");
        r.workingShiftId = o.id("--shift");
        // Both IDs are checked first, so a mistyped one is reported as such and does not just give
        // a list without payslips.
        RequirePeriod(dm, int(r.workingTimeId));
        RequireShift(dm, int(r.workingShiftId));
    }
    const QString dir = o.required("--out");
    r.skipIncomplete = o.has("--skip-incomplete");

    const TInsuranceList list = ComputeInsuranceList(dm, r);
    // The folder is made after the computation, so a list that is refused with an exception leaves
    // no new folder behind. A folder that exists already is accepted.
    if (!QDir().mkpath(dir)) {
        err() << "Cannot make the folder " << dir << "\n";
        return 1;
    }
    QStringList problems;
    // Every problem collected is printed, so the user can deal with them together.
    if (!WriteInsuranceList(list, dir, &problems)) {
        err() << "The list was not written:\n";
        for (const QString &p : problems)
            err() << "  " << p << "\n";
        return 1;
    }

    const QString workshopPath = QDir(dir).filePath(WorkshopFileName);
    const QString workersPath = QDir(dir).filePath(WorkersFileName);
    // With --json the document is the only thing written to standard output, so another program
    // can parse it whole. The capped workers, which the text summary names, have no list of their
    // own here.
    if (o.has("--json")) {
        QJsonArray workers;
        for (const TInsuranceRecord &w : list.workers)
            workers.append(recordJson(WorkerFields(), w));
        out() << QJsonDocument(QJsonObject{
                     {QStringLiteral("files"), QJsonArray{workshopPath, workersPath}},
                     {QStringLiteral("workshop"), recordJson(WorkshopFields(), list.workshop)},
                     {QStringLiteral("workers"), workers},
                     {QStringLiteral("leftOut"), QJsonArray::fromStringList(list.leftOut)},
                 }).toJson(QJsonDocument::Indented);
        return 0;
    }
    out() << "Wrote " << workshopPath << " and " << workersPath << "\n";
    // The month is padded to two digits: year 1403 and month 7 print as "1403/07".
    out() << "Month " << r.year << "/" << QString::number(r.month).rightJustified(2, QLatin1Char('0')) << ": "
          << list.workers.size() << " workers, " << workshopValue(list, "DSK_TDD") << " days\n";
    out() << "Insurable wages and benefits: " << workshopValue(list, "DSK_TMASH") << "\n";
    out() << "Workers' share: " << workshopValue(list, "DSK_TBIME") << "\n";
    out() << "Employer's share: " << workshopValue(list, "DSK_TKOSO") << "\n";
    out() << "Unemployment insurance: " << workshopValue(list, "DSK_BIC") << "\n";
    out() << "Total pay: " << workshopValue(list, "DSK_TTOTL") << "\n";
    // Workers whose wage was cut to the ceiling are named, since the totals above do not show
    // whose figures were limited.
    for (const TInsuranceRecord &w : list.workers)
        if (w.capped)
            out() << "Capped at the ceiling: " << w.personName << " (" << w.personalCode << ")\n";
    for (const QString &left : list.leftOut)
        out() << "Left out: " << left << "\n";
    return 0;
}

} // namespace

// The database is opened before the options are parsed, because insuranceList does both the
// parsing and the work; a wrong option is therefore reported only when the database can be opened.
// Errors thrown on the way end here as one message and exit code 1.
int commandInsuranceList(const AppHome &home, const QStringList &arguments)
{
    TDM dm(home.databaseSettings());
    if (!dm.DataModuleCreate()) {
        err() << "Cannot open the database " << home.databaseSettings().describe() << ": " << dm.lastError() << "\n";
        return 1;
    }
    try {
        return insuranceList(dm, arguments);
    } catch (const RostivalError &e) {
        err() << e.message() << "\n";
        return 1;
    }
}
