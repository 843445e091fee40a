// rostival-cli settings and insurance-list end to end: a demonstration company paid for its
// month, the insurance settings typed as an office would script them, the pair written and
// read back with the tests' own dBase reader against the layout and the rules.
#include "insurance/DbfReader.h"
#include "insurance/core/IranSystem.h"
#include "support/CliRun.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace dbf_test;

namespace {

// The --home pair goes before the subcommand, and a test passes the same path each time, so what
// one command stores is there for the next to read.
CliRun cli(const QString &home, const QStringList &args)
{
    return RunCli(QStringList{QStringLiteral("--home"), home} + args);
}

} // namespace

// Each test makes its own temporary home and runs init in it first, so neither depends on the
// other or on the order they run in.
class TestInsuranceCli : public QObject {
    Q_OBJECT

private slots:
    // Reads the values a new home starts with, then writes and reads back a few keys, then goes
    // through the refusals. The order matters: the listing is checked before any set has changed
    // it.
    void settingsGetAndSet()
    {
        QTemporaryDir home;
        QCOMPARE(cli(home.path(), {"init"}).code, 0);
        CliRun r = cli(home.path(), {"settings", "get"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The expected text is looked for anywhere in the output, so company.name= asks only that
        // the key be listed. The shares and the three ceilings must be there without any set, and
        // both passwords must appear as asterisks.
        for (const char *line : {"company.name=", "main.showLogo=true", "insurance.listNumber=01",
                                 "insurance.workerShare=7", "insurance.employerShare=20",
                                 "insurance.unemploymentShare=3", "insurance.ceiling.1402=12385996",
                                 "insurance.ceiling.1403=16721096", "insurance.ceiling.1404=24245592",
                                 "installation.databasePassword=***", "database.password=***",
                                 "database.backend=sqlcipher"})
            QVERIFY2(r.out.contains(QLatin1String(line) + QLatin1Char('\n')) || r.out.contains(QLatin1String(line)),
                     line);
        // The database key itself never shows.
        QVERIFY(!r.out.contains(AppHome(home.path()).databasePassword()));

        // Each value is read back by a separate command, so it has to have been stored. Asked for
        // one key, get prints the bare value and a newline, not the key=value form of the full
        // listing.
        QCOMPARE(cli(home.path(), {"settings", "set", "company.name", "شرکت نمونه"}).code, 0);
        QCOMPARE(cli(home.path(), {"settings", "get", "company.name"}).out, QStringLiteral("شرکت نمونه\n"));
        QCOMPARE(cli(home.path(), {"settings", "set", "main.showLogo", "false"}).code, 0);
        QCOMPARE(cli(home.path(), {"settings", "get", "main.showLogo"}).out, QStringLiteral("false\n"));
        QCOMPARE(cli(home.path(), {"settings", "set", "insurance.workshopCode", "1234567890"}).code, 0);
        QCOMPARE(cli(home.path(), {"settings", "get", "insurance.workshopCode"}).out, QStringLiteral("1234567890\n"));
        QCOMPARE(cli(home.path(), {"settings", "set", "installation.supportPhone", "021-1234"}).code, 0);
        QCOMPARE(cli(home.path(), {"settings", "get", "installation.supportPhone"}).out, QStringLiteral("021-1234\n"));

        // Exit code 2 stands for a bad value or wrong usage, 1 for a key that does not exist. The
        // last member is a piece of the error text that must be present, so that the user learns
        // which key or argument was meant. The database password cannot be changed by set; the
        // refusal has to mention rekey.
        const struct { QStringList args; int code; const char *said; } refused[] = {
            {{"settings", "set", "insurance.workerShare", "seven"}, 2, "insurance.workerShare"},
            {{"settings", "set", "insurance.ceiling.1405", "0"}, 2, "1405"},
            {{"settings", "set", "main.showLogo", "maybe"}, 2, "main.showLogo"},
            {{"settings", "set", "installation.databasePassword", "x"}, 2, "rekey"},
            {{"settings", "set", "no.such", "1"}, 1, "no.such"},
            {{"settings", "get", "no.such"}, 1, "no.such"},
            {{"settings", "set", "company.name"}, 2, "key and a value"},
            {{"settings"}, 2, "get or set"},
        };
        for (const auto &c : refused) {
            r = cli(home.path(), c.args);
            QVERIFY2(r.code == c.code, qPrintable(c.args.join(' ') + " -> " + QString::number(r.code) + r.err));
            QVERIFY2(r.err.contains(QLatin1String(c.said)), qPrintable(r.err));
        }
        // Still the key the database opens with.
        QCOMPARE(cli(home.path(), {"settings", "get", "insurance.workshopCode"}).code, 0);
    }

    // Builds the list the way an office would: people and attendance from demo, payslips from
    // payslip run, a first attempt refused for missing settings, then the settings and the real
    // list. The files are compared with what the database and the payslip runs reported earlier in
    // the test.
    void listOfAPaidDemonstrationMonth()
    {
        QTemporaryDir home;
        QCOMPARE(cli(home.path(), {"init"}).code, 0);
        // The demonstration month depends on the day the test runs, so the year, the month and the
        // number of payslips are taken from the results further down and not written as constants.
        CliRun r = cli(home.path(), {"demo", "--people", "8", "--months", "1"});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        // Pay every period and shift of the month (the demonstration month runs from its first
        // day to today).
        QList<QPair<QString, QString>> shifts;
        QString from, to;
        // Both names are joined with a bar here and split at it again when the worker records are
        // checked.
        QMap<QString, QString> names;   // insurance number -> name and last name
        {
            // The data module lives only in this inner block, so it is destroyed before the next
            // commands open the same database.
            TDM dm(AppHome(home.path()).databaseSettings());
            QVERIFY(dm.DataModuleCreate());
            // DISTINCT gives each period and shift pair once; a repeated pair would run the same
            // payslips again in the loop below.
            dm.forEachRow(QStringLiteral("SELECT DISTINCT WorkingTimeID, WorkingShiftID FROM Attendance_tbl"), {},
                          [&](const TRow &row) {
                              shifts.append({row.asString(QStringLiteral("WorkingTimeID")),
                                             row.asString(QStringLiteral("WorkingShiftID"))});
                          });
            // The slicing further down relies on the form yyyy/mm/dd with leading zeros, in which
            // text order is also date order, so MIN and MAX give the first and last day.
            from = dm.scalar(QStringLiteral("SELECT MIN(Date) FROM Attendance_tbl")).toString();
            to = dm.scalar(QStringLiteral("SELECT MAX(Date) FROM Attendance_tbl")).toString();
            dm.forEachRow(QStringLiteral("SELECT EnsuranceNum, Name, LastName FROM PersonalInfo_tbl"), {},
                          [&](const TRow &row) {
                              names.insert(row.asString(QStringLiteral("EnsuranceNum")),
                                           row.asString(QStringLiteral("Name")) + QLatin1Char('|')
                                               + row.asString(QStringLiteral("LastName")));
                          });
        }
        QVERIFY(!shifts.isEmpty());
        // The number is the key by which a worker record is matched to a person later, and it must
        // fit DSW_ID1.
        for (const QString &number : names.keys())
            QCOMPARE(number.size(), 8);
        // The first attendance need not fall on the first of the month: 1404/05/03 is cut to
        // 1404/05/ and becomes 1404/05/01.
        from = from.left(8) + QStringLiteral("01");
        int paid = 0;
        for (const auto &[period, shift] : shifts) {
            r = cli(home.path(), {"payslip", "run", "--period", period, "--shift", shift, "--from", from, "--to", to,
                                  "--json"});
            QVERIFY2(r.code == 0, qPrintable(r.err));
            // Adds up the payslips saved over all runs. The total is later compared with the
            // number of workers, which works because the list has one record for each person's
            // single payslip.
            paid += QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("saved")).toArray().size();
        }
        QVERIFY(paid > 0);
        // Going through toInt drops the leading zero, so 05 is passed to the command as 5.
        const QString year = from.left(4), month = QString::number(from.mid(5, 2).toInt());

        // Without the workshop's details and the year's ceiling the list is refused, naming both.
        QTemporaryDir out;
        r = cli(home.path(), {"insurance-list", "--year", year, "--month", month, "--out", out.path()});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("کد کارگاه")), qPrintable(r.err));
        // Ceilings up to 1404 are there from the start, so only a later year has to be named as
        // lacking one.
        if (year.toInt() > 1404)
            QVERIFY2(r.err.contains(year), qPrintable(r.err));
        // Hidden files are counted too, so a temporary file left by the refusal would also fail
        // the test.
        QVERIFY(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // Set for whatever year the demonstration falls in, replacing a ceiling already there, so
        // the rule check below can be given one known number.
        const qint64 ceiling = 30'000'000;
        for (const QStringList &set : {QStringList{"insurance.workshopCode", "4455667788"},
                                       QStringList{"insurance.workshopName", "کارخانه نمونه"},
                                       QStringList{"insurance.employer", "شرکت نمونه تولید"},
                                       QStringList{"insurance.address", "کرج، جاده مخصوص، پلاک ۱۲"},
                                       QStringList{"insurance.contractRow", "000"},
                                       QStringList{"insurance.ceiling." + year, QString::number(ceiling)}})
            QCOMPARE(cli(home.path(), QStringList{"settings", "set"} + set).code, 0);

        r = cli(home.path(), {"insurance-list", "--year", year, "--month", month, "--out", out.path(), "--json"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("workers")).toArray().size(), paid);

        const Table kar = read(out.filePath(QStringLiteral("DSKKAR00.DBF")));
        const Table wor = read(out.filePath(QStringLiteral("DSKWOR00.DBF")));
        QVERIFY2(kar.error.isEmpty(), qPrintable(kar.error));
        QVERIFY2(wor.error.isEmpty(), qPrintable(wor.error));
        QCOMPARE(layoutProblem(kar, workshopLayout()), QString());
        QCOMPARE(layoutProblem(wor, workerLayout()), QString());
        // The 7 is the worker's share in percent, which this test leaves at its starting value.
        const QStringList broken = ruleProblems(kar, wor, 7, ceiling);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        QCOMPARE(wor.records.size(), paid);
        QCOMPARE(kar.text(0, "DSK_ID"), QByteArray("4455667788"));
        // The file holds the last two digits of the year: 1404 is stored as 4.
        QCOMPARE(kar.number(0, "DSK_YY"), year.toInt() % 100);
        QCOMPARE(kar.number(0, "DSK_MM"), month.toInt());
        QCOMPARE(IranSystem::Decode(kar.text(0, "DSK_NAME")), QStringLiteral("کارخانه نمونه"));
        for (int i = 0; i < wor.records.size(); ++i) {
            const QString id = QString::fromLatin1(wor.text(i, "DSW_ID1"));
            QVERIFY2(names.contains(id), qPrintable(id));
            const QStringList name = names.value(id).split(QLatin1Char('|'));
            QCOMPARE(IranSystem::Decode(wor.text(i, "DSW_FNAME")), IranSystem::Fold(name.value(0)));
            // The zero-width non-joiner (U+200C) does not survive the encoding, so it is taken out
            // of the expected last name before comparing.
            QCOMPARE(IranSystem::Decode(wor.text(i, "DSW_LNAME")), IranSystem::Fold(name.value(1)).remove(QChar(0x200C)));
            QCOMPARE(wor.text(i, "DSW_JOB").size(), 6);
            QCOMPARE(wor.text(i, "PER_NATCOD").size(), 10);
            const QString sex = IranSystem::Decode(wor.text(i, "DSW_SEX"));
            QVERIFY(sex == QStringLiteral("مرد") || sex == QStringLiteral("زن"));
            QCOMPARE(IranSystem::Decode(wor.text(i, "DSW_NAT")), QStringLiteral("ایرانی"));
        }

        // The summary without --json, and an empty month refused.
        r = cli(home.path(), {"insurance-list", "--year", year, "--month", month, "--out", out.path()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("%1 workers").arg(paid)));
        // The printed share must equal the total in the workshop record, in plain digits without
        // separators.
        QVERIFY(r.out.contains(QStringLiteral("Employer's share: %1").arg(kar.number(0, "DSK_TKOSO"))));
        QTemporaryDir empty;
        // Only one month was paid, so the same month a year earlier has no payslips, and the
        // refusal must speak of them.
        r = cli(home.path(), {"insurance-list", "--year", QString::number(year.toInt() - 1), "--month", month,
                              "--out", empty.path()});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("فیش حقوقی")));
        QVERIFY(QDir(empty.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // Misuse: a month out of range, a period without its shift.
        QCOMPARE(cli(home.path(), {"insurance-list", "--year", year, "--month", "13", "--out", out.path()}).code, 2);
        // Code 2 marks a command that is put together wrongly, unlike the 1 given above for a
        // proper request that cannot be met.
        QCOMPARE(cli(home.path(), {"insurance-list", "--year", year, "--month", month, "--period", "1", "--out",
                                   out.path()}).code, 2);
        r = cli(home.path(), {"insurance-list", "--help"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QStringLiteral("--skip-incomplete")));
    }
};

// Makes a main with QCoreApplication, so no display is needed. The include after it brings in the
// moc output, which Q_OBJECT in a .cpp file requires.
QTEST_GUILESS_MAIN(TestInsuranceCli)
#include "tst_insurance_cli.moc"
