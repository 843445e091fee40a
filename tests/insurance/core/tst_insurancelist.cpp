// The monthly social-security list from saved payslips: the pair written, read back with the
// tests' own dBase reader against the documented layout and the organisation's rules, and
// the refusals (incomplete workers, values too long, an empty month, a year without ceiling).
#include "insurance/DbfReader.h"
#include "insurance/core/InsuranceList.h"
#include "insurance/core/InsuranceSettings.h"
#include "insurance/core/IranSystem.h"
#include "payroll/core/Fasical.h"
#include "personnel/core/PersonalInfo.h"
#include "support/TestHome.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace dbf_test;

namespace {

// The daily ceiling the settings hold for 1403 from the start; setWorkshop leaves it alone. A full
// month of 31 days is capped at 16,721,096 x 31 = 518,353,976. If the starting value changes, this
// constant has to change with it.
constexpr qint64 Ceiling1403 = 16'721'096;

// The defaults describe a complete worker, so a test changes just the one detail it is about.
struct Worker {
    Worker(int c, QString n, QString l) : code(c), name(std::move(n)), lastName(std::move(l)) {}
    int code;
    QString name, lastName;
    // Shared by every worker unless changed, so it cannot tell them apart; the tests find a record
    // by last name.
    QString insuranceNumber = QStringLiteral("12345678");
    QString nationalCode = QStringLiteral("0012345678");
    QString jobCode = QStringLiteral("123");
    qint64 dailyBase = 4'000'000;
    qint64 dailySeniority = 100'000;
    // Left empty, they mean a contract that neither starts nor ends in the month; addWorker puts
    // in the stored values.
    QString start, end;            // contract dates
    QString fatherName = QStringLiteral("حسن");
};

// Stores a personnel record directly, without a payslip; a worker comes into the list only after
// addPayslip as well.
void addWorker(TDM &dm, const Worker &w)
{
    TPersonalMaper m;
    m.PersonalCode = w.code;
    m.Name = w.name;
    m.LastName = w.lastName;
    m.FatherName = w.fatherName;
    m.NationalCode = w.nationalCode;
    m.EnsuranceNum = w.insuranceNumber;
    m.JobCode = w.jobCode;
    // Persian digits on purpose: the file must hold them as 456 in Latin digits.
    m.NumberSh = QStringLiteral("۴۵۶");
    m.Place = QStringLiteral("تهران");
    m.BirthDate = QStringLiteral("1370/02/03");
    // The date is stored twice, as text and as a number, and the two must agree; the contract
    // dates below derive the number from the text.
    m.intBirthDate = 13700203;
    m.Sex = QStringLiteral("مرد");
    m.Post = QStringLiteral("کارگر ساده");
    m.DatePickerStart = w.start.isEmpty() ? QStringLiteral("1399/01/01") : w.start;
    // Dropping the slashes gives the number: 1403/05/10 becomes 14030510.
    m.intDatePickerStart = QString(m.DatePickerStart).remove(QLatin1Char('/')).toInt();
    // 1300/00/00 is the stored form for a contract without an end; the list then leaves DSW_EDATE
    // empty.
    m.DatePickerEnd = w.end.isEmpty() ? QStringLiteral("1300/00/00") : w.end;
    m.intDatePickerEnd = QString(m.DatePickerEnd).remove(QLatin1Char('/')).toInt();
    m.BaseSalary = w.dailyBase;
    m.BaseYears = w.dailySeniority;
    InsertPersonal(dm, m);
}

// A payslip computed by the payroll's own routine: base and seniority for the days,
// housing, grocery, child allowance, a bonus, overtime and the insurance amount.
qint64 addPayslip(TDM &dm, const Worker &w, const QString &from, const QString &to, int days,
                  qint64 period = 1, qint64 shift = 1)
{
    TPayslipRequest r;
    r.personalCode = w.code;
    r.workingTimeId = period;
    r.workingShiftId = shift;
    r.fromDate = from;
    r.toDate = to;
    // The same allowances go to every worker; only the base and seniority come from the worker.
    // The expected benefits of the first test are worked out from these figures, so a change here
    // changes them too.
    TPayFigures f;
    f.BaseSalary = w.dailyBase;
    f.BaseYears = w.dailySeniority;
    f.RightOfHome = 9'000'000;
    f.Beans = 14'000'000;
    f.RightOfChildren = 7'000'000;
    f.ProductionReward = 1'000'000;
    // Multiplies the production reward: 1,000,000 x 2 gives the 2,000,000 counted as bonus.
    f.RewardRatio = 2;
    // Must show up in neither the insured base nor the total pay of the list.
    f.RightOfInsurance = 5'000'000;
    f.PremiumPercent = 7;
    f.OvertimeAmount = 300'000;
    // One mission day adds 500,000 to the total pay but nothing to the insured base, which lets
    // the test tell the two sums apart.
    f.MissionAmountDay = 500'000;
    TPayslipQuantities q;
    q.daysWorked = days;
    // Overtime is given in minutes while its rate is for an hour: 600 minutes at 300,000 make
    // 3,000,000.
    q.overtimeMinutes = 10 * 60;
    q.missionDays = 1;
    return InsertFasical(dm, ComputePayslip(r, f, q));
}

void setWorkshop(TDM &dm)
{
    // Loads before changing, so the shares and ceilings are saved back as they were.
    TInsuranceSettings s = LoadInsuranceSettings(dm);
    s.workshopCode = QStringLiteral("1234567890");
    s.workshopName = QStringLiteral("کارگاه نمونه");
    s.employer = QStringLiteral("رضا کریمی");
    s.address = QStringLiteral("تهران، خیابان آزادی، پلاک ۱۲");
    s.contractRow = QStringLiteral("001");
    SaveInsuranceSettings(dm, s);
}

const Worker Ali{101, QStringLiteral("علي"), QStringLiteral("فلاحي 2")};                      // lam-alef, Arabic yeh, digit
// 20,000,000 and 100,000 seniority make 20,100,000 a day, well over the ceiling for 1403.
Worker highEarner() { Worker w{102, QStringLiteral("مریم"), QStringLiteral("احمدی")}; w.dailyBase = 20'000'000; return w; }
// The start lies inside 1403/05, so this worker's record must carry a start date.
Worker starter() { Worker w{103, QStringLiteral("سارا"), QStringLiteral("نوری")}; w.start = QStringLiteral("1403/05/10"); return w; }
// The end lies inside the month, the counterpart of the starter.
Worker leaver() { Worker w{104, QStringLiteral("جواد"), QStringLiteral("رستمی")}; w.end = QStringLiteral("1403/05/20"); return w; }
// Lacks only the job code, so every complaint about this worker must name that field. The last
// name holds a zero-width non-joiner.
Worker incomplete() { Worker w{105, QStringLiteral("نادر"), QStringLiteral("بی‌کد")}; w.jobCode.clear(); return w; }

// Compares the bytes as they stand in the file, so a name must be passed through encoded first.
// Gives the first match, or -1 if there is none; a caller has to rule out -1 before using it as an
// index.
int row(const Table &wor, const QByteArray &insuranceNumberOrName, const char *field = "DSW_LNAME")
{
    for (int r = 0; r < wor.records.size(); ++r)
        if (wor.text(r, QLatin1String(field)) == insuranceNumberOrName)
            return r;
    return -1;
}

QByteArray encoded(const QString &text) { return IranSystem::Encode(text).bytes; }

} // namespace

// Qt Test calls init before and cleanup after each test, and once more for each row of a
// data-driven one. Each run therefore has its own database and may change people and settings
// freely.
class TestInsuranceList : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // The reference is good only while m_home exists, that is from init until cleanup.
    TDM &dm() { return m_home->dm(); }

private slots:
    // Five people have one payslip each within 1403/05, four of them complete. Several tests count
    // on this: four records with the incomplete worker skipped, one problem otherwise.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        setWorkshop(dm());
        for (const Worker &w : {Ali, highEarner(), starter(), leaver(), incomplete()})
            addWorker(dm(), w);
        addPayslip(dm(), Ali, QStringLiteral("1403/05/01"), QStringLiteral("1403/05/31"), 31);
        addPayslip(dm(), highEarner(), QStringLiteral("1403/05/01"), QStringLiteral("1403/05/31"), 31);
        // Both end days count: from the 10th to the 31st is 31 - 10 + 1 = 22 days.
        addPayslip(dm(), starter(), QStringLiteral("1403/05/10"), QStringLiteral("1403/05/31"), 22);
        addPayslip(dm(), leaver(), QStringLiteral("1403/05/01"), QStringLiteral("1403/05/20"), 20);
        addPayslip(dm(), incomplete(), QStringLiteral("1403/05/01"), QStringLiteral("1403/05/31"), 31);
        // Outside the month: the month before, and a range running into the next month.
        addPayslip(dm(), Ali, QStringLiteral("1403/04/01"), QStringLiteral("1403/04/31"), 31);
        // If this range were counted for 1403/05, Ali would have two payslips in the month and the
        // list would be refused.
        addPayslip(dm(), Ali, QStringLiteral("1403/05/15"), QStringLiteral("1403/06/14"), 30);
    }
    // Runs even when a check has failed and left the test early, so no database is carried into
    // the next one.
    void cleanup() { m_home.reset(); }

    void writesAPairThatMeetsEveryRule()
    {
        TInsuranceListRequest r{1403, 5};
        // Moves a worker with missing details from problems to leftOut; without it the same data
        // gives a list that is not ok.
        r.skipIncomplete = true;
        const TInsuranceList list = ComputeInsuranceList(dm(), r);
        QVERIFY2(list.ok(), qPrintable(list.problems.join(QLatin1Char('\n'))));
        QCOMPARE(list.leftOut.size(), 1);
        QVERIFY(list.leftOut.first().contains(QStringLiteral("نادر بی‌کد")));
        QVERIFY(list.leftOut.first().contains(QStringLiteral("کد شغل")));

        QTemporaryDir out;
        QStringList problems;
        QVERIFY2(WriteInsuranceList(list, out.path(), &problems, QDate(2024, 8, 10)), qPrintable(problems.join('\n')));
        // entryList sorts by name, which puts KAR before WOR; the comparison also shows that no
        // other file, hidden or not, was left.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("DSKKAR00.DBF"), QStringLiteral("DSKWOR00.DBF")}));

        const Table kar = read(out.filePath(QStringLiteral("DSKKAR00.DBF")));
        const Table wor = read(out.filePath(QStringLiteral("DSKWOR00.DBF")));
        QVERIFY2(kar.error.isEmpty(), qPrintable(kar.error));
        QVERIFY2(wor.error.isEmpty(), qPrintable(wor.error));
        QCOMPARE(layoutProblem(kar, workshopLayout()), QString());
        QCOMPARE(layoutProblem(wor, workerLayout()), QString());
        const QStringList broken = ruleProblems(kar, wor, 7, Ceiling1403);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));

        QCOMPARE(wor.records.size(), 4);
        // Read through the raw record and not through text, so that the padding is checked as
        // well: 1403 gives 3, set to the right in two places.
        QCOMPARE(kar.records[0].value("DSK_YY"), QByteArray(" 3"));
        QCOMPARE(kar.records[0].value("DSK_MM"), QByteArray(" 5"));
        QCOMPARE(kar.text(0, "DSK_ID"), QByteArray("1234567890"));
        QCOMPARE(kar.text(0, "DSK_LISTNO"), QByteArray("01"));
        // The contract row from the settings, with its leading zeros kept.
        QCOMPARE(kar.text(0, "MON_PYM"), QByteArray("001"));
        QCOMPARE(IranSystem::Decode(kar.text(0, "DSK_ADRS")), QStringLiteral("تهران، خیابان آزادی، پلاک ۱۲"));

        // The name with lam-alef, Arabic yeh and a digit: folded, lam-alef one byte.
        const int ali = row(wor, encoded(QStringLiteral("فلاحی ۲")));
        // The record was stored with an Arabic yeh and a Latin 2 but is found by the Persian
        // spelling, so this also checks the folding.
        QVERIFY(ali >= 0);
        QCOMPARE(IranSystem::Decode(wor.text(ali, "DSW_FNAME")), QStringLiteral("علی"));
        QVERIFY(wor.text(ali, "DSW_LNAME").contains(char(0xF2)));
        // Filled with zeros on the left to six digits: 123 becomes 000123.
        QCOMPARE(wor.text(ali, "DSW_JOB"), QByteArray("000123"));
        QCOMPARE(wor.text(ali, "DSW_ID1"), QByteArray("12345678"));
        QCOMPARE(wor.text(ali, "PER_NATCOD"), QByteArray("0012345678"));
        QCOMPARE(wor.text(ali, "DSW_BDATE"), QByteArray("13700203"));
        QCOMPARE(wor.text(ali, "DSW_IDNO"), QByteArray("456"));
        QCOMPARE(IranSystem::Decode(wor.text(ali, "DSW_SEX")), QStringLiteral("مرد"));
        QCOMPARE(IranSystem::Decode(wor.text(ali, "DSW_NAT")), QStringLiteral("ایرانی"));
        QCOMPARE(wor.text(ali, "DSW_SPOUSE"), QByteArray("0"));
        // Both dates stay empty, since this contract began in 1399 and has no end.
        QCOMPARE(wor.text(ali, "DSW_SDATE"), QByteArray());
        QCOMPARE(wor.text(ali, "DSW_EDATE"), QByteArray());
        // Benefits: housing, grocery, bonus (1 000 000 x 2) and overtime (10 h x 300 000); not the
        // child allowance, the mission or the insurance amount.
        QCOMPARE(wor.number(ali, "DSW_DD"), 31);
        QCOMPARE(wor.number(ali, "DSW_ROOZ"), 4'000'000);
        QCOMPARE(wor.number(ali, "DSW_INC"), 100'000);
        // Base and seniority together are 4,100,000 a day, which makes 127,100,000 for 31 days.
        QCOMPARE(wor.number(ali, "DSW_MAH"), 4'100'000LL * 31);
        QCOMPARE(wor.number(ali, "DSW_MAZ"), 9'000'000 + 14'000'000 + 2'000'000 + 3'000'000);
        // 127,100,000 + 28,000,000 = 155,100,000, below the ceiling for the month, so nothing is
        // cut off.
        QCOMPARE(wor.number(ali, "DSW_MASH"), 4'100'000LL * 31 + 28'000'000);
        // The total pay also takes in the child allowance and the mission day, which gives
        // 162,600,000.
        QCOMPARE(wor.number(ali, "DSW_TOTL"), 4'100'000LL * 31 + 28'000'000 + 7'000'000 + 500'000);
        // Seven percent of 155,100,000 is exactly 10,857,000, so rounding plays no part here; the
        // high earner below covers it.
        QCOMPARE(wor.number(ali, "DSW_BIME"), (4'100'000LL * 31 + 28'000'000) * 7 / 100);

        // Above the ceiling: capped at the year's daily ceiling times the days.
        const int high = row(wor, encoded(QStringLiteral("احمدی")));
        QVERIFY(high >= 0);
        QCOMPARE(wor.number(high, "DSW_MASH"), Ceiling1403 * 31);
        // Makes sure the case is a real one: if the pay were under the ceiling, the check above
        // would say nothing about the cap.
        QVERIFY(wor.number(high, "DSW_MAH") + wor.number(high, "DSW_MAZ") > Ceiling1403 * 31);
        // Adding 50 before dividing by 100 rounds to the nearest whole: 518,353,976 x 7 / 100 =
        // 36,284,778.32 becomes 36,284,778.
        QCOMPARE(wor.number(high, "DSW_BIME"), (Ceiling1403 * 31 * 7 + 50) / 100);

        // Started and left within the month: their dates; nobody else's.
        const int started = row(wor, encoded(QStringLiteral("نوری")));
        QCOMPARE(wor.text(started, "DSW_SDATE"), QByteArray("14030510"));
        QCOMPARE(wor.text(started, "DSW_EDATE"), QByteArray());
        QCOMPARE(wor.number(started, "DSW_DD"), 22);
        const int left = row(wor, encoded(QStringLiteral("رستمی")));
        QCOMPARE(wor.text(left, "DSW_EDATE"), QByteArray("14030520"));
        QCOMPARE(wor.text(left, "DSW_SDATE"), QByteArray());

        QCOMPARE(kar.number(0, "DSK_NUM"), 4);
        // The sum of the four workers' days, 104; the skipped worker's 31 are not in it.
        QCOMPARE(kar.number(0, "DSK_TDD"), 31 + 31 + 22 + 20);
    }

    // Same data as the first test but without skipIncomplete. The one problem must give the
    // person's name, the code and the missing detail, so that the office can find the record.
    void anIncompleteWorkerStopsTheList()
    {
        const TInsuranceList list = ComputeInsuranceList(dm(), {1403, 5});
        QVERIFY(!list.ok());
        QCOMPARE(list.problems.size(), 1);
        QVERIFY(list.problems.first().contains(QStringLiteral("نادر بی‌کد")));
        QVERIFY(list.problems.first().contains(QStringLiteral("105")));
        QVERIFY(list.problems.first().contains(QStringLiteral("کد شغل")));
        QTemporaryDir out;
        QStringList problems;
        QVERIFY(!WriteInsuranceList(list, out.path(), &problems));
        // Writing a list that has problems fails, hands back the list's own problems and creates
        // no file.
        QCOMPARE(problems, list.problems);
        QVERIFY(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A value longer than its field is refused with the person (or the workshop) and the field.
    void aValueTooLongIsRefusedNamed_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // Every one of these pieces must be in the same message: who or what is concerned, the
        // field of the file, its Persian name and in some rows the length.
        QTest::addColumn<QStringList>("named");
        QTest::newRow("ten-digit insurance number")
            << "EnsuranceNum" << "1234567890" << QStringList{"علي فلاحي 2", "101", "DSW_ID1", "شماره بیمه", "10"};
        QTest::newRow("father's name")
            << "FatherName" << QString(61, QChar(0x0645)) << QStringList{"101", "DSW_DNAME", "نام پدر", "61"};
        // One digit more than the six of DSW_JOB.
        QTest::newRow("job code of seven digits")
            << "JobCode" << "1234567" << QStringList{"101", "DSW_JOB", "کد شغل"};
        QTest::newRow("workshop name") << "insurance.workshopName" << QString(31, QLatin1Char('x'))
                                       << QStringList{"کارگاه", "DSK_NAME", "نام کارگاه"};
    }
    void aValueTooLongIsRefusedNamed()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QStringList, named);
        // A setting goes in through its key, anything else into Ali's personnel record. The
        // overlong workshop name is accepted here, since an empty result means success; the
        // refusal comes only when the list is computed.
        if (column.startsWith(QLatin1String("insurance.")))
            QCOMPARE(SetInsuranceSetting(dm(), column, value), QString());
        else {
            auto person = LoadPersonalByCode(dm(), Ali.code);
            QVERIFY(person);
            // The column is matched by name, so a new data row for another personnel column needs
            // a line here, or nothing is changed and no problem arises.
            if (column == QLatin1String("EnsuranceNum")) person->EnsuranceNum = value;
            if (column == QLatin1String("FatherName")) person->FatherName = value;
            if (column == QLatin1String("JobCode")) person->JobCode = value;
            EditPersonal(dm(), *person);
        }
        TInsuranceListRequest r{1403, 5};
        // Keeps the worker without a job code from adding a second problem. It does not help with
        // a value too long, which still stops the list.
        r.skipIncomplete = true;
        const TInsuranceList list = ComputeInsuranceList(dm(), r);
        QCOMPARE(list.problems.size(), 1);
        for (const QString &n : named)
            QVERIFY2(list.problems.first().contains(n), qPrintable(list.problems.first() + " lacks " + n));
        QTemporaryDir out;
        QStringList problems;
        QVERIFY(!WriteInsuranceList(list, out.path(), &problems));
        QVERIFY(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("said");
        // Neither init nor the payslip added in the test falls in month 7, so there is nothing to
        // list.
        QTest::newRow("empty month") << 1403 << 7 << QStringLiteral("1403/07");
        QTest::newRow("year without ceiling") << 1405 << 1 << QStringLiteral("1405");
    }
    void refusals()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, said);
        addWorker(dm(), Worker{201, QStringLiteral("کاوه"), QStringLiteral("آهنگر")});
        // Gives 1405/01 a payslip, so that the second row is not simply another empty month.
        addPayslip(dm(), Worker{201, QStringLiteral("کاوه"), QStringLiteral("آهنگر")},
                   QStringLiteral("1405/01/01"), QStringLiteral("1405/01/31"), 31);
        const TInsuranceList list = ComputeInsuranceList(dm(), {year, month});
        QVERIFY(!list.ok());
        QVERIFY2(list.problems.first().contains(said), qPrintable(list.problems.join('\n')));
        QTemporaryDir out;
        QStringList problems;
        QVERIFY(!WriteInsuranceList(list, out.path(), &problems));
        QVERIFY(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void periodAndShiftNarrowTheList()
    {
        const Worker other{301, QStringLiteral("بهرام"), QStringLiteral("شیفت‌دوم")};
        addWorker(dm(), other);
        // Period 2 and shift 5, while everyone from init is in period 1 and shift 1.
        addPayslip(dm(), other, QStringLiteral("1403/05/01"), QStringLiteral("1403/05/31"), 31, 2, 5);
        // Year, month, period and shift, in that order. skipIncomplete is left unset: the
        // incomplete worker is in another period and must not stop this list.
        TInsuranceListRequest r{1403, 5, 2, 5};
        const TInsuranceList list = ComputeInsuranceList(dm(), r);
        QVERIFY2(list.ok(), qPrintable(list.problems.join('\n')));
        QCOMPARE(list.workers.size(), 1);
        QCOMPARE(list.workers.first().personalCode, 301);
    }

    void twoPayslipsOfOnePersonAreRefused()
    {
        // Days 1 to 9 under another shift, so the ranges do not overlap with the 10th to the 31st.
        // It is refused all the same, since a person may have only one payslip in the list, and
        // skipIncomplete does not change that.
        addPayslip(dm(), starter(), QStringLiteral("1403/05/01"), QStringLiteral("1403/05/09"), 9, 1, 2);
        TInsuranceListRequest r{1403, 5};
        r.skipIncomplete = true;
        const TInsuranceList list = ComputeInsuranceList(dm(), r);
        QCOMPARE(list.problems.size(), 1);
        QVERIFY(list.problems.first().contains(QStringLiteral("سارا نوری")));
    }

    // A second write replaces the pair and leaves no temporary file behind.
    void aSecondWriteReplacesThePair()
    {
        TInsuranceListRequest r{1403, 5};
        r.skipIncomplete = true;
        QTemporaryDir out;
        QStringList problems;
        QVERIFY(WriteInsuranceList(ComputeInsuranceList(dm(), r), out.path(), &problems));
        auto person = LoadPersonalByCode(dm(), incomplete().code);
        // With a job code the fifth worker is complete, so the second pair has five records where
        // the first had four, and an old file left in place would be noticed.
        person->JobCode = QStringLiteral("654321");
        EditPersonal(dm(), *person);
        QVERIFY(WriteInsuranceList(ComputeInsuranceList(dm(), r), out.path(), &problems));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QCOMPARE(read(out.filePath(QStringLiteral("DSKWOR00.DBF"))).records.size(), 5);
        QCOMPARE(read(out.filePath(QStringLiteral("DSKKAR00.DBF"))).number(0, "DSK_NUM"), 5);
    }

    // SetInsuranceSetting returns an empty text when it has stored the value and a message when it
    // has refused it, so the checks below compare with an empty QString or ask for a text that is
    // not empty.
    void settingsKeys()
    {
        TInsuranceSettings s = LoadInsuranceSettings(dm());
        QCOMPARE(s.workerShare, 7);
        QCOMPARE(s.employerShare, 20);
        QCOMPARE(s.unemploymentShare, 3);
        QCOMPARE(s.ceilingOf(1402).value_or(0), 12'385'996);
        QCOMPARE(s.ceilingOf(1404).value_or(0), 24'245'592);
        QVERIFY(!s.ceilingOf(1405));
        // Commas between the digits are accepted: 30,000,000 is read back as 30000000.
        QCOMPARE(SetInsuranceSetting(dm(), QStringLiteral("insurance.ceiling.1405"), QStringLiteral("30,000,000")), QString());
        QVERIFY(!SetInsuranceSetting(dm(), QStringLiteral("insurance.ceiling.1406"), QStringLiteral("many")).isEmpty());
        // A share is a percentage, so 101 is refused.
        QVERIFY(!SetInsuranceSetting(dm(), QStringLiteral("insurance.workerShare"), QStringLiteral("101")).isEmpty());
        QVERIFY(!SetInsuranceSetting(dm(), QStringLiteral("insurance.nothing"), QStringLiteral("1")).isEmpty());
        // An empty value removes the year's ceiling, even one that was there from the start.
        QCOMPARE(SetInsuranceSetting(dm(), QStringLiteral("insurance.ceiling.1402"), QString()), QString());
        // The structure is a copy from before the changes, so it has to be loaded again to see
        // them.
        s = LoadInsuranceSettings(dm());
        QCOMPARE(s.ceilingOf(1405).value_or(0), 30'000'000);
        QVERIFY(!s.ceilingOf(1402));
        QVERIFY(!s.ceilingOf(1406));
        // The shares in use follow the settings.
        QCOMPARE(SetInsuranceSetting(dm(), QStringLiteral("insurance.employerShare"), QStringLiteral("23")), QString());
        TInsuranceListRequest r{1403, 5};
        r.skipIncomplete = true;
        const TInsuranceList list = ComputeInsuranceList(dm(), r);
        const qint64 tmash = list.workshop.value(WorkshopFields(), QStringLiteral("DSK_TMASH")).toLongLong();
        // The employer's share is taken from the sum of the insured bases and rounded to the
        // nearest whole: a base of 150 at 23 percent is 34.5, and (3450 + 50) / 100 gives 35.
        QCOMPARE(list.workshop.value(WorkshopFields(), QStringLiteral("DSK_TKOSO")).toLongLong(), (tmash * 23 + 50) / 100);
    }
};

QTEST_GUILESS_MAIN(TestInsuranceList)
#include "tst_insurancelist.moc"
