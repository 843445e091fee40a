/*
 * Fills an empty database with an invented company: settings, reference lists, work periods,
 * shifts, holidays, people and their days at work or away. FillDemoCompany() checks that there are
 * no people yet and runs a Builder inside one transaction. The Builder's steps pass their results
 * on through its fields: IDs of inserted rows go into m_dic, the kind lists and m_summary,
 * holidays into m_holidays, and later steps draw from these. Random choices come from one seeded
 * generator, so adding or removing a draw changes what is drawn after it.
 */
#include "demo/core/DemoCompany.h"

#include "attendance/core/Attendance.h"
#include "attendance/core/DeviceImport.h"
#include "calendar/core/SolarDate.h"
#include "leave/core/LeaveKinds.h"
#include "leave/core/LeaveRecords.h"
#include "maintenance/core/Settings.h"
#include "personnel/core/Dic.h"
#include "personnel/core/People.h"
#include "schedule/core/Durations.h"
#include "schedule/core/HolyDay.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

#include <QRandomGenerator>
#include <QSet>

namespace {

// The order matters: personnel() takes men's names from positions 0 to 9 and women's from 10 to
// 19.
const QStringList kFirstNames = {
    "علی", "محمد", "حسین", "رضا", "مهدی", "امیر", "سعید", "مجید", "حمید", "کاظم", "مریم", "فاطمه",
    "زهرا", "سارا", "نرگس", "الهام", "لیلا", "مینا", "شیما", "ندا", "یاسر", "بهرام", "کیوان", "پریسا",
};
const QStringList kLastNames = {
    "احمدی", "محمدی", "حسینی", "رضایی", "کریمی", "موسوی", "جعفری", "صادقی", "رحیمی", "نوری",
    "کاظمی", "قاسمی", "اکبری", "مرادی", "یوسفی", "عباسی", "سلطانی", "فرهادی", "شریفی", "طاهری",
    "باقری", "نجفی", "زارعی", "هاشمی", "تهرانی", "شیرازی", "اصفهانی", "کرمانی",
};
// personnel() draws with a fixed count of ten, so this list must not get shorter.
const QStringList kFathers = {"احمد", "محمود", "اکبر", "جواد", "ناصر", "حسن", "عباس", "قاسم", "یدالله", "منصور"};
// Also used for street names in addresses, where the draw has a fixed count of eight.
const QStringList kPlaces = {"تهران", "اصفهان", "شیراز", "تبریز", "مشهد", "کرج", "قزوین", "اراک"};
const QStringList kOfficePosts = {"کارشناس مالی", "کارشناس اداری", "حسابدار", "منشی", "کارشناس فروش", "مدیر واحد"};
const QStringList kPlantPosts = {"اپراتور تولید", "سرپرست شیفت", "تکنسین نگهداری", "انباردار", "کارگر تولید"};
// The six-digit job code of the social-security list for each post, in the order above.
const QStringList kOfficeJobCodes = {"241101", "241905", "241102", "411501", "341503", "121301"};
const QStringList kPlantJobCodes = {"828901", "312201", "723301", "413101", "932901"};

// Finds the code by the post's position, so a post and its code must be added at the same place in
// both lists. A post in neither list gives empty text, because value(-1) returns the default.
QString jobCodeOf(const QString &post)
{
    if (const int i = int(kOfficePosts.indexOf(post)); i >= 0)
        return kOfficeJobCodes.value(i);
    return kPlantJobCodes.value(int(kPlantPosts.indexOf(post)));
}

// A national code with its check digit: the first nine digits of `drawn` and the digit they
// give (weights 10 down to 2, remainder by 11).
QString nationalCode(const QString &drawn)
{
    // `drawn` must hold at least nine digits, as at(i) needs each position to exist.
    const QString nine = drawn.left(9);
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += nine.at(i).digitValue() * (10 - i);
    // For "123456780" the sum is 192 and the remainder 5, so the check digit is 11 - 5 = 6.
    // Remainders 0 and 1 stand for themselves, since 11 - r would have two digits.
    const int r = sum % 11;
    return nine + QString::number(r < 2 ? r : 11 - r);
}

// Reference lists by kind (Parent 1..6) with the kind's title as stored beside each entry.
struct DicKind {
    int parent;
    QString title;
    QStringList entries;
};
const QVector<DicKind> &dicKinds()
{
    // In the last kind the first three units are for office staff and the last three for the
    // plant; personnel() chooses between them by position, so new units must keep that split.
    static const QVector<DicKind> kinds = {
        {1, QStringLiteral("بانک"), {"ملت", "ملی", "تجارت", "صادرات", "پاسارگاد"}},
        {2, QStringLiteral("بیمه تکمیلی"), {"بیمه ایران", "بیمه آسیا", "بیمه دانا"}},
        {3, QStringLiteral("رشته تحصیلی"), {"حسابداری", "مهندسی صنایع", "مدیریت بازرگانی", "مهندسی مکانیک", "برق"}},
        {4, QStringLiteral("مدرک تحصیلی"), {"دیپلم", "کاردانی", "کارشناسی", "کارشناسی ارشد"}},
        {5, QStringLiteral("نوع استخدام"), {"رسمی", "قراردادی", "پیمانی"}},
        {6, QStringLiteral("واحد سازمانی"), {"اداری", "مالی", "فروش", "تولید", "انبار", "نگهداری و تعمیرات"}},
    };
    return kinds;
}

// Official holidays that fall on fixed solar days (month, day).
const QVector<QPair<int, int>> kOfficialHolidays = {
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 12}, {1, 13}, {3, 14}, {3, 15}, {11, 22}, {12, 29},
};

// A stored list row: the person's record takes both its ID and its text.
struct Entry {
    int id;
    QString name;
};

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Returned as text because leading zeros count as digits here.
QString digits(QRandomGenerator &rnd, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + int(rnd.bounded(10)));
    return s;
}

// Serves a single run: its fields start empty and gather what the steps insert.
class Builder {
public:
    Builder(TDM &dm, const DemoOptions &o) : m_dm(dm), m_rnd(o.seed), m_options(o) {}

    // The order is fixed by what each step reads. schedule() needs the range, personnel() needs
    // the lists and the period and shift IDs, deviceCodes() needs people, and days() needs them
    // all along with the leave and mission kinds.
    DemoSummary run()
    {
        rangeOfRun();
        company();
        lists();
        kinds();
        schedule();
        personnel();
        deviceCodes();
        days();
        return m_summary;
    }

private:
    // Gives 0 to n - 1, so n must be above 0.
    int pick(int n) { return int(m_rnd.bounded(n)); }
    // True once in `oneIn` calls on average. Each call uses up a draw, so the order of conditions
    // in an expression affects the data.
    bool chance(int oneIn) { return m_rnd.bounded(oneIn) == 0; }
    // A time of day "HH:MM" of `minutes` after midnight (wrapped).
    static QString at(int minutes) { return TimeOfDayText(minutes); }

    // The sample device log shipped in Doc/ punches under codes 101 and 103 (day workers) and
    // 102 (a night worker); they are mapped to people of the matching shift so the sample
    // imports with the defaults. Its code 555 stays unknown, to show how one is mapped.
    void deviceCodes()
    {
        QVector<QPair<QString, int>> codes;
        // Both day codes are mapped or neither, so a company with a single day worker gets none of
        // them.
        if (m_summary.dayPeople.size() >= 2) {
            codes.push_back({QStringLiteral("101"), int(m_summary.dayPeople[0])});
            codes.push_back({QStringLiteral("103"), int(m_summary.dayPeople[1])});
        }
        if (!m_summary.nightPeople.isEmpty())
            codes.push_back({QStringLiteral("102"), int(m_summary.nightPeople[0])});
        SaveDeviceCodes(m_dm, codes);
    }

    void rangeOfRun()
    {
        QString from = m_options.fromDate, to = m_options.toDate;
        // A given range counts only when both ends are given; otherwise it ends today and goes
        // back by whole months.
        if (from.isEmpty() || to.isEmpty()) {
            to = Date_CurrentDate(dbSolar);
            // The current month counts as one. From 1403/02/10 with 6 months the month becomes 2 -
            // 5 = -3, the loop turns that into month 9 of 1402, and the range starts on
            // 1402/09/01.
            int year = to.left(4).toInt(), month = to.mid(5, 2).toInt() - (qMax(1, m_options.months) - 1);
            while (month < 1) {
                month += 12;
                --year;
            }
            from = FormatDateText(year, month, 1);
        }
        // Comparing the texts orders the days, because year, month and day stand in that order at
        // fixed places.
        if (!Date_IsValidDate(from, dbSolar) || !Date_IsValidDate(to, dbSolar) || from > to)
            throw RostivalError(QStringLiteral("Not a range of solar dates: %1 to %2").arg(from, to));
        m_summary.fromDate = from;
        m_summary.toDate = to;
    }

    void company()
    {
        // Starts from the stored row, so the settings not named here and the logo are written back
        // as they were.
        SettingRow setting = LoadSetting(m_dm);
        TSettingMaper &v = setting.values;
        v.CompanyName = QStringLiteral("شرکت صنایع غذایی آوای البرز");
        v.Tell = QStringLiteral("026-34512780");
        v.Address = QStringLiteral("کرج، شهرک صنعتی بهارستان، خیابان نهم، پلاک ۱۲");
        v.PostalCode = QStringLiteral("3165914511");
        v.EconomicCode = QStringLiteral("411145698741");
        v.NationalID = QStringLiteral("10861234567");
        v.RegNumber = QStringLiteral("28741");
        v.PrintText = QStringLiteral("نشانی: کرج، شهرک صنعتی بهارستان — تلفن ۳۴۵۱۲۷۸۰-۰۲۶");
        v.PrintTextTop = QStringLiteral("واحد منابع انسانی");
        // Times are typed in the attendance window, not only stamped with the clock.
        v.FullScreen = true;
        EditSetting(m_dm, v, setting.Logo);
    }

    void lists()
    {
        for (const DicKind &kind : dicKinds()) {
            for (const QString &name : kind.entries) {
                TDicMaper entry;
                entry.Parent = QString::number(kind.parent);
                entry.Comment = name;
                entry.Title = kind.title;
                // Kept in the order of the list, since personnel() picks units by position.
                m_dic[kind.parent] << Entry{InsertDic(m_dm, entry), name};
            }
        }
    }

    void kinds()
    {
        // The first kind is the usual one: absence() takes it five times in six and shares the
        // rest between the other two, so the order and the count of three matter.
        m_leaveKinds << InsertLeaveType(m_dm, MakeLeaveTypeMaper(QStringLiteral("استحقاقی"), 1, {}))
                     << InsertLeaveType(m_dm, MakeLeaveTypeMaper(QStringLiteral("استعلاجی"), 1, {}))
                     << InsertLeaveType(m_dm, MakeLeaveTypeMaper(QStringLiteral("بدون حقوق"), 0, {}));
        m_missionKinds << InsertMissionType(m_dm, {QStringLiteral("درون شهری"), {}})
                       << InsertMissionType(m_dm, {QStringLiteral("برون شهری"), {}});
    }

    void schedule()
    {
        // The periods span whole solar years, from the first day of the range's first year to the
        // last day of its last year, so each day of the range lies inside them.
        const int firstYear = m_summary.fromDate.left(4).toInt();
        const int lastYear = m_summary.toDate.left(4).toInt();
        const QString start = FormatDateText(firstYear, 1, 1);
        // The last month's length depends on the year, so it is asked for rather than written as a
        // number.
        const QString end = FormatDateText(lastYear, 12, Date_DaysPerMonth(lastYear, 12, dbSolar));
        auto period = [&](const QString &title) {
            TWorkingTimeMaper p;
            p.Title = title;
            p.StartDate = start;
            p.EndDate = end;
            p.intStartDate = intDate(start).toInt();
            p.intEndDate = intDate(end).toInt();
            p.Description = QStringLiteral("دوره نمایشی");
            return InsertWorkingTime(m_dm, p);
        };
        auto shift = [&](int periodId, const QString &title, const char *in, const char *out, const char *inSp,
                         const char *outSp) {
            TWorkingShiftMaper s;
            s.WorkingTimeID = periodId;
            s.Title = title;
            s.EntryTime = QLatin1String(in);
            s.ExitTime = QLatin1String(out);
            s.EntryTimeSpecific = QLatin1String(inSp);
            s.ExitTimeSpecific = QLatin1String(outSp);
            // Must follow the four times it works from and come before the insert, so that the
            // lengths are stored with the shift.
            ComputeShiftLengths(s);
            return InsertWorkingShift(m_dm, s);
        };
        m_summary.dayPeriodId = period(QStringLiteral("دوره اداری %1").arg(lastYear));
        // workDay() repeats these hours as minutes (start 8 * 60, length 8 hours, or 5 on a
        // special day). Change them in both places.
        m_summary.dayShiftId = shift(m_summary.dayPeriodId, QStringLiteral("روزکار"), "08:00", "16:00", "08:00", "13:00");
        m_summary.nightPeriodId = period(QStringLiteral("دوره تولید %1").arg(lastYear));
        // Crosses midnight: eight hours from 22:00 end at 06:00, and the five special hours at
        // 03:00.
        m_summary.nightShiftId = shift(m_summary.nightPeriodId, QStringLiteral("شب کار"), "22:00", "06:00", "22:00", "03:00");

        // Holidays are stored for each shift separately, so a day is inserted and counted once for
        // either shift.
        for (const auto &[periodId, shiftId] : {qMakePair(m_summary.dayPeriodId, m_summary.dayShiftId),
                                                qMakePair(m_summary.nightPeriodId, m_summary.nightShiftId)}) {
            // Filled alongside the inserts so that days() can look holidays up without asking the
            // database.
            QSet<int> &days = m_holidays[shiftId];
            for (QString d = start; d <= end; d = Date_MoveDate(d, 1, dbSolar)) {
                const int month = d.mid(5, 2).toInt(), day = d.mid(8, 2).toInt();
                const bool friday = SolarDayOfWeek(d) == 6;
                const bool official = kOfficialHolidays.contains(qMakePair(month, day));
                if (!friday && !official)
                    continue;
                // An official holiday on a Friday gets one row, under the official title.
                InsertHolyDay(m_dm, MakeHolyDayMaper(m_dm, periodId, shiftId, d,
                                                     official ? QStringLiteral("تعطیل رسمی") : QStringLiteral("جمعه")));
                days.insert(intDate(d).toInt());
                ++m_summary.holidays;
            }
        }
    }

    void personnel()
    {
        // At least one person is made, even when the options ask for none.
        const int people = qMax(1, m_options.people);
        for (int i = 0; i < people; ++i) {
            const qint64 code = 1001 + i;
            // Of each ten people, those at positions 7, 8 and 9 work nights. With seven people or
            // fewer there are no night workers, and the night list stays empty.
            const bool night = i % 10 >= 7; // three in ten work the night shift
            (night ? m_summary.nightPeople : m_summary.dayPeople) << code;
            const bool woman = i % 2 == 1;
            const QString first = kFirstNames[(woman ? 10 : 0) + pick(10)];
            const QString last = kLastNames[(i * 7 + pick(3)) % kLastNames.size()];
            // This draw also shapes other columns: anyone with children is married, others are by
            // the toss of a coin, and the dependants are the children plus one.
            const int children = pick(4);
            // Days stop at 29 because every solar month has at least that many, so no draw can
            // give a date that does not exist.
            const QString birth = FormatDateText(1350 + pick(30), 1 + pick(12), 1 + pick(29));
            const QString started = FormatDateText(1390 + pick(12), 1 + pick(12), 1 + pick(29));
            // The year after the range ends, so no contract runs out within the generated days.
            const QString contractEnd = FormatDateText(m_summary.toDate.left(4).toInt() + 1, 12, 29);
            auto dic = [&](int parent) { return m_dic[parent][pick(int(m_dic[parent].size()))]; };
            const Entry bank = dic(1), insurer = dic(2), field = dic(3), degree = dic(4), employment = dic(5);
            // Relies on the order of units in dicKinds(): positions 3 to 5 for the night shift, 0
            // to 2 for the day shift.
            const Entry unit = night ? m_dic[6][3 + pick(3)] : m_dic[6][pick(3)];
            // Gives 2,400,000 to 4,350,000 in steps of 50,000. These divide by 8 without a
            // remainder, so the hourly rates derived below lose nothing.
            const int base = 2'400'000 + 50'000 * pick(40);   // daily base pay, rials

            // Hourly rates follow from an eight-hour day. With a base of 2,400,000 an hour is
            // 300,000, OvertimeAmount is 300,000 * 14 / 10 = 420,000, HolydayOvertimeAmount is
            // 600,000, KasreKarAmount is 300,000 and MissingAmount is the whole base. Dates are
            // given twice, as text and as a number, and the two must agree.
            const QVector<QPair<const char *, QVariant>> values = {
                {"PersonalCode", code}, {"Name", first}, {"LastName", last}, {"FatherName", kFathers[pick(10)]},
                {"NationalCode", nationalCode(digits(m_rnd, 10))}, {"NumberSh", QString::number(1000 + pick(90000))},
                {"Place", kPlaces[pick(int(kPlaces.size()))]}, {"BirthDate", birth},
                {"intBirthDate", intDate(birth).toInt()}, {"Sex", woman ? QStringLiteral("زن") : QStringLiteral("مرد")},
                {"Married", children > 0 || chance(2) ? QStringLiteral("متاهل") : QStringLiteral("مجرد")},
                {"NumChild", QString::number(children)}, {"PepoleOfDependent", QString::number(children + 1)},
                {"Tell", QStringLiteral("0912") + digits(m_rnd, 7)}, {"HomeTell", QStringLiteral("026") + digits(m_rnd, 8)},
                {"Address", QStringLiteral("کرج، خیابان %1، کوچه %2").arg(kPlaces[pick(8)]).arg(1 + pick(30))},
                {"Education", degree.name}, {"EducationID", degree.id},
                {"FieldOfStudy", field.name}, {"FieldOfStudyID", field.id},
                {"Insurance", insurer.name}, {"InsuranceID", insurer.id},
                {"EmploymentType", employment.name}, {"EmploymentTypeID", employment.id},
                {"Unit", unit.name}, {"UnitID", unit.id}, {"Bank", bank.name}, {"BankID", bank.id},
                {"Schooling", field.name}, {"EnsuranceNum", digits(m_rnd, 10).right(8)},
                {"Post", night ? kPlantPosts[pick(int(kPlantPosts.size()))] : kOfficePosts[pick(int(kOfficePosts.size()))]},
                {"ServisPlace", night ? QStringLiteral("کارخانه") : QStringLiteral("دفتر مرکزی")},
                {"AccountNumber", digits(m_rnd, 13)}, {"ShabaNumber", QStringLiteral("IR") + digits(m_rnd, 24)},
                {"CartBank", digits(m_rnd, 16)}, {"ContractNumber", QStringLiteral("ق-%1").arg(1400 + i)},
                {"DatePickerStart", started}, {"intDatePickerStart", intDate(started).toInt()},
                {"DatePickerEnd", contractEnd}, {"intDatePickerEnd", intDate(contractEnd).toInt()},
                {"BaseSalary", base}, {"BaseYears", 40'000 + 10'000 * pick(20)},
                {"RightOfChildren", children * 7'166'184}, {"RightOfHome", 9'000'000}, {"Beans", 14'000'000},
                {"RightOfInsurance", 0}, {"PremiumPercent", 7}, {"ProductionReward", 0}, {"Help", 0}, {"Other", 0},
                {"Loan", 0}, {"Additions", 0}, {"Bon", 0}, {"RewardRatio", 0},
                {"MissionAmountDay", 1'500'000}, {"MissionAmountHour", 200'000},
                {"OvertimeAmount", base / 8 * 14 / 10}, {"HolydayOvertimeAmount", base / 8 * 2},
                {"KasreKarAmount", base / 8}, {"MissingAmount", base},
                // Each person's own period and shift, the default of the device import.
                {"WorkingTimeID", night ? m_summary.nightPeriodId : m_summary.dayPeriodId},
                {"WorkingShiftID", night ? m_summary.nightShiftId : m_summary.dayShiftId},
            };
            QVector<QPair<QString, QVariant>> columns;
            for (const auto &[column, value] : values) {
                columns.push_back({QLatin1String(column), value});
                // The post is drawn inside the list above, so its job code can be looked up only
                // here, from the value that was drawn.
                if (QLatin1String(column) == QLatin1String("Post"))
                    columns.push_back({QStringLiteral("JobCode"), jobCodeOf(value.toString())});
            }
            columns.push_back({QStringLiteral("Nationality"), QStringLiteral("ایرانی")});
            InsertPersonColumns(m_dm, columns);
        }
    }

    // One person's days: daily leave and missions first, then attendance on the other days
    // with hourly leave or missions on some of them.
    void days()
    {
        // Refers to the lists in m_summary instead of copying them; personnel() has filled them by
        // now.
        struct Group {
            const QVector<qint64> &people;
            int periodId, shiftId;
            bool night;
        };
        const Group groups[] = {{m_summary.dayPeople, m_summary.dayPeriodId, m_summary.dayShiftId, false},
                                {m_summary.nightPeople, m_summary.nightPeriodId, m_summary.nightShiftId, true}};
        // Read once here, since the lengths are the same for everyone on a shift.
        const TShiftLengths dayShift = ShiftLengthsOf(m_dm, m_summary.dayShiftId);
        const TShiftLengths nightShift = ShiftLengthsOf(m_dm, m_summary.nightShiftId);
        QStringList dates;
        for (QString d = m_summary.fromDate; d <= m_summary.toDate; d = Date_MoveDate(d, 1, dbSolar))
            dates << d;

        for (const Group &g : groups) {
            const QSet<int> &holidays = m_holidays[g.shiftId];
            const TShiftLengths &lengths = g.night ? nightShift : dayShift;
            for (qint64 code : g.people) {
                int busyUntil = -1; // index of the last day of a daily leave or mission
                for (int i = 0; i < dates.size(); ++i) {
                    const QString &d = dates[i];
                    const bool holiday = holidays.contains(intDate(d).toInt());
                    // Days inside a daily leave or mission are passed over before any draw, so no
                    // attendance is written for them.
                    if (i <= busyUntil)
                        continue;
                    // The two chances together come to roughly one working day in 47.
                    if (!holiday && (chance(70) || chance(140))) {
                        const bool mission = chance(3);
                        // Missions last one or two days, leave one to three.
                        const int length = 1 + pick(mission ? 2 : 3);
                        // Cut at the end of the range: with 30 dates, a leave of 3 days starting
                        // at index 28 ends at 29, not 30. Holidays that follow the first day are
                        // covered as well.
                        const int last = qMin(int(dates.size()) - 1, i + length - 1);
                        absence(mission, atDaily, code, g, d, dates[last], {}, {});
                        busyUntil = last;
                        continue;
                    }
                    if (holiday && !chance(9))
                        continue;               // most holidays nobody comes
                    // No row of any kind is written, so the day simply lacks attendance.
                    if (!holiday && chance(28))
                        continue;               // an absence
                    workDay(code, g.periodId, g.shiftId, g.night, d, holiday, lengths);
                }
            }
        }
    }

    // A template because the callers pass different types: days() its Group, workDay() a small
    // local struct. Only periodId and shiftId are read from `g`.
    template <typename G>
    void absence(bool mission, TAbsenceType type, qint64 code, const G &g, const QString &from, const QString &to,
                 const QString &fromHour, const QString &toHour)
    {
        TAbsenceInput in;
        in.PersonalCode = int(code);
        in.WorkingTimeID = g.periodId;
        in.WorkingShiftID = g.shiftId;
        in.Type = type;
        // A daily absence uses both dates; an hourly one takes `from` as its single date and
        // ignores `to`.
        if (type == atDaily) {
            in.FromDate = from;
            in.ToDate = to;
        } else {
            in.Date = from;
            in.FromHour = fromHour;
            in.ToHour = toHour;
        }
        if (mission) {
            in.KindID = m_missionKinds[pick(int(m_missionKinds.size()))];
            in.Description = type == atDaily ? QStringLiteral("بازدید از نمایندگی") : QStringLiteral("مراجعه به بانک");
            InsertMission(m_dm, MakeMissionMaper(in));
            ++m_summary.missionRows;
        } else {
            in.KindID = m_leaveKinds[chance(6) ? 1 + pick(2) : 0];
            in.Description = type == atDaily ? QStringLiteral("مرخصی روزانه") : QStringLiteral("کار شخصی");
            InsertLeave(m_dm, MakeLeaveMaper(in));
            ++m_summary.leaveRows;
        }
    }

    void workDay(qint64 code, int periodId, int shiftId, bool night, const QString &date, bool holiday,
                 const TShiftLengths &lengths)
    {
        // Carries the two IDs to absence(), which reads nothing else from it.
        struct { int periodId, shiftId; } g{periodId, shiftId};
        // Times are minutes counted from midnight of `date` and may pass 24 hours: a night shift
        // ends at 1320 + 480 = 1800, which at() writes as 06:00.
        const int start = night ? 22 * 60 : 8 * 60;
        const bool special = !holiday && chance(25);
        const int end = start + (special ? 5 * 60 : 8 * 60);
        int arrive = start - 20 + pick(45);              // 20 minutes early to 25 late
        // Even with this delay the latest arrival is 24 + 89 = 113 minutes after the start,
        // earlier than any departure set below.
        if (chance(15))
            arrive += 30 + pick(60);                      // a late morning
        int leaveAt = end - 10 + pick(90);                // mostly a little overtime
        // Replaces the usual departure with one four to just under eight hours after the start.
        if (holiday)
            leaveAt = start + 4 * 60 + pick(4 * 60);      // part of a holiday

        TAttendanceInput in;
        in.PersonalCode = int(code);
        in.WorkingTimeID = periodId;
        in.WorkingShiftID = shiftId;
        in.Date = date;
        in.SpecialDay = special;
        in.strTime = lengths.TimeDiff;
        in.strTimeKhas = lengths.TimeDiffSpecific;

        // Now and then the day ends early for an hourly leave, or goes on as an hourly mission.
        bool hourlyLeave = !holiday && !special && chance(18);
        // Leave and mission exclude each other, since both set the same departure time.
        bool hourlyMission = !holiday && !special && !hourlyLeave && chance(22);
        // Departure falls one to three hours before the end. For a day worker and a draw of 4 that
        // is 960 - 120 = 840, or 14:00, and an hourly leave then covers 14:00 to 16:00.
        if (hourlyLeave || hourlyMission)
            leaveAt = end - (60 + 15 * pick(9));
        // The times stay in order: out comes 240 to 299 minutes after the start, back at most 388,
        // and the final departure 470 or later.
        if (!holiday && !special && !hourlyLeave && !hourlyMission && chance(6)) {
            // A split day: out for an errand at noon and back again.
            const int out = start + 4 * 60 + pick(60);
            const int back = out + 30 + pick(60);
            in.Arrival = {at(arrive), at(back), EmptyAttendanceTime};
            in.Exit = {at(out), at(leaveAt), EmptyAttendanceTime};
            in.PairTicked = {true, true, false};
        } else {
            // Unused pairs hold the empty time and stay unticked.
            in.Arrival = {at(arrive), EmptyAttendanceTime, EmptyAttendanceTime};
            in.Exit = {at(leaveAt), EmptyAttendanceTime, EmptyAttendanceTime};
            in.PairTicked = {true, false, false};
        }
        // Needs the shift lengths, the special-day mark and the time pairs, so it comes after they
        // are all set.
        const TAttendanceFigures figures = ComputeAttendance(in);
        InsertAttendance(m_dm, MakeAttendanceMaper(in, figures, StatusOfDay(special, holiday), holiday), special);
        ++m_summary.attendanceRows;

        // Runs from the departure to the end of the shift, so the leave covers exactly the hours
        // missed.
        if (hourlyLeave)
            absence(false, atHourly, code, g, date, {}, at(leaveAt), at(end));
        // Starts at the departure and lasts 2 hours to 3 hours 45 minutes, so it may run past the
        // end of the shift.
        if (hourlyMission)
            absence(true, atHourly, code, g, date, {}, at(leaveAt), at(leaveAt + 2 * 60 + 15 * pick(8)));
        // Begins 120 minutes after the start, later than the latest arrival, so the person is
        // already at work by then.
        if (hourlyLeave && chance(5)) // a second errand earlier in the day
            absence(false, atHourly, code, g, date, {}, at(start + 2 * 60), at(start + 2 * 60 + 30));
    }

    TDM &m_dm;
    QRandomGenerator m_rnd;
    DemoOptions m_options;
    // Not just the result: later steps read the range, the IDs and the lists of people back from
    // it.
    DemoSummary m_summary;
    // By the kind's parent number, with entries in the order they were inserted.
    QHash<int, QVector<Entry>> m_dic;
    QHash<int, QSet<int>> m_holidays;   // by shift
    QVector<int> m_leaveKinds, m_missionKinds;
};

} // namespace

DemoSummary FillDemoCompany(TDM &dm, const DemoOptions &options)
{
    // Generated codes always start at 1001, so the people are put only into a database that has
    // none.
    if (CountPeople(dm) > 0)
        throw RostivalError(QStringLiteral("The database holds personnel already; the demonstration company needs a new home"));
    DemoSummary summary;
    // One transaction for the whole run, so an error in any step does not leave half a company
    // behind.
    dm.transaction([&] { summary = Builder(dm, options).run(); });
    return summary;
}
