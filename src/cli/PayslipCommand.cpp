/*
 * Computes, saves, lists, deletes and prints payslips, each as a subcommand that commandPayslip
 * picks after opening the database. compute and run share their options through readPayOptions,
 * list and print share their selection through listFilter, and the output of compute and list
 * shares payslipJson. A FiscalID of 0 stands for "not stored" or "none given" throughout. Failures
 * thrown as RostivalError are turned into a message and exit code 1 in one place, so the
 * subcommands return codes only for the refusals they detect themselves.
 */
#include "cli/PayslipCommand.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "app/core/Schema.h"
#include "calendar/core/SolarDate.h"
#include "payroll/core/Fasical.h"
#include "payroll/core/PayrollRun.h"
#include "payroll/core/PayrollTexts.h"
#include "payroll/core/PayslipEngine.h"
#include "payroll/core/PayslipPrints.h"
#include "reports/engine/core/PageModel.h"
#include "reports/engine/core/PrintRegistry.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <limits>

const char *const kPayslipUsage =
    "  payslip compute --person CODE --period ID --shift ID --from D --to D\n"
    "                [--allowed-leave-days N] [--allowed-leave-hours HH:MM] [--note TEXT]\n"
    "                [--save] [--json]\n"
    "                Evaluate the person's days D..D (solar dates YYYY/MM/DD) under the work\n"
    "                period and shift, turn them and the person's pay figures into a payslip\n"
    "                and print every column of it by name (amounts as numbers, durations and\n"
    "                dates as texts). --save stores it and prints its FiscalID too.\n"
    "  payslip run --period ID --shift ID --from D --to D\n"
    "                [--allowed-leave-days N] [--allowed-leave-hours HH:MM] [--json]\n"
    "                Compute and save, in one transaction, the payslips of every employee\n"
    "                with records under the period and shift in the range (or whose\n"
    "                personnel record names them); an employee who has a payslip for exactly\n"
    "                that range is skipped. Prints who was paid (with the FiscalIDs) and who\n"
    "                was skipped.\n"
    "  payslip list [--person CODE] [--from D --to D] [--json]\n"
    "                The stored payslips (only those lying wholly inside D..D with --from).\n"
    "  payslip delete --id FISCALID [--id FISCALID ...]\n"
    "                Delete payslips (in one transaction), e.g. to undo a run.\n"
    "  payslip print --kind mali|wage-list|payslip|run --pdf OUT.pdf\n"
    "                [--person CODE] [--from D --to D] [--id FISCALID]\n"
    "                Print the financial summary, the wage list, one payslip (--id, else the\n"
    "                first listed) or the run of payslips of the listed payslips to PDF,\n"
    "                with the user's designed template Report/rptFasical... when there is one.\n";

namespace {

// What compute and run share: the period and shift, the range and the leave allowance.
template <typename Request>
void readPayOptions(CliOptions &o, const QStringList &args, Request *r)
{
    // Parsing happens in this function, so a caller must declare its own options, such as
    // --person, before calling it and can read them only afterwards.
    o.option("--period").option("--shift").option("--from").option("--to").option("--allowed-leave-days");
    o.option("--allowed-leave-hours").flag("--json").parse(args);
    r->workingTimeId = o.id("--period");
    r->workingShiftId = o.id("--shift");
    // The range is mandatory here, unlike in list and print, because a payslip is computed for
    // definite days.
    const TSolarRange days = o.requiredRange();
    r->fromDate = days.from.text();
    r->toDate = days.to.text();
    // Both allowance options are optional; when one is missing, the request keeps the default of
    // its type. The hours are stored as typed, and compute tests their form after this call.
    if (o.has("--allowed-leave-days"))
        r->allowedLeaveDays = o.number("--allowed-leave-days", 0, std::numeric_limits<int>::max());
    if (o.has("--allowed-leave-hours"))
        r->allowedLeaveHours = o.text("--allowed-leave-hours");
}

// Run before any computing, so that a wrong ID is reported as such and not as a payslip without
// work.
void requirePeriodAndShift(TDM &dm, qint64 workingTimeId, qint64 workingShiftId)
{
    RequirePeriod(dm, int(workingTimeId));
    RequireShift(dm, int(workingShiftId));
}

// Every written column of the payslip by name: numbers as numbers, texts as texts.
QJsonObject payslipJson(const TFasicalMaper &m, qint64 fiscalId)
{
    QJsonObject o;
    // A payslip that was only computed has no ID yet, so the key is left out instead of being
    // written as 0.
    if (fiscalId > 0)
        o.insert(QStringLiteral("FiscalID"), fiscalId);
    // Each table entry pairs a column name with a pointer to the member that holds it, and
    // m.*c.member reads that member. A column added to these tables appears in the output without
    // a change here.
    for (const TFasicalNumberColumn &c : FasicalNumberColumns())
        o.insert(QString::fromLatin1(c.column), m.*c.member);
    for (const TFasicalTextColumn &c : FasicalTextColumns())
        o.insert(QString::fromLatin1(c.column), m.*c.member);
    return o;
}

// The same as "Column: value" lines in the table's order.
void printPayslip(const TFasicalMaper &m, qint64 fiscalId)
{
    // The values are collected by column name first, because the two tables hold numbers and texts
    // apart while the schema mixes them. Lower-case keys let the names match even when their
    // spelling differs in case.
    QHash<QString, QString> byColumn;
    for (const TFasicalNumberColumn &c : FasicalNumberColumns())
        byColumn.insert(QString::fromLatin1(c.column).toLower(), QString::number(m.*c.member));
    for (const TFasicalTextColumn &c : FasicalTextColumns())
        byColumn.insert(QString::fromLatin1(c.column).toLower(), m.*c.member);
    if (fiscalId > 0)
        out() << "FiscalID: " << fiscalId << "\n";
    // The schema gives the order and the printed spelling. Columns that neither table has are
    // passed over. The table must be known to FindTable, since its result is used at once.
    for (const ColumnDef &c : FindTable(QStringLiteral("Fasical_tbl"))->columns)
        if (byColumn.contains(c.name.toLower()))
            out() << c.name << ": " << byColumn.value(c.name.toLower()) << "\n";
}

// Evaluates one person's days into quantities, combines them with the pay figures and prints the
// result. Saving is a separate last step, so without --save this is a trial run that stores
// nothing.
int compute(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("payslip compute"));
    // Declared before readPayOptions, which does the parsing.
    o.option("--person").option("--note").flag("--save");
    TPayslipRequest r;
    readPayOptions(o, args, &r);
    r.personalCode = o.person("--person");
    r.underText = o.text("--note");
    // The form of the hours is checked before any database query, with the same message text the
    // payroll code uses.
    if (!PayslipMath::AllowedLeaveHoursAccepted(r.allowedLeaveHours)) {
        err() << PayrollText::MsgWrongHour << "\n";
        return 1;
    }
    RequirePerson(dm, int(r.personalCode));
    requirePeriodAndShift(dm, r.workingTimeId, r.workingShiftId);
    // An empty result means that there are no pay figures for the code; it must be ruled out
    // before figures is dereferenced below.
    const auto figures = LoadPayFigures(dm, r.personalCode);
    if (!figures)
        throw CliRefusal(CliRefusal::NotFound, QStringLiteral("No employee has the code %1").arg(r.personalCode));
    const TPayslipQuantities q =
        EvaluateRange(dm, r.personalCode, r.workingTimeId, r.workingShiftId, r.fromDate, r.toDate);
    const TFasicalMaper m = ComputePayslip(r, *figures, q);
    // Stays 0 without --save, and the output then shows no FiscalID.
    qint64 id = 0;
    if (o.has("--save"))
        id = InsertFasical(dm, m);
    if (o.has("--json"))
        out() << QJsonDocument(payslipJson(m, id)).toJson(QJsonDocument::Indented);
    else
        printPayslip(m, id);
    return 0;
}

// Computes and saves the payslips of a whole period and shift through RunPayroll. Unlike compute
// there is no --save: a run that succeeds has stored its payslips.
int run(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("payslip run"));
    TPayrollRunRequest r;
    readPayOptions(o, args, &r);
    requirePeriodAndShift(dm, r.workingTimeId, r.workingShiftId);
    // The check returns the text of the problem, and an empty text means that the request is
    // acceptable. It must come before RunPayroll, which writes.
    const QString problem = ValidationPayrollRun(r);
    if (!problem.isEmpty()) {
        err() << problem << "\n";
        return 1;
    }
    const TPayrollRunResult result = RunPayroll(dm, r);
    if (o.has("--json")) {
        // One builder serves both lists. Only saved entries get an ID and an amount, because for a
        // skipped employee this run made no payslip.
        auto entries = [](const QVector<TPayrollRunEntry> &list, bool saved) {
            QJsonArray a;
            for (const TPayrollRunEntry &e : list) {
                QJsonObject o{{QStringLiteral("PersonalCode"), e.personalCode}, {QStringLiteral("Name"), e.name}};
                if (saved) {
                    o.insert(QStringLiteral("FiscalID"), e.fiscalId);
                    o.insert(QStringLiteral("TotalPrice"), e.net);
                }
                a.append(o);
            }
            return a;
        };
        out() << QJsonDocument(QJsonObject{{QStringLiteral("saved"), entries(result.saved, true)},
                                           {QStringLiteral("skipped"), entries(result.skipped, false)}})
                     .toJson(QJsonDocument::Indented);
        return 0;
    }
    out() << "Saved " << result.saved.size() << " payslips, skipped " << result.skipped.size() << ".\n";
    for (const TPayrollRunEntry &e : result.saved)
        out() << "saved   " << e.personalCode << "  " << e.name << "  FiscalID " << e.fiscalId << "  TotalPrice "
              << e.net << "\n";
    // Skipped employees are named so that the user can see whose payslip for the range was there
    // already and was left as it is.
    for (const TPayrollRunEntry &e : result.skipped)
        out() << "skipped " << e.personalCode << "  " << e.name << "  (has a payslip for this range)\n";
    return 0;
}

// The list's filters: --person and the range --from/--to (payslips lying wholly inside it).
TFasicalFilter listFilter(const CliOptions &o)
{
    // Each part of the filter has its own switch, and one that stays off does not limit the list.
    // With neither option given, all stored payslips are selected.
    TFasicalFilter f;
    if (o.has("--person")) {
        f.byPerson = true;
        f.personalCode = o.person("--person");
    }
    if (const auto range = o.range()) {
        f.byDate = true;
        // The range goes into the filter as numbers, not as the date texts that the computing
        // commands use.
        f.fromInt = range->from.number();
        f.toInt = range->to.number();
    }
    return f;
}

int list(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("payslip list"));
    o.option("--person").option("--from").option("--to").flag("--json").parse(args);
    const TFasicalFilter f = listFilter(o);
    TQuery q(dm);
    PrepareFasicalList(q, f);
    q.open();
    QJsonArray rows;
    // Text lines are printed while reading, but JSON rows are gathered, since the array must be
    // complete to be valid. An error halfway can therefore leave some text lines printed, but no
    // broken JSON.
    for (; !q.eof(); q.next()) {
        const TFasicalMaper m = FasicalFromQuery(q);
        const qint64 id = q.asInteger(QStringLiteral("FiscalID"));
        if (o.has("--json")) {
            QJsonObject row = payslipJson(m, id);
            // The names are read from the query and added to the row, because they are not among
            // the columns payslipJson writes.
            row.insert(QStringLiteral("Name"), q.asString(QStringLiteral("Name")));
            row.insert(QStringLiteral("LastName"), q.asString(QStringLiteral("LastName")));
            rows.append(row);
        } else {
            out() << id << "  " << m.PersonalCode << "  " << q.asString(QStringLiteral("Name")) << ' '
                  << q.asString(QStringLiteral("LastName")) << "  " << m.StartDate << " .. " << m.FinishDate
                  << "  TotalPrice " << m.TotalPrice << "\n";
        }
    }
    if (o.has("--json"))
        out() << QJsonDocument(rows).toJson(QJsonDocument::Indented);
    return 0;
}

// Deletes the payslips with the given IDs, several at a time when --id is repeated, and prints the
// count that UndoPayrollRun returns, which is the number to compare with the IDs given.
int remove(TDM &dm, const QStringList &args)
{
    CliOptions o(QStringLiteral("payslip delete"));
    o.option("--id").parse(args);
    // Called only for its check that --id was given; the values are read on the next line, all of
    // them and not just one.
    o.required("--id");
    const QVector<qint64> ids = o.numbers("--id", 1, std::numeric_limits<qint64>::max());
    out() << "Deleted " << UndoPayrollRun(dm, ids) << " payslips.\n";
    return 0;
}

// Prints the selected payslips to a PDF file. The steps narrow down in order: options, the list of
// payslips, the one record to start from, the template, and at last the file, so a refusal on the
// way writes no PDF.
int print(TDM &dm, const AppHome &home, const QStringList &args)
{
    CliOptions o(QStringLiteral("payslip print"));
    o.option("--kind").option("--pdf").option("--person").option("--from").option("--to").option("--id").parse(args);
    // Maps the words the user types to the print kinds; a word that is not a key is refused below.
    const QHash<QString, PayslipPrints::Kind> kinds = {
        {QStringLiteral("mali"), PayslipPrints::Kind::Mali},
        {QStringLiteral("wage-list"), PayslipPrints::Kind::DastMozdList},
        {QStringLiteral("payslip"), PayslipPrints::Kind::Fish},
        {QStringLiteral("run"), PayslipPrints::Kind::GroupFish},
    };
    // One test covers a missing --kind, an unknown one and a missing --pdf, so the message names
    // all that is needed.
    if (!kinds.contains(o.text("--kind")) || !o.has("--pdf")) {
        err() << "--kind mali|wage-list|payslip|run and --pdf OUT.pdf are required\n";
        return 2;
    }
    const PayslipPrints::Kind kind = kinds.value(o.text("--kind"));
    const TFasicalFilter f = listFilter(o);
    // 0 can mean "no --id" because the smallest ID accepted is 1.
    const qint64 id = o.has("--id") ? o.number("--id", 1, std::numeric_limits<qint64>::max()) : 0;
    TQuery q(dm);
    PrepareFasicalList(q, f);
    q.open();
    // An empty list is refused before a template is loaded, so no PDF without payslips is made.
    if (q.isEmpty()) {
        err() << PayrollText::MsgNothingToPrint << "\n";
        return 1;
    }
    // Record numbers start at 1, so without --id the first listed payslip is taken.
    int recNo = 1;
    if (id > 0) {
        // 0 now means "not found yet" and also keeps the loop going. With the listed IDs 40, 41,
        // 42 and --id 41, row 1 does not match, row 2 sets recNo to 2 and the loop ends.
        recNo = 0;
        for (int r = 1; r <= q.recordCount() && !recNo; ++r)
            if (q.valueAt(r, q.fieldIndex(QStringLiteral("FiscalID"))).toLongLong() == id)
                recNo = r;
        // The search covers only the filtered list, so an ID that exists is still refused when
        // --person or the range leaves it out.
        if (!recNo) {
            err() << "No listed payslip has the FiscalID " << id << "\n";
            return 1;
        }
    }
    // The user's designed template when there is one, else the built-in one.
    rpt::ReportTemplate t;
    QString why;
    const QString name = QStringLiteral("rpt") + PayslipPrints::ReportName(kind);
    // The built-in template is passed as a function, so it can be made on demand. On failure the
    // message names the user's template file together with the reason in why.
    if (!rpt::UserOrBuiltinTemplate(name, home.reportDir(), [kind] { return PayslipPrints::Template(kind); }, &t,
                                    nullptr, &why)) {
        err() << rpt::UserTemplateFile(home.reportDir(), name) << ": " << why << "\n";
        return 1;
    }
    // recNo is passed for every kind, including those that print the whole list; the open query
    // supplies the payslips.
    const rpt::Report report = PayslipPrints::MakeReport(dm, kind, t, q, recNo);
    QString error;
    if (!rpt::writePdf(report.prepare(), o.text("--pdf"), &error)) {
        err() << "Cannot write " << o.text("--pdf") << ": " << error << "\n";
        return 1;
    }
    out() << "Wrote " << o.text("--pdf") << "\n";
    return 0;
}

} // namespace

// Only an empty command is refused before the database is opened. An unknown subcommand passes all
// comparisons, leaves the try block and reaches the usage text at the end with exit code 2.
int commandPayslip(const AppHome &home, const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        err() << "payslip needs compute, run, list, delete or print\n\n" << kPayslipUsage;
        return 2;
    }
    // A copy is needed because the arguments are const and takeFirst removes the subcommand from
    // the list.
    QStringList rest = arguments;
    const QString sub = rest.takeFirst();
    TDM dm(home.databaseSettings());
    if (!dm.DataModuleCreate()) {
        err() << "Cannot open the database " << home.databaseSettings().describe() << ": " << dm.lastError() << "\n";
        return 1;
    }
    try {
        if (sub == QLatin1String("compute"))
            return compute(dm, rest);
        if (sub == QLatin1String("run"))
            return run(dm, rest);
        if (sub == QLatin1String("list"))
            return list(dm, rest);
        if (sub == QLatin1String("delete"))
            return remove(dm, rest);
        if (sub == QLatin1String("print"))
            return print(dm, home, rest);
    } catch (const RostivalError &e) {
        // Amounts too large to keep, unreadable source rows, database errors: nothing saved.
        err() << e.message() << "\n";
        return 1;
    }
    err() << "Unknown payslip command: " << sub << "\n\n" << kPayslipUsage;
    return 2;
}
