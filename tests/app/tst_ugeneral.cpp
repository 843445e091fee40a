// FillComboBox, FillDualComboBox and ResetDataset on a real database.
#include "app/core/DataModule.h"
#include "app/ui/UGeneral.h"
#include "support/TestHome.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adds one Dic_tbl row and leaves ID out of the insert, so a test that needs the key has to read
// it back, as dualItemsCarryTheirKeys does.
void addRow(TDM &dm, const QString &comment, int parent)
{
    dm.exec(QStringLiteral("INSERT INTO Dic_tbl (Comment, Parent) VALUES (?, ?)"), {comment, parent});
}

// Reads the texts in index order, so one comparison checks the content, order and count of a box
// together.
QStringList items(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

} // namespace

class TestUGeneral : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sqlText_data();
    void sqlText();
    void fillsRowsInOrder();
    void emptyTableLeavesBoxEmpty();
    void queryClosedAfterSqlError();
    void dualItemsCarryTheirKeys();
    void resetDatasetKeepsRow_data();
    void resetDatasetKeepsRow();
};

// The expected texts are exact, including the leading space, the space after 1=1 and the line
// break before And. The constant 1=1 lets a condition be joined with And without asking whether it
// is the first one.
void TestUGeneral::sqlText_data()
{
    QTest::addColumn<bool>("dual");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain, no condition") << false << QString() << " Select Comment AS F1 From Dic_tbl Where 1=1 ";
    QTest::newRow("plain, condition")
        << false << "Parent = 5" << " Select Comment AS F1 From Dic_tbl Where 1=1 \n And Parent = 5";
    QTest::newRow("dual, no condition")
        << true << QString() << " Select Comment AS F1, ID AS F2 From Dic_tbl Where 1=1 ";
    QTest::newRow("dual, condition")
        << true << "Parent = 2" << " Select Comment AS F1, ID AS F2 From Dic_tbl Where 1=1 \n And Parent = 2";
}

void TestUGeneral::sqlText()
{
    QFETCH(bool, dual);
    QFETCH(QString, condition);
    QFETCH(QString, expected);
    const QString sql = dual ? FillDualComboBoxSql("Dic_tbl", "Comment", "ID", condition)
                             : FillComboBoxSql("Dic_tbl", "Comment", condition);
    QCOMPARE(sql, expected);
    // None of the table, column or condition texts used here contains " And ", so its presence
    // shows that the condition was joined, and its absence that an empty condition added nothing.
    QCOMPARE(sql.contains(" And "), !condition.isEmpty());

    // That is the text the fill runs.
    TestHome home;
    TQuery q(home.dm());
    QComboBox box;
    if (dual)
        FillDualComboBox(q, &box, "Dic_tbl", "Comment", "ID", condition);
    else
        FillComboBox(q, &box, "Dic_tbl", "Comment", condition);
    // The query keeps its text after the fill has closed it, which is what makes this comparison
    // possible.
    QCOMPARE(q.sql(), expected);
    QVERIFY(!q.isOpen());
}

void TestUGeneral::fillsRowsInOrder()
{
    TestHome home;
    TDM &dm = home.dm();
    addRow(dm, QStringLiteral("zeta"), 5);
    addRow(dm, QStringLiteral("other kind"), 4);
    addRow(dm, QStringLiteral("alpha"), 5);
    addRow(dm, QStringLiteral("mid"), 5);

    QComboBox box;
    box.addItems({"old 1", "old 2"});
    // The box starts with items and a real selection, so a refill has something to disturb. The
    // spy is created after this call and therefore does not count it.
    box.setCurrentIndex(1);
    QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
    TQuery q(dm);
    FillComboBox(q, &box, "Dic_tbl", "Comment", "Parent = 5");
    // The rows come back as inserted, not sorted: zeta stays ahead of alpha. The row with Parent 4
    // is left out by the condition.
    QCOMPARE(items(box), (QStringList{"zeta", "alpha", "mid"}));
    // A plain QComboBox selects its first item when items are added to an empty one, so index -1
    // shows that the fill leaves the box without a choice.
    QCOMPARE(box.currentIndex(), -1);
    QVERIFY(box.currentText().isEmpty());
    // Going from index 1 to -1 would normally emit the signal. A count of 0 means that slots
    // connected to the box do not run during a refill.
    QCOMPARE(changed.count(), 0);
    QVERIFY(!q.isOpen());

    // An expression, no condition: every row.
    FillComboBox(q, &box, "Dic_tbl", "Comment || '/' || Parent");
    // The column argument is used as SQL, so an expression works as well as a name: comment zeta
    // with parent 5 becomes zeta/5.
    QCOMPARE(items(box), (QStringList{"zeta/5", "other kind/4", "alpha/5", "mid/5"}));
    QCOMPARE(ComboKey(&box), -1);
    box.setCurrentIndex(0);
    QCOMPARE(ComboKey(&box), -1); // plain items carry no key
}

void TestUGeneral::emptyTableLeavesBoxEmpty()
{
    TestHome home;
    QComboBox box;
    // An editable box holds typed text apart from its items, so emptying the list alone is not
    // enough; the typed text must disappear too.
    box.setEditable(true);
    box.addItems({"left over"});
    box.setEditText("typed");
    TQuery q(home.dm());
    FillComboBox(q, &box, "Dic_tbl", "Comment", "Parent = 5");
    QCOMPARE(box.count(), 0);
    QVERIFY(box.currentText().isEmpty());
    QVERIFY(!q.isOpen());

    FillDualComboBox(q, &box, "Dic_tbl", "Comment", "ID", QString());
    QCOMPARE(box.count(), 0);
    QCOMPARE(ComboKey(&box), -1);
}

// Both fills must close the query when the SQL fails, once for an unknown column and once for an
// unknown table, and let the EDatabaseError reach the caller.
void TestUGeneral::queryClosedAfterSqlError()
{
    TestHome home;
    addRow(home.dm(), QStringLiteral("a"), 5);
    QComboBox box;
    box.addItems({"left over"});
    TQuery q(home.dm());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, FillComboBox(q, &box, "Dic_tbl", "NoSuchColumn"));
    QVERIFY(!q.isOpen());
    // The old item is gone although the fill failed, so a failed fill leaves an empty box rather
    // than outdated choices.
    QCOMPARE(box.count(), 0);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             FillDualComboBox(q, &box, "NoSuchTable", "Comment", "ID", "Parent = 5"));
    QVERIFY(!q.isOpen());

    // The same query serves the next fill.
    FillComboBox(q, &box, "Dic_tbl", "Comment");
    QCOMPARE(items(box), QStringList{"a"});
}

void TestUGeneral::dualItemsCarryTheirKeys()
{
    TestHome home;
    TDM &dm = home.dm();
    addRow(dm, QStringLiteral("one"), 2);
    addRow(dm, QStringLiteral("skip"), 3);
    addRow(dm, QStringLiteral("two"), 2);
    // The keys are read back by comment, because their values are the database's choice. The row
    // "skip" lies between the two, so an item's key cannot be mistaken for its position.
    const int idOne = dm.scalar("SELECT ID FROM Dic_tbl WHERE Comment = 'one'").toInt();
    const int idTwo = dm.scalar("SELECT ID FROM Dic_tbl WHERE Comment = 'two'").toInt();
    QVERIFY(idOne != idTwo);

    QComboBox box;
    TQuery q(dm);
    FillDualComboBox(q, &box, "Dic_tbl", "Comment", "ID", "Parent = 2");
    QVERIFY(!q.isOpen());
    QCOMPARE(items(box), (QStringList{"one", "two"}));
    QCOMPARE(box.itemData(0, Qt::UserRole).toInt(), idOne);
    QCOMPARE(box.itemData(1, Qt::UserRole).toInt(), idTwo);
    // Having items is not enough for a key: until one is chosen ComboKey gives -1, the same answer
    // as for a null box.
    QCOMPARE(ComboKey(&box), -1);
    box.setCurrentIndex(1);
    QCOMPARE(ComboKey(&box), idTwo);
    QCOMPARE(ComboKey(nullptr), -1);
}

// A reset returns to the same row number, not the same record. With row 3 of five deleted, the
// former row 4 is now number 3; with row 5 deleted, number 5 no longer exists and the last row, 4,
// is taken.
void TestUGeneral::resetDatasetKeepsRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("at");       // 0: query closed before the reset
    QTest::addColumn<int>("deleteAt"); // 0: nothing deleted
    QTest::addColumn<int>("expected"); // recNo afterwards, 0 when empty
    QTest::newRow("last of five deleted") << 5 << 5 << 5 << 4;
    QTest::newRow("middle row deleted") << 5 << 3 << 3 << 3;
    QTest::newRow("first row deleted") << 5 << 1 << 1 << 1;
    QTest::newRow("nothing deleted") << 5 << 4 << 0 << 4;
    QTest::newRow("only row deleted") << 1 << 1 << 1 << 0;
    QTest::newRow("closed query") << 5 << 0 << 0 << 1;
}

void TestUGeneral::resetDatasetKeepsRow()
{
    QFETCH(int, rows);
    QFETCH(int, at);
    QFETCH(int, deleteAt);
    QFETCH(int, expected);
    TestHome home;
    TDM &dm = home.dm();
    for (int i = 1; i <= rows; ++i)
        addRow(dm, QString::number(i), 1);

    TQuery q(dm);
    q.setSql("SELECT * FROM Dic_tbl ORDER BY ID");
    q.open();
    if (deleteAt > 0) {
        QVERIFY(q.moveTo(deleteAt));
        // The row is deleted through the data module and not through q, so q has to read the table
        // again to notice it.
        dm.exec("DELETE FROM Dic_tbl WHERE ID = ?", {q.value("ID")});
    }
    if (at > 0)
        QVERIFY(q.moveTo(at));
    else
        q.close();

    ResetDataset(q);
    QVERIFY(q.isOpen());
    QCOMPARE(q.recordCount(), rows - (deleteAt > 0 ? 1 : 0));
    QCOMPARE(q.recNo(), expected);
    if (expected > 0) {
        // The row now at that number, counting the surviving rows in order.
        QStringList left;
        for (int i = 1; i <= rows; ++i)
            if (i != deleteAt)
                left << QString::number(i);
        // Each Comment holds the row's original number, which identifies the record. With five
        // rows and row 3 deleted, left is 1, 2, 4, 5, and expected 3 picks left[2], the row "4".
        QCOMPARE(q.asString("Comment"), left[expected - 1]);
    }
}

QTEST_MAIN(TestUGeneral)
#include "tst_ugeneral.moc"
