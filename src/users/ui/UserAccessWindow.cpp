/*
 * Edits one user's rights on all governed windows. The constructor turns AccessWindows() into tabs
 * and rows of a level box plus permission boxes, and keeps the widgets in m_rows, which the other
 * methods go through. Choosing a user runs Load, which copies the stored rows into the boxes; OK
 * runs InsertUserAccess, which copies the boxes back into rows and passes them on together. Window
 * numbers link the stored rows to the rows on screen.
 */
#include "users/ui/UserAccessWindow.h"

#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("سطح دسترسی کاربران");
const QString LblUser = QStringLiteral("نام کاربر :");
const QString TipNew = QStringLiteral("F1  جدید");
const QString LevelFull = QStringLiteral("دسترسی کامل");
const QString LevelAdvanced = QStringLiteral("دسترسی پیشرفته");
const QString LevelNone = QStringLiteral("بدون دسترسی");
const QString NoteStart = QStringLiteral("سطح دسترسی پیشرفته فقط در وضعیت ");
const QString NoteMiddle = QStringLiteral(" دسترسی پیشرفته ");
const QString NoteEnd = QStringLiteral(" ذخیره و اعمال میگردد");
const QString MsgChooseUser = QStringLiteral("نام کاربر را انتخاب کنید");
const QString MsgSaved = QStringLiteral("اطلاعات با موفقیت ثبت شد");

// One permission column: which permission it stands for, the start of its boxes' object names, and
// its caption.
struct PermissionBox {
    Permission permission;
    const char *prefix;
    QString caption;
};

// The order here is the order of the columns on screen. The list is built on the first call and
// shared by all later ones.
const std::array<PermissionBox, kPermissionCount> &permissionBoxes()
{
    static const std::array<PermissionBox, kPermissionCount> boxes = {{
        {Permission::AccessNew, "chbNew", QStringLiteral("جدید")},
        {Permission::AccessInsert, "chbInsert", QStringLiteral("ثبت / ویرایش")},
        {Permission::AccessDelete, "chbDelete", QStringLiteral("حذف")},
        {Permission::AccessPrint, "btnPrint", QStringLiteral("چاپ")},
        {Permission::AccessOther, "chbOther", QStringLiteral("سایر امکانات")},
    }};
    return boxes;
}
} // namespace

QString TfrmUserAcssess::advancedNote()
{
    return NoteStart + QLatin1Char('"') + NoteMiddle + QLatin1Char('"') + NoteEnd;
}

// The rows come from AccessWindows(), so a window added there gets its row, and if need be its
// tab, without a change here.
TfrmUserAcssess::TfrmUserAcssess(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
    , qryUser(dm)
{
    setObjectName(QStringLiteral("frmUserAcssess"));
    setWindowTitle(Title);
    resize(920, 690);

    btnInsert = addBarButton(QStringLiteral("btnInsert"), BaseIcon(QStringLiteral("insert")), TipNew, BarSide::Start);
    // Takes OK out of its place and puts it back as the bar's second item.
    if (auto *bar = qobject_cast<QHBoxLayout *>(ButtonBar->layout())) {
        bar->removeWidget(btnOk);
        bar->insertWidget(1, btnOk);
    }
    New = addWindowAction(QStringLiteral("New"), QKeySequence(Qt::Key_F1), btnInsert);
    connect(btnInsert, &QToolButton::clicked, this, &TfrmUserAcssess::onNew);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    auto *lblUser = new QLabel(LblUser, Content);
    cmbUser = new QComboBox(Content);
    cmbUser->setObjectName(QStringLiteral("cmbUser"));
    cmbUser->setMinimumWidth(240);
    lblUser->setBuddy(cmbUser);
    top->addWidget(lblUser);
    top->addWidget(cmbUser);
    top->addSpacing(16);
    lblTitle = new QLabel(Content);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("#lblTitle { color: #8a5300; }"));
    lblTitle->setWordWrap(true);
    top->addWidget(lblTitle, 1);
    ContentLayout->addLayout(top);

    PageControl1 = new QTabWidget(Content);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ContentLayout->addWidget(PageControl1, 1);

    // One tab per tab name, in the order the windows first name it; one row per window.
    QHash<QString, QGridLayout *> grids;
    // The order matters: Load and InsertUserAccess use the position in this list directly as the
    // stored access type, so it has to match alFull to alNone.
    const QStringList levels = {LevelFull, LevelAdvanced, LevelNone};
    for (const AccessWindow &window : AccessWindows()) {
        // A tab name not met before gives a null pointer, which is the sign to build the tab.
        QGridLayout *grid = grids.value(window.tab);
        if (!grid) {
            auto *scroll = new QScrollArea(PageControl1);
            scroll->setObjectName(QStringLiteral("tab%1").arg(PageControl1->count() + 1));
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto *page = new QWidget(scroll);
            auto *pageLayout = new QVBoxLayout(page);
            pageLayout->setContentsMargins(10, 10, 10, 10);
            grid = new QGridLayout;
            grid->setHorizontalSpacing(14);
            grid->setVerticalSpacing(6);
            pageLayout->addLayout(grid);
            pageLayout->addStretch(1);
            scroll->setWidget(page);
            PageControl1->addTab(scroll, window.tab);
            grids.insert(window.tab, grid);
        }
        // The grid is nested in the page's layout, so this climbs to the page, also for tabs built
        // in an earlier round.
        QWidget *page = grid->parentWidget();
        const int line = grid->rowCount();
        Row row;
        row.formId = window.formId;

        auto *label = new QLabel(window.label, page);
        label->setObjectName(QStringLiteral("lbl%1").arg(window.formId));
        grid->addWidget(label, line, 0);
        row.level = new QComboBox(page);
        row.level->setObjectName(QStringLiteral("cmb%1").arg(window.formId));
        row.level->addItems(levels);
        row.level->setCurrentIndex(-1);
        row.level->setMinimumWidth(140);
        label->setBuddy(row.level);
        grid->addWidget(row.level, line, 1);
        for (size_t p = 0; p < permissionBoxes().size(); ++p) {
            const PermissionBox &box = permissionBoxes()[p];
            auto *check = new QCheckBox(box.caption, page);
            // Prefix and window number make the name: the delete box of window 15 is chbDelete15.
            check->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(box.prefix)).arg(window.formId));
            // Filed under the permission's value and not under the column, so that Load and
            // InsertUserAccess can match boxes and stored permissions by index.
            row.permissions[size_t(box.permission)] = check;
            // Columns 0 and 1 hold label and level, so the first permission goes to column 2 and
            // the fifth to column 6.
            grid->addWidget(check, line, int(p) + 2);
        }
        m_rows.push_back(row);
    }
    // Stretches an extra, empty column after the last one, which takes the spare width and keeps
    // the boxes together.
    for (QGridLayout *grid : std::as_const(grids))
        grid->setColumnStretch(grid->columnCount(), 1);

    // Index -1 means that no user is chosen, as after onNew; there is nothing to load then.
    connect(cmbUser, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        lblTitle->setText(advancedNote());
        Load();
    });
}

// Returns null for a number without a row; levelBox and permissionBox pass that null on to their
// callers.
const TfrmUserAcssess::Row *TfrmUserAcssess::rowOf(int formId) const
{
    for (const Row &row : m_rows)
        if (row.formId == formId)
            return &row;
    return nullptr;
}

QComboBox *TfrmUserAcssess::levelBox(int formId) const
{
    const Row *row = rowOf(formId);
    return row ? row->level : nullptr;
}

QCheckBox *TfrmUserAcssess::permissionBox(int formId, Permission permission) const
{
    const Row *row = rowOf(formId);
    return row ? row->permissions[size_t(permission)] : nullptr;
}

void TfrmUserAcssess::clearBoxes()
{
    for (const Row &row : std::as_const(m_rows)) {
        row.level->setCurrentIndex(-1);
        for (QCheckBox *check : row.permissions)
            check->setChecked(false);
    }
}

// The boxes are cleared after the user list is filled, because a change of the current user during
// the filling would run Load.
void TfrmUserAcssess::showEvent(QShowEvent *event)
{
    TfrmBaseInsert::showEvent(event);
    FillDualComboBox(qryUser, cmbUser, QStringLiteral("Users"), QStringLiteral("UserName"), QStringLiteral("UsersID"));
    lblTitle->clear();
    clearBoxes();
    PageControl1->setCurrentIndex(0);
}

void TfrmUserAcssess::Load()
{
    const int usersId = ComboKey(cmbUser);
    if (usersId < 0)
        return;
    // A window the user has no row for shows no level and no permission.
    clearBoxes();
    // Stored rows whose window number has no row on screen are skipped.
    for (const UserAccessRow &stored : LoadUserAccessRows(m_dm, usersId)) {
        const Row *row = rowOf(stored.formId);
        if (!row)
            continue;
        const int level = stored.accessType;
        // A stored type outside the three levels shows as an empty level box; its permissions are
        // still shown.
        row->level->setCurrentIndex(level >= alFull && level <= alNone ? level : -1);
        for (int p = 0; p < kPermissionCount; ++p)
            row->permissions[size_t(p)]->setChecked(stored.permissions[size_t(p)]);
    }
}

// Collects a row for every window, also those never touched, and hands them over in one call. The
// leading :: picks the free function; without it the name would mean this method. A user must be
// chosen, which onOk checks first.
void TfrmUserAcssess::InsertUserAccess()
{
    const int usersId = ComboKey(cmbUser);
    QVector<UserAccessRow> rows;
    rows.reserve(m_rows.size());
    for (const Row &row : std::as_const(m_rows)) {
        UserAccessRow stored;
        stored.formId = row.formId;
        // An empty level box is stored as alUnset, so its index of -1 is not written as a level.
        stored.accessType = row.level->currentIndex() < 0 ? alUnset : row.level->currentIndex();
        for (int p = 0; p < kPermissionCount; ++p)
            stored.permissions[size_t(p)] = row.permissions[size_t(p)]->isChecked();
        rows.push_back(stored);
    }
    ::InsertUserAccess(m_dm, usersId, rows);
}

void TfrmUserAcssess::onOk()
{
    if (ComboKey(cmbUser) < 0) {
        ShowMessage(MsgChooseUser, mtWarning);
        cmbUser->setFocus(Qt::OtherFocusReason);
        return;
    }
    InsertUserAccess();
    ShowMessage(MsgSaved, mtOk);
}

// Unchoosing the user does not clear the boxes, as the handler returns at index -1, so they are
// cleared here.
void TfrmUserAcssess::onNew()
{
    cmbUser->setCurrentIndex(-1);
    clearBoxes();
    PageControl1->setCurrentIndex(0);
}
