// Accounts, passwords and the rights rows and tables behind the windows.
#include "support/TestBackend.h"
#include "support/TestHome.h"
#include "users/core/AccessRights.h"
#include "users/core/PasswordHash.h"
#include "users/core/Users.h"

#include <QtTest>

// Each test that touches the database makes its own TestHome, so counts and ids start afresh and
// no test depends on the order in which they run.
class TestUsers : public QObject {
    Q_OBJECT

    static int addUser(TDM &dm, const QString &name, const QString &password, int type = kUserTypeOrdinary)
    {
        TUserMaper user;
        user.User = name;
        user.Pass = password;
        user.Name = name + " full";
        user.Typ = type;
        const int id = InsertUser(dm, user);
        // InsertUser does not complete an account for these tests: this call adds its rights rows.
        // Without it LoadUserAccessRows would not find the 35 rows expected later.
        UserAccessInsert(dm);
        return id;
    }

    // Reads the column as it is stored, so a test can tell a hash from legacy text and notice any
    // change.
    static QString storedPassword(TDM &dm, int id)
    {
        return dm.scalar("SELECT Password FROM Users WHERE UsersID = ?", {id}).toString();
    }

private slots:
    void hashedForm()
    {
        const QString hash = HashPassword(QString::fromUtf8("رمز-عبور"));
        QVERIFY(hash.startsWith("$argon2id$"));
        QVERIFY(IsHashedPassword(hash));
        QVERIFY(VerifyPassword(hash, QString::fromUtf8("رمز-عبور")));
        QVERIFY(!VerifyPassword(hash, QString::fromUtf8("رمز-عبور ")));
        // A hash just made uses the current settings, so it must not be reported as outdated.
        QVERIFY(!PasswordNeedsRehash(hash));
        // Each hash has its own salt.
        QVERIFY(HashPassword("same") != HashPassword("same"));
    }

    void login_data()
    {
        QTest::addColumn<QString>("stored"); // "#hash:<pw>" stores the hashed form of <pw>
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("hashedAfterwards");
        QTest::newRow("hashed, right") << "#hash:Secret1" << "Secret1" << true << true;
        // Hashed passwords are compared exactly, unlike the legacy text further down, where letter
        // case is ignored.
        QTest::newRow("hashed, case differs") << "#hash:Secret1" << "secret1" << false << true;
        QTest::newRow("hashed, wrong") << "#hash:Secret1" << "nope" << false << true;
        QTest::newRow("legacy text, same case") << "OldPass" << "OldPass" << true << true;
        QTest::newRow("legacy text, other case") << "OldPass" << "oLDpASS" << true << true;
        // One letter short: a mere beginning of the password is refused, and the stored text is
        // not turned into a hash.
        QTest::newRow("legacy text, wrong") << "OldPass" << "OldPas" << false << false;
        QTest::newRow("legacy empty never logs in") << "" << "" << false << false;
    }

    void login()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(bool, hashedAfterwards);
        TestHome t;
        // The marker "#hash:" is six characters long, so "#hash:Secret1" stores the hash of
        // "Secret1". Without the marker the text is stored as it stands, like an old account.
        const QString value = stored.startsWith("#hash:") ? HashPassword(stored.mid(6)) : stored;
        // Written directly, because InsertUser would hash the password and the legacy rows need it
        // as plain text.
        t.dm().exec("INSERT INTO Users (UserName, Password, FullName, UserType) VALUES ('u', ?, 'U', 0)", {value});
        const int id = t.dm().scalar("SELECT UsersID FROM Users").toInt();

        QCOMPARE(CheckLogin(t.dm(), id, typed), accepted);
        const QString after = storedPassword(t.dm(), id);
        QCOMPARE(IsHashedPassword(after), hashedAfterwards);
        if (accepted) {
            // The upgraded form verifies the password as it was set, whatever the letter case
            // of the login that upgraded it.
            const QString asSet = stored.startsWith("#hash:") ? stored.mid(6) : stored;
            QVERIFY(VerifyPassword(after, asSet));
            // A second login proves that the upgraded account still opens, now through the hash.
            QVERIFY(CheckLogin(t.dm(), id, asSet));
        } else {
            QCOMPARE(after, value); // a failed login changes nothing
        }
        // The shared query must be closed after a login, accepted or refused.
        QVERIFY(!t.dm().Qry1().isOpen());
    }

    void unknownAccountIsRefused()
    {
        TestHome t;
        // The table is empty, so no account has this id. The answer is a plain refusal, not an
        // exception.
        QVERIFY(!CheckLogin(t.dm(), 999, "x"));
    }

    void newUserGets35RowsWithoutPermissions()
    {
        TestHome t;
        const int first = addUser(t.dm(), "a", "pw1");
        // The second account shows that adding rights rows for one user neither doubles nor
        // disturbs those of another.
        const int second = addUser(t.dm(), "b", "pw2");
        for (int id : {first, second}) {
            const QVector<UserAccessRow> rows = LoadUserAccessRows(t.dm(), id);
            QCOMPARE(rows.size(), 35);
            for (int i = 0; i < rows.size(); ++i) {
                // The rows come ordered by form id, so index 0 is form 1 and index 34 is form 35.
                QCOMPARE(rows[i].formId, i + 1);
                // A new account starts with full access to each window. The single permissions may
                // all be off, since they belong to the advanced kind.
                QCOMPARE(rows[i].accessType, int(alFull));
                for (bool p : rows[i].permissions)
                    QVERIFY(!p);
            }
        }
        QVERIFY(IsHashedPassword(storedPassword(t.dm(), first)));

        DeleteUser(t.dm(), first);
        // Deleting an account takes its rights rows along, while the other account keeps its 35.
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM UserAccess WHERE UsersID = ?", {first}).toInt(), 0);
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM UserAccess WHERE UsersID = ?", {second}).toInt(), 35);
        QCOMPARE(UserCount(t.dm()), 1);
    }

    void editKeepsOrReplacesThePassword()
    {
        TestHome t;
        const int id = addUser(t.dm(), "a", "first");
        // Pass is left empty, which means "keep the password". Name, full name and type are
        // written from this object, so they have to be filled in.
        TUserMaper changed;
        changed.User = "renamed";
        changed.Name = "Renamed";
        changed.Typ = kUserTypeAdministrator;
        EditUser(t.dm(), id, changed); // no password typed: the stored one stays
        QVERIFY(CheckLogin(t.dm(), id, "first"));
        QVERIFY(IsAdministrator(t.dm(), id));
        QCOMPARE(UserCount(t.dm()), 1);

        // With a password given, the same call replaces the stored one, and the old password stops
        // working at once.
        changed.Pass = "second";
        EditUser(t.dm(), id, changed);
        QVERIFY(!CheckLogin(t.dm(), id, "first"));
        QVERIFY(CheckLogin(t.dm(), id, "second"));
    }

    // An account stored as text and entered in other letters keeps the administrator's password:
    // the hash is made from the stored text, not from this login's spelling.
    void legacyPasswordKeepsItsSpelling()
    {
        TestHome t;
        // Written directly, so that the password is stored as text. The account is active, so
        // nothing but the password decides the login.
        t.dm().exec("INSERT INTO Users (UserName, Password, FullName, UserType, IsActive) VALUES ('u', 'Secret', 'U', 0, ?)",
                    {true});
        const int id = t.dm().scalar("SELECT UsersID FROM Users").toInt();
        // Accepted because stored text is compared without regard to case. This login also
        // replaces the text by a hash of "Secret", not of the "SECRET" typed here.
        QVERIFY(CheckLogin(t.dm(), id, "SECRET"));
        QVERIFY(IsHashedPassword(storedPassword(t.dm(), id)));
        QVERIFY(CheckLogin(t.dm(), id, "Secret"));
        QVERIFY(!CheckLogin(t.dm(), id, "SECRET")); // from now on compared exactly
    }

    // The "active" flag is stored; an inactive account cannot log in (told apart from a wrong
    // password); the last active administrator can be neither switched off, nor demoted, nor
    // deleted.
    void activeFlagAndTheLastAdministrator()
    {
        TestHome t;
        TDM &dm = t.dm();
        const int admin = CreateAdministrator(dm, "admin", "Admin", "a");
        const int clerk = addUser(dm, "clerk", "c");
        // addUser() sets no flag, so a new account has to be active by default.
        QVERIFY(dm.scalar("SELECT IsActive FROM Users WHERE UsersID = ?", {clerk}).toBool());

        TUserMaper off;
        off.User = "clerk";
        off.Name = "Clerk";
        off.Typ = kUserTypeOrdinary;
        off.Active = false;
        // No password is given, so the clerk keeps "c", and the logins below depend on that.
        EditUser(dm, clerk, off);
        QVERIFY(!dm.scalar("SELECT IsActive FROM Users WHERE UsersID = ?", {clerk}).toBool());
        QCOMPARE(LoginUser(dm, clerk, "c"), TLoginResult::Inactive);
        // A wrong password is refused in the same way for an inactive account. Only someone who
        // knows the password learns that it is switched off.
        QCOMPARE(LoginUser(dm, clerk, "wrong"), TLoginResult::Refused);
        off.Active = true;
        EditUser(dm, clerk, off);
        QCOMPARE(LoginUser(dm, clerk, "c"), TLoginResult::Ok);

        // The only administrator: not switched off, not demoted, not deleted.
        TUserMaper adminRow;
        adminRow.User = "admin";
        adminRow.Name = "Admin";
        adminRow.Typ = kUserTypeAdministrator;
        adminRow.Active = false;
        QVERIFY_THROWS_EXCEPTION(ELastAdministrator, EditUser(dm, admin, adminRow));
        // Active again, so that the demotion alone is the reason for the next refusal.
        adminRow.Active = true;
        adminRow.Typ = kUserTypeOrdinary;
        QVERIFY_THROWS_EXCEPTION(ELastAdministrator, EditUser(dm, admin, adminRow));
        QVERIFY_THROWS_EXCEPTION(ELastAdministrator, DeleteUser(dm, admin));
        // The refused changes must leave no trace: the account is still an administrator, still
        // active and still has its password.
        QVERIFY(IsAdministrator(dm, admin));
        QCOMPARE(LoginUser(dm, admin, "a"), TLoginResult::Ok);
        QCOMPARE(UserCount(dm), 2);
        // An exception on the way must not leave the shared query open.
        QVERIFY(!dm.Qry1().isOpen());

        // With a second active administrator the first may go.
        off.Typ = kUserTypeAdministrator;
        // Active is still true from the edit before, so this makes the clerk a second active
        // administrator.
        EditUser(dm, clerk, off);
        adminRow.Typ = kUserTypeAdministrator;
        adminRow.Active = false;
        EditUser(dm, admin, adminRow);
        QCOMPARE(LoginUser(dm, admin, "a"), TLoginResult::Inactive);
        // ... and now the clerk is the last one.
        off.Active = false;
        // The other administrator is inactive by now and does not count, so switching off the
        // clerk would leave no active one.
        QVERIFY_THROWS_EXCEPTION(ELastAdministrator, EditUser(dm, clerk, off));
    }

    // A table where no administrator is active (the flag never kept) locks nobody out.
    void noActiveAdministratorTrustsNoFlag()
    {
        TestHome t;
        // The only administrator has the flag off. LoginUser must answer Ok here, whereas an
        // inactive account is turned away as long as some administrator is active.
        t.dm().exec("INSERT INTO Users (UserName, Password, FullName, UserType, IsActive) VALUES ('a', 'pw', 'A', 1, ?)", {false});
        const int id = t.dm().scalar("SELECT UsersID FROM Users").toInt();
        QCOMPARE(LoginUser(t.dm(), id, "pw"), TLoginResult::Ok);
    }

    // Saving the rights writes all 35 rows or none.
    void rightsAreSavedWholeOrNotAtAll()
    {
        TestHome t;
        const int id = addUser(t.dm(), "a", "pw");
        // Makes the update of form 20 fail, in the middle of the 35 rows, so there is something to
        // undo when the rows before it were already written.
        TestBackend::refuseWhen(t.dm(), "UPDATE", "UserAccess", "FormID", 20);
        QVector<UserAccessRow> rows;
        for (int formId = 1; formId <= 35; ++formId) {
            UserAccessRow row;
            row.formId = formId;
            row.accessType = alNone;
            rows << row;
        }
        QVERIFY_THROWS_EXCEPTION(RostivalError, InsertUserAccess(t.dm(), id, rows));
        // The rows began as full access, stored as 0. If the 19 updates before form 20 had stayed,
        // the count would be 16 instead of 35.
        QCOMPARE(t.dm().scalar("SELECT COUNT(*) FROM UserAccess WHERE UsersID = ? AND AccessType = 0", {id}).toInt(), 35);
        QVERIFY(!t.dm().Qry1().isOpen());
    }

    void firstAdministrator()
    {
        TestHome t;
        QCOMPARE(UserCount(t.dm()), 0);
        const int id = CreateAdministrator(t.dm(), "admin", QString::fromUtf8("مدیر سیستم"), "s3cret");
        QCOMPARE(UserCount(t.dm()), 1);
        QVERIFY(IsAdministrator(t.dm(), id));
        // CreateAdministrator adds the rights rows itself; unlike in addUser(), no separate call
        // is needed.
        QCOMPARE(LoadUserAccessRows(t.dm(), id).size(), 35);
        QVERIFY(CheckLogin(t.dm(), id, "s3cret"));
        const QVector<UserListEntry> users = ListUsers(t.dm());
        QCOMPARE(users.size(), 1);
        QCOMPARE(users[0].userName, QString("admin"));
    }

    void rightsSavedOnlyForExistingRows()
    {
        TestHome t;
        const int id = addUser(t.dm(), "a", "pw");
        // Saving updates rows that exist and adds none, so the missing row 35 stays missing and 34
        // are counted below.
        t.dm().exec("DELETE FROM UserAccess WHERE UsersID = ? AND FormID = 35", {id});
        QVector<UserAccessRow> rows;
        for (int formId = 1; formId <= 35; ++formId) {
            UserAccessRow row;
            row.formId = formId;
            // Odd forms get the advanced kind, stored as 1, and even forms the unset kind, stored
            // as -1. Forms 15 and 2 are checked below as one of each.
            row.accessType = formId % 2 ? alAdvanced : alUnset;
            row.permissions[size_t(Permission::AccessDelete)] = true;
            rows << row;
        }
        InsertUserAccess(t.dm(), id, rows);
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM UserAccess WHERE UsersID = ?", {id}).toInt(), 34);
        QCOMPARE(t.dm().scalar("SELECT AccessType FROM UserAccess WHERE UsersID = ? AND FormID = 15", {id}).toInt(), 1);
        QCOMPARE(t.dm().scalar("SELECT AccessType FROM UserAccess WHERE UsersID = ? AND FormID = 2", {id}).toInt(), -1);

        const auto advanced = AdvancedAccessRow(t.dm(), id, 15);
        QVERIFY(advanced.has_value());
        QVERIFY(advanced->has(Permission::AccessDelete));
        // Just the permission that was set comes back; the others remain off.
        QVERIFY(!advanced->has(Permission::AccessNew));
        QVERIFY(!AdvancedAccessRow(t.dm(), id, 2).has_value()); // not of the advanced kind
        QVERIFY(!t.dm().qryUserAccess().isOpen());
    }

    void advancedStates_data()
    {
        QTest::addColumn<int>("formId");
        QTest::addColumn<QList<int>>("granted"); // Permission values ticked
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("disabled");
        QTest::newRow("leave list, delete only") << 15 << QList<int>{int(Permission::AccessDelete)}
            << QStringList{"btnDelete", "Delete"} << QStringList{"btnInsert", "New", "btnEdit", "Insert"};
        QTest::newRow("personnel, other only") << 1 << QList<int>{int(Permission::AccessOther)}
            << QStringList{"btnAtt2", "att"} << QStringList{"btnInsert", "btnEdit", "btnDelete"};
        // Window 8 ties its insert permission to btnOk, while btnInsert and New stay off. In
        // window 22 below, the same button name follows the print permission, so names have no
        // fixed meaning across windows.
        QTest::newRow("bank list uses btnOk and del") << 8 << QList<int>{int(Permission::AccessInsert)}
            << QStringList{"btnOk", "Insert"} << QStringList{"btnInsert", "New", "btnDelete", "del"};
        QTest::newRow("attendance report, print only") << 22 << QList<int>{int(Permission::AccessPrint)}
            << QStringList{"btnOk", "Print"} << QStringList{"btnSearch", "btnDesignReport", "Search"};
        QTest::newRow("overall report governs nothing") << 23 << QList<int>{} << QStringList{} << QStringList{};
        QTest::newRow("settings, save refused") << 33 << QList<int>{} << QStringList{} << QStringList{"btnOk", "Insert"};
    }

    void advancedStates()
    {
        QFETCH(int, formId);
        QFETCH(QList<int>, granted);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, disabled);
        // A form id without a window would give a null pointer, so it is checked before being
        // dereferenced below.
        const AccessWindow *window = FindAccessWindow(formId);
        QVERIFY(window);
        UserAccessRow row;
        row.formId = formId;
        row.accessType = alAdvanced;
        for (int p : granted)
            row.permissions[size_t(p)] = true;
        const QHash<QString, bool> states = AdvancedControlStates(*window, row);
        // A control missing from the result counts as not enabled, so a misspelt name fails the
        // test.
        for (const QString &c : enabled)
            QVERIFY2(states.value(c, false), qPrintable(c));
        // The name must be present as well as off. A control that is absent is not governed by the
        // rights at all, which differs from being disabled.
        for (const QString &c : disabled)
            QVERIFY2(states.contains(c) && !states.value(c), qPrintable(c));
        // A window that governs nothing must give an empty result, not a list of disabled
        // controls.
        if (enabled.isEmpty() && disabled.isEmpty())
            QVERIFY(states.isEmpty());
    }

    void windowTable()
    {
        QCOMPARE(AccessWindows().size(), size_t(35));
        // The size check alone would miss a repeated form id. Collected in a set, a duplicate
        // would bring the count below 35.
        QSet<int> ids;
        for (const AccessWindow &w : AccessWindows())
            ids.insert(w.formId);
        QCOMPARE(ids.size(), 35);
        // Goes both ways: each kind leads to a form id, and the window with that id must name the
        // same kind again.
        for (int kind = 1; kind <= 6; ++kind)
            QCOMPARE(FindAccessWindow(ReferenceListFormId(kind))->referenceKind, kind);
        QCOMPARE(ReferenceListFormId(2), 9);
        QCOMPARE(ReferenceListFormId(3), 18);
        QCOMPARE(FindAccessWindow(1)->dashboardButton, QString("btnpersonalInfo"));
        // The argument is the access kind as stored in the rights rows: 0 is full, 1 advanced and
        // -1 unset. Unset leaves the dashboard button as it is instead of disabling it.
        QCOMPARE(DashboardEffectOf(0), DashboardEffect::EnableButtonAndWindow);
        QCOMPARE(DashboardEffectOf(1), DashboardEffect::EnableButton);
        QCOMPARE(DashboardEffectOf(2), DashboardEffect::DisableButton);
        QCOMPARE(DashboardEffectOf(-1), DashboardEffect::Unchanged);
    }
};

// Accounts and rights are tested without their windows, so a core application is enough and no
// display is needed.
QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
