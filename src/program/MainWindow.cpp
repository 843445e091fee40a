/*
 * Builds the dashboard window and runs its start sequence. Two static tables drive the layout: one
 * lists the panels, the other the tiles in them, and a tile's objectName is the key by which other
 * code attaches an action to it. A tile can be clicked only while it has both an action and
 * permission, and updateButton recomputes that after either changes. The constructor builds the
 * widgets first, since the registrations and the first panel choice look them up. The first show
 * then queues FormShow, which fills in the date, asks for the login and, once that succeeds,
 * applies rights, the daily saying, the logo and the update check.
 */
#include "program/MainWindow.h"

#include "app/core/Home.h"
#include "program/About.h"
#include "program/AnalogClock.h"
#include "app/ui/Ports.h"
#include "app/ui/SvgIcon.h"
#include "calendar/core/SolarDate.h"
#include "platform/core/RegionalSettings.h"
#include "platform/core/Shell.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QShowEvent>
#include <QStyle>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kProductTitle = QStringLiteral("نرم افزار پرسنلی، حضور و غیاب، حقوق و دستمزد");
const QString kProductName = QStringLiteral("کیلمکس");
const QString kRegionalError = QStringLiteral("خطا در اعمال تنظیمات!");

// Dashboard buttons in panel order: panel, objectName, caption, picture.
struct DashboardEntry {
    const char *group;
    // The objectName is also the key in m_buttons, so it must be unique across all panels and
    // match the name passed to registerWindow exactly.
    const char *name;
    QString caption;
    const char *icon;
};

// The table order is the tile order within a panel. Each group must also occur in groupEntries,
// because buildGroups looks the panel up by that name and uses the result directly.
const QVector<DashboardEntry> &dashboardEntries()
{
    static const QVector<DashboardEntry> entries = {
        {"gpbBaseInfo", "btnpersonalInfo", QStringLiteral("ثبت اطلاعات پرسنل"), "personnel"},
        {"gpbBaseInfo", "btndore", QStringLiteral("تعریف دوره کاری"), "work-period"},
        {"gpbBaseInfo", "btnShift", QStringLiteral("تعریف شیفت کاری"), "shift"},
        {"gpbBaseInfo", "btnLeave", QStringLiteral("انواع مرخصی"), "leave-types"},
        {"gpbBaseInfo", "btnMission", QStringLiteral("انواع ماموریت"), "mission-types"},
        {"gpbBaseInfo", "btnExcel", QStringLiteral("ورود اطلاعات پرسنل از اکسل"), "excel-import"},
        {"gpbBaseInfo", "AdvMetroButton2", QStringLiteral("تعریف بانک"), "bank"},
        {"gpbBaseInfo", "btnOther", QStringLiteral("بیمه تکمیلی"), "insurance"},
        {"gpbBaseInfo", "AdvMetroButton3", QStringLiteral("رشته تحصیلی"), "study-field"},
        {"gpbBaseInfo", "AdvMetroButton4", QStringLiteral("مدرک تحصیلی"), "degree"},
        {"gpbBaseInfo", "AdvMetroButton5", QStringLiteral("نوع استخدام"), "employment"},
        {"gpbBaseInfo", "AdvMetroButton6", QStringLiteral("واحد سازمانی"), "unit"},
        {"gpbBaseInfo", "AdvMetroButton7", QStringLiteral("تقویم روز های تعطیل"), "holidays"},
        {"gpbEmploye", "btnEmployeInfo", QStringLiteral("اطلاعات حضور و غیاب"), "attendance"},
        {"gpbEmploye", "btnLeaveInfo", QStringLiteral("اطلاعات مرخصی"), "leave"},
        {"gpbEmploye", "btnMissionInfo", QStringLiteral("اطلاعات ماموریت"), "mission"},
        {"gpbEmploye", "btnFainansial", QStringLiteral("فیش حقوقی"), "payslip"},
        {"gpbEmploye", "btnFasicalType", QStringLiteral("نوع کارکرد مالی"), "financial-types"},
        {"gpbEmploye", "btnFasical", QStringLiteral("کارکرد مالی"), "financial"},
        {"gpbEmploye", "btnLoan", QStringLiteral("اعطای وام پرسنل"), "loan"},
        {"gpbEmploye", "btnDnger", QStringLiteral("ثبت اخطارها"), "warning"},
        {"gpbEmploye", "btnLeaveReq", QStringLiteral("فرم درخواست مرخصی"), "leave-request"},
        {"gpbReport", "btnPersonalList", QStringLiteral("لیست کارمندان"), "personnel-list"},
        {"gpbReport", "btnReportEmploye", QStringLiteral("گزارش حضور و غیاب پرسنل"), "attendance-report"},
        {"gpbReport", "btnReportKoli", QStringLiteral("گزارش کلی کارمندان"), "overall-report"},
        {"gpbReport", "btnReportDayli", QStringLiteral("گزارش روزانه کارمندان"), "daily-report"},
        {"gpbReport", "btnReportSavabeq", QStringLiteral("سوابق ماموریت"), "mission-history"},
        {"gpbReport", "btnReportSavabeqLeave", QStringLiteral("سوابق مرخصی"), "leave-history"},
        {"gpbReport", "btnReportKoliMission", QStringLiteral("گزارش کلی ماموریت"), "mission-totals"},
        {"gpbReport", "btnReportKoliLeave", QStringLiteral("گزارش کلی مرخصی"), "leave-totals"},
        {"gpbReport", "btnReportMission", QStringLiteral("گزارش خلاصه ماموریت"), "mission-summary"},
        {"gpbReport", "btnReportLeave", QStringLiteral("گزارش خلاصه مرخصی"), "leave-summary"},
        {"gpbReport", "btnReportFasical", QStringLiteral("گزارش عملکرد مالی"), "financial-report"},
        {"gpbReport", "btnInsuranceList", QStringLiteral("لیست بیمه تامین اجتماعی"), "insurance-list"},
        {"gpbOptions", "btnSetting", QStringLiteral("تنظیمات برنامه"), "settings"},
        {"gpbOptions", "btnPhoneBook", QStringLiteral("دفترچه تلفن"), "phonebook"},
        {"gpbOptions", "btnUser", QStringLiteral("تعریف کاربر"), "users"},
        {"gpbOptions", "btnUserAcssess", QStringLiteral("سطح دسترسی کاربران"), "access-rights"},
        {"gpbOptions", "btnDeleteAll", QStringLiteral("حذف کلیه اطلاعات"), "delete-all"},
        {"gpbOptions", "btnBackup", QStringLiteral("تهییه و بازیابی پشتیبان"), "backup"},
        {"gpbOptions", "btnUpdate", QStringLiteral("بروزرسانی نرم افزار"), "update"},
        {"gpbOptions", "btnSupport", QStringLiteral("پشتیبانی آنلاین"), "support"},
        {"gpbOptions", "btnAbout", QStringLiteral("درباره ما"), "about"},
        {"gpbOptions", "btnWebSite", QStringLiteral("ورود به سایت"), "website"},
    };
    return entries;
}

// The bottom bar: one picture per panel.
struct GroupEntry {
    const char *group;
    const char *picture;
    QString caption;
    const char *icon;
};

// The group name links three things: the panel built by buildGroups, the picture built by
// buildBottom and the tiles that name it in dashboardEntries. Renaming one means renaming it in
// all these places.
const QVector<GroupEntry> &groupEntries()
{
    static const QVector<GroupEntry> entries = {
        {"gpbBaseInfo", "imgBaseInfo", QStringLiteral("اطلاعات پایه"), "group-baseinfo"},
        {"gpbEmploye", "imgEmploye", QStringLiteral("اطلاعات حضور و غیاب"), "group-employe"},
        {"gpbReport", "imgReport", QStringLiteral("گزارشات"), "group-report"},
        {"gpbOptions", "imgOptions", QStringLiteral("امکانات"), "group-options"},
    };
    return entries;
}

// The fixed saying of each weekday (DailyNote 1).
QString weekdaySaying(int dayOfWeek)
{
    switch (dayOfWeek) {
    case Qt::Saturday:
        return QStringLiteral("ذکر روز شنبه : یا رب العالمین");
    case Qt::Sunday:
        return QStringLiteral("ذکر روز یکشنبه: یا ذالجلال والاکرام ");
    case Qt::Monday:
        return QStringLiteral("ذکر روز دوشنبه: یا قاضی الحاجات");
    case Qt::Tuesday:
        return QStringLiteral("ذکر روز سه شنبه: یا ارحم الراحمین");
    case Qt::Wednesday:
        return QStringLiteral("ذکر روز چهارشنبه : یا حی یا قیوم");
    case Qt::Thursday:
        return QStringLiteral("ذکر روز پنجشنبه: لا اله الا الله الملک الحق المبین");
    case Qt::Friday:
        return QStringLiteral("ذکر روز جمعه : اللهم صل علی محمد و ال محمد");
    }
    // An invalid QDate has weekday 0, matches no case and ends here with an empty text.
    return {};
}

QIcon mainIcon(const char *name)
{
    return SvgIcon(QStringLiteral(":/icons/main/%1.svg").arg(QLatin1String(name)));
}

// One generator serves the whole process. It is seeded on first use with the low 32 bits of the
// clock in milliseconds, and seedSayings can reseed it to get a repeatable choice.
QRandomGenerator &sayingGenerator()
{
    static QRandomGenerator generator(quint32(QDateTime::currentMSecsSinceEpoch()));
    return generator;
}

const QSize kTileSize(124, 114);
const int kTileIcon = 44;
const QSize kBarTileSize(150, 100);
const int kBarIcon = 56;
const int kTileSpacing = 6;
// Tiles widen to fill their panel, up to twice their width; a wide screen gets more columns.
const int kMaxColumns = 8;
} // namespace

const QString TfrmMain::NotReadyTip = QStringLiteral("این بخش هنوز در دسترس نیست");
const QString TfrmMain::NoAccessTip =
    QStringLiteral("سطح دسترسی شما به این بخش «بدون دسترسی» است؛ مدیر سیستم میتواند آن را تغییر دهد");
const QString TfrmMain::NoSupportText =
    QStringLiteral("برنامه پشتیبانی آنلاین در این نصب نیست.\nآن را با این نام کنار برنامه قرار دهید:\n%1");
const QString TfrmMain::SupportPhoneText = QStringLiteral("تلفن پشتیبانی: %1");
const QString TfrmMain::SupportEmailText = QStringLiteral("پست الکترونیک پشتیبانی: %1");
const QString TfrmMain::NoWebSiteText =
    QStringLiteral("نشانی سایت برای این نصب تعیین نشده است.\nنشانی را در پرونده Rostival.ini (کلید WebSite) بنویسید.");

// ---------------------------------------------------------------------------------------------

TElidedLabel::TElidedLabel(QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// The label keeps the whole text and only the painting shortens it, so text() still returns the
// full string. Use this instead of setText, which would leave the tooltip stale until the next
// resize.
void TElidedLabel::setFullText(const QString &text)
{
    setText(text);
    updateToolTip();
}

// Measures against the same contentsRect width that paintEvent uses, so the tooltip appears
// exactly when the text does not fit.
bool TElidedLabel::isElided() const
{
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

QSize TElidedLabel::minimumSizeHint() const
{
    // Any width down to a few letters: the rest of the header keeps its room.
    const QSize hint = QLabel::minimumSizeHint();
    // Taking the smaller value keeps a short name at its natural width, while a long one may
    // shrink to an ellipsis and three letters. The height stays that of the normal label.
    return {qMin(hint.width(), fontMetrics().horizontalAdvance(QStringLiteral("…MMM"))), hint.height()};
}

// Replaces QLabel's own drawing, so the label's alignment and any rich text or pixmap are ignored.
// AlignLeading follows the layout direction, which puts the text at the right edge in a
// right-to-left window.
void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, shown);
}

void TElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void TElidedLabel::updateToolTip()
{
    setToolTip(isElided() ? text() : QString());
}

// A file that can't be opened and an empty file both give an empty list, so callers can't tell
// them apart. Lines come back without their line ends, and a final line break adds no extra empty
// line.
QStringList LoadTextFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

// ---------------------------------------------------------------------------------------------

TDashboardTile::TDashboardTile(const QIcon &icon, const QString &caption, QSize tileSize,
                               int iconExtent, QWidget *parent)
    : QAbstractButton(parent), m_tileSize(tileSize), m_iconExtent(iconExtent)
{
    setIcon(icon);
    setText(caption);
    setIconSize(QSize(iconExtent, iconExtent));
    // The bottom bar keeps this fixed size. buildGroups later replaces the minimum and maximum
    // width for dashboard tiles, so that those can stretch.
    setFixedSize(tileSize);
    // Hover tracking makes Qt repaint the tile when the mouse enters or leaves; the underMouse
    // tint in paintEvent depends on that.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TDashboardTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the 1.5 wide outline, which is drawn centred on the frame and
    // would otherwise be cut off at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const QColor accent(0x1f, 0x5f, 0xa8);

    // The strongest state wins and tints do not add up: a checked tile under the mouse gets 45,
    // and 70 while it is pressed. A disabled tile stays at 0 and gets no background.
    int alpha = 0;
    if (isEnabled()) {
        if (isDown())
            alpha = 70;
        else if (isChecked())
            alpha = 45;
        else if (underMouse())
            alpha = 24;
    }
    if (alpha) {
        QColor back = accent;
        back.setAlpha(alpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(back);
        painter.drawRoundedRect(frame, 10, 10);
    }
    // The outline is a second pass without a brush, so it does not cover the tint. buildGroups
    // leaves its tiles uncheckable, so this marks the selected picture in the bottom bar.
    if (isChecked() && isEnabled()) {
        painter.setPen(QPen(accent, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 10, 10);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(2, 2, -2, -2), 8, 8);
    }

    // Centred across the tile, 8 pixels from the top. A 124 wide tile with a 44 pixel icon puts it
    // at x = (124 - 44) / 2 = 40.
    const QRect iconRect((width() - m_iconExtent) / 2, 8, m_iconExtent, m_iconExtent);
    icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

    // Captions of two lines must fit under the picture: a slightly smaller face than the
    // window's, whose Arabic line height is generous.
    QFont captionFont = font();
    // A font sized in pixels reports -1 points and is left alone, as is one of 9 points or less. A
    // 10 point font is drawn at 9.
    if (captionFont.pointSizeF() > 9.0)
        captionFont.setPointSizeF(captionFont.pointSizeF() - 1.0);
    painter.setFont(captionFont);
    // The caption gets what is left below the icon. In a 114 high tile the icon ends at row 51, so
    // the text starts at 54 and has 114 - 51 - 4 = 59 rows, stopping just short of the bottom
    // edge.
    const QRect textRect(4, iconRect.bottom() + 3, width() - 8, height() - iconRect.bottom() - 4);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

// ---------------------------------------------------------------------------------------------

TfrmMain::TfrmMain(TDM &dm, const AppHome &home, QString programDir, QWidget *parent)
    : QMainWindow(parent), qrySetting(dm), m_dm(dm), m_home(home), m_programDir(std::move(programDir))
{
    setObjectName(QStringLiteral("frmMain"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(kProductName + QStringLiteral(" - ") + kProductTitle);
    setWindowIcon(mainIcon("emblem"));
    setMinimumSize(810, 657);

    // Core code opens addresses through this; tests replace the whole shell port instead.
    if (!Shell::hasUrlOpener())
        Shell::setUrlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); });

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto *page = new QVBoxLayout(central);
    page->setContentsMargins(0, 0, 0, 8);
    page->setSpacing(6);
    buildHeader(central, page);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->setSpacing(10);
    // The groups go in before the date column because a right-to-left row starts at the right,
    // which leaves the column on the left. This call also fills m_buttons, so it has to come
    // before any registerWindow call.
    buildGroups(central, body);
    buildLeftColumn(central, body);
    page->addLayout(body, 1);

    buildBottom(central, page);
    setCentralWidget(central);

    // Buttons that work without another subsystem.
    registerWindow(QStringLiteral("btnAbout"), [this] { openAbout(); });
    registerWindow(QStringLiteral("btnWebSite"), [this] { openWebSite(); });
    registerWindow(QStringLiteral("btnSupport"), [this] { openSupport(); });

    // Created once here and reused by openAbout for each click.
    m_about = new TfrmAbout(home, this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // Each tick reads the system time instead of adding a second, so late or missed ticks do not
    // make the clock drift.
    connect(Timer1, &QTimer::timeout, this, [this] { cxClock1->setTime(QTime::currentTime()); });
    // Sets the hands at once; the first tick comes only after a full second.
    cxClock1->setTime(QTime::currentTime());
    Timer1->start();

    // Needs both the panels and the bottom pictures to exist. Without this call all the panels
    // would show at once, stacked above each other.
    showGroup(QStringLiteral("gpbBaseInfo"));

    // FormCreate: the regional settings are forced at every start.
    if (EnsureRegionalSettings() == TRegionalOutcome::ApplyFailed)
        Ports::message().showPlain(kRegionalError);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::buildHeader(QWidget *parent, QBoxLayout *layout)
{
    auto *header = new QFrame(parent);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setStyleSheet(QStringLiteral(
        "#pnlHeader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f6aa6, stop:1 #1d4370); }"
        "#pnlHeader QLabel { color: white; }"));
    header->setMinimumHeight(84);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 6, 14, 6);
    row->setSpacing(10);

    // Right to left: the first items sit at the right edge.
    imgLogo = new QLabel(header);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(72, 72);
    imgLogo->setAlignment(Qt::AlignCenter);
    // The logo and the company name start hidden and stay so until ShowLogo has read the settings,
    // which happens after the login.
    imgLogo->hide();
    row->addWidget(imgLogo);

    lblCompanyName = new TElidedLabel(header);
    lblCompanyName->setObjectName(QStringLiteral("lblCompanyName"));
    QFont companyFont = lblCompanyName->font();
    companyFont.setPointSizeF(companyFont.pointSizeF() * 1.35);
    companyFont.setBold(true);
    lblCompanyName->setFont(companyFont);
    lblCompanyName->hide();
    row->addWidget(lblCompanyName, 1);
    // While the company name is hidden, this spacer takes the free width and pushes the titles to
    // the far side. Once the name is visible, its stretch of 1 claims that width instead.
    row->addStretch(0);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *lblProductName = new QLabel(kProductName, header);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    QFont nameFont = lblProductName->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.9);
    nameFont.setBold(true);
    lblProductName->setFont(nameFont);
    lblProductName->setAlignment(Qt::AlignCenter);
    auto *lblTitle = new QLabel(kProductTitle, header);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignCenter);
    titles->addWidget(lblProductName);
    titles->addWidget(lblTitle);
    row->addLayout(titles);

    layout->addWidget(header);
}

// Builds the labels empty, since FormShow fills in the day and month. The fixed width of 190 holds
// the 170 wide clock plus margins and leaves all further window width to the tiles, whose column
// count depends on it.
void TfrmMain::buildLeftColumn(QWidget *parent, QBoxLayout *layout)
{
    auto *column = new QFrame(parent);
    column->setObjectName(QStringLiteral("pnlDate"));
    column->setFixedWidth(190);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(4, 10, 4, 4);
    stack->setSpacing(4);

    lblDay = new QLabel(column);
    lblDay->setObjectName(QStringLiteral("lblDay"));
    QFont dayFont = lblDay->font();
    dayFont.setPointSizeF(dayFont.pointSizeF() * 1.6);
    dayFont.setBold(true);
    lblDay->setFont(dayFont);
    lblDay->setAlignment(Qt::AlignCenter);

    lblMonth = new QLabel(column);
    lblMonth->setObjectName(QStringLiteral("lblMonth"));
    QFont monthFont = lblMonth->font();
    monthFont.setPointSizeF(monthFont.pointSizeF() * 1.25);
    lblMonth->setFont(monthFont);
    lblMonth->setAlignment(Qt::AlignCenter);

    cxClock1 = new TAnalogClock(column);
    cxClock1->setObjectName(QStringLiteral("cxClock1"));
    cxClock1->setFixedSize(170, 170);

    stack->addWidget(lblDay);
    stack->addWidget(lblMonth);
    stack->addSpacing(8);
    stack->addWidget(cxClock1, 0, Qt::AlignHCenter);
    stack->addStretch(1);
    layout->addWidget(column);
}

void TfrmMain::buildGroups(QWidget *parent, QBoxLayout *layout)
{
    auto *area = new QWidget(parent);
    area->setObjectName(QStringLiteral("pnlGroups"));
    // Must be set before layoutTiles runs, which measures this widget, and before the filter is
    // installed, which compares against it.
    m_groupArea = area;
    auto *stack = new QVBoxLayout(area);
    stack->setContentsMargins(0, 6, 0, 0);

    // The panels are made in a first pass because the tiles below need them as parents and take
    // their grids from the same names.
    for (const GroupEntry &entry : groupEntries()) {
        auto *group = new QGroupBox(entry.caption, area);
        group->setObjectName(QLatin1String(entry.group));
        auto *grid = new QGridLayout(group);
        grid->setContentsMargins(10, 14, 10, 10);
        grid->setSpacing(kTileSpacing);
        m_grids.insert(group->objectName(), grid);
        m_groups.insert(group->objectName(), group);
        stack->addWidget(group, 0, Qt::AlignTop);
    }
    stack->addStretch(1);

    for (const DashboardEntry &entry : dashboardEntries()) {
        QGroupBox *group = m_groups.value(QLatin1String(entry.group));
        auto *tile = new TDashboardTile(mainIcon(entry.icon), entry.caption, kTileSize, kTileIcon, group);
        tile->setObjectName(QLatin1String(entry.name));
        // As wide as the columns make them, up to twice a tile. The column count keeps them at
        // least a tile wide; the small minimum only lets the window shrink so that the count
        // can follow.
        tile->setMinimumSize(kTileSize.width() / 2, kTileSize.height());
        // Minimum and maximum height are equal, so only the width can grow, from 62 up to 248.
        // This overrides the fixed size set in the tile's constructor.
        tile->setMaximumSize(kTileSize.width() * 2, kTileSize.height());
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_tiles[group->objectName()].append(tile);

        Button button;
        button.tile = tile;
        const QString name = tile->objectName();
        // The name is captured, not the entry, so an action registered or a right changed later is
        // found at click time. The lookup returns a copy, which keeps the running function alive
        // even if the action replaces its own registration.
        connect(tile, &QAbstractButton::clicked, this, [this, name] {
            const Button button = m_buttons.value(name);
            if (button.open && button.allowed)
                button.open();
        });
        m_buttons.insert(name, button);
        m_buttonOrder << name;
        // Works on the entry stored in the map. It has no action yet, so the tile starts greyed
        // out with the NotReadyTip text.
        updateButton(m_buttons[name]);
    }
    layoutTiles();
    // The area is a plain widget, so its size changes are watched from here; each one lets
    // layoutTiles recompute the columns.
    area->installEventFilter(this);

    layout->addWidget(area, 1);
}

// Counts columns as (inner + 6) / (124 + 6): n tiles have only n - 1 gaps, and the added 6 makes
// up for the missing one. An inner width of 700 gives 706 / 130 = 5, since five tiles need 644 and
// six would need 774. The result is held between 1 and kMaxColumns.
void TfrmMain::layoutTiles()
{
    // The columns the panel's inner width holds at the tiles' smallest width.
    int inner = m_groupArea->width();
    if (QGridLayout *any = m_grids.value(QStringLiteral("gpbBaseInfo"))) {
        const QMargins margins = any->contentsMargins();
        // One panel can be measured for all, since buildGroups gives every grid the same margins.
        // The area's width is used because hidden panels may not have an up-to-date size of their
        // own.
        inner -= margins.left() + margins.right() + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    }
    // Before the panel has its width, the five columns of a small screen.
    const int columns = m_groupArea->width() < kTileSize.width()
                            ? 5
                            : qBound(1, (inner + kTileSpacing) / (kTileSize.width() + kTileSpacing), kMaxColumns);
    // Most resizes do not change the count, and leaving here spares the grids from being rebuilt
    // on each of them.
    if (columns == m_tileColumns)
        return;
    m_tileColumns = columns;
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        // All tiles leave the grid before any is placed again, so none keeps its old cell.
        // Removing a tile from the layout neither deletes nor hides it.
        QGridLayout *grid = m_grids.value(it.key());
        for (TDashboardTile *tile : it.value())
            grid->removeWidget(tile);
        int index = 0;
        for (TDashboardTile *tile : it.value()) {
            // Fills row by row: with 5 columns, the tile at index 7 lands in row 1, column 2.
            grid->addWidget(tile, index / columns, index % columns);
            ++index;
        }
        // Runs past the used columns to reset their stretch. When 8 columns shrink to 5, the three
        // emptied ones would otherwise keep a share of the width and leave a gap beside the tiles.
        for (int c = 0; c < kMaxColumns + 1; ++c)
            grid->setColumnStretch(c, c < columns ? 1 : 0);
    }
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_groupArea && event->type() == QEvent::Resize)
        layoutTiles();
    // The resize is only observed; passing the event on to the base class lets the area still
    // handle it.
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::buildBottom(QWidget *parent, QBoxLayout *layout)
{
    lblDayli = new QLabel(parent);
    lblDayli->setObjectName(QStringLiteral("lblDayli"));
    lblDayli->setLayoutDirection(Qt::RightToLeft);
    lblDayli->setAlignment(Qt::AlignCenter);
    lblDayli->setWordWrap(true);
    lblDayli->setMinimumHeight(30);
    QFont sayingFont = lblDayli->font();
    sayingFont.setPointSizeF(sayingFont.pointSizeF() * 1.2);
    lblDayli->setFont(sayingFont);
    lblDayli->setStyleSheet(QStringLiteral("#lblDayli { color: #1d4370; }"));
    layout->addWidget(lblDayli);

    memoDayli = new QPlainTextEdit(parent);
    memoDayli->setObjectName(QStringLiteral("memoDayli"));
    memoDayli->setReadOnly(true);
    // Stays hidden and is put in no layout. It holds the full text of the sayings file that Dayli
    // loads, while lblDayli shows a single line.
    memoDayli->hide();

    auto *bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("pnlGroupBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(16);
    row->addStretch(1);
    for (const GroupEntry &entry : groupEntries()) {
        auto *picture = new TDashboardTile(mainIcon(entry.icon), entry.caption, kBarTileSize, kBarIcon, bar);
        picture->setObjectName(QLatin1String(entry.picture));
        picture->setCheckable(true);
        // Exclusivity works among buttons with the same parent, so all the pictures must be
        // children of the bar. Checking one unchecks the others, and clicking the checked one
        // leaves it checked.
        picture->setAutoExclusive(true);
        const QString group = QLatin1String(entry.group);
        connect(picture, &QAbstractButton::clicked, this, [this, group] { showGroup(group); });
        m_groupPictures.insert(group, picture);
        row->addWidget(picture);
    }
    row->addStretch(1);
    auto *barRow = new QHBoxLayout;
    barRow->setContentsMargins(10, 0, 10, 0);
    barRow->addWidget(bar);
    layout->addLayout(barRow);
}

// ---------------------------------------------------------------------------------------------

void TfrmMain::showGroup(const QString &groupName)
{
    // An unknown name keeps the current panel instead of hiding them all.
    if (!m_groups.contains(groupName))
        return;
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it)
        it.value()->setVisible(it.key() == groupName);
    // Keeps the bar in step when the panel is chosen by code. setChecked does not emit clicked, so
    // this does not call showGroup again.
    if (TDashboardTile *picture = m_groupPictures.value(groupName))
        picture->setChecked(true);
}

// Attaches an action to an existing tile and enables it if its right allows. A second call for the
// same name replaces the first action. An unknown name changes nothing and returns false, so a
// misspelt name shows up only in the result.
bool TfrmMain::registerWindow(const QString &buttonName, std::function<void()> open)
{
    auto it = m_buttons.find(buttonName);
    if (it == m_buttons.end())
        return false;
    it->open = std::move(open);
    updateButton(*it);
    return true;
}

bool TfrmMain::hasWindow(const QString &buttonName) const
{
    // An unknown name yields a default entry with an empty function, hence false. Permission plays
    // no part: a window the user may not open still counts as present.
    return bool(m_buttons.value(buttonName).open);
}

// Rights and actions may arrive in either order, because each is stored in the entry and
// updateButton looks at both. Unknown names are ignored.
void TfrmMain::setButtonAllowed(const QString &buttonName, bool allowed)
{
    auto it = m_buttons.find(buttonName);
    if (it == m_buttons.end())
        return;
    it->allowed = allowed;
    updateButton(*it);
}

// Must be called after any change to open or allowed, as nothing else refreshes the tile. When
// both are missing, the tooltip gives the missing action as the reason, not the missing right.
void TfrmMain::updateButton(Button &button)
{
    button.tile->setEnabled(button.open && button.allowed);
    // A greyed button says why when the mouse rests on it.
    if (!button.open)
        button.tile->setToolTip(NotReadyTip);
    else if (!button.allowed)
        button.tile->setToolTip(NoAccessTip);
    else
        button.tile->setToolTip(QString());
}

QAbstractButton *TfrmMain::dashboardButton(const QString &buttonName) const
{
    return m_buttons.value(buttonName).tile;
}

QStringList TfrmMain::dashboardButtonNames() const
{
    return m_buttonOrder;
}

// ---------------------------------------------------------------------------------------------

QDate TfrmMain::today() const
{
    // A valid m_today replaces the system date, so the day label, the solar date and the weekday
    // saying all follow the same day.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void TfrmMain::seedSayings(quint32 seed)
{
    // The generator is shared, so the same seed gives the same sequence of sayings whichever
    // window draws them.
    sayingGenerator().seed(seed);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window is shown again after being hidden, and the flag keeps the login and the start steps
    // from running a second time.
    if (!m_formShown) {
        m_formShown = true;
        // After the window is on screen, so the login window opens above it.
        QTimer::singleShot(0, this, &TfrmMain::FormShow);
    }
}

void TfrmMain::FormShow()
{
    // Set here as well, so that calling this directly before the window is first shown keeps
    // showEvent from queuing another run.
    m_formShown = true;
    const QDate day = today();
    // The weekday table starts with Sunday; Qt counts Monday 1 .. Sunday 7.
    lblDay->setText(IRDaysOfWeek.at(day.dayOfWeek() % 7));
    // A fixed date is converted through its yyyy/MM/dd text; otherwise the current solar date is
    // asked for directly.
    const QString solar = m_today.isValid()
                              ? Date_GregorianToSolar(day.toString(QStringLiteral("yyyy/MM/dd")))
                              : Date_CurrentDate(dbSolar);
    lblMonth->setText(Date_SolarFullName(solar));

    // Without a login hook the start simply goes on. A refused login closes the window and
    // returns, so neither rights, saying, logo nor update check is run.
    if (login && !login()) {
        close();
        return;
    }
    // Rights are applied only after the login has succeeded. This hook, like the other two, is
    // optional and skipped when empty.
    if (userAcssess)
        userAcssess();
    Dayli();
    ShowLogo();
    if (checkUpdate)
        checkUpdate();
}

// Chooses the line shown below the panels from the DailyNote setting: 0 picks a random line from
// the sayings file, 1 the fixed text of the weekday. A missing row, a null or any other value
// leaves the label as it was.
void TfrmMain::Dayli()
{
    // ShowLogo uses the same query object, so each method sets its SQL and opens it again instead
    // of relying on what the other left behind.
    qrySetting.setSql(QStringLiteral("SELECT * FROM Setting"));
    qrySetting.open();
    if (qrySetting.isEmpty() || qrySetting.isNull(QStringLiteral("DailyNote")))
        return;

    switch (qrySetting.asInteger(QStringLiteral("DailyNote"))) {
    case 0: {
        const QStringList lines = LoadTextFromFile(QDir(m_programDir).filePath(QStringLiteral("Daily.ara")));
        // Filled before the empty check, so a missing file also clears the memo, while the label
        // keeps its text.
        memoDayli->setPlainText(lines.join(QLatin1Char('\n')));
        if (lines.isEmpty())
            return;
        // Line 0 is the file's title. A full file gives lines 1..400; a shorter one the lines
        // it has, and a one-line file its only line.
        int line = 0;
        // The upper bound is exclusive, so this draws 1 to 400, and index 400 needs at least 401
        // lines. With 10 lines the next branch draws 1 to 9; in a longer file, lines after index
        // 400 are not drawn.
        if (lines.size() > 400)
            line = sayingGenerator().bounded(1, 401);
        else if (lines.size() > 1)
            line = sayingGenerator().bounded(1, int(lines.size()));
        lblDayli->setText(lines.at(line));
        break;
    }
    case 1:
        lblDayli->setText(weekdaySaying(today().dayOfWeek()));
        break;
    default:
        break;
    }
}

// Shows the logo and company name as the settings say, and can be called again after they change.
// Without a Setting row both labels stay as they are.
void TfrmMain::ShowLogo()
{
    qrySetting.setSql(QStringLiteral("SELECT * FROM Setting"));
    qrySetting.open();
    if (qrySetting.isEmpty())
        return;

    if (!qrySetting.asBoolean(QStringLiteral("IsShowLogo"))) {
        lblCompanyName->hide();
        imgLogo->hide();
        return;
    }
    imgLogo->show();
    // With no picture stored, the company name is hidden too, but the emptied logo label stays
    // visible and keeps its 72 by 72 space in the header.
    if (qrySetting.isNull(QStringLiteral("Logo"))) {
        imgLogo->clear();
        lblCompanyName->hide();
        return;
    }
    QPixmap logo;
    // Bytes that can't be decoded as an image clear the logo, yet the company name below is still
    // shown. A good image keeps its proportions: 144 by 72 becomes 72 by 36, centred in the label.
    if (logo.loadFromData(qrySetting.asBytes(QStringLiteral("Logo"))))
        imgLogo->setPixmap(logo.scaled(imgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        imgLogo->clear();
    lblCompanyName->setFullText(qrySetting.asString(QStringLiteral("CompanyName")));
    lblCompanyName->show();
}

// ---------------------------------------------------------------------------------------------

void TfrmMain::openAbout()
{
    // Modality must be set before show, as it has no effect on a window already visible. show
    // returns at once, unlike exec, so other windows are blocked without a nested event loop.
    m_about->setWindowModality(Qt::ApplicationModal);
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void TfrmMain::openWebSite()
{
    // Read at each click, and trimmed so that a value of blanks counts as not set and brings up
    // the message.
    const QString site = m_home.setting(QStringLiteral("WebSite")).trimmed();
    if (site.isEmpty()) {
        ShowMessage(NoWebSiteText, mtWarning);
        return;
    }
    // fromUserInput accepts an address typed without a scheme and completes it. The opener
    // installed in the constructor then handles it, unless another was set earlier.
    Shell::openUrl(QUrl::fromUserInput(site));
}

void TfrmMain::openSupport()
{
    // A separate program beside ours. Without it the button says so, as the web-site button
    // does without an address, instead of doing nothing.
#ifdef Q_OS_WIN
    const QString program = QDir(m_programDir).filePath(QStringLiteral("Support/OnlineSupport.exe"));
#else
    const QString program = QDir(m_programDir).filePath(QStringLiteral("Support/OnlineSupport"));
#endif
    // A missing file and a failed start both fall through to the message below. The program starts
    // with its own folder as working directory, not ours.
    if (QFileInfo(program).isFile()
        && Shell::startProgram(QDir::toNativeSeparators(program), {},
                               QDir::toNativeSeparators(QFileInfo(program).absolutePath())))
        return;
    // Phone and e-mail are added as lines of their own only when set. Each piece has its
    // placeholder filled before joining, so a percent sign in the path or the phone number is not
    // taken for a placeholder later.
    QString text = NoSupportText.arg(QDir::toNativeSeparators(program));
    const QString phone = m_home.setting(QStringLiteral("SupportPhone")).trimmed();
    const QString email = m_home.setting(QStringLiteral("SupportEmail")).trimmed();
    if (!phone.isEmpty())
        text += u'\n' + SupportPhoneText.arg(phone);
    if (!email.isEmpty())
        text += u'\n' + SupportEmailText.arg(email);
    ShowMessage(text, mtWarning);
}
