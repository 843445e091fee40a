// The data module over the encrypted file: opening and its failures, static result sets,
// row editing, bound parameters and the scratch query's borrow.
#include "app/core/DataModule.h"
#include "common/Convert.h"
#include "support/TestHome.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <sqlite3.h>

// Checks the data module and its queries against real database files, with one slot for each
// behaviour. Every test builds its own TestHome, so no rows or connections pass from one test to
// the next and the order of the slots does not matter. TestHome(false) starts without a database
// file, for the tests of opening and creating; the others start with one that holds a single
// Setting row. Tests that write rows mostly do so in Scratch_tbl, which they must create first.
// Slots ending in _data supply the rows that the slot of the same name fetches.
class TestDataModule : public QObject {
    Q_OBJECT

private:
    // A small table of our own, so these tests do not depend on any subject's columns.
    static void makeScratchTable(TDM &dm)
    {
        // Two details matter to the tests: AUTOINCREMENT keeps a deleted key from being used
        // again, and the default on Flag gives rows inserted without it a real 0 instead of NULL.
        dm.exec("CREATE TABLE Scratch_tbl (ID INTEGER PRIMARY KEY AUTOINCREMENT, Title VARCHAR(255), "
                "Amount INTEGER, Rate DOUBLE, Flag BOOLEAN NOT NULL DEFAULT 0, Picture BLOB)");
    }

    // Leaves Rate and Picture NULL and Flag at 0. In a fresh table the IDs run 1, 2, 3 in the
    // order of the calls.
    static void addRow(TDM &dm, const QString &title, int amount)
    {
        dm.exec("INSERT INTO Scratch_tbl (Title, Amount) VALUES (?, ?)", {title, amount});
    }

private slots:
    void newDatabaseIsEncrypted()
    {
        TestHome t;
        QFile file(t.home().databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(16);
        // The length is checked first because an empty or very short file would also lack the
        // plain header and pass the next check.
        QCOMPARE(head.size(), 16);
        QVERIFY2(!head.startsWith("SQLite format 3"), "the file must not carry the plain header");

        // The same file opens with the installation's password and holds the settings row.
        TDM again(t.home().databasePath(), t.home().databasePassword());
        QVERIFY2(again.DataModuleCreate(), qPrintable(again.lastError()));
        QCOMPARE(again.scalar("SELECT count(*) FROM Setting").toInt(), 1);
    }

    void openFailures_data()
    {
        // `expected` is only a fragment of the message. The last three rows share one because
        // SQLite cannot tell a wrong key from a file that never was a database: in neither case
        // does it find a valid first page.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing file") << "missing" << "Could not find file";
        QTest::newRow("wrong password") << "wrongkey" << "not a database";
        QTest::newRow("random bytes") << "random" << "not a database";
        QTest::newRow("plain text") << "text" << "not a database";
    }

    void openFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // No branch below handles "missing": the file is simply left absent.
        TestHome t(false);
        const QString path = t.home().databasePath();
        QString password = t.home().databasePassword();
        // The random and text cases write their files straight into this folder, so it has to
        // exist first.
        QDir().mkpath(t.home().dataDir());
        if (kind == "wrongkey") {
            // The file is created with the right password and only then is the password swapped,
            // so the key is the one thing wrong with it.
            TDM::createDatabase(path, password);
            password = "not-the-password";
        } else if (kind == "random") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray bytes(8192, '\0');
            for (char &c : bytes)
                c = char(QRandomGenerator::global()->bounded(256));
            f.write(bytes);
        } else if (kind == "text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("This is no database at all.\n");
        }

        TDM dm(path, password);
        QVERIFY(!dm.DataModuleCreate());
        QVERIFY2(dm.lastError().contains(expected), qPrintable(dm.lastError()));
        QVERIFY(!dm.isConnected());

        // Every later query tries again and reports the same reason.
        TQuery q(dm);
        q.setSql("SELECT * FROM Setting");
        // Caught by hand instead of with QVERIFY_THROWS_EXCEPTION, because the message has to be
        // compared as well as the type.
        try {
            q.open();
            QFAIL("a query on an unopenable database must raise");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
        QVERIFY(!q.isOpen());
    }

    void missingFileIsNeverCreatedByOpening()
    {
        TestHome t(false);
        TDM dm(t.home().databasePath(), t.home().databasePassword());
        QVERIFY(!dm.DataModuleCreate());
        // SQLite's plain open call creates an absent file, which would leave an empty database in
        // place of the missing one and hide the loss.
        QVERIFY(!QFile::exists(t.home().databasePath()));

        // Once the file is there (restored, say) the next query succeeds without a restart.
        TDM::createDatabase(t.home().databasePath(), t.home().databasePassword());
        // Uses the same module whose opening failed above, with no second call of
        // DataModuleCreate(): the query has to bring up the connection itself.
        TQuery q(dm);
        q.setSql("SELECT * FROM Setting");
        q.open();
        QCOMPARE(q.recordCount(), 1);
    }

    void lockedFileIsReported()
    {
        TestHome t;
        // Another program holds the file with a write lock.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(t.home().databasePath()).constData(), &other), SQLITE_OK);
        const QByteArray key = t.home().databasePassword().toUtf8();
        // The second connection needs the same key; without it, it could not read the file and so
        // could not take the lock.
        sqlite3_key(other, key.constData(), int(key.size()));
        // With a rollback journal an exclusive transaction keeps other connections from reading
        // too, so even opening the module must fail. A weaker lock would still let it read.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

        TDM dm(t.home().databasePath(), t.home().databasePassword());
        QVERIFY(!dm.DataModuleCreate());
        QVERIFY2(dm.lastError().contains("locked"), qPrintable(dm.lastError()));

        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // The module that was refused must open once the lock is gone, so a failed attempt may
        // leave nothing behind that blocks the next one.
        QVERIFY2(dm.DataModuleCreate(), qPrintable(dm.lastError()));
    }

    void createRefusesAnExistingFile()
    {
        TestHome t;
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 TDM::createDatabase(t.home().databasePath(), t.home().databasePassword()));
        // The refusal alone is not enough: the existing file must also still hold its settings
        // row, so it was neither emptied nor replaced.
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM Setting").toInt(), 1);
    }

    void journalKeepsTheFileWhole()
    {
        TestHome t;
        // Both settings are read through the module's own connection, because synchronous belongs
        // to a connection and is not stored in the file.
        QCOMPARE(t.dm().scalar("PRAGMA journal_mode").toString(), QString("delete"));
        QCOMPARE(t.dm().scalar("PRAGMA synchronous").toInt(), 2); // FULL
    }

    void staticResultSetNavigation()
    {
        TestHome t;
        makeScratchTable(t.dm());
        for (int i = 1; i <= 5; ++i)
            addRow(t.dm(), QString("row %1").arg(i), i * 10);

        TQuery q(t.dm());
        // The amounts 10 to 50 rise with the row number, so the order makes each position
        // predictable: row 3 holds 30.
        q.setSql("SELECT * FROM Scratch_tbl ORDER BY Amount");
        q.open();
        QCOMPARE(q.recordCount(), 5);
        QCOMPARE(q.recNo(), 1);
        QVERIFY(q.bof());
        QVERIFY(!q.eof());

        QStringList seen;
        for (q.first(); !q.eof(); q.next())
            seen << q.asString("title"); // names compare without regard to case
        QCOMPARE(seen, QStringList({"row 1", "row 2", "row 3", "row 4", "row 5"}));
        QCOMPARE(q.recNo(), 5); // Next past the end stays on the last row

        QVERIFY(q.moveTo(3));
        QCOMPARE(q.asInteger("Amount"), 30);
        // Positions count from 1, so 6 lies just past the end. A refused move must leave the
        // cursor where it was, on row 3.
        QVERIFY(!q.moveTo(6));
        QCOMPARE(q.recNo(), 3);
        // Two steps lead from row 3 to row 1; the third runs against the start and must stay
        // there.
        q.prior();
        q.prior();
        q.prior();
        QVERIFY(q.bof());
        QCOMPARE(q.recNo(), 1);
        q.last();
        QCOMPARE(q.asString("Title"), QString("row 5"));

        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.value("NoSuchColumn"));
    }

    void typedColumnAccess()
    {
        TestHome t;
        makeScratchTable(t.dm());
        // The bytes include a zero, so the comparison below would also catch a blob cut off at the
        // first zero byte.
        const QByteArray jpeg = QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(300, '\x7f');
        t.dm().exec("INSERT INTO Scratch_tbl (Title, Amount, Rate, Flag, Picture) VALUES (?, ?, ?, ?, ?)",
                    {QString::fromUtf8("کارمند نمونه"), 42, 2.5, true, jpeg});
        // Only Title is given, which leaves Amount, Rate and Picture NULL for the checks on the
        // second row.
        t.dm().exec("INSERT INTO Scratch_tbl (Title) VALUES ('x')");

        TQuery q(t.dm());
        q.setSql("SELECT * FROM Scratch_tbl ORDER BY ID");
        q.open();
        QCOMPARE(q.asString("Title"), QString::fromUtf8("کارمند نمونه"));
        QCOMPARE(q.asInteger("Amount"), 42);
        QCOMPARE(q.asFloat("Rate"), 2.5);
        QVERIFY(q.asBoolean("Flag"));
        QCOMPARE(q.asBytes("Picture"), jpeg);
        QVERIFY(!q.isNull("Picture"));

        q.next();
        QVERIFY(q.isNull("Amount"));
        // NULL reads as the empty value of the type asked for: 0, an empty string or empty bytes.
        // Only isNull() tells it apart from a stored 0.
        QCOMPARE(q.asInteger("Amount"), 0);
        QCOMPARE(q.asString("Rate"), QString());
        QVERIFY(!q.asBoolean("Flag")); // Yes/No defaults to No
        QVERIFY(q.asBytes("Picture").isEmpty());
        QCOMPARE(q.asString("Title"), QString("x"));
        // Text that is no number raises an error; unlike NULL, it must not turn into 0.
        QVERIFY_THROWS_EXCEPTION(EConvertError, q.asInteger("Title"));
    }

    void appendEditDeleteByKey()
    {
        TestHome t;
        makeScratchTable(t.dm());
        TQuery q(t.dm());
        q.setSql("SELECT * FROM Scratch_tbl");
        q.open();
        // The query works out the table to edit from its SQL text; append, edit and delete depend
        // on it.
        QCOMPARE(q.editTable(), QString("Scratch_tbl"));

        for (int i = 1; i <= 3; ++i) {
            q.append();
            q.setValue("Title", QString("t%1").arg(i));
            q.setValue("Flag", i == 2);
            q.post();
            QCOMPARE(q.asInteger("ID"), i); // AutoNumber filled in on post
        }
        QCOMPARE(q.recordCount(), 3);

        // Edit one row, selected by its key.
        TQuery one(t.dm());
        one.setSql("SELECT * FROM Scratch_tbl WHERE ID = 2");
        one.open();
        one.edit();
        one.setValue("Title", "changed");
        one.setValue("Amount", 7);
        one.post();
        QCOMPARE(t.dm().scalar("SELECT Title FROM Scratch_tbl WHERE ID = 2").toString(), QString("changed"));
        QCOMPARE(t.dm().scalar("SELECT Amount FROM Scratch_tbl WHERE ID = 2").toInt(), 7);
        // Flag was set when row 2 was appended and not touched by this edit, so it shows that
        // posting keeps the columns that were not assigned.
        QCOMPARE(t.dm().scalar("SELECT Flag FROM Scratch_tbl WHERE ID = 2").toInt(), 1);

        // Delete the largest key: AutoNumber does not hand it out again.
        q.last();
        // Removes ID 3 and leaves 1 and 2. Without AUTOINCREMENT SQLite would give the next row 3
        // again, the largest key plus one; here it must be 4.
        q.deleteCurrent();
        QCOMPARE(q.recordCount(), 2);
        q.append();
        q.setValue("Title", "t4");
        q.post();
        QCOMPARE(q.asInteger("ID"), 4);

        // Setting a column outside append / edit is refused.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.setValue("Title", "x"));
        // A query over a join cannot be edited.
        TQuery join(t.dm());
        // Even a table joined to itself counts as a join: editTable() is empty and append()
        // raises.
        join.setSql("SELECT a.ID FROM Scratch_tbl a INNER JOIN Scratch_tbl b ON a.ID = b.ID");
        join.open();
        QVERIFY(join.editTable().isEmpty());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, join.append());
    }

    void textIsCutToItsColumnWidth()
    {
        TestHome t;
        auto q = t.dm().borrowQry1();
        q->setSql("SELECT * FROM TempTable");
        q->open();
        q->append();
        // The value has eight characters and the column holds five, so "12:34" is stored. The cut
        // happens without an error, and the other column proves that it depends on the column's
        // width.
        q->setValue("OverTimeHoliday", "12:34:56"); // Text(5)
        q->setValue("OverTime", "12:34:56");        // wide enough to keep the seconds
        q->post();
        QCOMPARE(q->asString("OverTimeHoliday"), QString("12:34"));
        QCOMPARE(q->asString("OverTime"), QString("12:34:56"));
    }

    void typedValuesAreBoundNeverSpliced()
    {
        TestHome t;
        makeScratchTable(t.dm());
        // Pasted between quotes, this text would end the string and drop the table. Bound, it is
        // stored as it stands, and the SELECT below finds both the table and the exact text.
        const QString hostile = QStringLiteral("x'; DROP TABLE Scratch_tbl; --");
        TQuery q(t.dm());
        q.setSql("INSERT INTO Scratch_tbl (Title) VALUES (:title)");
        q.bindValue(":title", hostile);
        q.execSql();

        q.setSql("SELECT * FROM [Scratch_tbl] WHERE Title = ?");
        q.addBindValue(hostile);
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asString("Title"), hostile);

        q.setSql("SELECT * FROM Scratch_tbl WHERE Title LIKE :w");
        // The name is given without its colon here and with it above; both forms have to bind.
        q.bindValue("w", "%DROP%");
        q.open();
        QCOMPARE(q.recordCount(), 1);
    }

    void deleteStarEmptiesTheTable()
    {
        TestHome t;
        makeScratchTable(t.dm());
        addRow(t.dm(), "a", 1);
        addRow(t.dm(), "b", 2);
        auto q = t.dm().borrowQry1();
        q->setSql("DELETE * FROM Scratch_tbl");
        // SQLite's own grammar has no star after DELETE, so the query has to accept this older
        // form itself. The result is the number of deleted rows.
        QCOMPARE(q->execSql(), 2);
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM Scratch_tbl").toInt(), 0);
    }

    void qry1IsClosedAfterAFailedBorrower_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("post refused by the engine") << "post";
        QTest::newRow("syntax error") << "sql";
        QTest::newRow("conversion error") << "convert";
    }

    void qry1IsClosedAfterAFailedBorrower()
    {
        QFETCH(QString, failure);
        TestHome t;
        // The borrow lives inside the lambda, so the exception ends it while the stack unwinds.
        // The checks below therefore see the shared query after it was given back.
        auto borrower = [&] {
            auto q = t.dm().borrowQry1();
            q->setSql("SELECT * FROM Setting");
            q->open();
            if (failure == "post") {
                q->append();
                q->setValue("SettingID", 1); // the key of the existing row
                q->post();
            } else if (failure == "sql") {
                q->setSql("SELEC nonsense");
                q->open();
            } else {
                q->first();
                // Here the error comes from outside the query while its result set is open, so the
                // query has no failure of its own to react to.
                StrToInt(QStringLiteral("    ")); // the blanks of an empty masked edit
            }
        };
        bool raised = false;
        try {
            borrower();
        } catch (const RostivalError &) {
            raised = true;
        }
        QVERIFY(raised);
        QVERIFY(!t.dm().Qry1().isOpen());
        QVERIFY(t.dm().Qry1().sql().isEmpty());
        // The row with the duplicate key must not have reached the table.
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM Setting").toInt(), 1);

        // The next borrower finds it closed and can use it.
        auto q = t.dm().borrowQry1();
        QVERIFY(!q->isOpen());
        q->setSql("SELECT * FROM Setting");
        q->open();
        QCOMPARE(q->recordCount(), 1);
    }

    void transactionStandsOrFallsTogether()
    {
        TestHome t;
        makeScratchTable(t.dm());
        // The first insert succeeds and the second fails on a missing table. The exception has to
        // leave transaction(), and the row already added must be gone afterwards.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, t.dm().transaction([&] {
            addRow(t.dm(), "kept?", 1);
            t.dm().exec("INSERT INTO NoSuchTable VALUES (1)");
        }));
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM Scratch_tbl").toInt(), 0);

        t.dm().transaction([&] {
            addRow(t.dm(), "a", 1);
            addRow(t.dm(), "b", 2);
        });
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM Scratch_tbl").toInt(), 2);
    }

    void connectionReopensAfterClosing()
    {
        TestHome t;
        t.dm().closeConnection();
        QVERIFY(!t.dm().isConnected());
        TQuery q(t.dm());
        q.setSql("SELECT * FROM Setting");
        q.open();
        QVERIFY(t.dm().isConnected());
        QCOMPARE(q.recordCount(), 1);
    }

    void resetDatasetKeepsThePosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("deleteKey"); // 0: nothing deleted; -1: every row
        QTest::addColumn<int>("expectedRecNo");
        // The position is kept as a number, not as a row. Deleting row 5 of 5 leaves four, so 5 is
        // lowered to 4; deleting row 3 leaves the position at 3, which now holds ID 4; an empty
        // table gives 0.
        QTest::newRow("last of five deleted") << 5 << 5 << 4;
        QTest::newRow("middle row deleted") << 3 << 3 << 3;
        QTest::newRow("nothing deleted") << 2 << 0 << 2;
        QTest::newRow("all deleted") << 4 << -1 << 0;
    }

    void resetDatasetKeepsThePosition()
    {
        QFETCH(int, position);
        QFETCH(int, deleteKey);
        QFETCH(int, expectedRecNo);
        TestHome t;
        makeScratchTable(t.dm());
        for (int i = 1; i <= 5; ++i)
            addRow(t.dm(), QString::number(i), i);
        TQuery list(t.dm());
        list.setSql("SELECT * FROM Scratch_tbl ORDER BY ID");
        list.open();
        QVERIFY(list.moveTo(position));
        // The rows are deleted through the module and not through `list`, which still holds the
        // old result until ResetDataset() runs.
        if (deleteKey > 0)
            t.dm().exec(QString("DELETE FROM Scratch_tbl WHERE ID = %1").arg(deleteKey));
        else if (deleteKey < 0)
            t.dm().exec("DELETE * FROM Scratch_tbl");
        ResetDataset(list);
        QVERIFY(list.isOpen());
        QCOMPARE(list.recNo(), expectedRecNo);
    }
};

// Runs the slots with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
