// The table index as a new database holds it: every table with its columns, reached by
// every spelling of its name; the single settings rows; AutoNumber and key behaviour; and
// the storage class each declared type gives to a written value.
#include "app/core/DataModule.h"
#include "app/core/Schema.h"
#include "support/TestHome.h"

#include <QtTest>
#include <memory>

// Lets a table pointer travel through QVariant, which is how addColumn and QFETCH pass test data.
Q_DECLARE_METATYPE(const TableDef *)

namespace {

// Keeps the declared order, so comparing the result with the database checks order and spelling as
// well as presence.
QStringList columnNamesOf(const TableDef &table)
{
    QStringList names;
    for (const ColumnDef &c : table.columns)
        names << c.name;
    return names;
}

// Returns a pointer into the table's own column list, so it is good only as long as that table is.
// The result is null when no name matches, which also covers an empty key.
const ColumnDef *columnOf(const TableDef &table, const QString &name)
{
    for (const ColumnDef &c : table.columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Text and memo columns get the digits as a string, and the rest get the number itself. Different
// `n` therefore give different values in either kind.
QVariant sampleValue(const ColumnDef &c, int n)
{
    switch (c.type) {
    case ColumnType::Text:
    case ColumnType::Memo:
        return QString::number(n);
    default:
        return qlonglong(n);
    }
}

// Sets what a row of `table` needs to be told apart: its key columns that the program
// assigns (not AutoNumber) and the first plain column, all from `n`.
void fillRow(TQuery &q, const TableDef &table, int n)
{
    // SkipEmptyParts makes a table without a key yield an empty list rather than one empty name.
    // Parts are matched to column names exactly, including case.
    const QStringList key = table.key.split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool plainSet = false;
    for (const ColumnDef &c : table.columns) {
        // Left unset so that the engine generates the number.
        if (c.type == ColumnType::AutoNumber)
            continue;
        const bool isKey = key.contains(c.name);
        // Yes/No columns are passed over so their default stays visible, which
        // yesNoReadsNoUntilSet depends on. Picture columns are passed over because a plain number
        // is no picture.
        const bool plain = !isKey && !plainSet && c.type != ColumnType::YesNo && c.type != ColumnType::OleObject;
        if (isKey || plain)
            q.setValue(c.name, sampleValue(c, n));
        // Once one plain column is filled, later ones keep their defaults or nulls.
        plainSet = plainSet || plain;
    }
}

QString lastRowSql(const QString &table)
{
    // Both %1 marks take the same table name. The statement finds the row just posted only if that
    // row has the largest _rowid_ in the table.
    return QStringLiteral("SELECT * FROM %1 WHERE _rowid_ = (SELECT MAX(_rowid_) FROM %1)").arg(table);
}

} // namespace

// Rows left in the shared database by one test are still there for the next, so tests using it
// compare counts before and after instead of expecting an empty table. The two that need exact
// contents open a fresh TestHome.
class TestSchema : public QObject {
    Q_OBJECT

    // One database for the checks that only add rows and compare before and after.
    std::unique_ptr<TestHome> m_shared;
    // The first number handed out is 1001 and the fixed keys below start at 5001, so the two
    // ranges stay apart for the first 4000 numbers.
    int m_next = 1000;

    int nextNumber() { return ++m_next; }

    static void addTableRows()
    {
        // The type here must be the same as in QFETCH, or QTest stops the test.
        QTest::addColumn<const TableDef *>("table");
    }

private slots:
    // Opened once for the whole run, since building a database for each table and column row would
    // repeat the same work many times.
    void initTestCase() { m_shared = std::make_unique<TestHome>(); }
    void cleanupTestCase() { m_shared.reset(); }

    void indexTablesAndOnlyThose()
    {
        // The names the rest of the program uses, with their column counts.
        const QList<QPair<QString, int>> index = {
            {"PersonalInfo_tbl", 93}, {"Attachment", 5}, {"Dic_tbl", 5}, {"PhoneBook_tbl", 9},
            {"WorkingTime_tbl", 7}, {"WorkingShift_tbl", 10}, {"aHoliday", 9},
            {"Attendance_tbl", 22}, {"TempTable", 27}, {"LeaveType_tbl", 5}, {"Leave_tbl", 18},
            {"MissionType_tbl", 3}, {"Mission_tbl", 17}, {"Salary_Tbl", 37}, {"Fasical_tbl", 59},
            {"FinancialType_tbl", 3}, {"FinancialInfo_tbl", 8}, {"Loan_tbl", 12},
            {"Warning_tbl", 6}, {"tempRptKol", 9}, {"ReportDayli_tbl", 4}, {"ReportKol_tbl", 3},
            {"Users", 8}, {"UserAccess", 8}, {"Setting", 20}, {"Setting_tbl", 8},
            {"DeviceCode_tbl", 2}, {"InsuranceSetting_tbl", 2}, {"LoanPayment_tbl", 5},
        };
        QStringList expected;
        for (const auto &[name, count] : index) {
            // FindTable accepts other spellings too, so the comparison of t->name below is what
            // pins the exact one.
            const TableDef *t = FindTable(name);
            QVERIFY2(t, qPrintable(name));
            QCOMPARE(t->name, name);
            QCOMPARE(int(t->columns.size()), count);
            expected << name;
        }
        // Every listed name was found above, so equal sizes mean the index holds no further table.
        QCOMPARE(int(SchemaTables().size()), int(index.size()));
        QVERIFY(!FindTable("NoSuch_tbl"));

        // The index has been checked; now the tables really created in a database are held against
        // the same list.
        TestHome fresh;
        QStringList actual = fresh.dm().tableNames();
        // Both lists are sorted the same way because the order of tableNames() is not under test.
        // The comparison itself still respects case.
        actual.sort(Qt::CaseInsensitive);
        expected.sort(Qt::CaseInsensitive);
        QCOMPARE(actual, expected);
    }

    void columnsOfEveryTable_data()
    {
        addTableRows();
        // `t` has to be a reference: its address is stored in the data row and used after this
        // function has returned, so a local copy would leave a dangling pointer.
        for (const TableDef &t : SchemaTables())
            QTest::newRow(qPrintable(t.name)) << &t;
    }

    void columnsOfEveryTable()
    {
        QFETCH(const TableDef *, table);
        QCOMPARE(m_shared->dm().columnNames(table->name), columnNamesOf(*table));
        // Column names are unique within a table, whatever their case.
        QStringList lower = columnNamesOf(*table);
        // SQLite ignores case in column names, so "Name" and "NAME" would clash. Lowered, they
        // become one entry and the count falls below the number of columns.
        for (QString &n : lower)
            n = n.toLower();
        lower.removeDuplicates();
        QCOMPARE(lower.size(), int(table->columns.size()));
    }

    void otherSpellingsReachTheSameTable_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<QString>("table");
        QTest::newRow("PersonalInfo_Tbl") << "PersonalInfo_Tbl" << "PersonalInfo_tbl";
        QTest::newRow("Salary_tbl") << "Salary_tbl" << "Salary_Tbl";
        QTest::newRow("AHoliday") << "AHoliday" << "aHoliday";
        QTest::newRow("AHoliDay") << "AHoliDay" << "aHoliday";
        QTest::newRow("PhoneBook_Tbl") << "PhoneBook_Tbl" << "PhoneBook_tbl";
        // Brackets are SQL quoting, not part of the name, so the test strips them before asking
        // FindTable.
        QTest::newRow("[AHoliDay]") << "[AHoliDay]" << "aHoliday";
        for (const TableDef &t : SchemaTables()) {
            // Besides the hand-picked spellings, each table is tried in all capitals and in all
            // small letters.
            QTest::newRow(qPrintable(t.name.toUpper())) << t.name.toUpper() << t.name;
            QTest::newRow(qPrintable(t.name.toLower())) << t.name.toLower() << t.name;
        }
    }

    void otherSpellingsReachTheSameTable()
    {
        QFETCH(QString, spelling);
        QFETCH(QString, table);
        // Drops the first and last character: "[AHoliDay]" has 10 characters and 8 remain.
        const QString bare = spelling.startsWith('[') ? spelling.mid(1, spelling.size() - 2) : spelling;
        const TableDef *def = FindTable(bare);
        QVERIFY(def);
        QCOMPARE(def->name, table);

        TDM &dm = m_shared->dm();
        // Earlier tests may have left rows, so the starting count is measured, not assumed to be
        // 0.
        const int before = dm.scalar("SELECT count(*) FROM " + table).toInt();

        TQuery q(dm);
        q.setSql("SELECT * FROM " + spelling);
        q.open();
        // The fields must carry their declared names even though the table was reached by another
        // spelling.
        QCOMPARE(q.fieldNames(), columnNamesOf(*def));
        QCOMPARE(q.recordCount(), before);

        // A row appended through that spelling lands in the table itself.
        q.append();
        fillRow(q, *def, nextNumber());
        q.post();
        // Counted through the declared name, which shows that both spellings lead to one table.
        QCOMPARE(dm.scalar("SELECT count(*) FROM " + table).toInt(), before + 1);
    }

    void newDatabaseHoldsOnlyTheSettingsRows()
    {
        TestHome fresh;
        TDM &dm = fresh.dm();
        for (const TableDef &t : SchemaTables()) {
            // These two tables hold one row each from the start, and the others must be empty.
            const bool single = t.name == "Setting" || t.name == "Setting_tbl";
            QCOMPARE(dm.scalar("SELECT count(*) FROM \"" + t.name + "\"").toInt(), single ? 1 : 0);
        }

        TQuery q(dm);
        q.setSql("SELECT * FROM Setting");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asInteger("SettingID"), qint64(1));
        QCOMPARE(q.asInteger("DailyNote"), qint64(0));
        QCOMPARE(q.asBoolean("IsShowLogo"), true);
        QCOMPARE(q.asBoolean("IsFullScreen"), false);
        QCOMPARE(q.asInteger("SoftLockTime"), qint64(0));
        QCOMPARE(q.asInteger("DayAlram"), qint64(0));
        // The picture starts as null, unlike the texts below.
        QVERIFY(q.isNull("Logo"));
        // Texts start empty, not null, so a window can show them as they are.
        for (const ColumnDef &c : FindTable("Setting")->columns) {
            if (c.type != ColumnType::Text)
                continue;
            // QCOMPARE treats a null QString and an empty one as equal, so null is ruled out here
            // first.
            QVERIFY2(!q.isNull(c.name), qPrintable(c.name));
            QCOMPARE(q.asString(c.name), QString());
        }

        q.setSql("SELECT * FROM Setting_tbl");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QVERIFY(q.isNull("Image"));
        for (const ColumnDef &c : FindTable("Setting_tbl")->columns) {
            if (c.type != ColumnType::Text)
                continue;
            QVERIFY2(!q.isNull(c.name), qPrintable(c.name));
            QCOMPARE(q.asString(c.name), QString());
        }
    }

    void autoNumberIsGeneratedAndNeverReused_data()
    {
        addTableRows();
        for (const TableDef &t : SchemaTables()) {
            // Tables with a key of several columns are left out, as are those whose key column is
            // missing or is not an AutoNumber.
            const ColumnDef *key = t.key.contains(',') ? nullptr : columnOf(t, t.key);
            if (key && key->type == ColumnType::AutoNumber)
                QTest::newRow(qPrintable(t.name)) << &t;
        }
    }

    void autoNumberIsGeneratedAndNeverReused()
    {
        QFETCH(const TableDef *, table);
        TDM &dm = m_shared->dm();
        TQuery q(dm);
        q.setSql("SELECT * FROM " + table->name);
        q.open();

        // Collects the three generated keys for the order, maximum and deletion checks that
        // follow.
        QList<qint64> keys;
        for (int i = 0; i < 3; ++i) {
            q.append();
            fillRow(q, *table, nextNumber());
            q.post();
            // The dataset shows the generated key of the row just posted.
            QVERIFY(!q.isNull(table->key));
            keys << q.asInteger(table->key);
        }
        // Keys must be positive and strictly rising; gaps between them are allowed.
        QVERIFY(keys[0] > 0);
        QVERIFY(keys[1] > keys[0]);
        QVERIFY(keys[2] > keys[1]);
        // Asks the table itself, so the key shown by the dataset is proved to be the one stored.
        QCOMPARE(dm.scalar(QString("SELECT MAX(%1) FROM %2").arg(table->key, table->name)).toLongLong(), keys[2]);

        // Deleting the largest key does not free it for the next row.
        QCOMPARE(dm.exec(QString("DELETE FROM %1 WHERE %2 = ?").arg(table->name, table->key), {keys[2]}), 1);
        // The row was deleted by a direct statement, not through this dataset, so the query is
        // reopened to read the table again.
        q.close();
        q.open();
        q.append();
        fillRow(q, *table, nextNumber());
        q.post();
        // With keys 1, 2 and 3 and 3 deleted, the next must be 4 or more. An ordinary SQLite
        // integer key would take the largest left plus one and hand out 3 again.
        QVERIFY2(q.asInteger(table->key) > keys[2],
                 qPrintable(QString("got %1 after deleting %2").arg(q.asInteger(table->key)).arg(keys[2])));

        // The key is the engine's: the program cannot post a row over an existing one.
        q.append();
        // fillRow leaves the AutoNumber alone; the next line then forces the key of the first row,
        // and post() must refuse it instead of replacing that row.
        fillRow(q, *table, nextNumber());
        q.setValue(table->key, keys[0]);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.post());
    }

    void programAssignedKeysStayUnique_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("key");
        QTest::addColumn<QStringList>("otherKey"); // differs in one part only
        QTest::newRow("aHoliday") << "aHoliday" << QStringList{"5001"} << QStringList{"5002"};
        // The key has two columns. Sharing 5001 is allowed as long as the second part differs, 7
        // against 8.
        QTest::newRow("UserAccess") << "UserAccess" << QStringList{"5001", "7"} << QStringList{"5001", "8"};
    }

    void programAssignedKeysStayUnique()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, key);
        QFETCH(QStringList, otherKey);
        const TableDef *def = FindTable(table);
        const QStringList keyColumns = def->key.split(',');
        // Values are matched to key columns by position, so the lengths must agree before
        // values[i] is used.
        QCOMPARE(keyColumns.size(), key.size());

        TQuery q(m_shared->dm());
        q.setSql("SELECT * FROM " + table);
        q.open();
        // fillRow runs first because it also writes the key columns from its number; the wanted
        // key then overwrites them.
        auto appendWith = [&](const QStringList &values) {
            q.append();
            fillRow(q, *def, nextNumber());
            for (int i = 0; i < keyColumns.size(); ++i)
                q.setValue(keyColumns[i], values[i].toLongLong());
            q.post();
        };

        appendWith(key);
        // The key keeps exactly the value the program gave it.
        for (int i = 0; i < keyColumns.size(); ++i)
            QCOMPARE(q.asInteger(keyColumns[i]), key[i].toLongLong());
        // The lambda posts inside, so the refusal of the duplicate key comes out of it as the
        // exception.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, appendWith(key));
        // Drops the refused row, which is still being edited, so that the next append starts
        // clean.
        q.cancel();
        appendWith(otherKey);
        for (int i = 0; i < keyColumns.size(); ++i)
            QCOMPARE(q.asInteger(keyColumns[i]), otherKey[i].toLongLong());
    }

    void yesNoReadsNoUntilSet_data()
    {
        QTest::addColumn<const TableDef *>("table");
        QTest::addColumn<QString>("column");
        // Each Yes/No column gets its own data row, tagged "table.column", so a failure names the
        // column.
        for (const TableDef &t : SchemaTables())
            for (const ColumnDef &c : t.columns)
                if (c.type == ColumnType::YesNo)
                    QTest::newRow(qPrintable(t.name + QLatin1Char('.') + c.name)) << &t << c.name;
    }

    void yesNoReadsNoUntilSet()
    {
        QFETCH(const TableDef *, table);
        QFETCH(QString, column);
        TDM &dm = m_shared->dm();
        TQuery q(dm);
        q.setSql("SELECT * FROM " + table->name);
        q.open();
        q.append();
        // This sets no Yes/No column, so the value read below is the column's default.
        fillRow(q, *table, nextNumber());
        q.post();

        // Reads the row back with a new query, so the check is on what was stored and not on what
        // the dataset still holds.
        q.setSql(lastRowSql(table->name));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        // The no has to be a stored value, not a null that merely reads as false.
        QVERIFY(!q.isNull(column));
        QCOMPARE(q.asBoolean(column), false);

        q.edit();
        q.setValue(column, true);
        q.post();
        q.setSql(lastRowSql(table->name));
        q.open();
        QCOMPARE(q.asBoolean(column), true);

        // Yes/No never holds a null.
        q.edit();
        // An empty QVariant stands for null. Only post() is expected to throw; an exception from
        // setValue itself would fail the test.
        q.setValue(column, QVariant());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.post());
    }

    void declaredTypeKeepsTheWrittenKind_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QString>("storage");
        QTest::addColumn<QString>("readBack");
        // Kept as a number, this would come back as 12345678 without its two zeros.
        QTest::newRow("text keeps leading zeros")
            << "PersonalInfo_tbl" << "NationalCode" << QVariant("0012345678") << "text" << "0012345678";
        QTest::newRow("numeric text stays text")
            << "Mission_tbl" << "TDay" << QVariant("3") << "text" << "3";
        QTest::newRow("time of day")
            << "Attendance_tbl" << "ArrivalTime1" << QVariant("08:00") << "text" << "08:00";
        QTest::newRow("solar date")
            << "aHoliday" << "DateHoliday" << QVariant("1403/01/01") << "text" << "1403/01/01";
        // Here the conversion goes the other way: digits given as text are stored as an integer
        // because the column is declared so.
        QTest::newRow("integer date given as text")
            << "Leave_tbl" << "intLeaveDate" << QVariant("14030101") << "integer" << "14030101";
        QTest::newRow("16-bit integer")
            << "Users" << "UserType" << QVariant("1") << "integer" << "1";
        QTest::newRow("negative amount")
            << "Fasical_tbl" << "TotalPrice" << QVariant(-250000) << "integer" << "-250000";
        // The two currency rows show that the storage follows the value: 1234.5 stays real, while
        // 1500000 becomes an integer even when it arrives as text.
        QTest::newRow("currency with a fraction")
            << "Salary_Tbl" << "PricePerHour" << QVariant(1234.5) << "real" << "1234.5";
        QTest::newRow("currency, whole")
            << "Salary_Tbl" << "Salary" << QVariant("1500000") << "integer" << "1500000";
        // The length 9 is given because the fifth byte is zero, and without it the array would end
        // after four bytes. The last field stays empty since bytes are compared with `written`
        // instead.
        QTest::newRow("picture bytes")
            << "Attachment" << "Image" << QVariant(QByteArray("\xff\xd8\xff\xe0\0JFIF", 9)) << "blob" << "";
    }

    void declaredTypeKeepsTheWrittenKind()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, written);
        QFETCH(QString, storage);
        QFETCH(QString, readBack);
        const TableDef *def = FindTable(table);
        TDM &dm = m_shared->dm();
        TQuery q(dm);
        q.setSql("SELECT * FROM " + table);
        q.open();
        q.append();
        fillRow(q, *def, nextNumber());
        // Set after fillRow, which may have filled this same column with its own number.
        q.setValue(column, written);
        q.post();

        const QString where = QString(" FROM %1 WHERE _rowid_ = (SELECT MAX(_rowid_) FROM %1)").arg(table);
        // typeof() reports how SQLite stored this one value, not what the column was declared as.
        QCOMPARE(dm.scalar("SELECT typeof(" + column + ")" + where).toString(), storage);
        q.setSql(lastRowSql(table));
        q.open();
        if (storage == "blob")
            QCOMPARE(q.asBytes(column), written.toByteArray());
        else
            QCOMPARE(q.asString(column), readBack);
    }
};

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
