// Logic of the personnel subsystem on the real database: suggested codes, the record's checks
// and writes, the list's search, deletes that leave other tables alone, attachments per person,
// the reference lists, the phone book's searches and the picker's hand-back.
#include "personnel/core/Attachment.h"
#include "personnel/core/Dic.h"
#include "personnel/core/PersonalInfo.h"
#include "personnel/core/PersonnelTexts.h"
#include "personnel/core/PhoneBook.h"
#include "support/TestHome.h"

#include <QtTest>

using namespace PersonnelText;

namespace {

// Builds a complete record in memory without touching the database. A test overrides just the
// fields it is about before passing the record to InsertPersonal.
TPersonalMaper person(int code, const QString &name, const QString &lastName)
{
    TPersonalMaper m;
    m.PersonalCode = code;
    m.Name = name;
    m.LastName = lastName;
    m.TotalLeaveHour = TotalLeaveHourZero;
    // The date columns come as pairs of member pointers, so text and number are set together and
    // cannot drift apart: 1402 * 10000 + 5 * 100 + 12 = 14020512.
    for (const auto &c : PersonalDateColumns()) {
        m.*(c.text) = QStringLiteral("1402/05/12");
        m.*(c.number) = 14020512;
    }
    return m;
}

// Inserts a person and hands back the result of InsertPersonal. Unit and employment type go in by
// ID alone, without their names, which is enough for the search because it filters by ID; the
// default 0 keeps a person out of the unit and type filters.
int addPerson(TDM &dm, int code, const QString &name, const QString &lastName, int unitId = 0, int typeId = 0,
              const QString &post = QString())
{
    TPersonalMaper m = person(code, name, lastName);
    m.untID = unitId;
    m.EmploymentTypeID = typeId;
    m.Post = post;
    return InsertPersonal(dm, m);
}

// Adds an entry to one of the reference lists and returns its ID. The list is chosen by Parent,
// the kind's number kept as text. The kind must be one that FindDicKind knows, because its result
// is dereferenced right away and is null for other numbers.
int addDic(TDM &dm, int kind, const QString &name)
{
    TDicMaper d;
    d.Parent = QString::number(kind);
    d.Comment = name;
    d.Title = FindDicKind(kind)->title;
    return InsertDic(dm, d);
}

// Takes a query that is prepared but not yet open, runs it and collects the codes. Sorting makes
// the comparison independent of the row order, while repeated codes stay visible. The query is
// left open, and search() goes on to ask it for its fields.
QList<int> codesOf(TQuery &q)
{
    QList<int> codes;
    q.open();
    for (q.first(); !q.eof(); q.next())
        codes << int(q.asInteger(QStringLiteral("PersonalCode")));
    std::sort(codes.begin(), codes.end());
    return codes;
}

// A table name cannot be bound as a parameter, so it is put into the SQL text; callers pass
// literals.
int count(TDM &dm, const QString &table)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace

// Qt Test runs the private slots, and a slot with a `_data` partner runs once for every row of
// that partner. Tests that need the database create their own TestHome, so no test relies on rows
// left by another and they can be run singly or in any order.
class TestPersonnelCore : public QObject {
    Q_OBJECT

private slots:
    // The rule is the highest code plus one: 3 and 7 give 8, not the free 4, and an empty table
    // starts at 1.
    void suggestedCode_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("suggested");
        QTest::newRow("empty table") << QList<int>{} << 1;
        QTest::newRow("3 and 7, gaps not reused") << QList<int>{3, 7} << 8;
        QTest::newRow("one person") << QList<int>{41} << 42;
    }
    // The codes are inserted as real persons, because SuggestPersonalCode takes nothing but the
    // database and has to find the highest code there.
    void suggestedCode()
    {
        QFETCH(QList<int>, codes);
        QFETCH(int, suggested);
        TestHome home;
        for (int code : codes)
            addPerson(home.dm(), code, QStringLiteral("n"), QStringLiteral("l"));
        QCOMPARE(SuggestPersonalCode(home.dm()), suggested);
    }

    // The texts go in as typed in the form. editCode is the code the edited person already holds,
    // 0 for a new one; message and field are the expected complaint and the input it belongs to.
    void validation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("editCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // A null string stands for "no message" and "no field". QString compares null and empty as
        // equal, so a check that passes may leave either.
        const QString ok;
        // Persons 5 and 6 exist.
        QTest::newRow("first name empty") << int(fmNew) << "" << "L" << "9" << 0 << MsgNameRequired << "Name";
        // With all three inputs empty, one complaint is expected, the one about the first name.
        // This fixes the order of the checks: a form that shows one message at a time starts at
        // the top.
        QTest::newRow("name first, then the rest") << int(fmNew) << "" << "" << "" << 0 << MsgNameRequired << "Name";
        QTest::newRow("last name empty") << int(fmNew) << "N" << "" << "9" << 0 << MsgLastNameRequired << "LastName";
        QTest::newRow("code empty") << int(fmNew) << "N" << "L" << "" << 0 << MsgCodeRequired << "PersonalCode";
        QTest::newRow("code 0") << int(fmNew) << "N" << "L" << "0" << 0 << MsgCodeRequired << "PersonalCode";
        // "00" has to be refused like "0", so comparing the text with "0" would not be enough; the
        // number behind the text counts.
        QTest::newRow("code 00") << int(fmNew) << "N" << "L" << "00" << 0 << MsgCodeRequired << "PersonalCode";
        QTest::newRow("new, free code") << int(fmNew) << "N" << "L" << "9" << 0 << ok << ok;
        QTest::newRow("new, taken code") << int(fmNew) << "N" << "L" << "5" << 0 << MsgCodeDuplicate << "PersonalCode";
        // Code 5 is in the table, but in the person's own row, so keeping it is no duplicate. In
        // the new-person row above, the same 5 is refused.
        QTest::newRow("edit, code unchanged") << int(fmEdit) << "N" << "L" << "5" << 5 << ok << ok;
        QTest::newRow("edit, changed to a free code") << int(fmEdit) << "N" << "L" << "9" << 5 << ok << ok;
        // Code 6 belongs to the second person, so moving person 5 onto it is refused just as for a
        // new person.
        QTest::newRow("edit, changed to another's code") << int(fmEdit) << "N" << "L" << "6" << 5 << MsgCodeDuplicate
                                                         << "PersonalCode";
    }
    // The mode travels through the data table as an int and is cast back to TFormMode for the
    // call. The codes in the table are fixed here to 5 and 6, which the rows of validation_data()
    // count on.
    void validation()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, lastName);
        QFETCH(QString, code);
        QFETCH(int, editCode);
        QFETCH(QString, message);
        QFETCH(QString, field);
        TestHome home;
        addPerson(home.dm(), 5, QStringLiteral("a"), QStringLiteral("b"));
        addPerson(home.dm(), 6, QStringLiteral("c"), QStringLiteral("d"));
        const TCheck check = PersonalValidation(home.dm(), TFormMode(mode), name, lastName, code, editCode);
        QCOMPARE(check.message, message);
        QCOMPARE(check.field, field);
    }

    void editUnchangedCodeHeldTwiceIsRefused()
    {
        // Two rows already share a code (an older file): keeping it is refused too. Such a
        // file keeps its code index without the one-row rule when it is brought up to date.
        TestHome home;
        // The index has to be replaced before the persons are added, otherwise the second row with
        // code 5 could not be inserted. The new index keeps the name and drops the uniqueness.
        home.dm().exec("DROP INDEX uxPersonalInfoCode");
        home.dm().exec("CREATE INDEX uxPersonalInfoCode ON PersonalInfo_tbl (PersonalCode)");
        addPerson(home.dm(), 5, QStringLiteral("a"), QStringLiteral("b"));
        addPerson(home.dm(), 5, QStringLiteral("c"), QStringLiteral("d"));
        // The same arguments pass in the row "edit, code unchanged", where a single row holds 5.
        // Here a second holder exists, so the unchanged code alone does not excuse the duplicate.
        const TCheck check = PersonalValidation(home.dm(), fmEdit, "N", "L", "5", 5);
        QCOMPARE(check.message, QStringLiteral("کد پرسنلی تکراری میباشد"));
    }

    // Follows one record through insert, load and edit. Several checks read the table with plain
    // SQL next to the loaded record, so a mistake made the same way in writing and reading cannot
    // hide.
    void insertLoadEditRoundTrip()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int unit = addDic(dm, dkUnit, QStringLiteral("واحد مالی"));
        TPersonalMaper m = person(12, QStringLiteral("علی"), QStringLiteral("رضایی"));
        m.Sex = QStringLiteral("  مرد ");
        m.NumberHealthCard = QStringLiteral(" 45 ");
        m.unt = QStringLiteral("واحد مالی");
        m.untID = unit;
        m.JobGroup = 100;
        m.YearsOld = 20;
        m.YearsNew = 3;
        // The sum 100 + 20 + 3 is filled in by hand here; the test then expects the stored total
        // to come back as given.
        m.TotalMozd = 123;
        m.BaseSalary = 5'000'000'000LL; // beyond 32 bits: kept whole
        // The length is passed explicitly because the data is binary: four bytes and the five
        // characters of " jpeg" make 9.
        m.Image = QByteArray("\xFF\xD8\xFF\xE0 jpeg", 9);
        // Replaces both halves of the date set by person(). A value of its own, 13700131 instead
        // of 14020512, shows that the birth date is not mixed up with one of the other date
        // columns.
        m.BirthDate = QStringLiteral("1370/01/31");
        m.intBirthDate = 13700131;
        const int id = InsertPersonal(dm, m);
        QVERIFY(id > 0);
        // Qry1 is shared through the TDM, so whoever uses it has to close it again. The check is
        // repeated at the end for a load that finds nobody.
        QCOMPARE(dm.Qry1().isOpen(), false);

        auto loaded = LoadPersonalInfo(dm, id);
        QVERIFY(loaded.has_value());
        QCOMPARE(loaded->PersonalCode, 12);
        QCOMPARE(loaded->Sex, QStringLiteral("مرد"));            // trimmed on load
        QCOMPARE(loaded->NumberHealthCard, QStringLiteral("45"));
        QCOMPARE(loaded->unt, QStringLiteral("واحد مالی"));
        QCOMPARE(loaded->untID, unit);
        QCOMPARE(loaded->TotalMozd, qint64(123));
        QCOMPARE(loaded->BaseSalary, qint64(5'000'000'000LL));
        QCOMPARE(loaded->Image, m.Image);
        QCOMPARE(loaded->intBirthDate, 13700131);
        QCOMPARE(dm.scalar("SELECT intBirthDate FROM PersonalInfo_tbl WHERE ID = ?", {id}).toInt(), 13700131);
        QCOMPARE(dm.scalar("SELECT TotalLeaveHour FROM PersonalInfo_tbl WHERE ID = ?", {id}).toString(),
                 QStringLiteral("00:00"));

        // An edit rewrites the columns, TotalLeaveHour and FormWageID included.
        dm.exec("UPDATE PersonalInfo_tbl SET TotalLeaveHour = '12:00', FormWageID = 7 WHERE ID = ?", {id});
        TPersonalMaper changed = *loaded;
        changed.LastName = QStringLiteral("احمدی");
        changed.TotalLeaveHour = TotalLeaveHourZero;
        changed.FormWageID = 0;
        EditPersonal(dm, changed);
        QCOMPARE(dm.scalar("SELECT LastName FROM PersonalInfo_tbl WHERE ID = ?", {id}).toString(),
                 QStringLiteral("احمدی"));
        QCOMPARE(dm.scalar("SELECT TotalLeaveHour FROM PersonalInfo_tbl WHERE ID = ?", {id}).toString(),
                 QStringLiteral("00:00"));
        QCOMPARE(dm.scalar("SELECT FormWageID FROM PersonalInfo_tbl WHERE ID = ?", {id}).toInt(), 0);
        // Still one row: the edit changed the existing person and did not add a second.
        QCOMPARE(count(dm, "PersonalInfo_tbl"), 1);

        // The table holds a single row, so this ID cannot exist. A missing person is reported as
        // an empty optional, and callers have to test it before use.
        QVERIFY(!LoadPersonalInfo(dm, id + 100).has_value());
        QCOMPARE(dm.Qry1().isOpen(), false);
    }

    // The inputs are the texts of the three boxes. An empty one adds 0 and does not spoil the sum:
    // 1000 + 0 + 30 = 1030.
    void totalMozd_data()
    {
        QTest::addColumn<QString>("jobGroup");
        QTest::addColumn<QString>("yearsOld");
        QTest::addColumn<QString>("yearsNew");
        QTest::addColumn<int>("total");
        QTest::newRow("all three") << "1000" << "200" << "30" << 1230;
        QTest::newRow("an empty box counts 0") << "1000" << "" << "30" << 1030;
        QTest::newRow("all empty") << "" << "" << "" << 0;
    }
    void totalMozd()
    {
        QFETCH(QString, jobGroup);
        QFETCH(QString, yearsOld);
        QFETCH(QString, yearsNew);
        QFETCH(int, total);
        QCOMPARE(TotalMozdOf(jobGroup, yearsOld, yearsNew), total);
    }

    // A complete date becomes a number by dropping the slashes. An incomplete one raises
    // EConvertError instead of giving 0 or a partial number, so callers have to be ready to catch
    // it.
    void dateBoxes()
    {
        QCOMPARE(DateTextToInt(QStringLiteral("1402/05/12")), 14020512);
        QVERIFY_THROWS_EXCEPTION(EConvertError, DateTextToInt(QStringLiteral("    /  /  ")));
        // One missing digit is enough for the error; the text is not taken as day 1.
        QVERIFY_THROWS_EXCEPTION(EConvertError, DateTextToInt(QStringLiteral("1402/05/1 ")));
    }

    // The flags say which conditions are ticked. Unit and employment type have no value column
    // because search() fills in unit A and type T for every row.
    void search_data()
    {
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byUnit");
        QTest::addColumn<bool>("byType");
        QTest::addColumn<bool>("byPost");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QList<int>>("codes");
        // 1 Ali Karimi (unit A, type T), 2 Reza Ali (unit B), 3 Alireza Ahmadi (unit A, post P)
        QTest::newRow("nothing ticked: all") << false << "" << false << false << false << "" << QList<int>{1, 2, 3};
        // "Ali" is the first name of person 1 and the last name of person 2. Person 3, Alireza,
        // merely begins with it and stays out, as the comparison is for equality.
        QTest::newRow("first or last name equal") << true << "Ali" << false << false << false << "" << QList<int>{1, 2};
        QTest::newRow("a beginning matches nobody") << true << "Al" << false << false << false << "" << QList<int>{};
        // Ticked conditions are joined by AND: the name gives 1 and 2, the unit gives 1 and 3, and
        // person 1 is in both.
        QTest::newRow("name and unit") << true << "Ali" << true << false << false << "" << QList<int>{1};
        QTest::newRow("unit alone") << false << "" << true << false << false << "" << QList<int>{1, 3};
        QTest::newRow("employment type") << false << "" << false << true << false << "" << QList<int>{1};
        QTest::newRow("post") << false << "" << false << false << true << "P" << QList<int>{3};
        // Spliced into the SQL, the quote would end the string and the OR part would be true for
        // everyone, returning all three persons. As a bound value it is just a name nobody has.
        QTest::newRow("text is bound, not spliced") << true << "x' OR '1'='1" << false << false << false << ""
                                                    << QList<int>{};
    }
    void search()
    {
        QFETCH(bool, byName);
        QFETCH(QString, name);
        QFETCH(bool, byUnit);
        QFETCH(bool, byType);
        QFETCH(bool, byPost);
        QFETCH(QString, post);
        QFETCH(QList<int>, codes);
        TestHome home;
        TDM &dm = home.dm();
        const int unitA = addDic(dm, dkUnit, "A");
        const int unitB = addDic(dm, dkUnit, "B");
        const int typeT = addDic(dm, dkEmploymentType, "T");
        addPerson(dm, 1, "Ali", "Karimi", unitA, typeT);
        addPerson(dm, 2, "Reza", "Ali", unitB);
        addPerson(dm, 3, "Alireza", "Ahmadi", unitA, 0, "P");

        // Unit and type are filled in even when their flag is off. The row "nothing ticked"
        // thereby proves that the flag switches a condition on, not the presence of a value.
        TPersonalFilter filter;
        filter.byName = byName;
        filter.name = name;
        filter.byUnit = byUnit;
        filter.unitId = unitA;
        filter.byEmploymentType = byType;
        filter.employmentTypeId = typeT;
        filter.byPost = byPost;
        filter.post = post;
        TQuery q(dm);
        PreparePersonalSearch(q, filter);
        QCOMPARE(codesOf(q), codes);
        // The list never carries the photos.
        QVERIFY(!q.hasField(QStringLiteral("Image")));
        // The ID has to be among the columns because LoadPersonalInfo finds a record by it, not by
        // the personnel code.
        QVERIFY(q.hasField(QStringLiteral("ID")));
    }

    // Deleting a person removes the personnel row and nothing else. Attendance, leave and
    // attachments keep their rows under the code, so a cascade or a clean-up added to
    // DeletePersonal would fail here.
    void deleteLeavesOtherTables()
    {
        TestHome home;
        TDM &dm = home.dm();
        addPerson(dm, 7, "A", "B");
        addPerson(dm, 8, "C", "D");
        dm.exec("INSERT INTO Attendance_tbl (PersonalCode, Date, intDate) VALUES (7, '1402/01/01', 14020101)");
        dm.exec("INSERT INTO Leave_tbl (PersonalCode) VALUES (7)");
        TAttachmentMaper a;
        a.PersonalCode = 7;
        a.Title = "t";
        InsertAttachment(dm, a);

        DeletePersonal(dm, 7);
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM PersonalInfo_tbl WHERE PersonalCode = 7").toInt(), 0);
        // Person 8 shows that the delete is limited to the given code.
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM PersonalInfo_tbl WHERE PersonalCode = 8").toInt(), 1);
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM Attendance_tbl WHERE PersonalCode = 7").toInt(), 1);
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM Leave_tbl WHERE PersonalCode = 7").toInt(), 1);
        // The attachment table keeps the person's code in a column called CustomerCode; the
        // record's PersonalCode ends up there.
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM Attachment WHERE CustomerCode = 7").toInt(), 1);
    }

    // Two persons get one attachment each, so every list, edit and delete can be checked for
    // leaving the other person's row alone.
    void attachmentsPerPerson()
    {
        TestHome home;
        TDM &dm = home.dm();
        QCOMPARE(AttachmentValidation(QString()).message, QStringLiteral("لطفا عنوان ضمیمه را مشخص نمایید"));
        QVERIFY(AttachmentValidation(QStringLiteral("x")).passed());

        TAttachmentMaper a{7, QStringLiteral("قرارداد"), QStringLiteral("صفحه اول"), QByteArray("\xFF\xD8\xFF\x01", 4)};
        const int first = InsertAttachment(dm, a);
        TAttachmentMaper b{8, QStringLiteral("شناسنامه"), QString(), QByteArray()};
        const int other = InsertAttachment(dm, b);

        TQuery list(dm);
        list.setSql(AttachmentListSql(7));
        list.open();
        QCOMPARE(list.recordCount(), 1);
        QCOMPARE(list.asString("Title"), QStringLiteral("قرارداد"));
        QCOMPARE(AttachmentImage(dm, first), a.Image);
        QVERIFY(AttachmentImage(dm, other).isEmpty());
        // AttachmentImage gives an empty array for the attachment without a picture; asking the
        // table as well shows that NULL is stored and not a blob of length zero.
        QVERIFY(dm.scalar("SELECT Image IS NULL FROM Attachment WHERE AttachmentID = ?", {other}).toBool());

        a.Title = QStringLiteral("قرارداد جدید");
        // Clearing the image before the edit checks that an empty one removes the stored picture
        // instead of keeping it. The comparison with a.Image above has to come before this line.
        a.Image.clear();
        EditAttachment(dm, first, a);
        QCOMPARE(dm.scalar("SELECT Title FROM Attachment WHERE AttachmentID = ?", {first}).toString(), a.Title);
        QVERIFY(AttachmentImage(dm, first).isEmpty());
        QCOMPARE(dm.scalar("SELECT CustomerCode FROM Attachment WHERE AttachmentID = ?", {first}).toInt(), 7);

        DeleteAttachment(dm, first);
        QCOMPARE(count(dm, "Attachment"), 1);
        // No WHERE is needed: one row is left, and it must be the one of person 8.
        QCOMPARE(dm.scalar("SELECT CustomerCode FROM Attachment").toInt(), 8);
    }

    // Goes through the reference lists: the name check, equal names, listing by kind, edit and
    // delete by ID, and the table of kinds.
    void referenceLists()
    {
        TestHome home;
        TDM &dm = home.dm();
        QCOMPARE(ValidationDic(QString()).message, QStringLiteral("لطفا عنوان مورد نظر را وارد کنید"));
        QVERIFY(ValidationDic(QStringLiteral("   ")).passed());   // only an empty name is refused

        // This entry and its namesake differ in their ID alone. Edit and delete work by ID, so the
        // namesake must survive both.
        const int bank = addDic(dm, dkBank, QStringLiteral("ملت"));
        addDic(dm, dkBank, QStringLiteral("ملت"));                  // names need not be unique
        addDic(dm, dkUnit, QStringLiteral("فروش"));
        TQuery q(dm);
        q.setSql(DicListSql(dkBank));
        q.open();
        QCOMPARE(q.recordCount(), 2);
        for (q.first(); !q.eof(); q.next()) {
            QCOMPARE(q.asInteger("Parent"), qint64(dkBank));
            QCOMPARE(q.asString("Title"), DicTitleBank);
        }

        TDicMaper edit{bank, QStringLiteral("1"), QStringLiteral("تجارت"), DicTitleBank, QStringLiteral("شعبه")};
        EditDic(dm, bank, edit);
        QCOMPARE(dm.scalar("SELECT Comment FROM Dic_tbl WHERE ID = ?", {bank}).toString(), QStringLiteral("تجارت"));
        // Desc is an SQL keyword, so the column name has to stand in brackets.
        QCOMPARE(dm.scalar("SELECT [Desc] FROM Dic_tbl WHERE ID = ?", {bank}).toString(), QStringLiteral("شعبه"));
        DeleteDic(dm, bank);
        // Three entries were added and one deleted; the second bank with the same name and the
        // unit remain.
        QCOMPARE(count(dm, "Dic_tbl"), 2);

        // The six kinds with their window numbers.
        QCOMPARE(DicKinds().size(), 6);
        QCOMPARE(FindDicKind(dkInsurance)->formId, 9);
        QCOMPARE(FindDicKind(dkUnit)->formId, 21);
        QCOMPARE(FindDicKind(dkFieldOfStudy)->label, DicLabelFieldOfStudy);
        // An unknown number gives null and no default kind, so a kind taken from elsewhere has to
        // be tested before it is dereferenced.
        QVERIFY(!FindDicKind(7));
    }

    // A person's row holds the unit twice, as a name and as an ID. Renaming the entry changes the
    // list alone, so the person keeps the old name next to an ID that still leads to the renamed
    // entry.
    void renamedReferenceKeepsOldName()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int unit = addDic(dm, dkUnit, QStringLiteral("قدیم"));
        TPersonalMaper m = person(3, "A", "B");
        m.unt = QStringLiteral("قدیم");
        m.untID = unit;
        const int id = InsertPersonal(dm, m);
        EditDic(dm, unit, TDicMaper{unit, "6", QStringLiteral("جدید"), DicTitleUnit, QString()});
        const auto loaded = LoadPersonalInfo(dm, id);
        QCOMPARE(loaded->unt, QStringLiteral("قدیم"));
        QCOMPARE(loaded->untID, unit);
    }

    // The titles are expected in the order the entries were inserted, and QCOMPARE on lists minds
    // the order.
    void phoneBookSearches_data()
    {
        QTest::addColumn<int>("box");   // 0 name, 1 telephone
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("titles");
        // "Amina" holds a small "mina", so finding it with "Mina" shows that the search ignores
        // case and looks inside the title, not just at its beginning.
        QTest::newRow("name contains") << 0 << "Mina" << QStringList{"Mina Ahmadi", "Amina"};
        QTest::newRow("name empty lists all") << 0 << "" << QStringList{"Mina Ahmadi", "Amina", "Office 50%"};
        // The 12 comes from 0912-000, a mobile number, for the first entry and from 8812, a
        // telephone number, for the second. The third has 777 and 0935 and stays out.
        QTest::newRow("12 in mobile or telephone") << 1 << "12" << QStringList{"Mina Ahmadi", "Amina"};
        QTest::newRow("telephone only") << 1 << "777" << QStringList{"Office 50%"};
        QTest::newRow("percent taken literally") << 0 << "50%" << QStringList{"Office 50%"};
        // As an SQL wildcard the underscore would stand for one character of any kind and match
        // all three titles. Taken literally it matches none.
        QTest::newRow("underscore taken literally") << 0 << "_" << QStringList{};
    }
    void phoneBookSearches()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QStringList, titles);
        TestHome home;
        TDM &dm = home.dm();
        InsertPhoneBook(dm, {"Mina Ahmadi", "", "021-555", "0912-000", "", "", "", ""});
        InsertPhoneBook(dm, {"Amina", "", "8812", "", "", "", "", ""});
        InsertPhoneBook(dm, {"Office 50%", "", "777", "0935", "", "", "", ""});
        TQuery q(dm);
        if (box == 0)
            PreparePhoneBookSearchByName(q, text);
        else
            PreparePhoneBookSearchByTell(q, text);
        q.open();
        QStringList found;
        for (q.first(); !q.eof(); q.next())
            found << q.asString("Title");
        QCOMPARE(found, titles);
    }

    void phoneBookWrites()
    {
        TestHome home;
        TDM &dm = home.dm();
        QCOMPARE(PhoneBookValidation(QString()).message, QStringLiteral("لطفا تلفن مورد نظر را وارد کنید"));
        QCOMPARE(PhoneBookValidation(QString()).field, QStringLiteral("Tell"));
        const int id = InsertPhoneBook(dm, {"A", "Co", "123", "0912", "fax", "addr", "site", "mail"});
        QCOMPARE(dm.scalar("SELECT Email FROM PhoneBook_tbl WHERE PhoneBookID = ?", {id}).toString(), "mail");
        EditPhoneBook(dm, id, {"B", "", "456", "", "", "", "", ""});
        // In SQL, joining a NULL makes the whole result NULL. Getting "B/456/" therefore also
        // proves that the cleared e-mail is stored as an empty text and not as NULL.
        QCOMPARE(dm.scalar("SELECT Title || '/' || Tell || '/' || Email FROM PhoneBook_tbl").toString(), "B/456/");
        DeletePhoneBook(dm, id);
        QCOMPARE(count(dm, "PhoneBook_tbl"), 0);
    }
};

// Supplies main() with an application object that needs no display. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPersonnelCore)
#include "tst_personnelcore.moc"
