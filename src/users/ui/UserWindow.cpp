#include "users/ui/UserWindow.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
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
#include <QSvgRenderer>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("تعریف کاربران");
const QString LblUser = QStringLiteral("نام کاربری");
const QString LblPass = QStringLiteral("رمز عبور");
const QString LblName = QStringLiteral("نام و نام خانوادگی");
const QString LblType = QStringLiteral("نوع کاربری");
const QString TypeOrdinary = QStringLiteral("کاربر عادی");
const QString TypeAdmin = QStringLiteral("مدیر");
const QString ChbIsActive = QStringLiteral("فعال است");
const QString BtnChoose = QStringLiteral("انتخاب نمایید");
const QString ColUserName = QStringLiteral("نام کاربری");
const QString ColFullName = QStringLiteral("نام خانوادگی");
const QString ColUserType = QStringLiteral("نوع کاربر");
const QString TipNew = QStringLiteral("F1  جدید");
const QString TipDelete = QStringLiteral("Ctrl+Del  حذف");
const QString MsgNoUserName = QStringLiteral("لطفا نام کاربری را وارد نمایید");
const QString MsgNoPassword = QStringLiteral("لطفا رمز عبور را مشخص نمایید");
const QString MsgNoUserType = QStringLiteral("لطفا نوع کاربری را مشخص نمایید");
const QString MsgInserted = QStringLiteral("اطلاعات با موفقیت ثبت شد");
const QString MsgEdited = QStringLiteral("اطلاعات با موفقیت تغییر داده شد");

const QString ChbShowCaption = QStringLiteral("نمایش رمز");
const QString TipClearPicture = QStringLiteral("پاک کردن عکس");

const QSize PictureSize(120, 140);

bool isCtrlDelete(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}
} // namespace

TfrmUser::TfrmUser(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , qryUser(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(Title);
    resize(760, 620);

    // Bar: New, Save, Delete at the start side, Back at the end.
    btnInsert = addBarButton(QStringLiteral("btnInsert"), BaseIcon(QStringLiteral("insert")), TipNew, BarSide::Start);
    btnDelete = addBarButton(QStringLiteral("btnDelete"), BaseIcon(QStringLiteral("delete")), TipDelete, BarSide::Start);
    if (auto *bar = qobject_cast<QHBoxLayout *>(ButtonBar->layout())) {
        bar->removeWidget(btnOk);
        bar->insertWidget(1, btnOk);
    }
    New = addWindowAction(QStringLiteral("New"), QKeySequence(Qt::Key_F1), btnInsert);
    Delete = addWindowAction(QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete), btnDelete);
    connect(btnInsert, &QToolButton::clicked, this, &TfrmUser::onNew);
    connect(btnDelete, &QToolButton::clicked, this, &TfrmUser::onDelete);

    // Boxes at the start side, the picture beside them.
    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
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
    cmbType->addItems({TypeOrdinary, TypeAdmin});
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
        const QByteArray chosen = ChooseJpegPicture(this, BtnChoose);
        if (!chosen.isEmpty())
            setPicture(chosen);
    });
    connect(btnClearPicture, &QToolButton::clicked, this, [this] { setPicture(QByteArray()); });

    DBGrid1 = new TDataGrid(QStringLiteral("DBGrid1"), Content);
    DBGrid1->setColumns({TGridColumn::hidden(QStringLiteral("UsersID")),
                         {QStringLiteral("UserName"), ColUserName},
                         {QStringLiteral("FullName"), ColFullName},
                         {QStringLiteral("UserTypeName"), ColUserType}});
    ContentLayout->addWidget(DBGrid1, 1);
    DBGrid1->view()->installEventFilter(this);
    connect(DBGrid1->view(), &QAbstractItemView::clicked, this, [this] { chooseCurrentRow(); });
    connect(DBGrid1, &TDataGrid::activated, this, [this] { chooseCurrentRow(); });
    connect(DBGrid1, &TDataGrid::currentRowChanged, this, [this] {
        // Moving through the rows with the keys chooses them too; re-reading the list does not.
        if (!m_loading && DBGrid1->view()->hasFocus())
            chooseCurrentRow();
    });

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
    const qreal ratio = devicePixelRatioF();
    QPixmap figure(QSize(72, 72) * ratio);
    figure.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/icons/main/users.svg"));
    if (renderer.isValid()) {
        QPainter painter(&figure);
        painter.setOpacity(0.35);
        renderer.render(&painter);
    }
    figure.setDevicePixelRatio(ratio);
    Img1->setPixmap(figure);
}

void TfrmUser::openList()
{
    m_loading = true;
    if (qryUser.isOpen())
        ResetDataset(qryUser);
    else
        qryUser.open();
    DBGrid1->refresh();
    m_loading = false;
}

void TfrmUser::showEvent(QShowEvent *event)
{
    TfrmBaseInsert::showEvent(event);
    openList();
}

int TfrmUser::currentUser() const
{
    if (!qryUser.isOpen() || qryUser.isEmpty() || DBGrid1->currentRecNo() == 0)
        return 0;
    return int(qryUser.asInteger(QStringLiteral("UsersID")));
}

void TfrmUser::setPicture(const QByteArray &jpeg)
{
    m_picture = jpeg;
    ShowJpegPicture(Img1, jpeg);
}

void TfrmUser::clearBoxes()
{
    edtUser->clear();
    edtPass->clear();
    edtName->clear();
    cmbType->setCurrentIndex(-1);
    chbIsActive->setChecked(true);
}

void TfrmUser::chooseCurrentRow()
{
    const int usersId = currentUser();
    if (usersId == 0)
        return;
    const std::optional<UserRecord> user = LoadUserRecord(m_dm, usersId);
    if (!user)
        return;
    edtUser->setText(user->userName);
    edtName->setText(user->fullName);
    cmbType->setCurrentIndex(user->userType == 0 || user->userType == 1 ? user->userType : -1);
    edtPass->clear(); // a stored password is never shown
    chbIsActive->setChecked(user->isActive);
    setPicture(user->image);
    FormMode = fmEdit;
}

void TfrmUser::onNew()
{
    FormMode = fmNew;
    clearBoxes();
    setPicture(QByteArray());
    edtUser->setFocus(Qt::OtherFocusReason);
}

bool TfrmUser::Validation()
{
    const auto refuse = [](const QString &message, QWidget *box) {
        ShowMessage(message, mtWarning);
        box->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (edtUser->text().trimmed().isEmpty())
        return refuse(MsgNoUserName, edtUser);
    if (edtPass->text().isEmpty())
        return refuse(MsgNoPassword, edtPass);
    if (cmbType->currentIndex() < 0)
        return refuse(MsgNoUserType, cmbType);
    return true;
}

void TfrmUser::onOk()
{
    if (!Validation())
        return;
    TUserMaper user;
    user.User = edtUser->text().trimmed();
    user.Pass = edtPass->text();
    user.Name = edtName->text().trimmed();
    user.Typ = cmbType->currentIndex();
    user.Image = m_picture;
    user.Active = chbIsActive->isChecked();

    bool inserted = false;
    if (FormMode == fmNew) {
        InsertUser(m_dm, user);
        ShowMessage(MsgInserted, mtOk);
        inserted = true;
    } else if (FormMode == fmEdit) {
        const int usersId = currentUser();
        if (usersId == 0)
            return;
        try {
            EditUser(m_dm, usersId, user);
        } catch (const ELastAdministrator &refused) {
            ShowMessage(refused.message(), mtWarning);
            (user.Active ? static_cast<QWidget *>(cmbType) : chbIsActive)->setFocus(Qt::OtherFocusReason);
            return;
        }
        ShowMessage(MsgEdited, mtOk);
    } else {
        return;
    }
    openList();
    if (inserted) {
        UserAccessInsert(m_dm);
        DBGrid1->goLast();
    }
    FormMode = fmNew;
    clearBoxes();
}

void TfrmUser::onDelete()
{
    const int usersId = currentUser();
    if (usersId == 0)
        return;
    if (Ports::deletion().confirmDelete(fmUserType) != fmDelete)
        return;
    try {
        DeleteUser(m_dm, usersId);
    } catch (const ELastAdministrator &refused) {
        ShowMessage(refused.message(), mtWarning);
        return;
    }
    openList();
    FormMode = fmNew;
    clearBoxes();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

bool TfrmUser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->view()) {
        // Ctrl+Del typed inside the grid deletes nothing: the window's shortcut is kept from
        // firing there and the key itself is swallowed.
        if (event->type() == QEvent::ShortcutOverride && isCtrlDelete(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && isCtrlDelete(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return TfrmBaseInsert::eventFilter(watched, event);
}
