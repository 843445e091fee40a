/*
 * Builds the account-editing form beside a grid fed by one query, and carries records between the
 * two. A loaded record goes through loadRecord into the boxes; onOk checks them, packs them into a
 * TUserMaper and inserts or edits depending on whether loadedKey() is zero. After a successful
 * save or delete the boxes are reset with startNew and the list is read again with openList. The
 * picture travels apart from the boxes, as bytes in m_picture that setPicture keeps in step with
 * the preview.
 */
#include "users/ui/UserWindow.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "app/ui/WindowHelpers.h"
#include "app/ui/SvgIcon.h"
#include "users/core/AccountCheck.h"
#include "users/core/UserRecord.h"
#include "users/core/Users.h"
#include "users/ui/JpegPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("تعریف کاربران");
const QString LblUser = QStringLiteral("نام کاربری");
const QString LblPass = QStringLiteral("رمز عبور");
const QString LblName = QStringLiteral("نام و نام خانوادگی");
const QString LblType = QStringLiteral("نوع کاربری");
// These two captions serve both as the entries of cmbType and as values bound into the list query,
// so the box and the grid name a type with the same words.
const QString TypeOrdinary = QStringLiteral("کاربر عادی");
const QString TypeAdmin = QStringLiteral("مدیر");
const QString ChbIsActive = QStringLiteral("فعال است");
const QString BtnChoose = QStringLiteral("انتخاب نمایید");
const QString ColUserName = QStringLiteral("نام کاربری");
const QString ColFullName = QStringLiteral("نام خانوادگی");
const QString ColUserType = QStringLiteral("نوع کاربر");
const QString TipNew = QStringLiteral("F1  جدید");
const QString TipDelete = QStringLiteral("Ctrl+Del  حذف");
const QString MsgNoUserType = QStringLiteral("لطفا نوع کاربری را مشخص نمایید");
const QString MsgInserted = QStringLiteral("اطلاعات با موفقیت ثبت شد");
const QString MsgEdited = QStringLiteral("اطلاعات با موفقیت تغییر داده شد");

const QString ChbShowCaption = QStringLiteral("نمایش رمز");
const QString TipClearPicture = QStringLiteral("پاک کردن عکس");

const QSize PictureSize(120, 140);

// The keypad modifier is masked out so that Del on the numeric keypad counts too. Any other extra
// modifier, as in Ctrl+Shift+Del, makes the comparison fail.
bool isCtrlDelete(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}
} // namespace

// Builds the widgets and prepares the query without running it; the rows are first read by
// openList when the window is shown. Widgets are created with Content as their parent, so Qt
// deletes them with it.
TfrmUser::TfrmUser(TDM &dm, QWidget *parent)
    : TfrmListEntry(TipNew, TipDelete, QStringLiteral("Delete"), parent)
    , qryUser(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(Title);
    resize(760, 620);

    // Boxes at the start side, the picture beside them.
    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    // Puts caption, box and an optional extra widget in columns 0, 1 and 2 of one grid row; only
    // the password row uses the third column.
    auto addRow = [this, form](int row, const QString &caption, QWidget *box, QWidget *extra = nullptr) {
        auto *label = new QLabel(caption, Content);
        label->setBuddy(box);
        form->addWidget(label, row, 0);
        form->addWidget(box, row, 1);
        if (extra)
            form->addWidget(extra, row, 2);
    };
    edtUser = new QLineEdit(Content);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtPass = new QLineEdit(Content);
    edtPass->setObjectName(QStringLiteral("edtPass"));
    edtPass->setEchoMode(QLineEdit::Password);
    chbShow = new QCheckBox(ChbShowCaption, Content);
    chbShow->setObjectName(QStringLiteral("chbShow"));
    connect(chbShow, &QCheckBox::toggled, this, [this](bool shown) {
        edtPass->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    edtName = new QLineEdit(Content);
    edtName->setObjectName(QStringLiteral("edtName"));
    cmbType = new QComboBox(Content);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    // The order matters: the index of an entry is the UserType stored for the account, 0 for
    // ordinary and 1 for administrator. onOk saves the index and loadRecord sets it directly.
    cmbType->addItems({TypeOrdinary, TypeAdmin});
    // Must follow addItems, because filling an empty combo box selects its first entry. With -1
    // the user has to pick a type, which Validation insists on.
    cmbType->setCurrentIndex(-1);
    chbIsActive = new QCheckBox(ChbIsActive, Content);
    chbIsActive->setObjectName(QStringLiteral("chbIsActive"));
    chbIsActive->setChecked(true); // a new account can log in unless switched off
    for (QWidget *box : std::initializer_list<QWidget *>{edtUser, edtPass, edtName, cmbType})
        box->setMinimumWidth(230);
    addRow(0, LblUser, edtUser);
    addRow(1, LblPass, edtPass, chbShow);
    addRow(2, LblName, edtName);
    addRow(3, LblType, cmbType);
    form->addWidget(chbIsActive, 4, 1);
    form->setColumnStretch(1, 1);
    top->addLayout(form, 1);

    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->setSpacing(6);
    Img1 = new QLabel(Content);
    Img1->setObjectName(QStringLiteral("Img1"));
    Img1->setFixedSize(PictureSize);
    Img1->setAlignment(Qt::AlignCenter);
    Img1->setFrameShape(QFrame::StyledPanel);
    // The selector matches the object name set above, so renaming the label loses the white
    // background.
    Img1->setStyleSheet(QStringLiteral("#Img1 { background: white; }"));
    pictureColumn->addWidget(Img1, 0, Qt::AlignHCenter);
    auto *pictureButtons = new QHBoxLayout;
    pictureButtons->setSpacing(4);
    btnPicture = new QToolButton(Content);
    btnPicture->setObjectName(QStringLiteral("btnPicture"));
    btnPicture->setText(BtnChoose);
    btnPicture->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnClearPicture = new QToolButton(Content);
    btnClearPicture->setObjectName(QStringLiteral("btnClearPicture"));
    btnClearPicture->setIcon(BaseIcon(QStringLiteral("cancel")));
    btnClearPicture->setToolTip(TipClearPicture);
    pictureButtons->addWidget(btnPicture, 1);
    pictureButtons->addWidget(btnClearPicture);
    pictureColumn->addLayout(pictureButtons);
    pictureColumn->addStretch(1);
    top->addLayout(pictureColumn);
    ContentLayout->addLayout(top);

    connect(btnPicture, &QToolButton::clicked, this, [this] {
        // An empty result leaves the present picture as it is; removing a picture is the job of
        // the other button.
        const QByteArray chosen = ChooseJpegPicture(this, BtnChoose);
        if (!chosen.isEmpty())
            setPicture(chosen);
    });
    connect(btnClearPicture, &QToolButton::clicked, this, [this] { setPicture(QByteArray()); });

    DBGrid1 = new TDataGrid(QStringLiteral("DBGrid1"), Content);
    // The hidden UsersID column carries the key that attachList is given below, so it has to stay
    // in both the columns and the query.
    DBGrid1->setColumns({TGridColumn::hidden(QStringLiteral("UsersID")),
                         {QStringLiteral("UserName"), ColUserName},
                         {QStringLiteral("FullName"), ColFullName},
                         {QStringLiteral("UserTypeName"), ColUserType}});
    ContentLayout->addWidget(DBGrid1, 1);
    // The filter goes on the inner view, not on DBGrid1, because eventFilter compares the watched
    // object with view().
    DBGrid1->view()->installEventFilter(this);
    attachList(DBGrid1, QStringLiteral("UsersID"));

    // The two placeholders take the captions in the order they are bound: type 0, then type 1. Any
    // other stored type gives an empty caption. The column names must match those given to the
    // grid above.
    qryUser.setSql(QStringLiteral("SELECT UsersID, UserName, FullName, UserType, IsActive, "
                                  "CASE UserType WHEN 0 THEN ? WHEN 1 THEN ? ELSE '' END AS UserTypeName "
                                  "FROM Users ORDER BY UsersID"));
    qryUser.addBindValue(TypeOrdinary);
    qryUser.addBindValue(TypeAdmin);
    DBGrid1->bind(qryUser);
    showPlaceholder();
}

void TfrmUser::showPlaceholder()
{
    // A neutral figure until a picture is chosen; it is not a picture of the account.
    Img1->setPixmap(SvgPixmap(QStringLiteral(":/icons/main/users.svg"), 72, 0.35));
}

// The first call opens the query and later calls reset it, so the same function serves the first
// showing and the reload after a save or delete. The grid is refreshed afterwards in both cases.
void TfrmUser::openList()
{
    if (qryUser.isOpen())
        ResetDataset(qryUser);
    else
        qryUser.open();
    DBGrid1->refresh();
}

// Reads the list at every show event, so a window that is hidden and shown again picks up accounts
// changed meanwhile.
void TfrmUser::showEvent(QShowEvent *event)
{
    TfrmBaseInsert::showEvent(event);
    openList();
}

// Changes the stored bytes and the preview together. onOk saves m_picture, not what the label
// shows, so setting the label alone would display one picture and save another.
void TfrmUser::setPicture(const QByteArray &jpeg)
{
    m_picture = jpeg;
    ShowJpegPicture(Img1, jpeg);
}

// Gives the boxes the same state the constructor does: no text, no type chosen, active ticked.
void TfrmUser::clearRecord()
{
    edtUser->clear();
    edtPass->clear();
    edtName->clear();
    cmbType->setCurrentIndex(-1);
    chbIsActive->setChecked(true);
}

// Fills the boxes from a fresh read of the account by its key, not from the grid's cells. When the
// account is not found the boxes keep what they held.
void TfrmUser::loadRecord(int usersId)
{
    const std::optional<UserRecord> user = LoadUserRecord(m_dm, usersId);
    if (!user)
        return;
    edtUser->setText(user->userName);
    edtName->setText(user->fullName);
    // A stored type other than 0 or 1 has no entry in the box, so it shows as unchosen and
    // Validation asks for a type before the account can be saved.
    cmbType->setCurrentIndex(user->userType == 0 || user->userType == 1 ? user->userType : -1);
    edtPass->clear(); // a stored password is never shown
    chbIsActive->setChecked(user->isActive);
    setPicture(user->image);
}

void TfrmUser::onNew()
{
    startNew();
    setPicture(QByteArray());
    edtUser->setFocus(Qt::OtherFocusReason);
}

// Holds one result at a time: the type is looked at only once the name and password have passed,
// so a later problem never replaces an earlier one.
bool TfrmUser::Validation()
{
    TCheck check = CheckAccountBoxes(edtUser->text(), edtPass->text());
    if (check.passed() && cmbType->currentIndex() < 0)
        check = TCheck::fail(MsgNoUserType, cmbType->objectName());
    ShowCheck(this, check, {{QStringLiteral("User"), edtUser}, {QStringLiteral("Pass"), edtPass}});
    return check.passed();
}

// Saves the boxes as a new or changed account. A failed check or a refused save returns early,
// before startNew, so what was typed stays in the boxes for correction.
void TfrmUser::onOk()
{
    if (!Validation())
        return;
    TUserMaper user;
    // User name and full name lose surrounding spaces, while the password is taken exactly as
    // typed.
    user.User = edtUser->text().trimmed();
    user.Pass = edtPass->text();
    user.Name = edtName->text().trimmed();
    // Validation has ruled out -1, so this is 0 or 1.
    user.Typ = cmbType->currentIndex();
    user.Image = m_picture;
    user.Active = chbIsActive->isChecked();

    // The account saved is the one loaded into the boxes, whatever row the grid stands on.
    const int usersId = loadedKey();
    const bool inserted = usersId == 0;
    // The refusal is caught inside the function handed to Guarded, which therefore sees a normal
    // return. This flag is what tells the code after it that nothing was saved.
    bool refused = false;
    if (!Guarded([&] {
            try {
                if (inserted)
                    InsertUser(m_dm, user);
                else
                    EditUser(m_dm, usersId, user);
            } catch (const ELastAdministrator &e) {
                // Focus then goes to the box to change: the type when the account is still marked
                // active, otherwise the active box. Unticking the box for the last administrator,
                // for example, leads back to that box.
                refused = true;
                ShowMessage(e.userMessage(), mtWarning);
                (user.Active ? static_cast<QWidget *>(cmbType) : chbIsActive)->setFocus(Qt::OtherFocusReason);
            }
        })
        || refused)
        return;
    ShowMessage(inserted ? MsgInserted : MsgEdited, mtOk);
    startNew();
    openList();
    // Only a new account gets this step, and only after InsertUser has succeeded. The list is
    // ordered by UsersID, so its last row has the highest key; openList must run first for the new
    // row to be there.
    if (inserted) {
        UserAccessInsert(m_dm);
        DBGrid1->goLast();
    }
}

// Works on currentKey(), where onOk works on loadedKey(), so the two may concern different
// accounts. A key of 0 means there is nothing to delete, and any answer but fmDelete leaves
// everything unchanged.
void TfrmUser::onDelete()
{
    const int usersId = record()->currentKey();
    if (usersId == 0)
        return;
    if (Ports::deletion().confirmDelete(DeleteQuestion) != fmDelete)
        return;
    try {
        DeleteUser(m_dm, usersId);
    } catch (const ELastAdministrator &refused) {
        // Returning here keeps the boxes and the list as they were, since the account still
        // exists.
        ShowMessage(refused.userMessage(), mtWarning);
        return;
    }
    startNew();
    openList();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

bool TfrmUser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->view()) {
        // Ctrl+Del typed inside the grid deletes nothing: the window's shortcut is kept from
        // firing there and the key itself is swallowed.
        if (event->type() == QEvent::ShortcutOverride && isCtrlDelete(static_cast<QKeyEvent *>(event))) {
            // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
            // triggering the shortcut. That KeyPress then reaches the branch below, so both
            // branches are needed.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && isCtrlDelete(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return TfrmBaseInsert::eventFilter(watched, event);
}
