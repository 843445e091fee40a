/*
 * Prints one registered report to a PDF, or lists the registered reports with their parameters. A
 * print runs straight through: the options are parsed, the entry is looked up by name, the
 * NAME=VALUE pairs are collected, the database is opened, and then the report is built, prepared
 * and written. Failures are thrown as CliRefusal, so the caller has to catch them; the return
 * value 1 comes only from requireDatabase saying no.
 */
#include "cli/PrintCommand.h"
#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "reports/engine/core/PrintRegistry.h"

const char *const kPrintUsage =
    "  print --list  Name every print of the program, one a line: its name, then each parameter\n"
    "                as NAME=DEFAULT (what leaving it out means) and what it means.\n"
    "  print REPORT [--param NAME=VALUE ...] --pdf OUT.pdf\n"
    "                Print the report REPORT (a name print --list gives) to OUT.pdf with the\n"
    "                same search as its window; each --param sets one of its filters, the\n"
    "                others keep the window's defaults. The user's template Report/REPORT in\n"
    "                the home is used when it is there, else the built-in one.\n";

namespace {

int list()
{
    // A print and its parameters share one line, split by tabs: a print R with parameters A and B
    // gives R, a tab, A=default (meaning), a tab, B=default (meaning).
    for (const rpt::PrintEntry &e : rpt::RegisteredPrints()) {
        out() << e.name;
        for (const rpt::PrintParameter &p : e.parameters)
            out() << "\t" << p.name << "=" << p.byDefault << " (" << p.meaning << ")";
        out() << "\n";
    }
    return 0;
}

} // namespace

int commandPrint(const AppHome &home, const QStringList &arguments)
{
    CliOptions o(QStringLiteral("print"));
    o.flag("--list").option("--param").option("--pdf").words("report").parse(arguments);
    if (o.has("--list")) {
        if (!o.words().isEmpty() || o.has("--param") || o.has("--pdf"))
            throw CliRefusal(CliRefusal::Misused, QStringLiteral("print --list takes nothing else"));
        return list();
    }
    if (o.words().isEmpty())
        throw CliRefusal(CliRefusal::Misused,
                         QStringLiteral("print needs a report (print --list names them)\n\nUsage:\n%1")
                             .arg(QString::fromUtf8(kPrintUsage)));
    const QString name = o.words().first();
    const rpt::PrintEntry *entry = rpt::FindPrint(name);
    if (!entry)
        throw CliRefusal(CliRefusal::Misused,
                         QStringLiteral("No report named %1 (print --list names them)").arg(name));
    QHash<QString, QString> values;
    for (const QString &pair : o.texts("--param")) {
        // The first '=' splits the pair, so "A=b=c" sets A to "b=c" and "A=" sets it to empty
        // text. A pair without '=' gives -1 and "=b" gives 0, and both are refused.
        const int eq = pair.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw CliRefusal(CliRefusal::Misused, QStringLiteral("--param takes NAME=VALUE, not %1").arg(pair));
        // When a name is given twice, the later value replaces the earlier one.
        values.insert(pair.left(eq), pair.mid(eq + 1));
    }
    const QString pdf = o.required("--pdf");

    if (!requireDatabase(home))
        return 1;
    // Declared ahead of the report that is built from it, so it is destroyed after it.
    TDM dm(home.databaseSettings());
    if (!dm.DataModuleCreate())
        throw CliRefusal(CliRefusal::NotFound, QStringLiteral("Cannot open the database %1: %2")
                                                   .arg(home.databaseSettings().describe(), dm.lastError()));
    rpt::Report report;
    QString error;
    try {
        if (!rpt::MakeRegisteredReport(dm, *entry, rpt::PrintArguments(values), home.reportDir(), &report, &error))
            throw CliRefusal(CliRefusal::NotFound, QStringLiteral("Cannot read the template %1").arg(error));
    } catch (const rpt::PrintRefusal &refusal) {
        // A bad value is a mistake in the command line and becomes Misused; the other kinds become
        // NotFound.
        throw CliRefusal(refusal.kind == rpt::PrintRefusal::BadValue ? CliRefusal::Misused : CliRefusal::NotFound,
                         refusal.message);
    }
    const rpt::PreparedReport prepared = report.prepare(&error);
    if (!prepared.error.isEmpty())
        throw CliRefusal(CliRefusal::NotFound, QStringLiteral("Cannot print %1: %2").arg(name, error));
    if (!rpt::writePdf(prepared, pdf, &error))
        throw CliRefusal(CliRefusal::NotFound, QStringLiteral("Cannot write %1: %2").arg(pdf, error));
    out() << "Wrote " << pdf << " (" << prepared.pageCount() << " pages)\n";
    return 0;
}
