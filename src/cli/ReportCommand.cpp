/*
 * Lists, checks, installs and renders report templates from the command line. commandReport picks
 * the subcommand and handles the short ones itself; render does the long one, in a fixed order:
 * arguments, template, datasets, object values, and only then prepare and the output files.
 * Results go to out() and complaints to err(). In render, 2 is returned for a wrong command line
 * and 1 when a file, the database or the printing fails.
 */
#include "cli/ReportCommand.h"
#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/Report.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

const char *const kReportUsage =
    "  report list   Name the built-in report templates.\n"
    "  report check FILE\n"
    "                Read a template file and say whether it is sound (sizes, positions, fonts\n"
    "                and the room its page header and footer leave), naming the line if not.\n"
    "  report defaults\n"
    "                Write a copy of every built-in template into the home's Report folder\n"
    "                (rpt<Name>), leaving files that are there already as they are.\n"
    "  report render TEMPLATE [--data NAME=FILE.json ...] [--set FIELD=VALUE ...]\n"
    "                --pdf OUT.pdf [--png DIR] [--dpi N]\n"
    "                Print a template to PDF (and each page to DIR/page-NNN.png, N dots per\n"
    "                inch, 96 unless given). TEMPLATE is a template file or a built-in name.\n"
    "                Each --data binds the dataset NAME to a JSON array of objects; the\n"
    "                settings dataset frxDBSetting comes from the home's database. Each --set\n"
    "                fills the template object named FIELD (a name the template lacks is\n"
    "                skipped with a note). A --data NAME the template does not read is\n"
    "                refused.\n";

namespace {

// Splits at the first '=', so "rows=a=b.json" gives the name "rows" and the value "a=b.json", and
// "X=" gives X an empty value. Returns false and leaves both outputs untouched when there is no
// '=' or nothing before it.
bool splitPair(const QString &text, QString *name, QString *value)
{
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    *name = text.left(eq);
    *value = text.mid(eq + 1);
    return true;
}

int render(const AppHome &home, const QStringList &args)
{
    CliOptions o(QStringLiteral("report render"));
    o.option("--data").option("--set").option("--pdf").option("--png").option("--dpi").words("template").parse(args);
    if (o.words().isEmpty()) {
        err() << "report render needs a template\n";
        return 2;
    }
    const QString templateName = o.words().first();
    QList<QPair<QString, QString>> data, sets;
    // Both options take the same NAME=VALUE form, so one loop checks them and sorts the pairs into
    // data or sets. The order of the command line is kept within each list, which matters when a
    // name comes twice.
    for (const char *name : {"--data", "--set"}) {
        for (const QString &value : o.texts(name)) {
            QString a, b;
            if (!splitPair(value, &a, &b)) {
                err() << name << " takes NAME=VALUE, not " << value << "\n";
                return 2;
            }
            (QLatin1String(name) == QLatin1String("--data") ? data : sets) << qMakePair(a, b);
        }
    }
    const QString pdf = o.text("--pdf"), pngDir = o.text("--png");
    // Only writePngs uses this; the PDF is written without it.
    double dpi = 96;
    if (o.has("--dpi")) {
        bool ok = false;
        dpi = o.text("--dpi").toDouble(&ok);
        if (!ok || dpi < 10 || dpi > 1200) {
            err() << "--dpi takes a number from 10 to 1200\n";
            return 2;
        }
    }
    if (pdf.isEmpty()) {
        err() << "report render needs --pdf OUT.pdf\n";
        return 2;
    }

    rpt::Report report;
    QString error;
    // A name with a folder or a dot in it is a file; anything else a built-in template.
    const bool isBuiltinName = !templateName.contains(QLatin1Char('/')) && !templateName.contains(QLatin1Char('\\'))
        && !templateName.contains(QLatin1Char('.')) && rpt::builtinTemplateNames().contains(templateName);
    // A relative name is looked up from the current folder, also when it has no folder or dot in
    // it.
    const QFileInfo templateFile(templateName);
    // Three cases get their own message: the path exists but is a folder or the like, a name that
    // looks like a path is not there, or a plain word is neither a file nor a built-in template.
    if (!isBuiltinName && !templateFile.isFile()) {
        if (templateFile.exists())
            err() << "The template " << templateName << " is not a file\n";
        else if (templateName.contains(QLatin1Char('/')) || templateName.contains(QLatin1Char('.')))
            err() << "No such template file: " << templateName << "\n";
        else
            err() << "No such template file or built-in template: " << templateName
                  << " (report list names the built-in ones)\n";
        return 1;
    }
    // A file wins over a built-in template of the same name: if the current folder holds a file
    // called exactly like one, that file is loaded. The built-in is taken only when no such file
    // is there.
    const bool loaded = isBuiltinName && !templateFile.isFile() ? report.loadBuiltin(templateName, &error)
                                                                 : report.loadFile(templateName, &error);
    if (!loaded) {
        err() << "Cannot read the template " << templateName << ": " << error << "\n";
        return 1;
    }

    // A --data name the template never reads is a mistake (a misspelt dataset prints empty).
    const QStringList used = rpt::templateDatasets(report.reportTemplate());
    for (const auto &pair : data) {
        // Only the given name is lowered, so the test relies on templateDatasets giving its names
        // in lower case: "Rows" is looked up as "rows". The dataset itself is later bound under
        // the spelling the user typed.
        if (!used.contains(pair.first.toLower())) {
            err() << "The template does not use a dataset named " << pair.first;
            if (!used.isEmpty())
                err() << " (it reads: " << used.join(QStringLiteral(", ")) << ")";
            err() << "\n";
            return 2;
        }
    }

    // A second loop, so that a wrong dataset name is told before any data file is opened.
    for (const auto &[name, file] : data) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            err() << "Cannot read " << file << ": " << f.errorString() << "\n";
            return 1;
        }
        // fromJson gives a null dataset when the content cannot be used and puts the reason in
        // error, so ds must be tested before it is added.
        auto ds = rpt::MemoryDataset::fromJson(name, f.readAll(), &error);
        if (!ds) {
            err() << "Cannot read " << file << ": " << error << "\n";
            return 1;
        }
        report.addDataset(ds);
    }

    if (!requireDatabase(home))
        return 1;
    try {
        TDM dm(home.databaseSettings());
        report.addDataset(rpt::settingsDataset(dm));
    } catch (const RostivalError &e) {
        err() << "Cannot read the settings: " << e.message() << "\n";
        return 1;
    }

    // Needs the loaded template, since the values go into its objects, and has to come before
    // prepare to show in the pages. A name that is not found gives a note only and does not change
    // the exit code.
    for (const auto &[name, value] : sets)
        if (!report.setField(name, value))
            err() << "Note: the template has no object " << name << "; skipped\n";

    const rpt::PreparedReport prepared = report.prepare(&error);
    if (!prepared.error.isEmpty()) {
        err() << "Cannot print " << templateName << ": " << error << "\n";
        return 1;
    }
    if (!rpt::writePdf(prepared, pdf, &error)) {
        err() << "Cannot write " << pdf << ": " << error << "\n";
        return 1;
    }
    out() << "Wrote " << pdf << " (" << prepared.pageCount() << " pages)\n";
    // The PDF is already on disk here. If writing the pages as PNG fails, the command returns 1
    // but the PDF stays.
    if (!pngDir.isEmpty()) {
        QStringList files;
        if (!rpt::writePngs(prepared, pngDir, dpi, &files, &error)) {
            err() << error << "\n";
            return 1;
        }
        for (const QString &file : files)
            out() << "Wrote " << file << "\n";
    }
    return 0;
}

} // namespace

int commandReport(const AppHome &home, const QStringList &arguments)
{
    QStringList args = arguments;
    // The subcommand is taken off the copy, so args holds only what follows it. The test for an
    // empty list comes first because takeFirst needs an element.
    const QString sub = args.isEmpty() ? QString() : args.takeFirst();
    // A subcommand with the wrong number of arguments matches no branch: "report list x" or
    // "report check" without a file ends at the usage text below. render is the exception and
    // checks its own arguments.
    if (sub == QLatin1String("list") && args.isEmpty()) {
        for (const QString &name : rpt::builtinTemplateNames())
            out() << name << "\n";
        return 0;
    }
    if (sub == QLatin1String("render"))
        return render(home, args);
    if (sub == QLatin1String("check") && args.size() == 1) {
        rpt::ReportTemplate t;
        QString error;
        // isFile is false for a folder too, so a folder gets this message and not a parse error.
        if (!QFileInfo(args.first()).isFile()) {
            err() << "No such template file: " << args.first() << "\n";
            return 1;
        }
        if (!rpt::loadTemplateFile(args.first(), &t, &error)) {
            err() << args.first() << ": " << error << "\n";
            return 1;
        }
        out() << args.first() << ": a sound template\n";
        return 0;
    }
    if (sub == QLatin1String("defaults") && args.isEmpty()) {
        QStringList written;
        QString error;
        if (!rpt::installDefaultTemplates(home.reportDir(), &written, &error)) {
            err() << error << "\n";
            return 1;
        }
        for (const QString &file : written)
            out() << "Created " << file << "\n";
        // written names the files created by this run, so an empty list after success means there
        // was nothing left to create.
        if (written.isEmpty())
            out() << "Every built-in template has its file in " << home.reportDir() << " already\n";
        return 0;
    }
    return usageError(QString::fromLatin1(kReportUsage));
}
