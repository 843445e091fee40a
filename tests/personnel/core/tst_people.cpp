// What the personnel records give the other subsystems: people in code order, one person, the
// card beside a record, the people a period and shift names, the pay figures' walk, the join
// text the lists of other subsystems use, and rows written column by column.
#include "personnel/core/People.h"
#include "support/TestHome.h"

#include <QtTest>

namespace {

void addPerson(TDM &dm, qint64 code, const QVariant &name, const QVariant &lastName, int period = 0, int shift = 0)
{
    InsertPersonColumns(dm, {{QStringLiteral("PersonalCode"), code},
                             {QStringLiteral("Name"), name},
                             {QStringLiteral("LastName"), lastName},
                             {QStringLiteral("WorkingTimeID"), period},
                             {QStringLiteral("WorkingShiftID"), shift},
                             {QStringLiteral("NationalCode"), QStringLiteral("00%1").arg(code)},
                             {QStringLiteral("BaseSalary"), code * 1000}});
}

} // namespace

class TestPeople : public QObject {
    Q_OBJECT

private slots:
    void peopleInCodeOrder()
    {
        TestHome h;
        addPerson(h.dm(), 30, QStringLiteral("رضا"), QStringLiteral("محمدی"), 1, 2);
        addPerson(h.dm(), 7, QStringLiteral("سارا"), QVariant(), 1, 3);
        addPerson(h.dm(), 12, QStringLiteral(" علی "), QStringLiteral("محمدی"));
        QCOMPARE(CountPeople(h.dm()), qint64(3));

        const QVector<TPerson> people = ListPeople(h.dm());
        QCOMPARE(people.size(), 3);
        QCOMPARE(people[0].PersonalCode, qint64(7));
        QCOMPARE(people[1].PersonalCode, qint64(12));
        QCOMPARE(people[2].PersonalCode, qint64(30));
        // A missing last name reads empty, and names are trimmed in the full name.
        QCOMPARE(people[0].fullName(), QStringLiteral("سارا"));
        QCOMPARE(people[1].fullName(), QStringLiteral("علی محمدی"));
        QCOMPARE(people[2].WorkingTimeID, 1);
        QCOMPARE(people[2].WorkingShiftID, 2);

        QVERIFY(PersonExists(h.dm(), 12));
        QVERIFY(!PersonExists(h.dm(), 13));
        QVERIFY(!PersonOf(h.dm(), 13).has_value());
        QCOMPARE(PersonOf(h.dm(), 30)->LastName, QStringLiteral("محمدی"));
        QCOMPARE(PeopleAssignedTo(h.dm(), 1, 2), QSet<qint64>{30});
        QCOMPARE(PeopleAssignedTo(h.dm(), 1, 3), QSet<qint64>{7});
        QVERIFY(PeopleAssignedTo(h.dm(), 2, 2).isEmpty());
    }

    void cardAndFigures()
    {
        TestHome h;
        addPerson(h.dm(), 5, QStringLiteral("نرگس"), QStringLiteral("کاظمی"));
        addPerson(h.dm(), 6, QStringLiteral("حسن"), QStringLiteral("نوری"));

        const TPersonCard card = PersonCardOf(h.dm(), 5);
        QVERIFY(card.found);
        QCOMPARE(card.LastName, QStringLiteral("کاظمی"));
        QCOMPARE(card.NationalCode, QStringLiteral("005"));
        QVERIFY(card.Image.isEmpty());
        QVERIFY(!PersonCardOf(h.dm(), 99).found);
        QVERIFY(!PersonCardOf(h.dm(), 0).found);

        // One read for many people; codes without a person are left out.
        QHash<qint64, qint64> salaries;
        ForEachPersonalRow(h.dm(), {5, 6, 99}, {QStringLiteral("BaseSalary")}, [&](const TRow &row) {
            salaries.insert(row.asInteger(QStringLiteral("PersonalCode")), row.asInteger(QStringLiteral("BaseSalary")));
        });
        QCOMPARE(salaries, (QHash<qint64, qint64>{{5, 5000}, {6, 6000}}));
        bool called = false;
        ForEachPersonalRow(h.dm(), {}, {QStringLiteral("BaseSalary")}, [&](const TRow &) { called = true; });
        QVERIFY(!called);
    }

    // The join keeps rows without a person (left) or drops them (inner), and the condition
    // narrows what it joins.
    void joinForLists_data()
    {
        QTest::addColumn<bool>("inner");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("left") << false << QString() << QStringList{QStringLiteral("نرگس"), QString()};
        QTest::newRow("inner") << true << QString() << QStringList{QStringLiteral("نرگس")};
        QTest::newRow("left, condition false") << false << QStringLiteral("1 = 0") << QStringList{QString(), QString()};
    }
    void joinForLists()
    {
        QFETCH(bool, inner);
        QFETCH(QString, condition);
        QFETCH(QStringList, names);
        TestHome h;
        addPerson(h.dm(), 5, QStringLiteral("نرگس"), QStringLiteral("کاظمی"));
        // A table of codes stands for another subsystem's rows.
        h.dm().exec(QStringLiteral("CREATE TABLE OtherRows (PersonalCode INTEGER)"));
        h.dm().exec(QStringLiteral("INSERT INTO OtherRows (PersonalCode) VALUES (5)"));
        h.dm().exec(QStringLiteral("INSERT INTO OtherRows (PersonalCode) VALUES (8)"));
        TQuery q(h.dm());
        q.setSql(QStringLiteral("SELECT W.PersonalCode, P.Name FROM OtherRows W")
                 + JoinPerson(QStringLiteral("P"), QStringLiteral("W.PersonalCode"), condition, inner)
                 + QStringLiteral(" ORDER BY W.PersonalCode"));
        q.open();
        QStringList seen;
        for (q.first(); !q.eof(); q.next())
            seen << q.asString(QStringLiteral("Name"));
        QCOMPARE(seen, names);

        q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM ") + PeopleAs(QStringLiteral("P")));
        q.open();
        QCOMPARE(q.asInteger(QStringLiteral("N")), qint64(1));
    }
};

QTEST_GUILESS_MAIN(TestPeople)
#include "tst_people.moc"
