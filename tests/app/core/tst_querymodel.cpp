// The grid models over a TQuery: the column table, display formats, reading without moving
// the window's cursor, refresh after the query is re-run, the Persian-aware search and the
// column sort.
#include "app/core/QueryTableModel.h"
#include "support/TestBackend.h"
#include "support/TestHome.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// Each case builds the same stack by hand: rows in a real table, a TQuery over them, a TQueryModel
// over the query and, where search or sort is tested, a TQueryFilterModel over that model. Control
// runs from the top down, and results are read back as shown text or as record numbers. Models do
// not follow the database by themselves: a change needs the query run again and then refresh() on
// the model. Paged queries are mostly judged against an unpaged query with the same SQL. This
// declaration lets a TColumnKind travel in a QVariant, which the data table of formats() needs.
Q_DECLARE_METATYPE(TColumnKind)

namespace {

// A table of our own so the tests do not depend on any subject's columns.
void makeTable(TDM &dm)
{
    // ID numbers the rows in the order they are inserted, so with ORDER BY ID the first row below
    // is record 1 and the fifth is record 5. Tests write those numbers out.
    dm.exec("CREATE TABLE GridRows (" + TestBackend::autoNumberColumn("ID") + ", Code INTEGER, Name VARCHAR(255), "
            "Salary DOUBLE PRECISION, BirthDate VARCHAR(255), intBirthDate INTEGER, Active BOOLEAN, Note VARCHAR(255))");
    // The cases depend on these exact values: "123" is both in the Persian digits of row 4 and in
    // the salary 1234567 of row 3, and row 5 is the one with nulls. Changing a value here means
    // checking the expected record numbers in search_data() and findRow_data().
    const QVariantList rows[] = {
        {101, QStringLiteral("علی رضایی"), 15000000, QStringLiteral("1360/01/05"), 13600105, 1, QStringLiteral("secret")},
        // Arabic yeh and kaf, as text pasted from elsewhere often has them.
        {102, QStringLiteral("علي كريمي"), 2500000, QStringLiteral("1365/11/20"), 13651120, 0, QStringLiteral("x")},
        {103, QStringLiteral("Sara Kim"), 1234567, QStringLiteral("1370/02/01"), 13700201, 1, QStringLiteral("y")},
        {104, QStringLiteral("مریم ۱۲۳"), 900.5, QStringLiteral("1358/12/29"), 13581229, 0, QStringLiteral("z")},
        {205, QStringLiteral("رضا"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    // The values are bound by position, so a row must keep its seven entries in the order of the
    // column list.
    for (const QVariantList &r : rows)
        dm.exec("INSERT INTO GridRows (Code, Name, Salary, BirthDate, intBirthDate, Active, Note) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)", r);
}

// The position in this list is the column number the tests use: 0 ID, 1 Code, 2 Name, 3 Salary, 4
// BirthDate, 5 Active. Note and intBirthDate are left out, which columnTable() and
// readEverything() rely on for reading a field that has no column.
TGridColumns gridColumns()
{
    return {
        TGridColumn::hidden(QStringLiteral("ID")),
        {QStringLiteral("Code"), QStringLiteral("کد"), TColumnKind::Integer},
        {QStringLiteral("Name"), QStringLiteral("نام"), TColumnKind::Text},
        {QStringLiteral("Salary"), QStringLiteral("حقوق"), TColumnKind::Money},
        {QStringLiteral("BirthDate"), QStringLiteral("تاریخ تولد"), TColumnKind::Date},
        {QStringLiteral("Active"), QStringLiteral("فعال"), TColumnKind::YesNo},
    };
}

// A snapshot of where a query stands. The two flags are compared along with the row number, so a
// read that puts the row back but loses a flag still counts as a moved cursor.
struct Cursor {
    int recNo;
    bool bof;
    bool eof;
    bool operator==(const Cursor &o) const { return recNo == o.recNo && bof == o.bof && eof == o.eof; }
};

Cursor cursorOf(const TQuery &q) { return {q.recNo(), q.bof(), q.eof()}; }

// Every cell of every role a view asks for, plus the bulk passes.
void readEverything(const TQueryModel &model)
{
    // The values are thrown away; what counts is the effect of the reads on the query underneath.
    for (int r = 0; r < model.rowCount(); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            for (int role : {int(Qt::DisplayRole), int(TQueryModel::ExportRole), int(TQueryModel::RawValueRole)})
                model.index(r, c).data(role);
    // Note is not among gridColumns(), so this reads a field by name that no column covers.
    model.value(0, QStringLiteral("Note"));
    // Code 205 is in the last row of the full table, so the lookup has to get past the rows before
    // it. In the one-row query of readingKeepsTheCursor() it finds nothing, which must leave the
    // cursor alone too.
    model.findRow(QStringLiteral("Code"), 205);
}

// Gives the query's record numbers, counted from 1, in the order the proxy shows them. Comparing
// the list therefore checks both which rows pass and how they are ordered.
QList<int> shownRecNos(const TQueryFilterModel &proxy)
{
    QList<int> out;
    for (int r = 0; r < proxy.rowCount(); ++r)
        out << proxy.recNoAt(r);
    return out;
}

// `rows` rows of GridRows: codes 1..rows, names that repeat with Persian letters out of code
// point order, salaries that repeat (ties), every seventh name written with Arabic yeh.
void fillManyRows(TDM &dm, int rows)
{
    // The name is picked by i % 7, so row 1 gets the second entry and row 7 the first.
    // exportWalksTheQuery_data() computes its row count from the position of an entry, so the
    // order and the number of entries matter.
    const QStringList first = {"پروین", "بهرام", "گلی", "تینا", "لاله", "ژاله", "چنگیز"};
    // One transaction holds all the inserts, so that hundreds of rows are not committed one at a
    // time.
    dm.transaction([&] {
        for (int i = 1; i <= rows; ++i) {
            // The number after the name is i % 13: row 14 takes entry 0 and the number 1.
            QString name = first.at(i % first.size()) + QStringLiteral(" %1").arg(i % 13);
            // The rows divisible by 7 are the ones that got entry 0, so that name is stored with
            // the Arabic yeh throughout, while the other name with a yeh keeps the Persian one.
            if (i % 7 == 0)
                name.replace(QChar(0x06CC), QChar(0x064A));
            // The salary is ((i * 37) % 101) * 1000: row 1 gets 37000, row 101 gets 0 and row 102
            // gets 37000 again. Equal salaries thus come back every 101 rows and give the sort its
            // ties.
            dm.exec("INSERT INTO GridRows (Code, Name, Salary) VALUES (?, ?, ?)", {i, name, (i * 37) % 101 * 1000});
        }
    });
}

// Rows that tell the database's search and sort from the models' in memory: Persian letters
// out of code-point order, the same name with Arabic and with Persian yeh and kaf, three kinds
// of digits, letter case, ties, empty and null values.
void makeShapeTable(TDM &dm)
{
    // Bonus is a whole-number column shown as money, next to Salary, which is money stored as a
    // floating-point number. The two storage types let the tests compare money sorting and
    // searching over both.
    dm.exec("CREATE TABLE ShapeRows (" + TestBackend::autoNumberColumn("ID") + ", Code INTEGER, Name VARCHAR(255), "
            "Salary DOUBLE PRECISION, BirthDate VARCHAR(255), intBirthDate INTEGER, Active BOOLEAN, Bonus BIGINT)");
    // A default QVariant is bound as SQL NULL, which differs from the empty string in row 116.
    const QVariant null;
    // Codes run from 101 to 118 in insertion order, so a code identifies a row and also tells its
    // place in the query's own order. Rows 108 and 109 have the same name in two spellings with
    // the same salary and date, so the order between them rests on how ties are broken.
    const QVariantList rows[] = {
        {101, "لاله", 300, "1360/01/05", 13600105, 1, 1500000},
        {102, "پروین", null, "1365/11/20", 13651120, 0, -2500},
        {103, "بهرام", 2000000, null, null, null, 0},
        {104, "گلی", 45, "1358/12/29", 13581229, 1, null},
        {105, "تینا", 1000, "1360/01/05", 13600105, 0, 999},
        {106, "Zahra", 300.5, "1371/07/01", 13710701, 1, 1234567},
        {107, "aziz", -10, "1371/07/01", 13710701, 0, -1000000},
        {108, "علي كريمي", 1234567, "1362/02/02", 13620202, 1, 2500},
        {109, "علی کریمی", 1234567, "1362/02/02", 13620202, 1, 7},
        {110, "رضا ۱۲", 300, "1359/03/03", 13590303, 0, null},
        {111, "رضا 9", null, "1359/03/03", 13590303, null, 12},
        {112, "رضا ٣", 0, "1368/10/10", 13681010, 1, 300},
        {113, "ALI", 15.25, "1370/02/01", 13700201, 0, 15},
        {114, "ali", 15.25, "1370/02/01", 13700201, 1, 15},
        {115, null, 7, "1366/06/06", 13660606, 0, null},
        {116, "", 8, "", null, 1, -7},
        {117, "مریم ۱۲۳", 900.5, "1364/04/04", 13640404, 0, 123},
        {118, "كاظم", 1500000, "1367/05/05", 13670505, 1, 1500000},
    };
    for (const QVariantList &r : rows)
        dm.exec("INSERT INTO ShapeRows (Code, Name, Salary, BirthDate, intBirthDate, Active, Bonus) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)", r);
}

// Column numbers are 1 Code, 2 Name, 3 Salary as money, 4 Salary as a number, 5 the text date, 6
// the integer date, 7 Active, 8 Bonus. Salary is listed twice, so a lookup by field name cannot
// tell columns 3 and 4 apart and the tests use numbers. The labels in
// databaseSortAndSearchMatchMemory_data() follow this order.
TGridColumns shapeColumns()
{
    return {
        TGridColumn::hidden(QStringLiteral("ID")),
        {QStringLiteral("Code"), QStringLiteral("کد"), TColumnKind::Integer},
        {QStringLiteral("Name"), QStringLiteral("نام"), TColumnKind::Text},
        {QStringLiteral("Salary"), QStringLiteral("حقوق"), TColumnKind::Money},
        {QStringLiteral("Salary"), QStringLiteral("نرخ"), TColumnKind::Number},
        {QStringLiteral("BirthDate"), QStringLiteral("تاریخ تولد"), TColumnKind::Date},
        {QStringLiteral("intBirthDate"), QStringLiteral("تاریخ"), TColumnKind::Date},
        {QStringLiteral("Active"), QStringLiteral("فعال"), TColumnKind::YesNo},
        {QStringLiteral("Bonus"), QStringLiteral("پاداش"), TColumnKind::Money},
    };
}

// Reads the display text from the top row down, so the result shows the formatting as well as the
// order.
QStringList shownColumn(const TQueryFilterModel &proxy, int column)
{
    QStringList out;
    for (int r = 0; r < proxy.rowCount(); ++r)
        out << proxy.index(r, column).data().toString();
    return out;
}

} // namespace

// The private slots are the test cases, and Qt Test runs them in the order they are declared. A
// slot named with _data fills the table for the slot of the same name without it, which then runs
// once per row and picks up its values with QFETCH.
class TestQueryModel : public QObject {
    Q_OBJECT

    // The rows of makeTable for the cases that only read them; cases that change rows make
    // their own home.
    std::unique_ptr<TestHome> m_shared;

private Q_SLOTS:
    // Runs once before the cases. Both tables go into the one shared home, so a case that changed
    // rows there would change what later cases see.
    void initTestCase()
    {
        m_shared = std::make_unique<TestHome>();
        makeTable(m_shared->dm());
        makeShapeTable(m_shared->dm());
    }

    // Drops the shared home once the last case is done, instead of keeping it until the test
    // object is destroyed.
    void cleanupTestCase() { m_shared.reset(); }

    void columnTable()
    {
        // The query is declared first, then the model over it, then the tester. They are destroyed
        // in the reverse order, so nothing outlives what it refers to.
        TQuery q(m_shared->dm());
        q.setSql("SELECT * FROM GridRows ORDER BY ID");
        q.open();
        TQueryModel model(q);
        // Attached before setColumns(), so the signals of the column change are checked as well.
        QAbstractItemModelTester tester(&model);
        // A column whose field the query lacks is kept, not dropped. That makes seven columns out
        // of the six in gridColumns().
        model.setColumns(gridColumns() << TGridColumn{QStringLiteral("NoSuchField"), QStringLiteral("?")});

        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.columnCount(), 7); // listed columns only, hidden key included
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("نام"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID")); // no title: the field
        // Column 6, the one without a matching field, still counts as visible; column 0 is missing
        // because it was listed as hidden.
        QCOMPARE(model.visibleColumns(), (QList<int>{1, 2, 3, 4, 5, 6}));
        QVERIFY(!model.isColumnVisible(0));
        QCOMPARE(model.columnOf(QStringLiteral("note")), -1); // not listed: not a column
        QCOMPARE(model.columnOf(QStringLiteral("salary")), 3);

        // Hidden and unlisted fields stay readable, by any case of their name.
        QCOMPARE(model.value(1, QStringLiteral("id")).toInt(), 2);
        QCOMPARE(model.value(0, QStringLiteral("Note")).toString(), QStringLiteral("secret"));
        // Row 9 is beyond the five rows. A row out of range gives an invalid QVariant, as does the
        // unknown field below.
        QVERIFY(!model.value(9, QStringLiteral("Note")).isValid());
        QVERIFY(!model.value(0, QStringLiteral("Nothing")).isValid());

        // A row as the grid shows it.
        QStringList shown;
        // Starts at 1 to pass over the hidden ID. The last of the six texts is empty because
        // NoSuchField has no value to show.
        for (int c = 1; c < model.columnCount(); ++c)
            shown << model.index(0, c).data().toString();
        QCOMPARE(shown, (QStringList{"101", "علی رضایی", "15,000,000", "1360/01/05", "\u2713", ""}));
        QCOMPARE(model.index(4, 3).data().toString(), QString()); // null money
        // Model rows count from 0 and record numbers from 1, so row 2 is record 3.
        QCOMPARE(model.index(2, 4).data(TQueryModel::RecNoRole).toInt(), 3);

        // What a spreadsheet gets: numbers as numbers, Yes/No as bool, empty as nothing.
        QCOMPARE(model.index(0, 3).data(TQueryModel::ExportRole), QVariant(qlonglong(15000000)));
        // A salary with a fraction is exported as a double, while the whole 15000000 above comes
        // out as an integer, though both are stored in the same floating-point column.
        QCOMPARE(model.index(3, 3).data(TQueryModel::ExportRole), QVariant(900.5));
        QCOMPARE(model.index(0, 5).data(TQueryModel::ExportRole), QVariant(true));
        // A stored 0 is exported as false, although the grid shows it as an empty cell. An export
        // can therefore tell No from a value that is missing.
        QCOMPARE(model.index(1, 5).data(TQueryModel::ExportRole), QVariant(false));
        QCOMPARE(model.index(0, 2).data(TQueryModel::ExportRole), QVariant(QStringLiteral("علی رضایی")));
        QVERIFY(!model.index(4, 3).data(TQueryModel::ExportRole).isValid());

        // Alignment by kind: text at the leading edge, numbers at the trailing edge.
        QCOMPARE(Qt::Alignment(model.index(0, 2).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                 Qt::Alignment(Qt::AlignLeading));
        // The mask drops a possible vertical flag, so just the horizontal side is compared.
        QCOMPARE(Qt::Alignment(model.index(0, 3).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                 Qt::Alignment(Qt::AlignTrailing));

        // With an empty table every field of the query is a column.
        model.setColumns({});
        QCOMPARE(model.columnCount(), q.fieldNames().size());
        // (the server folds the names of a table outside the schema to lower case)
        QCOMPARE(model.headerData(7, Qt::Horizontal).toString().toLower(), QStringLiteral("note"));
    }

    // Pairs a raw value and a column kind with the text the grid must show. The same kind gets
    // values of several types, since a field may come back as a number or as text.
    void formats_data()
    {
        QTest::addColumn<TColumnKind>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("money") << TColumnKind::Money << QVariant(qlonglong(1234567)) << "1,234,567";
        QTest::newRow("money small") << TColumnKind::Money << QVariant(999) << "999";
        // The sign stays in front of the grouped digits, and the fraction is kept without being
        // padded to two places.
        QTest::newRow("money negative with cents") << TColumnKind::Money << QVariant(-1500.5) << "-1,500.5";
        // The whole part is zero here, so the minus sign cannot be taken from it.
        QTest::newRow("money under one") << TColumnKind::Money << QVariant(-0.25) << "-0.25";
        // Text that reads as a number is trimmed and grouped like one, while text that does not,
        // as in the next row, is shown as it stands instead of as zero.
        QTest::newRow("money as text") << TColumnKind::Money << QVariant(QStringLiteral(" 2500000 ")) << "2,500,000";
        QTest::newRow("money not a number") << TColumnKind::Money << QVariant(QStringLiteral("ندارد")) << "ندارد";
        QTest::newRow("money null") << TColumnKind::Money << QVariant() << "";
        QTest::newRow("integer from double") << TColumnKind::Integer << QVariant(42.0) << "42";
        // Integer text is passed through unchanged: reading it as a number would turn "007" into
        // "7".
        QTest::newRow("integer text keeps zeros") << TColumnKind::Integer << QVariant(QStringLiteral("007")) << "007";
        // A plain number is rounded to two decimals and, unlike money, gets no thousands
        // separators.
        QTest::newRow("number two decimals") << TColumnKind::Number << QVariant(1234.567) << "1234.57";
        QTest::newRow("number whole") << TColumnKind::Number << QVariant(8.0) << "8";
        QTest::newRow("date text") << TColumnKind::Date << QVariant(QStringLiteral("1402/05/12")) << "1402/05/12";
        // The integer form holds year, month and day as digits: 14020512 splits into 1402, 05 and
        // 12, and the month keeps its leading zero.
        QTest::newRow("date integer form") << TColumnKind::Date << QVariant(qlonglong(14020512)) << "1402/05/12";
        QTest::newRow("yes") << TColumnKind::YesNo << QVariant(qlonglong(1)) << "\u2713";
        // -1 counts as Yes just like 1, so the check mark does not depend on the value being
        // exactly 1.
        QTest::newRow("yes as -1") << TColumnKind::YesNo << QVariant(qlonglong(-1)) << "\u2713";
        QTest::newRow("yes as text") << TColumnKind::YesNo << QVariant(QStringLiteral("True")) << "\u2713";
        QTest::newRow("no") << TColumnKind::YesNo << QVariant(qlonglong(0)) << "";
        QTest::newRow("no when null") << TColumnKind::YesNo << QVariant() << "";
        QTest::newRow("text of a double") << TColumnKind::Text << QVariant(3.5) << "3.5";
        // Binary data in a text column gives an empty cell instead of unreadable characters. The
        // length is passed explicitly to the QByteArray.
        QTest::newRow("picture bytes") << TColumnKind::Text << QVariant(QByteArray("\xFF\xD8\xFF", 3)) << "";
    }

    void formats()
    {
        QFETCH(TColumnKind, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        // FormatGridValue is a free function, so the formats are tested without a query or a
        // model.
        QCOMPARE(FormatGridValue(value, kind), shown);
    }

    // Painting, searching and sorting read other rows; the window's cursor (row and the
    // begin/end flags its loops test) must be where the window left it.
    void readingKeepsTheCursor_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("move");
        const QString all = QStringLiteral("SELECT * FROM GridRows ORDER BY ID");
        // An empty move matches no branch in the test, so the cursor stays where open() put it.
        QTest::newRow("just opened") << all << "";
        QTest::newRow("first") << all << "first";
        QTest::newRow("last") << all << "last";
        QTest::newRow("moved to row 3") << all << "moveTo3";
        QTest::newRow("walked past the end") << all << "pastEnd";
        // With a single row, the first and the last record are the same one, so the row number
        // alone says little and the flags carry the difference.
        QTest::newRow("one row walked past the end") << "SELECT * FROM GridRows WHERE Code = 103" << "pastEnd";
        QTest::newRow("prior before the start") << all << "beforeStart";
    }

    void readingKeepsTheCursor()
    {
        QFETCH(QString, sql);
        QFETCH(QString, move);
        TQuery q(m_shared->dm());
        q.setSql(sql);
        q.open();
        TQueryModel model(q);
        model.setColumns(gridColumns());
        TQueryFilterModel proxy(&model);

        // Moves away and back, so the cursor comes to the first row by a move and not just by the
        // open.
        if (move == "first") {
            q.next();
            q.first();
        } else if (move == "last") {
            q.last();
        } else if (move == "moveTo3") {
            q.moveTo(3);
        } else if (move == "pastEnd") {
            while (!q.eof())
                q.next();
        } else if (move == "beforeStart") {
            // The first prior() goes from record 2 to record 1, and the second tries to go before
            // it.
            q.moveTo(2);
            q.prior();
            q.prior();
        }
        // Taken after the moves and before the first read, with the name of the current row beside
        // it. The value is checked again at the end, because a right row number could still go
        // with the wrong row's data.
        const Cursor before = cursorOf(q);
        const QString name = q.asString("Name");

        readEverything(model);
        // Search and two sorts follow each other on the same proxy, so the cursor has to survive a
        // change of shape as well as plain reads.
        proxy.setSearchText(QStringLiteral("ی"));
        proxy.sort(2);
        proxy.sort(3, Qt::DescendingOrder);
        // It is the call that counts here: it asks the proxy for its rows after the last sort,
        // before the cursor is checked.
        QVERIFY(proxy.rowCount() >= 0);

        const Cursor after = cursorOf(q);
        QVERIFY2(after == before, qPrintable(QStringLiteral("before %1/%2/%3 after %4/%5/%6")
                                                 .arg(before.recNo).arg(before.bof).arg(before.eof)
                                                 .arg(after.recNo).arg(after.bof).arg(after.eof)));
        QCOMPARE(q.asString("Name"), name);
    }

    // While the window edits through the list query itself, the row it stands on shows the
    // edit buffer, the others their stored values; nothing moves the row being edited.
    void readingWhileEditing()
    {
        // A home of its own, because post() writes to the table.
        TestHome t;
        makeTable(t.dm());
        TQuery q(t.dm());
        q.setSql("SELECT * FROM GridRows ORDER BY ID");
        q.open();
        TQueryModel model(q);
        model.setColumns(gridColumns());
        // Record 2 is model row 1, the row read below while its new name is not yet posted.
        q.moveTo(2);
        q.edit();
        q.setValue("Name", QStringLiteral("ویرایش"));
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("ویرایش"));
        QCOMPARE(model.index(3, 2).data().toString(), QStringLiteral("مریم ۱۲۳"));
        // Code 104 is in model row 3, yet the answer is -1 while the query is being edited. During
        // an edit, -1 does not prove that the value is absent.
        QCOMPARE(model.findRow(QStringLiteral("Code"), 104), -1);
        QCOMPARE(q.recNo(), 2);
        q.post();
        // Reads the name from the table itself, not through the query, so the value is known to
        // have been written.
        QCOMPARE(t.dm().scalar("SELECT Name FROM GridRows WHERE Code = 102").toString(), QStringLiteral("ویرایش"));
        QCOMPARE(model.index(3, 2).data().toString(), QStringLiteral("مریم ۱۲۳"));
    }

    void refreshAfterTheQueryIsRerun()
    {
        TestHome t;
        makeTable(t.dm());
        TQuery q(t.dm());
        q.setSql("SELECT * FROM GridRows ORDER BY ID");
        q.open();
        TQueryModel model(q);
        QAbstractItemModelTester tester(&model);
        model.setColumns(gridColumns());
        // Created after setColumns(), so whatever that call emits is not in the count checked
        // below.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        // The last of five rows is deleted and the list re-run keeping its position.
        q.last();
        // The delete goes through the data module and not through the query, which keeps its five
        // rows until it is run again.
        t.dm().exec("DELETE FROM GridRows WHERE Code = 205");
        ResetDataset(q);
        // Running the query again marks the model stale but does not refresh it. The owner of the
        // list has to call refresh() itself, and that gives exactly one reset.
        QVERIFY(model.isStale());
        model.refresh();
        QVERIFY(!model.isStale());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 4);
        // The query stood on record 5, which is gone, so it lands on the new last record, 4.
        QCOMPARE(q.recNo(), 4);

        // Same row count, new values: every re-run is noticed, and the values are read live.
        t.dm().exec("UPDATE GridRows SET Name = ? WHERE Code = 101", {QStringLiteral("علی تازه")});
        ResetDataset(q);
        QVERIFY(model.isStale());
        // Read before refresh(): the cell already shows the new name, because values come from the
        // query and are not kept in the model.
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("علی تازه"));
        model.refresh();
        QVERIFY(!model.isStale());

        // Another statement with other fields, and a closed query.
        q.setSql("SELECT Code, Name AS Title FROM GridRows ORDER BY Code");
        // The column table stays as it was although the fields differ. Column 2 still asks for
        // Name and shows nothing, while column 1 still finds Code.
        q.open();
        QVERIFY(model.isStale());
        model.refresh();
        QCOMPARE(model.index(0, 2).data().toString(), QString()); // "Name" is gone
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("101"));
        q.close();
        // Closing counts as a change too. After the refresh the model has no rows, and reading by
        // name gives an invalid value.
        QVERIFY(model.isStale());
        model.refresh();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.value(0, QStringLiteral("Code")).isValid());
    }

    // The expected rows count from 0, so code 104, the fourth row, is 3. A result of -1 stands
    // both for a missing value and for a field that does not exist, so a caller cannot tell the
    // two apart.
    void findRow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("row");
        QTest::newRow("integer key") << "Code" << QVariant(104) << 0 << 3;
        QTest::newRow("key as text") << "Code" << QVariant(QStringLiteral("102")) << 0 << 1;
        QTest::newRow("hidden key") << "id" << QVariant(qlonglong(5)) << 0 << 4;
        QTest::newRow("text exactly") << "Name" << QVariant(QStringLiteral("Sara Kim")) << 0 << 2;
        QTest::newRow("text is not a prefix match") << "Name" << QVariant(QStringLiteral("Sara")) << 0 << -1;
        QTest::newRow("money value") << "Salary" << QVariant(900.5) << 0 << 3;
        // Row 0 has Active set as well, but the search begins at 1. Row 1 holds 0, so the match is
        // row 2.
        QTest::newRow("after a row") << "Active" << QVariant(1) << 1 << 2;
        // An invalid QVariant looks for a null field; row 4 is the one with a null Note.
        QTest::newRow("null") << "Note" << QVariant() << 0 << 4;
        QTest::newRow("no such value") << "Code" << QVariant(999) << 0 << -1;
        QTest::newRow("no such field") << "Nothing" << QVariant(1) << 0 << -1;
    }

    void findRow()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, from);
        QFETCH(int, row);
        TQuery q(m_shared->dm());
        q.setSql("SELECT * FROM GridRows ORDER BY ID");
        q.open();
        TQueryModel model(q);
        model.setColumns(gridColumns());
        QCOMPARE(model.findRow(field, value, from), row);
    }

    // The expected values are record numbers from 1, in the query's order, since no sort is set.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("recNos");
        QTest::newRow("empty") << "" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("blanks only") << "   " << QList<int>{1, 2, 3, 4, 5};
        // Row 1 is stored with the Persian yeh and row 2 with the Arabic one. Either spelling must
        // find both, so the stored text has to be folded as well as the typed text.
        QTest::newRow("persian yeh finds arabic yeh") << "علی" << QList<int>{1, 2};
        QTest::newRow("arabic yeh finds persian yeh") << "علي" << QList<int>{1, 2};
        QTest::newRow("keheh finds arabic kaf") << "کریمی" << QList<int>{2};
        QTest::newRow("arabic kaf") << "كريمي" << QList<int>{2};
        QTest::newRow("latin without case") << "SARA kim" << QList<int>{3};
        // Row 3 matches through its salary, shown as 1,234,567, so the separators must not stand
        // in the way of the typed digits. Row 4 matches through its name.
        QTest::newRow("ascii digits find persian digits and money") << "123" << QList<int>{3, 4};
        QTest::newRow("persian digits find ascii digits") << "۱۰۱" << QList<int>{1};
        QTest::newRow("arabic-indic digits") << "١٠٢" << QList<int>{2};
        QTest::newRow("money as shown") << "2,500" << QList<int>{2};
        QTest::newRow("money as typed") << "15000000" << QList<int>{1};
        QTest::newRow("date") << "1365/11" << QList<int>{2};
        // Row 2 has the first word and row 5 the second, but row 1 alone has both.
        QTest::newRow("every word must match") << "علی رضا" << QList<int>{1};
        // The words may come from different columns: row 5 has one in Name and 205 in Code, while
        // row 1 has the name but not the number.
        QTest::newRow("words in any column") << "رضا 205" << QList<int>{5};
        QTest::newRow("words match nowhere together") << "101 102" << QList<int>{};
        // Row 1 has 101 in Code and this name in the next column. The two would match if the cells
        // were joined with nothing between them.
        QTest::newRow("a match never spans two columns") << "101علی" << QList<int>{};
        QTest::newRow("hidden columns are not searched") << "secret" << QList<int>{};
        QTest::newRow("nothing") << "zzz" << QList<int>{};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, recNos);
        TQuery q(m_shared->dm());
        q.setSql("SELECT * FROM GridRows ORDER BY ID");
        q.open();
        TQueryModel model(q);
        // The last value, false, lists Note as a hidden column. The word "secret" is thus in a
        // listed column of row 1 and must still not be found.
        model.setColumns(gridColumns() << TGridColumn{QStringLiteral("Note"), {}, TColumnKind::Text, false});
        TQueryFilterModel proxy(&model);
        QAbstractItemModelTester tester(&proxy);
        proxy.setSearchText(text);
        QCOMPARE(shownRecNos(proxy), recNos);
        // Going from a record number to the shown row and back must give the same record, which
        // ties rowOfRecNo() and recNoAt() together.
        for (int recNo : recNos)
            QCOMPARE(proxy.recNoAt(proxy.rowOfRecNo(recNo)), recNo);
    }

    // The search follows the rows and the shown columns as they change.
    void searchFollowsChanges()
    {
        TestHome t;
        makeTable(t.dm());
        TQuery q(t.dm());
        q.setSql("SELECT * FROM GridRows ORDER BY ID");
        q.open();
        TQueryModel model(q);
        model.setColumns(gridColumns());
        TQueryFilterModel proxy(&model);
        QAbstractItemModelTester tester(&proxy);

        proxy.setSearchText(QStringLiteral("علی"));
        QCOMPARE(shownRecNos(proxy), (QList<int>{1, 2}));
        // Record 3 is filtered out, so it has no row in the proxy.
        QCOMPARE(proxy.rowOfRecNo(3), -1);

        t.dm().exec("INSERT INTO GridRows (Code, Name) VALUES (?, ?)", {300, QStringLiteral("علی نو")});
        // The order matters: first the query is run again, then the model takes over the new rows.
        // The proxy keeps its search text through this, so the added record 6 appears without
        // setting the text again.
        ResetDataset(q);
        model.refresh();
        QCOMPARE(shownRecNos(proxy), (QList<int>{1, 2, 6}));

        // The word occurs in the Name column alone, so hiding that column leaves no match. Showing
        // it again brings the rows back.
        model.setColumnVisible(model.columnOf(QStringLiteral("Name")), false);
        QCOMPARE(shownRecNos(proxy), QList<int>{});
        model.setColumnVisible(model.columnOf(QStringLiteral("Name")), true);
        QCOMPARE(shownRecNos(proxy), (QList<int>{1, 2, 6}));

        proxy.setSearchText(QString());
        QCOMPARE(proxy.rowCount(), 6);
    }

    void sorting()
    {
        TestHome t;
        makeTable(t.dm());
        // Persian letters whose code points are not in alphabetical order (پ after ت, گ after ل).
        t.dm().exec("DELETE FROM GridRows");
        // The order of insertion is also the query's order, which the last check expects once sort
        // and search are gone.
        const QStringList names = {"لاله", "پروین", "بهرام", "گلی", "تینا", "Zahra", "aziz"};
        // The null belongs to the second name. In the ascending sort it comes first, before -10,
        // so an empty salary is not treated as zero.
        const QVariantList salaries = {300, QVariant(), 2000000, 45, 1000, 300.5, -10};
        for (int i = 0; i < names.size(); ++i)
            t.dm().exec("INSERT INTO GridRows (Code, Name, Salary) VALUES (?, ?, ?)", {i + 1, names.at(i), salaries.at(i)});
        TQuery q(t.dm());
        q.setSql("SELECT * FROM GridRows ORDER BY ID");
        q.open();
        TQueryModel model(q);
        model.setColumns(gridColumns());
        TQueryFilterModel proxy(&model);
        QAbstractItemModelTester tester(&proxy);

        proxy.sort(model.columnOf(QStringLiteral("Salary")), Qt::AscendingOrder);
        // Empty first, then numerically (not "1000" before "300").
        QCOMPARE(shownColumn(proxy, 3), (QStringList{"", "-10", "45", "300", "300.5", "1,000", "2,000,000"}));

        const int name = model.columnOf(QStringLiteral("Name"));
        proxy.sort(name, Qt::AscendingOrder);
        const QStringList sorted = shownColumn(proxy, name);
        // Cuts out five entries from the first Persian name on. The Latin names may stand before
        // or after the Persian ones, but a Latin name among them fails the comparison.
        const QStringList persian = sorted.mid(sorted.indexOf(QStringLiteral("بهرام")), 5);
        QCOMPARE(persian, (QStringList{"بهرام", "پروین", "تینا", "گلی", "لاله"}));
        QVERIFY(sorted.indexOf(QStringLiteral("aziz")) < sorted.indexOf(QStringLiteral("Zahra"))); // without case

        // Sorting and searching together, and back to the query's order.
        proxy.setSearchText(QStringLiteral("ی"));
        // Three names contain the letter, and they come in the order of the name sort set before
        // the search.
        QCOMPARE(shownColumn(proxy, name), (QStringList{"پروین", "تینا", "گلی"}));
        // Column -1 removes the sort but leaves the search, so the same three names return in
        // insertion order.
        proxy.sort(-1);
        QCOMPARE(shownColumn(proxy, name), (QStringList{"پروین", "گلی", "تینا"}));
        proxy.setSearchText(QString());
        QCOMPARE(shownColumn(proxy, name), names);
    }

    // A paged query holds its first page, counts the rest, and reaches every row in order.
    void pagedQueryReachesEveryRow_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("ordered") << "SELECT * FROM GridRows ORDER BY ID";
        // A salary is shared by several rows, so sorting by it alone would leave their order open
        // and pages could overlap or skip rows. The ID after it fixes one order.
        QTest::newRow("ties broken by the key") << "SELECT ID, Code, Name, Salary FROM GridRows ORDER BY Salary, ID";
        // The parameter is bound to 0, below the lowest code, so the 1200 rows all pass and the
        // row counts stay the same as for the other statements.
        QTest::newRow("parameter") << "SELECT * FROM GridRows WHERE Code > :low ORDER BY Code";
        // The limit is above the 1200 rows, so the result is complete. A statement with its own
        // LIMIT is read whole even when paging is asked for.
        QTest::newRow("own limit, read whole") << "SELECT * FROM GridRows ORDER BY ID LIMIT 1500";
    }

    void pagedQueryReachesEveryRow()
    {
        QFETCH(QString, sql);
        TestHome t;
        makeTable(t.dm());
        t.dm().exec("DELETE FROM GridRows");
        fillManyRows(t.dm(), 1200);
        // Builds the same query with or without paging. setPaged() is called before the statement
        // is set and opened, and the query comes back in a unique_ptr for the test to keep.
        auto opened = [&](bool paged) {
            auto q = std::make_unique<TQuery>(t.dm());
            q->setPaged(paged);
            q->setSql(sql);
            if (sql.contains(QLatin1String(":low")))
                q->bindValue(QStringLiteral(":low"), 0);
            q->open();
            return q;
        };
        const auto whole = opened(false);
        const auto paged = opened(true);
        QCOMPARE(whole->recordCount(), 1200);
        // The paged query reports the full count although it has fetched fewer rows, so a scroll
        // bar can be sized before the rows are read.
        QCOMPARE(paged->recordCount(), 1200);
        if (sql.contains(QLatin1String("LIMIT")))
            QCOMPARE(paged->fetchedCount(), 1200);
        else
            QVERIFY(paged->fetchedCount() < 1200);

        TQueryModel model(*paged);
        model.setColumns(gridColumns());
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.rowCount(), 1200);
        // The last row, read first, then the walk from the first row: both as the whole query.
        const int code = model.columnOf(QStringLiteral("Code"));
        // Model row 1199 is record 1200: rawValue() counts from 0 and valueAt() from 1.
        QCOMPARE(model.rawValue(1199, code), whole->valueAt(1200, whole->fieldIndex(QStringLiteral("Code"))));
        if (!sql.contains(QLatin1String("LIMIT"))) {
            // Only the first page and the one around the last row were read; any row is
            // reached in any order.
            QVERIFY2(paged->fetchedCount() <= 400, qPrintable(QString::number(paged->fetchedCount())));
            const int id = whole->fieldIndex(QStringLiteral("ID"));
            // Jumps back and forth between distant records, so a page cannot depend on the one
            // before it having been read.
            for (int recNo : {600, 1, 1199, 777, 201, 950, 1200, 401})
                QCOMPARE(paged->valueAt(recNo, id), whole->valueAt(recNo, id));
            // Opening again drops the pages fetched by the jumps. Otherwise the limit of 400
            // fetched rows would not tell what last() costs by itself.
            paged->close();
            paged->open();
            paged->last();
            QCOMPARE(paged->recNo(), 1200);
            QCOMPARE(paged->asInteger(QStringLiteral("ID")), whole->valueAt(1200, id).toLongLong());
            QVERIFY(paged->fetchedCount() <= 400);
            paged->prior();
            QCOMPARE(paged->asInteger(QStringLiteral("ID")), whole->valueAt(1199, id).toLongLong());
        }
        // Opened once more so that the walk starts from the first page and has to fetch the others
        // as it goes.
        paged->close();
        paged->open();
        QVERIFY(paged->fetchedCount() < 1200 || sql.contains(QLatin1String("LIMIT")));
        int rows = 0;
        // Both queries move in step, but the loop ends on the paged one alone. The row count and
        // the eof() check after it show that neither stopped early.
        for (paged->first(), whole->first(); !paged->eof(); paged->next(), whole->next()) {
            ++rows;
            QCOMPARE(paged->value(QStringLiteral("ID")), whole->value(QStringLiteral("ID")));
        }
        QCOMPARE(rows, 1200);
        QVERIFY(whole->eof());
        paged->last();
        QCOMPARE(paged->recNo(), 1200);
        // The unpaged query has been walked past its end and still reads its last row there, so it
        // can be compared with last() on the paged one.
        QCOMPARE(paged->asInteger(QStringLiteral("ID")), whole->asInteger(QStringLiteral("ID")));
    }

    // Rows added or deleted after the open are shown once the list is refreshed, and a paged
    // query that is edited reads its other rows first.
    void pagedQueryAfterChanges()
    {
        TestHome t;
        makeTable(t.dm());
        t.dm().exec("DELETE FROM GridRows");
        fillManyRows(t.dm(), 600);
        TQuery q(t.dm());
        q.setPaged(true);
        q.setSql("SELECT * FROM GridRows ORDER BY Code");
        q.open();
        TQueryModel model(q);
        model.setColumns(gridColumns());
        TQueryFilterModel proxy(&model);
        QAbstractItemModelTester tester(&proxy);

        // Code 5000 is above the 600 codes present, so the new row comes last under ORDER BY Code,
        // at model row 600. Until the query is run again, the proxy still counts 600.
        t.dm().exec("INSERT INTO GridRows (Code, Name) VALUES (?, ?)", {5000, QStringLiteral("تازه")});
        QCOMPARE(proxy.rowCount(), 600);
        ResetDataset(q);
        model.refresh();
        QCOMPARE(proxy.rowCount(), 601);
        QCOMPARE(proxy.index(600, model.columnOf(QStringLiteral("Name"))).data().toString(), QStringLiteral("تازه"));

        // Rows deleted between pages: the count follows the rows the walk found.
        q.close();
        q.open();
        // Removes codes 501 to 600 and 5000 after the count of 601 was taken. last() then finds
        // fewer rows than counted, and recordCount() drops to the 500 that exist.
        t.dm().exec("DELETE FROM GridRows WHERE Code > 500");
        q.last();
        QCOMPARE(q.recordCount(), 500);
        QCOMPARE(q.asInteger(QStringLiteral("Code")), 500);

        // An edit holds every row, and appends after the last.
        q.close();
        q.open();
        // Starting an edit makes the paged query fetch the rows it had left out, so fetchedCount()
        // equals recordCount() after the post.
        q.append();
        q.setValue(QStringLiteral("Code"), 9000);
        q.post();
        QCOMPARE(q.recordCount(), 501);
        QCOMPARE(q.fetchedCount(), 501);
        QCOMPARE(q.recNo(), 501);
        QCOMPARE(t.dm().scalar("SELECT COUNT(*) FROM GridRows").toInt(), 501);
    }

    // Search and sort over a paged query give what the same models give over the whole query.
    void pagedSortAndSearchMatchTheWholeQuery_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("sortField");
        QTest::newRow("name") << QString() << "Name";
        QTest::newRow("salary, ties") << QString() << "Salary";
        QTest::newRow("search, arabic yeh folded") << "پروين" << QString();
        // Two words: rows with this name that also have a 1 in some visible column, which need not
        // be the name.
        QTest::newRow("search and sort") << "گلی 1" << "Name";
        // The salary 37000 is shown as 37,000, so the typed digits must match without the
        // separator.
        QTest::newRow("money digits") << "37000" << "Code";
        // The leading minus is a mark for this test alone: it asks for a descending sort and is
        // cut off before the field is looked up.
        QTest::newRow("salary, descending") << QString() << "-Salary";
    }

    void pagedSortAndSearchMatchTheWholeQuery()
    {
        QFETCH(QString, search);
        QFETCH(QString, sortField);
        TestHome t;
        makeTable(t.dm());
        t.dm().exec("DELETE FROM GridRows");
        fillManyRows(t.dm(), 700);
        auto shown = [&](bool paged) {
            TQuery q(t.dm());
            q.setPaged(paged);
            q.setSql("SELECT * FROM GridRows ORDER BY ID");
            q.open();
            TQueryModel model(q);
            model.setColumns(gridColumns());
            TQueryFilterModel proxy(&model);
            QAbstractItemModelTester tester(&proxy);
            proxy.setSearchText(search);
            if (!sortField.isEmpty())
                proxy.sort(model.columnOf(QString(sortField).remove(QLatin1Char('-'))),
                           sortField.startsWith(QLatin1Char('-')) ? Qt::DescendingOrder : Qt::AscendingOrder);
            // Read from the last row up, as a view scrolled to the end reads them.
            QStringList rows;
            // Fetching from the end upwards makes the paged query read its pages out of order.
            // prepend() turns the list round again, so it can be compared from the top.
            for (int r = proxy.rowCount() - 1; r >= 0; --r)
                rows.prepend(proxy.index(r, model.columnOf(QStringLiteral("Code"))).data().toString()
                             + QLatin1Char(' ') + proxy.index(r, model.columnOf(QStringLiteral("Name"))).data().toString());
            return rows;
        };
        const QStringList reference = shown(false);
        // Two empty lists would be equal, so this makes sure the comparison has rows to compare.
        QVERIFY(!reference.isEmpty());
        QCOMPARE(shown(true), reference);
    }

    // The database's search and sort (a paged query, as a grid reads it) give the rows, in
    // the order, that the models give in memory over the whole query, for every kind of column.
    void databaseSortAndSearchMatchMemory_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<bool>("descending");
        // The searches are compared as shown text, signs and marks included. For example,
        // "1,500,000 ۷" needs both words in a row: code 118 has the amount and a 7 in 1367/05/05,
        // while code 101 has the amount but no 7.
        const QStringList searches = {"علی", "علي كريمي", "کاظم", "۱۲", "٣", "1,234", "1234567", "900.50", "1360/01",
                                      "ALI", "رضا 9", "\u2713", "-2,500", "1,500,000 ۷", "zzz"};
        // Column -1 means that no sort is applied, so these rows test the search alone in the
        // query's order.
        for (const QString &search : searches)
            QTest::newRow(qPrintable("search " + search)) << search << -1 << false;
        // A label's position is its column number in shapeColumns(). The empty first entry stands
        // for the hidden ID, which the loop passes over.
        const QStringList columns = {"", "code", "name", "money", "number", "date text", "date integer", "yes/no",
                                     "whole money"};
        for (int c = 1; c < columns.size(); ++c)
            for (bool descending : {false, true})
                QTest::newRow(qPrintable("sort " + columns.at(c) + (descending ? " descending" : "")))
                    << QString() << c << descending;
        QTest::newRow("search and sort by name") << "رضا" << 2 << false;
        QTest::newRow("search and sort by money, descending") << "1" << 3 << true;
        QTest::newRow("search and sort by yes/no") << "ی" << 7 << false;
    }

    void databaseSortAndSearchMatchMemory()
    {
        QFETCH(QString, search);
        QFETCH(int, sortColumn);
        QFETCH(bool, descending);
        // Gathers the codes on screen, the codes in the export and whether the database did the
        // work, so the two ways of reading can be compared as a whole.
        auto shown = [&](bool paged) {
            TQuery q(m_shared->dm());
            q.setPaged(paged);
            q.setSql("SELECT * FROM ShapeRows ORDER BY ID");
            q.open();
            TQueryModel model(q);
            model.setColumns(shapeColumns());
            TQueryFilterModel proxy(&model);
            QAbstractItemModelTester tester(&proxy);
            proxy.setSearchText(search);
            if (sortColumn >= 0)
                proxy.sort(sortColumn, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            struct Shown {
                QStringList rows, exported;
                bool byDatabase;
            } out{{}, {}, proxy.isShapedByDatabase()};
            for (int r = 0; r < proxy.rowCount(); ++r)
                out.rows << proxy.index(r, 1).data().toString();
            // An export walks the same rows.
            const QStringList lines = QString::fromUtf8(CsvBytes(*proxy.exportSource()).mid(3))
                                          .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            // The first line holds the titles. In the others the first field is the code, since
            // the hidden ID is not exported.
            for (const QString &line : lines.mid(1))
                out.exported << line.section(QLatin1Char(','), 0, 0);
            return out;
        };
        const auto memory = shown(false);
        const auto database = shown(true);
        QVERIFY(!memory.byDatabase);
        // Without this check and the one before it, both sides could be computed in memory and the
        // comparison would prove nothing.
        QVERIFY(database.byDatabase);
        // Codes are unique, so equal lists mean the same rows in the same order, ties included.
        QCOMPARE(database.rows, memory.rows);
        QCOMPARE(database.exported, memory.rows);
        QCOMPARE(memory.exported, memory.rows);
        // The search "zzz" is meant to find nothing; an empty result from another case would make
        // the comparison pointless.
        if (search != QStringLiteral("zzz"))
            QVERIFY(!memory.rows.isEmpty());
    }

    // A proxy made over a query another proxy searched and sorted starts from all its rows
    // in its own order (a grid bound again).
    void aNewProxyStartsFromAllRows()
    {
        TQuery q(m_shared->dm());
        q.setPaged(true);
        q.setSql("SELECT * FROM ShapeRows ORDER BY ID");
        q.open();
        TQueryModel model(q);
        model.setColumns(shapeColumns());
        {
            // The block ends the life of the first proxy while the query stays open. The search
            // and sort it caused are held by the query, so they could reach the next proxy.
            TQueryFilterModel first(&model);
            first.setSearchText(QStringLiteral("رضا"));
            first.sort(2, Qt::DescendingOrder);
            QCOMPARE(first.rowCount(), 3);
            QVERIFY(q.isShaped());
        }
        TQueryFilterModel second(&model);
        // Checked right after the second proxy is made, before it is asked for rows: the query
        // must be back to its full 18 rows in ID order.
        QVERIFY(!q.isShaped());
        QCOMPARE(second.rowCount(), 18);
        QCOMPARE(second.index(0, 1).data().toString(), QStringLiteral("101"));
    }

    // The key the lists sort text by orders texts as the Persian collation of the toolkit does
    // (digits as numbers, case ignored), after the search folding.
    void sortKeyIsThePersianCollation()
    {
        // The texts cover letters out of code-point order, pairs that differ just in case or in
        // yeh and kaf, and numbers of different length, where a9 must come before a10.
        const QStringList texts = {"لاله", "پروین", "بهرام", "گلی", "تینا", "ژاله", "چنگیز", "Zahra", "aziz", "ALI",
                                   "ali", "علي كريمي", "علی کریمی", "رضا ۱۲", "رضا 9", "رضا ٣", "آرش", "اکبر",
                                   "1400/01/02", "1399/12/29", "a10", "a9", "مریم ۱۲۳"};
        QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Compares the texts in both directions and also with themselves, so keys that should be
        // equal are tested for equality too.
        for (const QString &a : texts) {
            for (const QString &b : texts) {
                QByteArray ka, kb;
                QVERIFY(GridSortKey(a, TColumnKind::Text, &ka) && GridSortKey(b, TColumnKind::Text, &kb));
                // The collator gets folded text, because the key is built from folded text as
                // well. The Arabic and the Persian spelling of a name must therefore compare as
                // equal.
                const int expected = collator.compare(SearchFold(a), SearchFold(b));
                // Keys are compared as plain bytes, so a list can be sorted by them without
                // calling the collator for each pair.
                const int got = ka < kb ? -1 : (kb < ka ? 1 : 0);
                // A collator may return any positive or negative number, so its result is reduced
                // to -1, 0 or 1 before it is compared.
                QVERIFY2((expected < 0 ? -1 : expected > 0 ? 1 : 0) == got, qPrintable(a + " / " + b));
            }
        }
        QByteArray none;
        // A null value and an empty text both give no key, and the function reports this by
        // returning false. A caller must place such rows itself.
        QVERIFY(!GridSortKey(QVariant(), TColumnKind::Text, &none));
        QVERIFY(!GridSortKey(QString(), TColumnKind::Text, &none));
    }

    // An export of a paged list holds every row shown, read forward without loading the list.
    void exportWalksTheQuery_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("rows");
        QTest::newRow("all") << QString() << 900;
        // This name is entry 4 of fillManyRows(), so it is in the rows where i % 7 is 4. For 900
        // rows that is 900 / 7 = 128 full rounds, plus one because the remainder 4 reaches that
        // entry: 129 rows.
        QTest::newRow("search") << "لاله" << 900 / 7 + (900 % 7 >= 4 ? 1 : 0);
    }

    void exportWalksTheQuery()
    {
        QFETCH(QString, search);
        QFETCH(int, rows);
        TestHome t;
        makeTable(t.dm());
        t.dm().exec("DELETE FROM GridRows");
        fillManyRows(t.dm(), 900);
        TQuery q(t.dm());
        q.setPaged(true);
        q.setSql("SELECT * FROM GridRows ORDER BY ID");
        q.open();
        TQueryModel model(q);
        model.setColumns(gridColumns());
        TQueryFilterModel proxy(&model);
        proxy.setSearchText(search);
        // Taken after the search is set, so rows read by the search itself are not put down to the
        // export.
        const int fetched = q.fetchedCount();
        QVERIFY(fetched < 900);

        // The first three bytes of the output are cut off before decoding, so the first line
        // starts with the first title.
        const QStringList lines = QString::fromUtf8(CsvBytes(*proxy.exportSource()).mid(3))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One more line than rows, for the titles.
        QCOMPARE(lines.size(), rows + 1);
        QCOMPARE(q.fetchedCount(), fetched); // the list itself read nothing more
        QCOMPARE(lines.first(), QStringLiteral("کد,نام,حقوق,تاریخ تولد,فعال"));
        if (search.isEmpty()) {
            QVERIFY(lines.at(1).startsWith(QStringLiteral("1,")));
            QVERIFY(lines.last().startsWith(QStringLiteral("900,")));
        }
        // The typed name has no letter that folding changes, so a plain contains() on the exported
        // line is enough.
        for (const QString &line : lines.mid(1))
            QVERIFY2(search.isEmpty() || line.contains(search), qPrintable(line));

        // Sorted by a column, the rows are written as shown.
        proxy.sort(model.columnOf(QStringLiteral("Code")), Qt::DescendingOrder);
        const QStringList sorted = QString::fromUtf8(CsvBytes(*proxy.exportSource()).mid(3))
                                       .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(sorted.size(), rows + 1);
        // The codes are compared as numbers, since as text "99" would come after "900".
        QVERIFY(sorted.at(1).section(QLatin1Char(','), 0, 0).toInt() > sorted.last().section(QLatin1Char(','), 0, 0).toInt());
    }

    void searchFold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("yeh, alef maksura, kaf") << "يىك" << "ییک";
        // Two Persian digits followed by two Arabic-Indic ones; both kinds become ASCII digits.
        QTest::newRow("digits") << "۰۹٠٩" << "0909";
        QTest::newRow("tatweel and vowel marks") << "مـــحَمَّد" << "محمد";
        // The joiner is removed and not replaced by a space, so the word stays one search word.
        QTest::newRow("zero-width non-joiner") << "می\u200Cرود" << "میرود";
        // The tab becomes a space and is not dropped, so the text on either side stays two words.
        QTest::newRow("latin case and control") << "AbC\tX" << "abc x";
    }

    void searchFold()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(SearchFold(text), folded);
    }
};

// Generates a main() with a QCoreApplication, so the tests run without a display; a case that
// needs widgets cannot be added under this macro. The .moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestQueryModel)
#include "tst_querymodel.moc"
