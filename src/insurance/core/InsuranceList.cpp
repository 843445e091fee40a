/*
 * Turns a month's saved payslips into the worker records and the workshop record, then encodes
 * them to dBase bytes and writes the two files. Computing loads the settings, checks and converts
 * one payslip at a time, sums the finished worker columns and does a trial encoding to find values
 * that do not fit. Problems are collected in the list rather than stopping at the first, so one
 * run can report many of them. Writing refuses a list with problems, encodes it again and hands
 * both files over together.
 */
#include "insurance/core/InsuranceList.h"
#include "insurance/core/InsuranceTexts.h"

#include "calendar/core/SolarDate.h"
#include "common/TextFold.h"
#include "payroll/core/SavedPayslips.h"
#include "personnel/core/PersonalInfo.h"

#include <QDir>
#include <QHash>

namespace {

// Rounds to the nearest whole unit in integers, halves upward for amounts from zero up. 7 percent
// of 150 is 10.5: 1050 + 50 = 1100, divided by 100 gives 11. For 149 it is 1043 + 50 = 1093, which
// gives 10.
qint64 roundedShare(qint64 amount, int percent)
{
    return (amount * percent + 50) / 100;
}

// A solar date as YYYYMMDD text when it is a whole date, else empty.
QString dateDigits(int intDate)
{
    // Takes the number apart by its decimal places: 14030215 / 100 is 140302, whose last two
    // digits give month 2, and the remainder by 100 gives day 15. An unset date of 0 fails the
    // test below and becomes empty text.
    const int month = intDate / 100 % 100;
    const int day = intDate % 100;
    if (intDate < 13000101 || month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    return QString::number(intDate);
}

// Both the stored text and the words it is searched for go through SearchFold, so they are
// compared in the same form. A match anywhere in the text is enough, and the female words are
// tried first. Text that matches no word leaves the field empty.
QString sexText(const QString &stored)
{
    const QString s = SearchFold(stored).trimmed();
    if (s.isEmpty())
        return {};
    for (const char *female : {"زن", "خانم", "مونث", "مؤنث"})
        if (s.contains(SearchFold(QString::fromUtf8(female))))
            return InsuranceText::Female;
    for (const char *male : {"مرد", "آقا", "مذکر"})
        if (s.contains(SearchFold(QString::fromUtf8(male))))
            return InsuranceText::Male;
    return {};
}

// Accepts the ASCII digits 0 to 9 alone, so other digit forms must be converted beforehand. Empty
// text passes; the caller has already turned away empty numbers.
bool allDigits(const QString &text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Collects one record's values by field name, in whatever order they are set, and keeps them in
// column order. It holds a reference to the field table, which must outlive it.
class RecordBuilder {
public:
    explicit RecordBuilder(const QVector<TInsuranceField> &fields) : m_fields(fields), m_values(fields.size()) {}
    void set(const char *name, const QVariant &value)
    {
        const int i = FieldIndex(m_fields, QString::fromLatin1(name));
        Q_ASSERT(i >= 0);
        // Texts are cleaned when they are set, so the grid and the print show what the file will
        // hold.
        m_values[i] = value.typeId() == QMetaType::QString ? QVariant(DbfCleanText(value.toString())) : value;
    }
    QVector<QVariant> values() const
    {
        QVector<QVariant> v = m_values;
        // A field that was never set is still an invalid QVariant here. It gets 0 or empty text by
        // its column type, so the finished record has a usable value in each column.
        for (int i = 0; i < v.size(); ++i)
            if (!v[i].isValid())
                v[i] = m_fields[i].dbf.type == 'N' ? QVariant(qint64(0)) : QVariant(QString());
        return v;
    }

private:
    const QVector<TInsuranceField> &m_fields;
    QVector<QVariant> m_values;
};

// Every value of `record` at its width; the problems name the person and the field.
QVector<QByteArray> encodeRecord(const QVector<TInsuranceField> &fields, const TInsuranceRecord &record,
                                 const QString &who, QStringList *problems)
{
    QVector<QByteArray> cells;
    cells.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        const TDbfField &f = fields[i].dbf;
        // QVector::value returns an invalid QVariant past the end, so a record without values,
        // such as the workshop of a month without payslips, encodes as zeros and empty texts.
        const TDbfCell cell = f.type == 'N' ? DbfNumber(f, record.values.value(i).toLongLong())
                                            : DbfText(f, record.values.value(i).toString());
        if (cell.problem == TDbfCell::TooLong)
            *problems << InsuranceText::tooLong(who, f.name, fields[i].label, cell.length, f.width);
        else if (cell.problem == TDbfCell::Unwritable)
            *problems << InsuranceText::unwritable(who, f.name, fields[i].label, cell.unwritable);
        // The cell is added even when it has a problem, to keep the cells in step with the fields.
        // The reported problem is what keeps such bytes from being written.
        cells.push_back(cell.bytes);
    }
    return cells;
}

// A personal code of 0 marks the workshop record, which has no person to name.
QString whoOf(const TInsuranceRecord &r)
{
    return r.personalCode > 0 ? InsuranceText::person(r.personName, r.personalCode)
                              : QStringLiteral("کارگاه");
}

} // namespace

TInsuranceList ComputeInsuranceList(TDM &dm, const TInsuranceListRequest &request)
{
    TInsuranceList list;
    list.request = request;
    list.settings = LoadInsuranceSettings(dm);
    const TInsuranceSettings &s = list.settings;

    // Dates are compared as YYYYMMDD numbers: month 2 of 1403 runs from 14030201 to 14030231, as
    // that month has 31 days.
    const qint64 monthStart = qint64(request.year) * 10000 + request.month * 100 + 1;
    const qint64 monthEnd = qint64(request.year) * 10000 + request.month * 100
        + Date_DaysPerMonth(request.year, request.month, dbSolar);
    const int yy = request.year % 100;

    if (s.workshopCode.trimmed().isEmpty())
        list.problems << InsuranceText::NoWorkshopCode;
    const std::optional<qint64> ceiling = s.ceilingOf(request.year);
    // A year without a ceiling blocks the write, but the computation goes on uncapped so that the
    // remaining problems are found too.
    if (!ceiling)
        list.problems << InsuranceText::noCeiling(request.year);

    const QVector<TSavedPayslip> payslips =
        SavedPayslipsIn(dm, {monthStart, monthEnd, request.workingTimeId, request.workingShiftId});
    if (payslips.isEmpty()) {
        list.problems << InsuranceText::noPayslips(request.year, request.month);
        return list;
    }

    // Payslips are counted per person before the main loop, because with two in the month neither
    // may enter the list, and the first could not be recognised as a duplicate while passing it.
    QHash<qint64, int> payslipsOf;
    for (const TSavedPayslip &p : payslips)
        ++payslipsOf[p.payslip.PersonalCode];

    const QVector<TInsuranceField> &fields = WorkerFields();
    QSet<qint64> reportedTwice;
    for (const TSavedPayslip &saved : payslips) {
        const TFasicalMaper &p = saved.payslip;
        const std::optional<TPersonalMaper> person = LoadPersonalByCode(dm, p.PersonalCode);
        if (!person) {
            (request.skipIncomplete ? list.leftOut : list.problems) << InsuranceText::noRecord(p.PersonalCode);
            continue;
        }
        const QString name = (person->Name.trimmed() + QLatin1Char(' ') + person->LastName.trimmed()).trimmed();
        const QString who = InsuranceText::person(name, p.PersonalCode);
        // Two payslips are a problem even when incomplete workers are skipped. The set limits this
        // to one message a person.
        if (payslipsOf.value(p.PersonalCode) > 1) {
            if (!reportedTwice.contains(p.PersonalCode))
                list.problems << InsuranceText::twoPayslips(who);
            reportedTwice.insert(p.PersonalCode);
            continue;
        }

        const QString insuranceNumber = LatinDigits(person->EnsuranceNum).trimmed();
        const QString nationalCode = LatinDigits(person->NationalCode).trimmed();
        QString jobCode = LatinDigits(person->JobCode).trimmed();
        QStringList missing;
        if (insuranceNumber.isEmpty())
            missing << QStringLiteral("شماره بیمه");
        if (nationalCode.isEmpty())
            missing << QStringLiteral("کد ملی");
        if (jobCode.isEmpty())
            missing << InsuranceText::JobCodeLabel;
        // Missing numbers are gathered first, so that one message names them together. The worker
        // gets no record either way; skipIncomplete decides whether this is a note or blocks the
        // write.
        if (!missing.isEmpty()) {
            if (request.skipIncomplete)
                list.leftOut << InsuranceText::leftOut(InsuranceText::missing(who, missing));
            else
                list.problems << InsuranceText::missing(who, missing);
            continue;
        }
        for (const auto &[value, label] : {std::pair{insuranceNumber, QStringLiteral("شماره بیمه")},
                                           std::pair{nationalCode, QStringLiteral("کد ملی")},
                                           std::pair{jobCode, InsuranceText::JobCodeLabel}})
            if (!allDigits(value))
                list.problems << InsuranceText::notDigits(who, label);
        // Short job codes are filled with leading zeros: 1234 becomes 001234. A code longer than 6
        // is left as it is, and the trial encoding then refuses it for the column's width.
        if (jobCode.size() < 6)
            jobCode = QString(6 - jobCode.size(), QLatin1Char('0')) + jobCode;

        const qint64 days = p.TotalDay;
        const qint64 daily = p.BaseSallery;
        const qint64 seniority = p.BaseYears;
        const qint64 monthly = p.TotalBaseSalary + p.TotalBaseYears;
        // The month's wage must equal the daily figures times the days, as all of them appear in
        // the record. With 1,000,000 and 50,000 a day for 30 days it has to be 31,500,000.
        if (monthly != (daily + seniority) * days)
            list.problems << InsuranceText::wageMismatch(who);
        const qint64 benefits = p.HomeSallery + p.Grocery + p.TotalReward + p.PriceEzafekar
            + p.PriceEzafekarHoliday + p.OtherAdd;
        qint64 insurable = monthly + benefits;
        bool capped = false;
        // The ceiling is a daily figure, so it is multiplied by the days worked: 16,721,096 for 30
        // days allows 501,632,880. DSW_MAH and DSW_MAZ keep their full amounts, so for a capped
        // worker their sum is greater than DSW_MASH.
        if (ceiling && insurable > *ceiling * days) {
            insurable = *ceiling * days;
            capped = true;
        }
        const qint64 total = p.PositivePrice - p.TotalBimeSallery;

        RecordBuilder b(fields);
        b.set("DSW_ID", s.workshopCode);
        b.set("DSW_YY", qint64(yy));
        b.set("DSW_MM", qint64(request.month));
        b.set("DSW_LISTNO", s.listNumber);
        b.set("DSW_ID1", insuranceNumber);
        b.set("DSW_FNAME", person->Name);
        b.set("DSW_LNAME", person->LastName);
        b.set("DSW_DNAME", person->FatherName);
        b.set("DSW_IDNO", LatinDigits(person->NumberSh));
        b.set("DSW_IDPLC", person->Place);
        b.set("DSW_IDATE", QString());
        b.set("DSW_BDATE", dateDigits(person->intBirthDate));
        b.set("DSW_SEX", sexText(person->Sex));
        b.set("DSW_NAT", person->Nationality.trimmed().isEmpty() ? InsuranceText::DefaultNationality
                                                                   : person->Nationality);
        b.set("DSW_OCP", person->Post);
        // A start or end date is written when it falls in the list's month, and is left blank
        // otherwise.
        const auto inMonth = [&](int d) { return d >= monthStart && d <= monthEnd ? dateDigits(d) : QString(); };
        b.set("DSW_SDATE", inMonth(person->intDatePickerStart));
        b.set("DSW_EDATE", inMonth(person->intDatePickerEnd));
        b.set("DSW_DD", days);
        b.set("DSW_ROOZ", daily);
        b.set("DSW_MAH", monthly);
        b.set("DSW_MAZ", benefits);
        b.set("DSW_MASH", insurable);
        b.set("DSW_TOTL", total);
        b.set("DSW_BIME", roundedShare(insurable, s.workerShare));
        b.set("DSW_PRATE", qint64(0));
        b.set("DSW_JOB", jobCode);
        b.set("PER_NATCOD", nationalCode);
        b.set("DSW_INC", seniority);
        // This column is text, so the zero is set as a string and comes out left-aligned.
        b.set("DSW_SPOUSE", QStringLiteral("0"));

        TInsuranceRecord record;
        record.personalCode = p.PersonalCode;
        record.personName = name;
        record.fiscalId = saved.fiscalId;
        record.capped = capped;
        record.values = b.values();
        list.workers.push_back(record);
    }

    // The workshop: the sums of the worker columns.
    auto sum = [&](const char *field) {
        const int i = FieldIndex(fields, QString::fromLatin1(field));
        qint64 total = 0;
        for (const TInsuranceRecord &w : list.workers)
            total += w.values[i].toLongLong();
        return total;
    };
    // DSW_INC is a daily figure, so it is multiplied by each worker's days before adding: 50,000 a
    // day for 30 days adds 1,500,000. A plain column sum would not give the month's amount.
    qint64 seniorityTotal = 0;
    for (const TInsuranceRecord &w : list.workers)
        seniorityTotal += w.value(fields, QStringLiteral("DSW_INC")).toLongLong()
            * w.value(fields, QStringLiteral("DSW_DD")).toLongLong();
    // The employer and unemployment shares are taken from this total and rounded once. DSK_TBIME
    // instead adds the already rounded worker shares, so that it agrees with the rows of the
    // workers file.
    const qint64 insurableTotal = sum("DSW_MASH");

    RecordBuilder k(WorkshopFields());
    k.set("DSK_ID", s.workshopCode);
    k.set("DSK_NAME", s.workshopName);
    k.set("DSK_FARM", s.employer);
    k.set("DSK_ADRS", s.address);
    k.set("DSK_KIND", qint64(0));
    k.set("DSK_YY", qint64(yy));
    k.set("DSK_MM", qint64(request.month));
    k.set("DSK_LISTNO", s.listNumber);
    k.set("DSK_DISC", QString());
    k.set("DSK_NUM", qint64(list.workers.size()));
    k.set("DSK_TDD", sum("DSW_DD"));
    k.set("DSK_TROOZ", sum("DSW_ROOZ"));
    k.set("DSK_TMAH", sum("DSW_MAH"));
    k.set("DSK_TMAZ", sum("DSW_MAZ"));
    k.set("DSK_TMASH", insurableTotal);
    k.set("DSK_TTOTL", sum("DSW_TOTL"));
    k.set("DSK_TBIME", sum("DSW_BIME"));
    k.set("DSK_TKOSO", roundedShare(insurableTotal, s.employerShare));
    k.set("DSK_BIC", roundedShare(insurableTotal, s.unemploymentShare));
    k.set("DSK_RATE", qint64(0));
    k.set("DSK_PRATE", qint64(0));
    k.set("DSK_BIMH", qint64(0));
    k.set("MON_PYM", s.contractRow);
    k.set("DSK_INC", seniorityTotal);
    k.set("DSK_SPOUSE", qint64(0));
    list.workshop.values = k.values();

    // With skipIncomplete set, all workers may have been left out without any problem being noted.
    // This entry keeps ok() false for a list without workers.
    if (list.workers.isEmpty() && list.problems.isEmpty())
        list.problems << InsuranceText::noPayslips(request.year, request.month);

    // Values that do not fit their fields, found now so the window shows them before a write.
    const TInsuranceFiles files = EncodeInsuranceList(list, QDate::currentDate());
    list.problems << files.problems;
    return list;
}

// Cells and descriptors come from the same field tables, so their order and widths agree. Bytes
// are returned even when problems were found, so callers must look at the problems before using
// them.
TInsuranceFiles EncodeInsuranceList(const TInsuranceList &list, const QDate &updated)
{
    TInsuranceFiles files;
    const QVector<QByteArray> workshopCells =
        encodeRecord(WorkshopFields(), list.workshop, whoOf(list.workshop), &files.problems);
    QVector<QVector<QByteArray>> workerRows;
    workerRows.reserve(list.workers.size());
    for (const TInsuranceRecord &w : list.workers)
        workerRows.push_back(encodeRecord(WorkerFields(), w, whoOf(w), &files.problems));
    files.workshop = DbfFile(DbfFieldsOf(WorkshopFields()), {workshopCells}, updated);
    files.workers = DbfFile(DbfFieldsOf(WorkerFields()), workerRows, updated);
    return files;
}

bool WriteInsuranceList(const TInsuranceList &list, const QString &dir, QStringList *problems, const QDate &updated)
{
    // On refusal the caller's problems are replaced, not added to.
    if (!list.ok()) {
        *problems = list.problems;
        return false;
    }
    // The list is encoded again for the given date, and checked again in case its values changed
    // after it was computed.
    const TInsuranceFiles files = EncodeInsuranceList(list, updated);
    if (!files.problems.isEmpty()) {
        *problems = files.problems;
        return false;
    }
    QString error;
    const QDir folder(dir);
    // Both files go in one call, so neither is renamed into place before the two have been
    // written.
    if (!WriteFilesInPlace({{folder.filePath(WorkshopFileName), files.workshop},
                            {folder.filePath(WorkersFileName), files.workers}},
                           &error)) {
        *problems = QStringList{QStringLiteral("فایل‌های لیست در %1 نوشته نشد: %2").arg(dir, error)};
        return false;
    }
    return true;
}
