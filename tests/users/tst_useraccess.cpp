// Access rights: the access-rights window (its 35 rows, Load, save, no user), and a table of
// rights cases applied to the dashboard and to governed windows (buttons and their keys).
#include "program/MainWindow.h"
#include "platform/core/RegistryStore.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"
#include "users/core/AccessRights.h"
#include "users/core/Session.h"
#include "users/core/Users.h"
#include "users/ui/AccessControl.h"
#include "users/ui/UserAccessWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The levels in the order of the drop-down list. The tests use the al... values directly as list
// positions, so full access is item 0, advanced item 1 and no access item 2.
const QString LevelFull = QStringLiteral("دسترسی کامل");
const QString LevelAdvanced = QStringLiteral("دسترسی پیشرفته");
const QString LevelNone = QStringLiteral("بدون دسترسی");
// Captions in the order of the Permission values, from AccessNew to AccessOther; the layout test
// pairs them by position.
const QString PermNew = QStringLiteral("جدید");
const QString PermInsert = QStringLiteral("ثبت / ویرایش");
const QString PermDelete = QStringLiteral("حذف");
const QString PermPrint = QStringLiteral("چاپ");
const QString PermOther = QStringLiteral("سایر امکانات");
// The note above the rights is put together from these three parts with a quotation mark between
// each two, as loadAndSave() does when it compares the title.
const QString NoteStart = QStringLiteral("سطح دسترسی پیشرفته فقط در وضعیت ");
const QString NoteMiddle = QStringLiteral(" دسترسی پیشرفته ");
const QString NoteEnd = QStringLiteral(" ذخیره و اعمال میگردد");
const QString MsgChooseUser = QStringLiteral("نام کاربر را انتخاب کنید");
const QString MsgSaved = QStringLiteral("اطلاعات با موفقیت ثبت شد");
const QString TipNew = QStringLiteral("F1  جدید");
const QStringList Tabs = {QStringLiteral("اطلاعات پایه"), QStringLiteral("اطلاعات پایه 2"), QStringLiteral("اطلاعات حضور و غیاب"), QStringLiteral("گزارشات"), QStringLiteral("امکانات")};
const QString Label1 = QStringLiteral("ثبت اطلاعات پرسنل :");
const QString Label18 = QStringLiteral("رشته تحصیلی :");
const QString Label35 = QStringLiteral("تهییه و بازیابی پشتیبان :");

enum Perm { N = 1, I = 2, D = 4, P = 8, O = 16 };

// Makes an account with a rights row for each governed window. Those rows start at full access
// with nothing ticked, and the tests count on that for the windows they do not change.
int addUser(TDM &dm, const QString &name, int type = kUserTypeOrdinary)
{
    TUserMaper user;
    user.User = name;
    user.Pass = QStringLiteral("pw");
    user.Typ = type;
    const int id = InsertUser(dm, user);
    UserAccessInsert(dm);
    return id;
}

// Overwrites the whole row, so permissions left out of perms are cleared and not kept. With D
// alone, perms is 4 and only AccessDelete becomes true. It is a plain UPDATE: without an existing
// row for that user and window nothing is written, so addUser() has to come first.
void setRight(TDM &dm, int usersId, int formId, int accessType, int perms = 0)
{
    dm.exec(QStringLiteral("UPDATE UserAccess SET AccessType = ?, AccessNew = ?, AccessInsert = ?, AccessDelete = ?, "
                           "AccessPrint = ?, AccessOther = ? WHERE UsersID = ? AND FormID = ?"),
            {accessType, bool(perms & N), bool(perms & I), bool(perms & D), bool(perms & P), bool(perms & O), usersId, formId});
}

// A list window governed as window `formId`, counting what its buttons do.
class TfrmGoverned : public TfrmBase {
public:
    int formId;
    // Each counter rises when the matching handler runs, which lets a test tell a key that was
    // really blocked from a button that merely looks disabled.
    int inserts = 0, edits = 0, deletes = 0;
    // Registering makes the window findable by its number, which is how the dashboard's rights
    // pass reaches a window that already exists.
    explicit TfrmGoverned(int id) : formId(id) { RegisterGovernedWindow(formId, this); }

protected:
    // Rights are read again at every showing, before the base class handles the event. A change
    // saved while the window is open therefore has no effect until it is hidden and shown again.
    void showEvent(QShowEvent *event) override
    {
        ApplyUserAccess(this, formId);
        TfrmBase::showEvent(event);
    }
    void onInsert() override { ++inserts; }
    void onEdit() override { ++edits; }
    void onDelete() override { ++deletes; }
};

// The reference-list window: one window for six kinds, consulting the kind's window number.
class TfrmReferenceList : public TfrmBaseInsert {
public:
    // May be changed between showings. The window number is worked out from it in showEvent(), so
    // a new kind counts from the next showing.
    int kind = 1;
    QToolButton *btnInsert;
    QToolButton *btnDelete;
    TfrmReferenceList()
    {
        // The object names matter: rights are applied to controls by name, and action() looks the
        // actions up the same way. The delete action is called "del" here, unlike in TfrmGoverned.
        btnInsert = addBarButton(QStringLiteral("btnInsert"), QIcon(), QString(), BarSide::Start);
        btnDelete = addBarButton(QStringLiteral("btnDelete"), QIcon(), QString(), BarSide::Start);
        addWindowAction(QStringLiteral("New"), QKeySequence(Qt::Key_F1), btnInsert);
        addWindowAction(QStringLiteral("del"), QKeySequence(Qt::CTRL | Qt::Key_Delete), btnDelete);
        // One window stands for six numbers, so it is registered under each of them. A lookup by
        // any of the six then finds this same object.
        for (int k = 1; k <= 6; ++k)
            RegisterGovernedWindow(ReferenceListFormId(k), this);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        ApplyUserAccess(this, ReferenceListFormId(kind));
        TfrmBaseInsert::showEvent(event);
    }
};

// Searches by object name through all levels of children. It returns null for an unknown name, and
// the callers use the result at once, so a misspelt name crashes the test.
QAction *action(QWidget *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}
} // namespace

// The tests fall into two groups: those that work the window where rights are edited, and those
// that write rights directly to the table and watch what the dashboard and the governed windows do
// with them.
class TestUserAccess : public QObject {
    Q_OBJECT

    QTemporaryDir m_registry;

private slots:
    // Keeps stored settings in a temporary directory for the whole run, away from those of the
    // machine.
    void initTestCase()
    {
        RegistryStore::setPath(m_registry.filePath(QStringLiteral("registry.ini")));
    }

    // ApplyUserAccess() is given a window and a number but no user, so it depends on the session.
    // Without this reset a test could be governed by the rights of the account from the test
    // before it.
    void init()
    {
        SetLoggedInUserID(0);
    }

    void accessWindowLayout()
    {
        TestHome t;
        TfrmUserAcssess window(t.dm());
        QCOMPARE(window.btnInsert->toolTip(), TipNew);
        QCOMPARE(window.PageControl1->count(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(window.PageControl1->tabText(i), Tabs.at(i));

        int checks = 0;
        for (int n = 1; n <= kAccessWindowCount; ++n) {
            // Controls are found by the window number in their names, so row 7 has cmb7, chbNew7
            // and so on. A missing one is reported with its number.
            auto *level = window.findChild<QComboBox *>(QStringLiteral("cmb%1").arg(n));
            QVERIFY2(level, qPrintable(QString::number(n)));
            QCOMPARE(level->count(), 3);
            QCOMPARE(level->itemText(0), LevelFull);
            QCOMPARE(level->itemText(1), LevelAdvanced);
            QCOMPARE(level->itemText(2), LevelNone);
            const QStringList captions = {PermNew, PermInsert, PermDelete, PermPrint, PermOther};
            // The print box is a check box like the others although its name begins with btn, so
            // the odd prefix has to stay as it is for the lookup to work.
            const QStringList prefixes = {QStringLiteral("chbNew"), QStringLiteral("chbInsert"), QStringLiteral("chbDelete"),
                                          QStringLiteral("btnPrint"), QStringLiteral("chbOther")};
            for (int p = 0; p < 5; ++p) {
                auto *check = window.findChild<QCheckBox *>(prefixes.at(p) + QString::number(n));
                QVERIFY2(check, qPrintable(prefixes.at(p) + QString::number(n)));
                QCOMPARE(check->text(), captions.at(p));
                // The box found by name must be the very one that permissionBox() returns. This
                // ties the order of the captions to the numeric values of Permission, 0 to 4.
                QCOMPARE(check, window.permissionBox(n, Permission(p)));
                ++checks;
            }
        }
        // 35 windows with five boxes each make 175. The next line counts every check box in the
        // window, so an extra one outside the rows is noticed too.
        QCOMPARE(checks, 175);
        QCOMPARE(window.findChildren<QCheckBox *>().size(), 175);

        // Labels and tabs of a few windows.
        const auto labelOf = [&](int n) {
            for (QLabel *label : window.findChildren<QLabel *>())
                if (label->buddy() == window.levelBox(n))
                    return label->text();
            return QString();
        };
        QCOMPARE(labelOf(1), Label1);
        QCOMPARE(labelOf(18), Label18);
        QCOMPARE(labelOf(35), Label35);
        // Finds the tab page that contains the level box, or -1 when it is on none.
        const auto tabOf = [&](int n) {
            for (int i = 0; i < window.PageControl1->count(); ++i)
                if (window.PageControl1->widget(i)->isAncestorOf(window.levelBox(n)))
                    return i;
            return -1;
        };
        // The tabs do not follow the window numbers: 18 and 21 are on the second tab, while 10 and
        // 17 are on the third.
        QCOMPARE(tabOf(1), 0);
        QCOMPARE(tabOf(9), 0);
        QCOMPARE(tabOf(18), 1);
        QCOMPARE(tabOf(21), 1);
        QCOMPARE(tabOf(10), 2);
        QCOMPARE(tabOf(17), 2);
        QCOMPARE(tabOf(22), 3);
        QCOMPARE(tabOf(32), 4);
        QCOMPARE(tabOf(35), 4);
    }

    void saveWithoutUserWritesNothing()
    {
        TestHome t;
        RecordingMessages messages;
        const int id = addUser(t.dm(), QStringLiteral("clerk"));
        TfrmUserAcssess window(t.dm());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.cmbUser->currentIndex(), -1);
        QVERIFY(window.lblTitle->text().isEmpty());
        // Something has to differ on the screen, or a save that wrongly went through would leave
        // the table looking the same.
        window.levelBox(3)->setCurrentIndex(alNone);
        QTest::keyClick(&window, Qt::Key_F2);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.lastText(), MsgChooseUser);
        QCOMPARE(messages.lastIcon(), mtWarning);
        QCOMPARE(QApplication::focusWidget(), window.cmbUser);
        // Level 0 is full access, as every row was created. Had the choice for window 3 been
        // written, the count would be 34 instead of 35.
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM UserAccess WHERE UsersID = ? AND AccessType = 0", {id}).toInt(),
                 kAccessWindowCount);
    }

    void loadAndSave()
    {
        TestHome t;
        RecordingMessages messages;
        addUser(t.dm(), QStringLiteral("admin"), kUserTypeAdministrator);
        const int clerk = addUser(t.dm(), QStringLiteral("clerk"));
        // Four windows get different kinds of row: advanced with one tick, no access, advanced
        // with two ticks, and a row without a level that still has a tick. Window 2 is left alone
        // as the full-access case.
        setRight(t.dm(), clerk, 15, alAdvanced, D);
        setRight(t.dm(), clerk, 1, alNone);
        setRight(t.dm(), clerk, 16, alAdvanced, P | O);
        setRight(t.dm(), clerk, 34, alUnset, N);

        TfrmUserAcssess window(t.dm());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Choosing the user is what loads the rights; nothing else is pressed before the boxes are
        // compared.
        window.cmbUser->setCurrentIndex(window.cmbUser->findText(QStringLiteral("clerk")));
        QCOMPARE(window.lblTitle->text(), NoteStart + QLatin1Char('"') + NoteMiddle + QLatin1Char('"') + NoteEnd);
        QCOMPARE(window.levelBox(15)->currentIndex(), int(alAdvanced));
        QVERIFY(window.permissionBox(15, Permission::AccessDelete)->isChecked());
        QVERIFY(!window.permissionBox(15, Permission::AccessNew)->isChecked());
        QCOMPARE(window.levelBox(1)->currentIndex(), int(alNone));
        QCOMPARE(window.levelBox(16)->currentIndex(), int(alAdvanced));
        QVERIFY(window.permissionBox(16, Permission::AccessPrint)->isChecked());
        QVERIFY(window.permissionBox(16, Permission::AccessOther)->isChecked());
        // A row without a level shows as an empty drop-down list, and its tick is shown all the
        // same.
        QCOMPARE(window.levelBox(34)->currentIndex(), -1);
        QVERIFY(window.permissionBox(34, Permission::AccessNew)->isChecked());
        QCOMPARE(window.levelBox(2)->currentIndex(), int(alFull));

        // Change some, clear one level, and save.
        window.levelBox(15)->setCurrentIndex(alFull);
        window.levelBox(22)->setCurrentIndex(alAdvanced);
        window.permissionBox(22, Permission::AccessPrint)->setChecked(true);
        // Clearing the list is the reverse of loading an empty level: position -1 must be stored
        // as alUnset and not as one of the three real levels.
        window.levelBox(2)->setCurrentIndex(-1);
        window.permissionBox(33, Permission::AccessInsert)->setChecked(true); // saved whatever the level
        QTest::keyClick(&window, Qt::Key_F2);
        QCOMPARE(messages.lastText(), MsgSaved);
        QCOMPARE(messages.lastIcon(), mtOk);

        // Keyed by window number, so the checks below do not depend on the order in which the rows
        // are read. The size check also shows that no window was lost or stored twice.
        QHash<int, UserAccessRow> rows;
        for (const UserAccessRow &row : LoadUserAccessRows(t.dm(), clerk))
            rows.insert(row.formId, row);
        QCOMPARE(rows.size(), kAccessWindowCount);
        QCOMPARE(rows[15].accessType, int(alFull));
        // The tick loaded earlier survives the change to full access, so going back to advanced
        // later would bring the old choice back.
        QVERIFY(rows[15].has(Permission::AccessDelete));
        QCOMPARE(rows[22].accessType, int(alAdvanced));
        QVERIFY(rows[22].has(Permission::AccessPrint));
        QCOMPARE(rows[2].accessType, int(alUnset));
        QCOMPARE(rows[1].accessType, int(alNone));
        QCOMPARE(rows[33].accessType, int(alFull));
        QVERIFY(rows[33].has(Permission::AccessInsert));
        QCOMPARE(rows[16].accessType, int(alAdvanced));
        // The other user's rows are untouched.
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM UserAccess WHERE UsersID <> ? AND AccessType = 0", {clerk}).toInt(),
                 kAccessWindowCount);

        // New: no user, no level, nothing ticked, first tab.
        window.PageControl1->setCurrentIndex(3);
        // F1 only empties the form. The tab was moved to the fourth page just before, so the
        // return to the first page can be seen.
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(window.cmbUser->currentIndex(), -1);
        QCOMPARE(window.PageControl1->currentIndex(), 0);
        for (int n = 1; n <= kAccessWindowCount; ++n)
            QCOMPARE(window.levelBox(n)->currentIndex(), -1);
        for (QCheckBox *check : window.findChildren<QCheckBox *>())
            QVERIFY(!check->isChecked());
    }

    void accountWithoutRowsGetsNone()
    {
        TestHome t;
        RecordingMessages messages;
        // The account is written with SQL to bypass InsertUser and UserAccessInsert, which leaves
        // it without the usual set of rows. The next insert gives it a single one, for window 4.
        t.dm().exec("INSERT INTO Users (UserName, Password, UserType) VALUES ('old', 'x', 0)");
        const int old = t.dm().scalar("SELECT UsersID FROM Users").toInt();
        t.dm().exec("INSERT INTO UserAccess (UsersID, FormID, AccessType) VALUES (?, 4, 0)", {old});
        TfrmUserAcssess window(t.dm());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.cmbUser->setCurrentIndex(0);
        QCOMPARE(window.levelBox(4)->currentIndex(), int(alFull));
        QCOMPARE(window.levelBox(5)->currentIndex(), -1);
        // Both levels are changed, but only window 4 has a row. Saving updates existing rows and
        // adds none, so the choice for window 5 is dropped although the success message appears.
        window.levelBox(4)->setCurrentIndex(alNone);
        window.levelBox(5)->setCurrentIndex(alNone);
        QTest::keyClick(&window, Qt::Key_F2);
        QCOMPARE(messages.lastText(), MsgSaved);
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM UserAccess WHERE UsersID = ?", {old}).toInt(), 1);
        QCOMPARE(t.dm().scalar("SELECT AccessType FROM UserAccess WHERE UsersID = ?", {old}).toInt(), int(alNone));
    }

    // One rights row of window 15 (the leave list), against its dashboard button and against
    // the window itself: buttons and their keys.
    void rightsCases_data()
    {
        QTest::addColumn<int>("accessType");
        QTest::addColumn<int>("perms");
        QTest::addColumn<bool>("dashboard");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("remove");
        QTest::newRow("full access") << int(alFull) << 0 << true << true << true << true;
        QTest::newRow("advanced, delete only") << int(alAdvanced) << int(D) << true << false << false << true;
        QTest::newRow("advanced, new and save") << int(alAdvanced) << int(N | I) << true << true << true << false;
        QTest::newRow("advanced, print and other only") << int(alAdvanced) << int(P | O) << true << false << false << false;
        QTest::newRow("advanced, everything") << int(alAdvanced) << int(N | I | D | P | O) << true << true << true << true;
        // With no access it is the dashboard button that shuts the user out; the controls inside
        // the window are expected to stay enabled.
        QTest::newRow("no access") << int(alNone) << int(N | I | D) << false << true << true << true;
        // Without a level the ticks do not count: only D is set, yet all three controls stay
        // enabled, and so does the dashboard button.
        QTest::newRow("saved without a level") << int(alUnset) << int(D) << true << true << true << true;
    }

    void rightsCases()
    {
        QFETCH(int, accessType);
        QFETCH(int, perms);
        QFETCH(bool, dashboard);
        QFETCH(bool, insert);
        QFETCH(bool, edit);
        QFETCH(bool, remove);
        TestHome t;
        QTemporaryDir program;
        RecordingMessages messages;
        const int user = addUser(t.dm(), QStringLiteral("clerk"));
        setRight(t.dm(), user, 15, accessType, perms);
        SetLoggedInUserID(user);

        TfrmMain main(t.dm(), t.home(), program.path());
        // Gives each governed button an empty function to run, so that the main window treats it
        // as having a window. The rights can then decide alone whether it is enabled.
        for (const AccessWindow &w : AccessWindows())
            main.registerWindow(w.dashboardButton, [] {});
        main.UserID = user;
        ApplyDashboardAccess(main, t.dm(), user);
        QCOMPARE(main.dashboardButton(QStringLiteral("btnLeaveInfo"))->isEnabled(), dashboard);
        // The other buttons belong to windows with full access, so a rights pass that disabled too
        // much would fail here with the name of the button.
        for (const AccessWindow &w : AccessWindows())
            if (w.formId != 15)
                QVERIFY2(main.dashboardButton(w.dashboardButton)->isEnabled(), qPrintable(w.dashboardButton));

        // Created after the dashboard pass, so that pass cannot have touched it. Its state comes
        // from its own showEvent() and the rights of the session user.
        TfrmGoverned window(15);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.btnInsert->isEnabled(), insert);
        QCOMPARE(window.btnEdit->isEnabled(), edit);
        QCOMPARE(window.btnDelete->isEnabled(), remove);
        // Buttons and actions are checked separately, because the keys go through the actions: a
        // disabled button alone would not stop F1, F2 or Ctrl+Delete.
        QCOMPARE(window.New->isEnabled(), insert);
        QCOMPARE(window.Insert->isEnabled(), edit);
        QCOMPARE(window.Delete->isEnabled(), remove);
        // All three keys are pressed in every row, whatever is allowed. The counters then show
        // which of them got through, and none may run its handler twice.
        QTest::keyClick(&window, Qt::Key_F1);
        QTest::keyClick(&window, Qt::Key_F2);
        QTest::keyClick(&window, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(window.inserts, insert ? 1 : 0);
        QCOMPARE(window.edits, edit ? 1 : 0);
        QCOMPARE(window.deletes, remove ? 1 : 0);
    }

    // Each window number reaches its own dashboard button and no other.
    void dashboardButtons_data()
    {
        // The button names say little about their windows, so these pairs pin the mapping down for
        // a sample of the window numbers.
        QTest::addColumn<int>("formId");
        QTest::addColumn<QString>("button");
        QTest::newRow("1 personnel") << 1 << "btnpersonalInfo";
        QTest::newRow("5 holidays") << 5 << "AdvMetroButton7";
        QTest::newRow("8 banks") << 8 << "AdvMetroButton2";
        QTest::newRow("9 insurers") << 9 << "btnOther";
        QTest::newRow("18 fields of study") << 18 << "AdvMetroButton3";
        QTest::newRow("21 units") << 21 << "AdvMetroButton6";
        QTest::newRow("22 attendance report") << 22 << "btnReportEmploye";
        QTest::newRow("24 daily report") << 24 << "btnReportDayli";
        QTest::newRow("33 settings") << 33 << "btnSetting";
        QTest::newRow("35 backup") << 35 << "btnBackup";
    }

    void dashboardButtons()
    {
        QFETCH(int, formId);
        QFETCH(QString, button);
        TestHome t;
        QTemporaryDir program;
        RecordingMessages messages;
        const int user = addUser(t.dm(), QStringLiteral("clerk"));
        setRight(t.dm(), user, formId, alNone);
        TfrmMain main(t.dm(), t.home(), program.path());
        for (const AccessWindow &w : AccessWindows())
            main.registerWindow(w.dashboardButton, [] {});
        ApplyDashboardAccess(main, t.dm(), user);
        // Counts the disabled buttons among those with a window. A count of 1 together with the
        // check of the named button proves that the right one was disabled and no other with it.
        int disabled = 0;
        for (const QString &name : main.dashboardButtonNames())
            if (main.hasWindow(name) && !main.dashboardButton(name)->isEnabled())
                ++disabled;
        QCOMPARE(disabled, 1);
        QVERIFY(!main.dashboardButton(button)->isEnabled());

        // Full access again gives the button back.
        setRight(t.dm(), user, formId, alFull);
        // The pass has to enable as well as disable, since the same main window is used again
        // after the rights change.
        ApplyDashboardAccess(main, t.dm(), user);
        QVERIFY(main.dashboardButton(button)->isEnabled());
    }

    void referenceListFollowsItsKind()
    {
        TestHome t;
        const int user = addUser(t.dm(), QStringLiteral("clerk"));
        setRight(t.dm(), user, 9, alAdvanced, 0); // supplementary insurers: nothing allowed
        SetLoggedInUserID(user);
        TfrmReferenceList window;
        window.kind = 1; // banks, window 8: full access
        window.show();
        QVERIFY(window.btnInsert->isEnabled());
        QVERIFY(action(&window, "del")->isEnabled());
        // Hiding and showing again is required: the kind is read only in showEvent(), so changing
        // it on a visible window would leave the banks' rights in force.
        window.hide();
        window.kind = 2; // insurers, window 9
        window.show();
        QVERIFY(!window.btnInsert->isEnabled());
        // btnOk and the "Insert" action are not made by TfrmReferenceList but come from its base
        // class, so the rights have to cover inherited controls as well as added ones.
        QVERIFY(!window.btnOk->isEnabled());
        QVERIFY(!window.btnDelete->isEnabled());
        QVERIFY(!action(&window, "New")->isEnabled());
        QVERIFY(!action(&window, "Insert")->isEnabled());
        QVERIFY(!action(&window, "del")->isEnabled());
    }

    // Saved rights reach a window the next time it is shown; full access from the dashboard
    // re-enables the controls of a window that already exists.
    void savedRightsReachWindows()
    {
        TestHome t;
        QTemporaryDir program;
        const int user = addUser(t.dm(), QStringLiteral("clerk"));
        setRight(t.dm(), user, 15, alAdvanced, 0);
        SetLoggedInUserID(user);
        TfrmGoverned window(15);
        window.show();
        QVERIFY(!window.btnInsert->isEnabled());
        QVERIFY(!window.btnEdit->isEnabled());

        // Grants N and nothing else, so after the next showing the new button comes back while the
        // edit button stays disabled.
        setRight(t.dm(), user, 15, alAdvanced, N);
        QVERIFY(!window.btnInsert->isEnabled()); // not before the next showing
        window.hide();
        window.show();
        QVERIFY(window.btnInsert->isEnabled());
        QVERIFY(!window.btnEdit->isEnabled());

        // Full access keeps what the controls have on showing; the dashboard's pass after
        // login enables them.
        setRight(t.dm(), user, 15, alFull);
        window.hide();
        window.show();
        QVERIFY(!window.btnEdit->isEnabled());
        // The main window is built only now, so no dashboard pass could have enabled anything
        // during the earlier steps.
        TfrmMain main(t.dm(), t.home(), program.path());
        // Reaches the open window through the number it registered under, which the next line
        // confirms, and enables controls that showing the window with full access had left
        // disabled.
        ApplyDashboardAccess(main, t.dm(), user);
        QCOMPARE(GovernedWindow(15), &window);
        QVERIFY(window.btnInsert->isEnabled());
        QVERIFY(window.btnEdit->isEnabled());
        QVERIFY(window.btnDelete->isEnabled());
        QVERIFY(window.Insert->isEnabled());
    }

    // The controls of a child window with the same names are not the parent's to govern.
    void childWindowsAreLeftAlone()
    {
        TestHome t;
        const int user = addUser(t.dm(), QStringLiteral("clerk"));
        setRight(t.dm(), user, 15, alAdvanced, 0);
        SetLoggedInUserID(user);
        TfrmGoverned window(15);
        // Declared after its parent so that it is destroyed first and removes itself from the
        // parent. In the other order the parent would try to delete an object that lives on the
        // stack.
        TfrmBase child(&window);
        window.show();
        QVERIFY(!window.btnInsert->isEnabled());
        // The child has buttons and actions with the same names, and a search by name goes through
        // all descendants unless limited. These checks fail if the rights code takes a control
        // from the child.
        QVERIFY(child.btnInsert->isEnabled());
        QVERIFY(child.New->isEnabled());
    }
};

// Supplies main() with a QApplication for the widgets. The moc file comes last because it needs
// the full declaration of the test class above.
QTEST_MAIN(TestUserAccess)
#include "tst_useraccess.moc"
