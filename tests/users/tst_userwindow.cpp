// The users window: adding an account gives it 35 rights rows, choosing a row edits that
// account, the checks run in order, pictures are JPEG only, and deleting takes the rights
// rows along. Ctrl+Del inside the grid deletes nothing.
#include "app/ui/DataGrid.h"
#include "support/TestFiles.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"
#include "users/core/AccessRights.h"
#include "users/core/PasswordHash.h"
#include "users/core/Users.h"
#include "users/ui/UserWindow.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// These texts are compared with the window's own character for character, spacing included: both
// tooltips carry two spaces between the key and the word. Changing a label in the window means
// changing it here as well.
const QString Title = QStringLiteral("تعریف کاربران");
const QString ColUserName = QStringLiteral("نام کاربری");
const QString ColFullName = QStringLiteral("نام خانوادگی");
const QString ColUserType = QStringLiteral("نوع کاربر");
const QString TypeOrdinary = QStringLiteral("کاربر عادی");
const QString TypeAdmin = QStringLiteral("مدیر");
const QString TipNew = QStringLiteral("F1  جدید");
const QString TipDelete = QStringLiteral("Ctrl+Del  حذف");
const QString MsgNoUserName = QStringLiteral("لطفا نام کاربری را وارد نمایید");
const QString MsgNoPassword = QStringLiteral("لطفا رمز عبور را مشخص نمایید");
const QString MsgNoUserType = QStringLiteral("لطفا نوع کاربری را مشخص نمایید");
const QString MsgInserted = QStringLiteral("اطلاعات با موفقیت ثبت شد");
const QString MsgEdited = QStringLiteral("اطلاعات با موفقیت تغییر داده شد");

// Stores an account straight through the user functions, without the window. Later checks count on
// the fixed values: the password is "pw", and the full name is the name plus " full", so "clerk"
// becomes "clerk full". The returned id lets a test read the row back after the window has changed
// it.
int addUser(TDM &dm, const QString &name, int type = kUserTypeOrdinary)
{
    TUserMaper user;
    user.User = name;
    user.Pass = QStringLiteral("pw");
    user.Name = name + QStringLiteral(" full");
    user.Typ = type;
    const int id = InsertUser(dm, user);
    // This call takes no account id, so it has to follow InsertUser, which creates the account the
    // rights rows belong to. Calling it again for a second account leaves the first with its 35
    // rows, as deleteTakesTheRightsRows checks.
    UserAccessInsert(dm);
    return id;
}

// Counts every row of the account, repeated forms included, so an edit that inserted the rights a
// second time would show up as 70 instead of 35.
int rightsRows(TDM &dm, int id)
{
    return dm.scalar(QStringLiteral("SELECT count(*) FROM UserAccess WHERE UsersID = ?"), {id}).toInt();
}

// Member order matters here: C++ builds members from top to bottom and destroys them in reverse.
// The window comes last because it takes its data module from home, and this way the database and
// the three doubles exist for the window's whole life.
struct Fixture {
    TestHome home;
    RecordingMessages messages;
    AnsweringDelete deletion;
    AnsweringFiles files;
    TfrmUser window{home.dm()};

    TDM &dm() { return home.dm(); }

    // Waits for the window to become active, not just visible, because keyboard focus and
    // QApplication::focusWidget() depend on it. Returns false if that does not happen in time, so
    // callers wrap it in QVERIFY.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }

    // A mouse click on the grid row of `userName`.
    void clickRow(const QString &userName)
    {
        QTableView *view = window.DBGrid1->view();
        // Column 1 holds the user name. The search starts at row 0, stops at the first hit and
        // wants the whole text to match, so "clerk" does not hit "clerk full".
        const QModelIndexList hits = view->model()->match(view->model()->index(0, 1), Qt::DisplayRole, userName, 1,
                                                          Qt::MatchExactly);
        // Guards hits.first(), which must not be called on an empty list. QVERIFY2 returns from
        // this helper only: the test is marked as failed, but its remaining lines still run.
        QVERIFY2(!hits.isEmpty(), qPrintable(userName));
        const QRect cell = view->visualRect(hits.first());
        // visualRect() gives viewport coordinates, so the click goes to the viewport and not to
        // the view, whose origin also takes in the headers.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    int userCount() { return UserCount(dm()); }
};
} // namespace

// QtTest runs each private slot as a test and pairs validationOrder with the table from
// validationOrder_data. The class has no fields; every test builds its own Fixture, so no test
// depends on the order in which they run.
class TestUserWindow : public QObject {
    Q_OBJECT

private slots:
    void layout()
    {
        Fixture f;
        addUser(f.dm(), QStringLiteral("admin"), kUserTypeAdministrator);
        addUser(f.dm(), QStringLiteral("clerk"));
        QVERIFY(f.show());
        QCOMPARE(f.window.windowTitle(), Title);
        QCOMPARE(f.window.btnInsert->toolTip(), TipNew);
        QCOMPARE(f.window.btnDelete->toolTip(), TipDelete);
        QCOMPARE(f.window.cmbType->count(), 2);
        // The index in the box is also the stored UserType: 0 is an ordinary account and 1 an
        // administrator. The tests choose a type by index, so reordering the items would change
        // what gets saved.
        QCOMPARE(f.window.cmbType->itemText(0), TypeOrdinary);
        QCOMPARE(f.window.cmbType->itemText(1), TypeAdmin);
        // Index -1 means that no type is chosen, which the save refuses with its own message.
        QCOMPARE(f.window.cmbType->currentIndex(), -1);
        QCOMPARE(f.window.edtPass->echoMode(), QLineEdit::Password);
        // A placeholder figure until a picture is chosen; nothing to save.
        QVERIFY(!f.window.Img1->pixmap().isNull());
        QVERIFY(f.window.picture().isEmpty());

        // The grid: user name, full name and the type in words.
        QAbstractItemModel *model = f.window.DBGrid1->view()->model();
        QTableView *view = f.window.DBGrid1->view();
        QStringList titles;
        // Hidden columns are skipped, so only the headings a user can see are compared. The type
        // is read from model column 3 below although it is the third visible one, because model
        // indexes count the hidden column 0 too.
        for (int c = 0; c < model->columnCount(); ++c)
            if (!view->isColumnHidden(c))
                titles << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({ColUserName, ColFullName, ColUserType}));
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(0, 3).data().toString(), TypeAdmin);
        QCOMPARE(model->index(1, 3).data().toString(), TypeOrdinary);
        // Showing the list fills no box.
        QVERIFY(f.window.edtUser->text().isEmpty());
        QCOMPARE(f.window.FormMode, fmNew);

        f.window.chbShow->setChecked(true);
        QCOMPARE(f.window.edtPass->echoMode(), QLineEdit::Normal);
        f.window.chbShow->setChecked(false);
        QCOMPARE(f.window.edtPass->echoMode(), QLineEdit::Password);
    }

    void newUserGetsItsRightsRows()
    {
        Fixture f;
        addUser(f.dm(), QStringLiteral("admin"), kUserTypeAdministrator);
        QVERIFY(f.show());
        // Both function keys are sent to the window itself and not to a box: F1 begins a new
        // account and F2 saves it.
        QTest::keyClick(&f.window, Qt::Key_F1);
        QTest::keyClicks(f.window.edtUser, QStringLiteral("clerk"));
        QTest::keyClicks(f.window.edtPass, QStringLiteral("Pw-1"));
        QTest::keyClicks(f.window.edtName, QStringLiteral("Clerk Name"));
        f.window.cmbType->setCurrentIndex(0);
        QTest::keyClick(&f.window, Qt::Key_F2);

        QCOMPARE(f.messages.count(), 1);
        QCOMPARE(f.messages.lastText(), MsgInserted);
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QCOMPARE(f.userCount(), 2);
        // The window does not hand out the new id, so it is looked up by name. The checks after it
        // read the database directly and do not rely on what the window shows.
        const int id = f.dm().scalar("SELECT UsersID FROM Users WHERE UserName = 'clerk'").toInt();
        QCOMPARE(f.dm().scalar("SELECT FullName FROM Users WHERE UsersID = ?", {id}).toString(), QStringLiteral("Clerk Name"));
        QCOMPARE(f.dm().scalar("SELECT UserType FROM Users WHERE UsersID = ?", {id}).toInt(), 0);
        // IS NULL tells a missing picture from an empty one, and shows that the placeholder figure
        // on the form was not saved as the account's picture.
        QVERIFY(f.dm().scalar("SELECT UserImage IS NULL FROM Users WHERE UsersID = ?", {id}).toBool());
        const QString stored = f.dm().scalar("SELECT Password FROM Users WHERE UsersID = ?", {id}).toString();
        // The stored text is a hash, so it cannot be compared with "Pw-1" directly; VerifyPassword
        // has to decide whether the two belong together.
        QVERIFY(IsHashedPassword(stored));
        QVERIFY(VerifyPassword(stored, QStringLiteral("Pw-1")));

        // 35 rows, all without rights of their own.
        QCOMPARE(rightsRows(f.dm(), id), kAccessWindowCount);
        // Together with the count before it, this shows that each form appears exactly once. If
        // one form were doubled and another left out, the plain count would still be 35 but the
        // distinct count 34.
        QCOMPARE(f.dm().scalar("SELECT count(DISTINCT FormID) FROM UserAccess WHERE UsersID = ?", {id}).toInt(),
                 kAccessWindowCount);
        // Counts only rows with access type 0 and all five flags off. A single granted right would
        // bring the result down to 34, and so would a NULL flag, since NOT NULL is not true in
        // SQL.
        QCOMPARE(f.dm().scalar("SELECT count(*) FROM UserAccess WHERE UsersID = ? AND AccessType = 0 AND NOT AccessNew "
                               "AND NOT AccessInsert AND NOT AccessDelete AND NOT AccessPrint AND NOT AccessOther", {id}).toInt(),
                 kAccessWindowCount);

        // The list shows the new account; the boxes are empty for the next one.
        QCOMPARE(f.window.DBGrid1->view()->model()->rowCount(), 2);
        QVERIFY(f.window.edtUser->text().isEmpty());
        QVERIFY(f.window.edtPass->text().isEmpty());
        QVERIFY(f.window.edtName->text().isEmpty());
        QCOMPARE(f.window.cmbType->currentIndex(), -1);
        QCOMPARE(f.window.FormMode, fmNew);
        // Qry1 belongs to the shared data module, so the window must leave it closed once the save
        // is done.
        QVERIFY(!f.dm().Qry1().isOpen());
    }

    void validationOrder_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pass");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // Each row pins one step of the order. With everything missing, the name is reported
        // first. Two spaces count as no name even though password and type are fine. "no password"
        // also lacks a type, yet the password is reported, so that check comes before the type
        // check.
        QTest::newRow("nothing") << "" << "" << -1 << MsgNoUserName << "edtUser";
        QTest::newRow("blank name") << "  " << "pw" << 0 << MsgNoUserName << "edtUser";
        QTest::newRow("no password") << "u" << "" << -1 << MsgNoPassword << "edtPass";
        QTest::newRow("no type") << "u" << "pw" << -1 << MsgNoUserType << "cmbType";
    }

    void validationOrder()
    {
        // QFETCH finds a column by its name and type, so these must agree with the addColumn calls
        // in validationOrder_data.
        QFETCH(QString, user);
        QFETCH(QString, pass);
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        Fixture f;
        QVERIFY(f.show());
        f.window.edtUser->setText(user);
        f.window.edtPass->setText(pass);
        f.window.cmbType->setCurrentIndex(type);
        QTest::keyClick(&f.window, Qt::Key_F2);
        QCOMPARE(f.messages.count(), 1);
        QCOMPARE(f.messages.lastText(), message);
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        // The cursor must land in the box the message is about, recognised by its object name.
        // focusWidget() is null while no window of the program is active, which is why show() is
        // verified first.
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // A refused save must leave both tables empty: no account, and no rights rows without an
        // owner.
        QCOMPARE(f.userCount(), 0);
        QCOMPARE(f.dm().scalar("SELECT count(*) FROM UserAccess").toInt(), 0);
    }

    void choosingARowEditsThatUser()
    {
        Fixture f;
        addUser(f.dm(), QStringLiteral("admin"), kUserTypeAdministrator);
        const int clerk = addUser(f.dm(), QStringLiteral("clerk"));
        // addUser has no parameter for this flag, so the account is switched off directly in the
        // table.
        f.dm().exec("UPDATE Users SET IsActive = 0 WHERE UsersID = ?", {clerk});
        QVERIFY(f.show());
        f.clickRow(QStringLiteral("clerk"));

        QCOMPARE(f.window.FormMode, fmEdit);
        QCOMPARE(f.window.edtUser->text(), QStringLiteral("clerk"));
        QCOMPARE(f.window.edtName->text(), QStringLiteral("clerk full"));
        QCOMPARE(f.window.cmbType->currentIndex(), 0);
        QVERIFY(f.window.edtPass->text().isEmpty()); // a stored password is never shown
        QVERIFY(!f.window.chbIsActive->isChecked());
        QVERIFY(f.window.Img1->pixmap().isNull()); // no stored picture: none shown
        QVERIFY(f.window.picture().isEmpty());

        f.window.edtName->setText(QStringLiteral("Clerk Renamed"));
        f.window.edtPass->setText(QStringLiteral("newPw"));
        f.window.cmbType->setCurrentIndex(1);
        // The button takes the same save path that other tests reach with F2.
        QTest::mouseClick(f.window.btnOk, Qt::LeftButton);

        QCOMPARE(f.messages.lastText(), MsgEdited);
        QCOMPARE(f.messages.lastIcon(), mtOk);
        QCOMPARE(f.userCount(), 2); // changed, not added
        QCOMPARE(f.dm().scalar("SELECT FullName FROM Users WHERE UsersID = ?", {clerk}).toString(), QStringLiteral("Clerk Renamed"));
        QVERIFY(IsAdministrator(f.dm(), clerk));
        // The new password is stored; "فعال است" was unticked and stays so, which keeps the
        // account out.
        QVERIFY(VerifyPassword(f.dm().scalar("SELECT Password FROM Users WHERE UsersID = ?", {clerk}).toString(),
                               QStringLiteral("newPw")));
        QVERIFY(!f.dm().scalar("SELECT IsActive FROM Users WHERE UsersID = ?", {clerk}).toBool());
        // The password given is the correct new one, so the refusal can only come from the
        // inactive flag.
        QCOMPARE(LoginUser(f.dm(), clerk, QStringLiteral("newPw")), TLoginResult::Inactive);
        QVERIFY(f.dm().scalar("SELECT UserImage IS NULL FROM Users WHERE UsersID = ?", {clerk}).toBool());
        QCOMPARE(rightsRows(f.dm(), clerk), kAccessWindowCount); // an edit adds no rows
        QCOMPARE(f.window.FormMode, fmNew);
        QVERIFY(f.window.edtUser->text().isEmpty());
    }

    // "فعال است" is stored; the last active administrator cannot be switched off or demoted
    // from the window, which says why and writes nothing.
    void activeBoxIsStoredAndGuardsTheLastAdministrator()
    {
        Fixture f;
        const int admin = addUser(f.dm(), QStringLiteral("admin"), kUserTypeAdministrator);
        const int clerk = addUser(f.dm(), QStringLiteral("clerk"));
        QVERIFY(f.show());
        // Reads the flag from the database each time, so the checks see what was saved and not the
        // state of the tick box.
        auto isActive = [&](int id) { return f.dm().scalar("SELECT IsActive FROM Users WHERE UsersID = ?", {id}).toBool(); };

        f.clickRow(QStringLiteral("clerk"));
        QVERIFY(f.window.chbIsActive->isChecked());
        f.window.chbIsActive->setChecked(false);
        // Choosing a row leaves the password box empty, so a password is typed before saving the
        // edit.
        f.window.edtPass->setText(QStringLiteral("pw"));
        QTest::keyClick(&f.window, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), MsgEdited);
        QVERIFY(!isActive(clerk));
        // The save returned the form to a new account, so the row is chosen again to show that the
        // tick is loaded from the stored value.
        f.clickRow(QStringLiteral("clerk"));
        QVERIFY(!f.window.chbIsActive->isChecked());

        // The clerk is an ordinary account, which makes this one the only active administrator.
        // Unticking it would leave nobody able to act as one, so the save is refused with a
        // warning.
        f.clickRow(QStringLiteral("admin"));
        f.window.chbIsActive->setChecked(false);
        f.window.edtPass->setText(QStringLiteral("pw"));
        QTest::keyClick(&f.window, Qt::Key_F2);
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY2(f.messages.lastText().contains(QStringLiteral("مدیر فعال")), qPrintable(f.messages.lastText()));
        QVERIFY(isActive(admin));

        // Ticking the box again leaves the type as the only change, so this second refusal tests
        // demotion separately from switching off.
        f.window.chbIsActive->setChecked(true);
        f.window.cmbType->setCurrentIndex(0);
        QTest::keyClick(&f.window, Qt::Key_F2);
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(IsAdministrator(f.dm(), admin));

        // A new account starts active.
        f.window.btnInsert->click();
        QVERIFY(f.window.chbIsActive->isChecked());
    }

    void pictures()
    {
        Fixture f;
        QTemporaryDir dir;
        const QByteArray jpeg = pictureBytes("JPEG", Qt::darkCyan, QSize(32, 40));
        const QString jpegPath = writeFile(dir, QStringLiteral("face.jpg"), jpeg);
        const QString pngPath = writeFile(dir, QStringLiteral("face.jpg.png"), pictureBytes("PNG", Qt::red, QSize(32, 40)));
        // The name ends in .jpg but the bytes are plain text, so a check of the file name alone
        // would let it through.
        const QString fakePath = writeFile(dir, QStringLiteral("fake.jpg"), QByteArray("not a picture at all"));
        QVERIFY(f.show());

        f.files.openAnswer = jpegPath;
        QTest::mouseClick(f.window.btnPicture, Qt::LeftButton);
        // The bytes equal those of the file, so the picture is kept as it was read and not encoded
        // again.
        QCOMPARE(f.window.picture(), jpeg);
        QVERIFY(f.messages.shown.isEmpty());

        // Anything but a JPEG picture is refused and the shown picture stays.
        for (const QString &path : {pngPath, fakePath}) {
            f.files.openAnswer = path;
            QTest::mouseClick(f.window.btnPicture, Qt::LeftButton);
            QCOMPARE(f.messages.lastIcon(), mtWarning);
            QCOMPARE(f.window.picture(), jpeg);
        }
        // One warning for each of the two refused files. The number also serves as the baseline
        // for showing that a cancelled dialog adds no message.
        const int refusals = f.messages.count();
        QCOMPARE(refusals, 2);
        // Cancelling the file dialog changes nothing and says nothing.
        f.files.openAnswer.clear();
        QTest::mouseClick(f.window.btnPicture, Qt::LeftButton);
        QCOMPARE(f.window.picture(), jpeg);
        QCOMPARE(f.messages.count(), refusals);

        f.window.edtUser->setText(QStringLiteral("pictured"));
        f.window.edtPass->setText(QStringLiteral("pw"));
        f.window.cmbType->setCurrentIndex(0);
        QTest::keyClick(&f.window, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), MsgInserted);
        const int id = f.dm().scalar("SELECT UsersID FROM Users WHERE UserName = 'pictured'").toInt();
        QCOMPARE(f.dm().scalar("SELECT UserImage FROM Users WHERE UsersID = ?", {id}).toByteArray(), jpeg);

        // Choosing the row shows the picture; clearing it and saving stores none.
        f.clickRow(QStringLiteral("pictured"));
        QVERIFY(!f.window.Img1->pixmap().isNull());
        QCOMPARE(f.window.picture(), jpeg);
        QTest::mouseClick(f.window.btnClearPicture, Qt::LeftButton);
        QVERIFY(f.window.Img1->pixmap().isNull());
        f.window.edtPass->setText(QStringLiteral("pw"));
        QTest::keyClick(&f.window, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), MsgEdited);
        QVERIFY(f.dm().scalar("SELECT UserImage IS NULL FROM Users WHERE UsersID = ?", {id}).toBool());
    }

    void deleteTakesTheRightsRows()
    {
        Fixture f;
        const int admin = addUser(f.dm(), QStringLiteral("admin"), kUserTypeAdministrator);
        const int clerk = addUser(f.dm(), QStringLiteral("clerk"));
        QVERIFY(f.show());
        f.clickRow(QStringLiteral("clerk"));

        // The first attempt is declined: the question is asked once and both accounts remain. The
        // row stays chosen, so the second attempt below needs no new click.
        f.deletion.answer = fmCancel;
        QTest::mouseClick(f.window.btnDelete, Qt::LeftButton);
        QCOMPARE(f.deletion.asked, QStringList{kDeleteQuestion});
        QCOMPARE(f.userCount(), 2);

        f.deletion.answer = fmDelete;
        // The shortcut is pressed in a text box, where it deletes the account;
        // ctrlDeleteInsideTheGridDoesNothing covers the same keys inside the grid. The list of
        // questions keeps growing, hence two entries after this.
        QTest::keyClick(f.window.edtName, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.deletion.asked.size(), 2);
        QCOMPARE(f.userCount(), 1);
        QCOMPARE(rightsRows(f.dm(), clerk), 0);
        // The other account keeps its 35 rows, so the delete is limited to the chosen id.
        QCOMPARE(rightsRows(f.dm(), admin), kAccessWindowCount);
        QCOMPARE(f.window.DBGrid1->view()->model()->rowCount(), 1);
        QCOMPARE(QApplication::focusWidget(), f.window.DBGrid1->view());
        QVERIFY(!f.dm().Qry1().isOpen());
    }

    void ctrlDeleteInsideTheGridDoesNothing()
    {
        Fixture f;
        addUser(f.dm(), QStringLiteral("admin"), kUserTypeAdministrator);
        addUser(f.dm(), QStringLiteral("clerk"));
        QVERIFY(f.show());
        // A row is chosen first so that a delete would have a target; otherwise the missing
        // question would prove nothing about the shortcut.
        f.clickRow(QStringLiteral("clerk"));
        QTableView *view = f.window.DBGrid1->view();
        view->setFocus();
        QCOMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(f.deletion.asked.isEmpty());
        QCOMPARE(f.userCount(), 2);
    }

    // The boxes hold the account they loaded. Typing in the grid's search box until only
    // another account is left makes that account current: the boxes follow it, and the save
    // lands on the account the boxes show, never on a copy of the first one.
    void searchBeforeSaveNeverCopiesOneAccountOntoAnother()
    {
        Fixture f;
        const int clerk = addUser(f.dm(), QStringLiteral("clerk"));
        const int boss = addUser(f.dm(), QStringLiteral("boss"), kUserTypeAdministrator);
        // Only the clerk gets a picture, and the two accounts also differ in type and full name.
        // Any value carried from one to the other would therefore show in the checks at the end.
        f.dm().exec("UPDATE Users SET UserImage = ? WHERE UsersID = ?", {pictureBytes("JPEG", Qt::darkCyan), clerk});
        QVERIFY(f.show());
        f.clickRow(QStringLiteral("clerk"));
        QCOMPARE(f.window.edtUser->text(), QStringLiteral("clerk"));

        QLineEdit *search = f.window.DBGrid1->searchBox();
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("boss"));
        QCOMPARE(f.window.DBGrid1->view()->model()->rowCount(), 1);
        QCOMPARE(f.window.edtUser->text(), QStringLiteral("boss")); // the boxes followed the grid

        // Only the password is typed. Name, full name, type and picture are saved as the boxes
        // loaded them for "boss", so leftovers from "clerk" would end up in the wrong row.
        f.window.edtPass->setFocus();
        QTest::keyClicks(f.window.edtPass, QStringLiteral("newPw"));
        QTest::keyClick(&f.window, Qt::Key_F2);

        QCOMPARE(f.messages.lastText(), MsgEdited);
        QCOMPARE(f.userCount(), 2);
        // The first account is as it was.
        QCOMPARE(f.dm().scalar("SELECT UserName FROM Users WHERE UsersID = ?", {clerk}).toString(), QStringLiteral("clerk"));
        // The clerk's password is still the "pw" given by addUser, so the new one did not reach
        // this account.
        QVERIFY(CheckLogin(f.dm(), clerk, QStringLiteral("pw")));
        QVERIFY(!IsAdministrator(f.dm(), clerk));
        // The second keeps its name, type and (no) picture, with the new password.
        QCOMPARE(f.dm().scalar("SELECT UserName FROM Users WHERE UsersID = ?", {boss}).toString(), QStringLiteral("boss"));
        QCOMPARE(f.dm().scalar("SELECT FullName FROM Users WHERE UsersID = ?", {boss}).toString(), QStringLiteral("boss full"));
        QVERIFY(IsAdministrator(f.dm(), boss));
        QVERIFY(f.dm().scalar("SELECT UserImage IS NULL FROM Users WHERE UsersID = ?", {boss}).toBool());
        QVERIFY(CheckLogin(f.dm(), boss, QStringLiteral("newPw")));
    }

    // A search that hides every row leaves the loaded account in the boxes; the save still
    // goes to that account.
    void searchHidingEveryRowSavesTheLoadedAccount()
    {
        Fixture f;
        const int clerk = addUser(f.dm(), QStringLiteral("clerk"));
        const int boss = addUser(f.dm(), QStringLiteral("boss"), kUserTypeAdministrator);
        QVERIFY(f.show());
        f.clickRow(QStringLiteral("clerk"));
        // The text matches neither account, so no other row can become current and replace what
        // the boxes hold. This is where the case differs from the search for "boss".
        QTest::keyClicks(f.window.DBGrid1->searchBox(), QStringLiteral("nobody"));
        QCOMPARE(f.window.DBGrid1->view()->model()->rowCount(), 0);
        f.window.edtName->setText(QStringLiteral("Clerk Renamed"));
        f.window.edtPass->setText(QStringLiteral("pw2"));
        QTest::keyClick(&f.window, Qt::Key_F2);

        QCOMPARE(f.messages.lastText(), MsgEdited);
        QCOMPARE(f.dm().scalar("SELECT FullName FROM Users WHERE UsersID = ?", {clerk}).toString(), QStringLiteral("Clerk Renamed"));
        // The second account is there as a possible wrong target; its unchanged full name shows
        // that the save did not reach it.
        QCOMPARE(f.dm().scalar("SELECT FullName FROM Users WHERE UsersID = ?", {boss}).toString(), QStringLiteral("boss full"));
    }

    void deleteOnAnEmptyListDoesNothing()
    {
        Fixture f;
        QVERIFY(f.show());
        // With no account in the list there is nothing to confirm, so neither the delete question
        // nor a warning may appear.
        QTest::mouseClick(f.window.btnDelete, Qt::LeftButton);
        QVERIFY(f.deletion.asked.isEmpty());
        QVERIFY(f.messages.shown.isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestUserWindow)
#include "tst_userwindow.moc"
