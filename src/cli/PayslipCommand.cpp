#include "cli/PayslipCommand.h"

#include "cli/CliOutput.h"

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

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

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

// Options "--name value" (repeatable) and flags "--name".
struct Options {
    QHash<QString, QStringList> values;
    QStringList flags;
    QString error;

    QString value(const char *name) const { return values.value(QLatin1String(name)).value(0); }
    bool has(const char *name) const { return values.contains(QLatin1String(name)); }
    bool flag(const char *name) const { return flags.contains(QLatin1String(name)); }
};

Options parse(QStringList args, const QStringList &valueOptions, const QStringList &flagOptions)
{
    Options o;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (valueOptions.contains(a)) {
            if (args.isEmpty()) {
                o.error = a + QStringLiteral(" needs a value");
                return o;
            }
            o.values[a.mid(2)] << args.takeFirst();
        } else if (flagOptions.contains(a)) {
            o.flags << a.mid(2);
        } else {
            o.error = QStringLiteral("Unknown option: ") + a;
            return o;
        }
    }
    return o;
}

bool wholeNumber(const QString &text, qint64 *value)
{
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

bool requireNumbers(const Options &o, const QList<const char *> &names, QHash<QString, qint64> *into)
{
    for (const char *name : names) {
        qint64 v = 0;
        if (!o.has(name)) {
            err() << "--" << name << " is required\n";
            return false;
        }
        if (!wholeNumber(o.value(name), &v)) {
            err() << "--" << name << " takes a whole number, not " << o.value(name) << "\n";
            return false;
        }
        into->insert(QLatin1String(name), v);
    }
    return true;
}

bool requireDates(const Options &o, QString *from, QString *to)
{
    if (!o.has("from") || !o.has("to")) {
        err() << "--from and --to are required\n";
        return false;
    }
    *from = o.value("from");
    *to = o.value("to");
    for (const QString &d : {*from, *to})
        if (!IsSolarDate(d)) {
            err() << d << " is no solar date YYYY/MM/DD\n";
            return false;
        }
    if (intDate(*from).toLongLong() > intDate(*to).toLongLong()) {
        err() << "--from is after --to\n";
        return false;
    }
    return true;
}

// Every written column of the payslip by name: numbers as numbers, texts as texts.
QJsonObject payslipJson(const TFasicalMaper &m, qint64 fiscalId)
{
    QJsonObject o;
    if (fiscalId > 0)
        o.insert(QStringLiteral("FiscalID"), fiscalId);
    for (const TFasicalNumberColumn &c : FasicalNumberColumns())
        o.insert(QString::fromLatin1(c.column), m.*c.member);
    for (const TFasicalTextColumn &c : FasicalTextColumns())
        o.insert(QString::fromLatin1(c.column), m.*c.member);
    return o;
}

// The same as "Column: value" lines in the table's order.
void printPayslip(const TFasicalMaper &m, qint64 fiscalId)
{
    QHash<QString, QString> byColumn;
    for (const TFasicalNumberColumn &c : FasicalNumberColumns())
        byColumn.insert(QString::fromLatin1(c.column).toLower(), QString::number(m.*c.member));
    for (const TFasicalTextColumn &c : FasicalTextColumns())
        byColumn.insert(QString::fromLatin1(c.column).toLower(), m.*c.member);
    if (fiscalId > 0)
        out() << "FiscalID: " << fiscalId << "\n";
    for (const ColumnDef &c : FindTable(QStringLiteral("Fasical_tbl"))->columns)
        if (byColumn.contains(c.name.toLower()))
            out() << c.name << ": " << byColumn.value(c.name.toLower()) << "\n";
}

int compute(TDM &dm, const QStringList &args)
{
    const Options o = parse(args,
                            {"--person", "--period", "--shift", "--from", "--to", "--allowed-leave-days",
                             "--allowed-leave-hours", "--note"},
                            {"--save", "--json"});
    if (!o.error.isEmpty()) {
        err() << o.error << "\n";
        return 2;
    }
    QHash<QString, qint64> n;
    TPayslipRequest r;
    if (!requireNumbers(o, {"person", "period", "shift"}, &n) || !requireDates(o, &r.fromDate, &r.toDate))
        return 2;
    r.personalCode = n.value(QStringLiteral("person"));
    r.workingTimeId = n.value(QStringLiteral("period"));
    r.workingShiftId = n.value(QStringLiteral("shift"));
    if (o.has("allowed-leave-days") && !wholeNumber(o.value("allowed-leave-days"), &r.allowedLeaveDays)) {
        err() << "--allowed-leave-days takes a whole number\n";
        return 2;
    }
    if (o.has("allowed-leave-hours"))
        r.allowedLeaveHours = o.value("allowed-leave-hours");
    if (!PayslipMath::AllowedLeaveHoursAccepted(r.allowedLeaveHours)) {
        err() << PayrollText::MsgWrongHour << "\n";
        return 1;
    }
    r.underText = o.value("note");

    const auto figures = LoadPayFigures(dm, r.personalCode);
    if (!figures) {
        err() << "No person has the code " << r.personalCode << "\n";
        return 1;
    }
    const TPayslipQuantities q =
        EvaluateRange(dm, r.personalCode, r.workingTimeId, r.workingShiftId, r.fromDate, r.toDate);
    const TFasicalMaper m = ComputePayslip(r, *figures, q);
    qint64 id = 0;
    if (o.flag("save"))
        id = InsertFasical(dm, m);
    if (o.flag("json"))
        out() << QJsonDocument(payslipJson(m, id)).toJson(QJsonDocument::Indented);
    else
        printPayslip(m, id);
    return 0;
}

int run(TDM &dm, const QStringList &args)
{
    const Options o = parse(args, {"--period", "--shift", "--from", "--to", "--allowed-leave-days",
                                   "--allowed-leave-hours"},
                            {"--json"});
    if (!o.error.isEmpty()) {
        err() << o.error << "\n";
        return 2;
    }
    QHash<QString, qint64> n;
    TPayrollRunRequest r;
    if (!requireNumbers(o, {"period", "shift"}, &n) || !requireDates(o, &r.fromDate, &r.toDate))
        return 2;
    r.workingTimeId = n.value(QStringLiteral("period"));
    r.workingShiftId = n.value(QStringLiteral("shift"));
    if (o.has("allowed-leave-days") && !wholeNumber(o.value("allowed-leave-days"), &r.allowedLeaveDays)) {
        err() << "--allowed-leave-days takes a whole number\n";
        return 2;
    }
    if (o.has("allowed-leave-hours"))
        r.allowedLeaveHours = o.value("allowed-leave-hours");
    const QString problem = ValidationPayrollRun(r);
    if (!problem.isEmpty()) {
        err() << problem << "\n";
        return 1;
    }
    const TPayrollRunResult result = RunPayroll(dm, r);
    if (o.flag("json")) {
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
    for (const TPayrollRunEntry &e : result.skipped)
        out() << "skipped " << e.personalCode << "  " << e.name << "  (has a payslip for this range)\n";
    return 0;
}

bool listFilter(const Options &o, TFasicalFilter *f)
{
    if (o.has("person")) {
        f->byPerson = true;
        if (!wholeNumber(o.value("person"), &f->personalCode)) {
            err() << "--person takes a whole number\n";
            return false;
        }
    }
    if (o.has("from") || o.has("to")) {
        QString from, to;
        if (!requireDates(o, &from, &to))
            return false;
        f->byDate = true;
        f->fromInt = intDate(from).toLongLong();
        f->toInt = intDate(to).toLongLong();
    }
    return true;
}

int list(TDM &dm, const QStringList &args)
{
    const Options o = parse(args, {"--person", "--from", "--to"}, {"--json"});
    if (!o.error.isEmpty()) {
        err() << o.error << "\n";
        return 2;
    }
    TFasicalFilter f;
    if (!listFilter(o, &f))
        return 2;
    TQuery q(dm);
    PrepareFasicalList(q, f);
    q.open();
    QJsonArray rows;
    for (; !q.eof(); q.next()) {
        const TFasicalMaper m = FasicalFromQuery(q);
        const qint64 id = q.asInteger(QStringLiteral("FiscalID"));
        if (o.flag("json")) {
            QJsonObject row = payslipJson(m, id);
            row.insert(QStringLiteral("Name"), q.asString(QStringLiteral("Name")));
            row.insert(QStringLiteral("LastName"), q.asString(QStringLiteral("LastName")));
            rows.append(row);
        } else {
            out() << id << "  " << m.PersonalCode << "  " << q.asString(QStringLiteral("Name")) << ' '
                  << q.asString(QStringLiteral("LastName")) << "  " << m.StartDate << " .. " << m.FinishDate
                  << "  TotalPrice " << m.TotalPrice << "\n";
        }
    }
    if (o.flag("json"))
        out() << QJsonDocument(rows).toJson(QJsonDocument::Indented);
    return 0;
}

int remove(TDM &dm, const QStringList &args)
{
    const Options o = parse(args, {"--id"}, {});
    if (!o.error.isEmpty() || !o.has("id")) {
        err() << (o.error.isEmpty() ? QStringLiteral("--id is required") : o.error) << "\n";
        return 2;
    }
    QVector<qint64> ids;
    for (const QString &v : o.values.value(QStringLiteral("id"))) {
        qint64 id = 0;
        if (!wholeNumber(v, &id)) {
            err() << "--id takes a whole number, not " << v << "\n";
            return 2;
        }
        ids << id;
    }
    out() << "Deleted " << UndoPayrollRun(dm, ids) << " payslips.\n";
    return 0;
}

int print(TDM &dm, const AppHome &home, const QStringList &args)
{
    const Options o = parse(args, {"--kind", "--pdf", "--person", "--from", "--to", "--id"}, {});
    if (!o.error.isEmpty()) {
        err() << o.error << "\n";
        return 2;
    }
    const QHash<QString, PayslipPrints::Kind> kinds = {
        {QStringLiteral("mali"), PayslipPrints::Kind::Mali},
        {QStringLiteral("wage-list"), PayslipPrints::Kind::DastMozdList},
        {QStringLiteral("payslip"), PayslipPrints::Kind::Fish},
        {QStringLiteral("run"), PayslipPrints::Kind::GroupFish},
    };
    if (!kinds.contains(o.value("kind")) || !o.has("pdf")) {
        err() << "--kind mali|wage-list|payslip|run and --pdf OUT.pdf are required\n";
        return 2;
    }
    const PayslipPrints::Kind kind = kinds.value(o.value("kind"));
    TFasicalFilter f;
    if (!listFilter(o, &f))
        return 2;
    TQuery q(dm);
    PrepareFasicalList(q, f);
    q.open();
    if (q.isEmpty()) {
        err() << PayrollText::MsgNothingToPrint << "\n";
        return 1;
    }
    int recNo = 1;
    if (o.has("id")) {
        qint64 id = 0;
        wholeNumber(o.value("id"), &id);
        recNo = 0;
        for (int r = 1; r <= q.recordCount() && !recNo; ++r)
            if (q.valueAt(r, q.fieldIndex(QStringLiteral("FiscalID"))).toLongLong() == id)
                recNo = r;
        if (!recNo) {
            err() << "No listed payslip has the FiscalID " << id << "\n";
            return 1;
        }
    }
    // The user's designed template when there is one, else the built-in one.
    rpt::ReportTemplate t = PayslipPrints::Template(kind);
    const QString userFile = home.reportDir() + QStringLiteral("/rpt") + PayslipPrints::ReportName(kind);
    if (QFile::exists(userFile)) {
        rpt::ReportTemplate designed;
        QString error;
        if (!rpt::loadTemplateFile(userFile, &designed, &error)) {
            err() << userFile << ": " << error << "\n";
            return 1;
        }
        t = designed;
    }
    const rpt::Report report = PayslipPrints::MakeReport(dm, kind, t, q, recNo);
    QString error;
    if (!rpt::writePdf(report.prepare(), o.value("pdf"), &error)) {
        err() << "Cannot write " << o.value("pdf") << ": " << error << "\n";
        return 1;
    }
    out() << "Wrote " << o.value("pdf") << "\n";
    return 0;
}

} // namespace

int commandPayslip(const AppHome &home, const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        err() << "payslip needs compute, run, list, delete or print\n\n" << kPayslipUsage;
        return 2;
    }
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
