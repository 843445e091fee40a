/*
 * Builds the settings form and moves values between its boxes and the single Setting row. Showing
 * the window applies the user's access and loads the row; OK collects the boxes, asks the added
 * pages to check theirs, then saves all of it in one transaction and loads again. The logo lives
 * in m_logo between load and save, and the label only previews it. Pages from other subsystems
 * take part through optional callbacks, so the code tests each callback before calling it.
 */
#include "maintenance/ui/SettingWindow.h"

#include "app/ui/NumberBoxes.h"
#include "app/ui/Ports.h"
#include "app/ui/WindowHelpers.h"
#include "common/NumberText.h"
#include "maintenance/core/Settings.h"
#include "users/ui/AccessControl.h"
#include "users/ui/JpegPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("تنظیمات برنامه");
const QString LblCompanyName = QStringLiteral("نام شرکت :");
const QString LblTell = QStringLiteral("تلفن :");
const QString LblEconomicCode = QStringLiteral("شماره اقتصادی :");
const QString LblNationalID = QStringLiteral("شناسه ملی :");
const QString LblRegNumber = QStringLiteral("شماره ثبت :");
const QString LblAddress = QStringLiteral("آدرس - کد پستی :");
const QString LblPrintText = QStringLiteral("متن پایین چاپ ها :");
const QString LblPrintTextTop = QStringLiteral("متن بالای چاپ ها :");
const QString LblDailyNote = QStringLiteral("سخن روزانه :");
const QString NoteSayings = QStringLiteral("سخن بزرگان");
const QString NoteWeekdays = QStringLiteral("ذکر روزهای هفته");
const QString ChbShowLogo = QStringLiteral("نمایش لوگو و نام شرکت در صفحه اصلی");
const QString ChbFullScreen = QStringLiteral("ثبت ساعت ورود و خروج به صورت دستی");
const QString LblSoftLockTime = QStringLiteral("مدت زمان قفل شدن شدن نرم افزار :");
const QString UnitSeconds = QStringLiteral("ثانیه");
const QString TipSoftLockTime = QStringLiteral("با وارد کردن صفر قفل نرم افزار غیر فعال خواهد شد");
const QString TipDayAlarm = QStringLiteral("با وارد کردن تعداد روز صفر یادآوری غیر فعال میشود");
const QString BtnChooseLogo = QStringLiteral("انتخاب عکس");
const QString MsgSaved = QStringLiteral("اطلاعات  با موفقیت ثبت  شد");
const QString TabCompany = QStringLiteral("اطلاعات شرکت");

const QString TipClearLogo = QStringLiteral("پاک کردن لوگو");
const QString MsgSoftLockNotNumber =
    QStringLiteral("لطفا مدت زمان قفل نرم افزار را به صورت یک عدد صحیح (صفر یا بیشتر) بر حسب ثانیه وارد نمایید");
const QString MsgDayAlarmNotNumber =
    QStringLiteral("لطفا تعداد روزهای یادآوری را به صورت یک عدد صحیح (صفر یا بیشتر) وارد نمایید");

const QSize LogoSize(170, 170);

} // namespace

// Refused text gives nothing rather than 0, because 0 is a real answer here: the tooltip of the
// lock time tells the user that zero turns the lock off.
std::optional<int> TfrmSetting::WholeNumber(const QString &text)
{
    const TNumberRead read = ReadWholeNumber(text);
    if (!read.ok())
        return std::nullopt;
    return int(read.value);
}

TfrmSetting::TfrmSetting(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmSetting"));
    setWindowTitle(Title);
    resize(820, 560);

    auto *top = new QHBoxLayout;
    top->setSpacing(22);
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(9);
    auto makeEdit = [this](const char *name) {
        auto *edit = new QLineEdit(Content);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    int line = 0;
    // Puts a caption in column 0 and its box in column 1, over two columns by default, then moves
    // the shared line counter on. The counter is captured by reference, so rows placed by hand
    // between calls must advance it too. The label is returned for a caller that wants to hide it.
    auto addRow = [this, form, &line](const QString &caption, QWidget *box, int span = 2) {
        auto *label = new QLabel(caption, Content);
        label->setBuddy(box);
        form->addWidget(label, line, 0);
        form->addWidget(box, line, 1, 1, span);
        ++line;
        return label;
    };

    edtCompanyName = makeEdit("edtCompanyName");
    edtTell = makeEdit("edtTell");
    edtEconomicCode = makeEdit("edtEconomicCode");
    edtNationalID = makeEdit("edtNationalID");
    edtRegNumber = makeEdit("edtRegNumber");
    edtAddress = makeEdit("edtAddress");
    edtPostalCode = makeEdit("edtPostalCode");
    edtPrintText = makeEdit("edtPrintText");
    edtPrintTextTop = makeEdit("edtPrintTextTop");
    edtSoftLockTime = makeEdit("edtSoftLockTime");
    edtDayAlarm = makeEdit("edtDayAlarm");
    // Both boxes are read back through WholeNumber in collect, so they are set up as whole-number
    // boxes.
    MakeNumberBox(edtSoftLockTime, TNumberBoxKind::Whole);
    MakeNumberBox(edtDayAlarm, TNumberBoxKind::Whole);
    edtCompanyName->setMinimumWidth(340);

    addRow(LblCompanyName, edtCompanyName);
    addRow(LblTell, edtTell);
    addRow(LblEconomicCode, edtEconomicCode);
    addRow(LblNationalID, edtNationalID);
    addRow(LblRegNumber, edtRegNumber);
    {
        // Built by hand because two boxes share the row: the address takes column 1 and the postal
        // code column 2, which the other rows span. After five addRow calls this is row 5, and the
        // increment below leaves row 6 for the print text.
        auto *label = new QLabel(LblAddress, Content);
        label->setBuddy(edtAddress);
        form->addWidget(label, line, 0);
        form->addWidget(edtAddress, line, 1);
        edtPostalCode->setFixedWidth(130);
        edtPostalCode->setAlignment(Qt::AlignCenter);
        form->addWidget(edtPostalCode, line, 2);
        ++line;
    }
    addRow(LblPrintText, edtPrintText);
    // Caption and box are hidden, yet loadSetting fills the box and collect reads it, so the
    // stored text survives a save. Removing the box would mean carrying the value some other way.
    addRow(LblPrintTextTop, edtPrintTextTop)->hide();
    edtPrintTextTop->hide();

    cmbDailyNote = new QComboBox(Content);
    cmbDailyNote->setObjectName(QStringLiteral("cmbDailyNote"));
    // The position in this list is the stored DailyNote value: 0 for sayings, 1 for weekday
    // prayers. Reordering the items would change the meaning of rows already saved.
    cmbDailyNote->addItems({NoteSayings, NoteWeekdays});
    // Adding items to an empty combo box selects the first one, so the choice is cleared until a
    // row is loaded.
    cmbDailyNote->setCurrentIndex(-1);
    addRow(LblDailyNote, cmbDailyNote);

    chbShowLogo = new QCheckBox(ChbShowLogo, Content);
    chbShowLogo->setObjectName(QStringLiteral("chbShowLogo"));
    form->addWidget(chbShowLogo, line++, 1, 1, 2);
    // The caption shown to the user is about recording arrival and departure times by hand; go by
    // it and not by the name when changing this option.
    chbFullScreen = new QCheckBox(ChbFullScreen, Content);
    chbFullScreen->setObjectName(QStringLiteral("chbFullScreen"));
    form->addWidget(chbFullScreen, line++, 1, 1, 2);

    {
        auto *label = new QLabel(LblSoftLockTime, Content);
        label->setBuddy(edtSoftLockTime);
        form->addWidget(label, line, 0);
        auto *lockRow = new QHBoxLayout;
        lockRow->setSpacing(6);
        edtSoftLockTime->setFixedWidth(100);
        edtSoftLockTime->setAlignment(Qt::AlignCenter);
        edtSoftLockTime->setToolTip(TipSoftLockTime);
        lockRow->addWidget(edtSoftLockTime);
        auto *unit = new QLabel(UnitSeconds, Content);
        unit->setObjectName(QStringLiteral("lblSeconds"));
        lockRow->addWidget(unit);
        lockRow->addStretch(1);
        form->addLayout(lockRow, line, 1, 1, 2);
        ++line;
    }
    edtDayAlarm->setToolTip(TipDayAlarm);
    // This box is in no layout, so unless hidden it would be drawn at the corner of Content. It
    // still carries the stored number from loadSetting to collect.
    edtDayAlarm->hide();
    form->setColumnStretch(1, 1);
    top->addLayout(form, 1);

    auto *logoColumn = new QVBoxLayout;
    logoColumn->setSpacing(6);
    imgLogo = new QLabel(Content);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(LogoSize);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setFrameShape(QFrame::StyledPanel);
    imgLogo->setStyleSheet(QStringLiteral("#imgLogo { background: white; }"));
    logoColumn->addWidget(imgLogo, 0, Qt::AlignHCenter);
    auto *logoButtons = new QHBoxLayout;
    logoButtons->setSpacing(4);
    btnLogo = new QToolButton(Content);
    btnLogo->setObjectName(QStringLiteral("btnLogo"));
    btnLogo->setText(BtnChooseLogo);
    btnLogo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnClearLogo = new QToolButton(Content);
    btnClearLogo->setObjectName(QStringLiteral("btnClearLogo"));
    btnClearLogo->setIcon(BaseIcon(QStringLiteral("cancel")));
    btnClearLogo->setToolTip(TipClearLogo);
    logoButtons->addWidget(btnLogo, 1);
    logoButtons->addWidget(btnClearLogo);
    logoColumn->addLayout(logoButtons);
    logoColumn->addStretch(1);
    top->addLayout(logoColumn);

    // The company's boxes on the first tab; other subsystems add theirs after it.
    tabSetting = new QTabWidget(Content);
    tabSetting->setObjectName(QStringLiteral("tabSetting"));
    // Created without a parent because addTab hands it to the tab widget, which owns it from then
    // on.
    auto *companyPage = new QWidget;
    companyPage->setObjectName(QStringLiteral("tabCompany"));
    auto *companyLayout = new QVBoxLayout(companyPage);
    // Adding the layout to one that is installed on the page also moves its widgets, made as
    // children of Content, onto the page.
    companyLayout->addLayout(top);
    companyLayout->addStretch(1);
    tabSetting->addTab(companyPage, TabCompany);
    ContentLayout->addWidget(tabSetting, 1);

    connect(btnLogo, &QToolButton::clicked, this, [this] {
        // An empty result leaves the present logo alone. Removing the logo is the job of the clear
        // button, which passes empty bytes to setLogo.
        const QByteArray chosen = ChooseJpegPicture(this, BtnChooseLogo);
        if (!chosen.isEmpty())
            setLogo(chosen);
    });
    connect(btnClearLogo, &QToolButton::clicked, this, [this] { setLogo(QByteArray()); });

    // The same number is given to ApplyUserAccess in showEvent, so the two must stay equal.
    RegisterGovernedWindow(FormId, this);
}

// Changes the bytes and the preview together, so what is seen is what onOk will save. Nothing is
// written to the database here.
void TfrmSetting::setLogo(const QByteArray &jpeg)
{
    m_logo = jpeg;
    ShowJpegPicture(imgLogo, jpeg);
}

// Overwrites what is typed in the boxes with the stored values, and runs on showing and again
// after a save. Added pages load before the company boxes are filled; one without a load callback
// is skipped.
void TfrmSetting::loadSetting()
{
    const SettingRow row = LoadSetting(m_dm);
    const TSettingMaper &v = row.values;
    for (const TSettingsPage &page : std::as_const(m_pages))
        if (page.load)
            page.load();
    edtCompanyName->setText(v.CompanyName);
    edtTell->setText(v.Tell);
    edtEconomicCode->setText(v.EconomicCode);
    edtNationalID->setText(v.NationalID);
    edtRegNumber->setText(v.RegNumber);
    edtAddress->setText(v.Address);
    edtPostalCode->setText(v.PostalCode);
    edtPrintText->setText(v.PrintText);
    edtPrintTextTop->setText(v.PrintTextTop);
    // Only 0 and 1 have an item. Another stored value, such as 5, is shown as no choice, and
    // collect then returns -1 for it.
    cmbDailyNote->setCurrentIndex(v.DailyNote == 0 || v.DailyNote == 1 ? v.DailyNote : -1);
    chbShowLogo->setChecked(v.ShowLogo);
    chbFullScreen->setChecked(v.FullScreen);
    edtSoftLockTime->setText(QString::number(v.SoftLockTime));
    edtDayAlarm->setText(QString::number(v.DayAlarm));
    setLogo(row.Logo);
}

// Checks the two numbers before reading anything else and stops at the first bad one, so the user
// gets one warning at a time. With 90 in the lock box and 0 in the reminder box, the result has
// SoftLockTime 90 and DayAlarm 0.
std::optional<TSettingMaper> TfrmSetting::collect()
{
    const auto number = [this](QLineEdit *box, const QString &message) -> std::optional<int> {
        const std::optional<int> value = WholeNumber(box->text());
        if (!value) {
            ShowCheck(this, TCheck::fail(message, box->objectName()));
            // The rejected text is selected so that the next key typed replaces it.
            box->selectAll();
        }
        return value;
    };
    const std::optional<int> softLock = number(edtSoftLockTime, MsgSoftLockNotNumber);
    if (!softLock)
        return std::nullopt;
    const std::optional<int> dayAlarm = number(edtDayAlarm, MsgDayAlarmNotNumber);
    if (!dayAlarm)
        return std::nullopt;

    TSettingMaper v;
    v.CompanyName = edtCompanyName->text();
    v.Tell = edtTell->text();
    v.EconomicCode = edtEconomicCode->text();
    v.NationalID = edtNationalID->text();
    v.RegNumber = edtRegNumber->text();
    v.Address = edtAddress->text();
    v.PostalCode = edtPostalCode->text();
    v.PrintText = edtPrintText->text();
    v.PrintTextTop = edtPrintTextTop->text();
    v.DailyNote = cmbDailyNote->currentIndex();
    v.ShowLogo = chbShowLogo->isChecked();
    v.FullScreen = chbFullScreen->isChecked();
    v.SoftLockTime = *softLock;
    v.DayAlarm = *dayAlarm;
    return v;
}

// Keeps a copy of the page with its callbacks and adds its tab at the end. The order of the calls
// is the order of the tabs and also of loading, checking and saving. A page added while the window
// is already showing isn't loaded until the next loadSetting.
void TfrmSetting::addPage(const TSettingsPage &page)
{
    m_pages.push_back(page);
    tabSetting->addTab(page.widget, page.title);
}

void TfrmSetting::onOk()
{
    // Every box of every tab is checked before anything is written; the logo and the values
    // then go in one write.
    const std::optional<TSettingMaper> values = collect();
    if (!values)
        return;
    // The first page that refuses ends the save with nothing written. A page without a check
    // callback counts as passed.
    for (const TSettingsPage &page : std::as_const(m_pages))
        if (page.check && !page.check()) {
            // The page has already shown its warning, so its tab is brought forward to let the
            // user see the box concerned.
            tabSetting->setCurrentWidget(page.widget);
            return;
        }
    // The Setting row and the pages' own data are written inside the same transaction. An
    // exception from a save leaves onOk before the success message.
    m_dm.transaction([&] {
        EditSetting(m_dm, *values, m_logo);
        for (const TSettingsPage &page : std::as_const(m_pages))
            if (page.save)
                page.save();
    });
    ShowMessage(MsgSaved, mtOk);
    // Reads the data back, so the boxes show what was stored and not what was typed.
    loadSetting();
}

// The access rights are applied before the base class handles the event and before the values are
// filled in.
void TfrmSetting::showEvent(QShowEvent *event)
{
    ApplyUserAccess(this, FormId);
    TfrmBaseInsert::showEvent(event);
    loadSetting();
}

// A hide the program itself causes counts as closing, whether or not anything was saved, so
// afterClose must not assume that the settings changed.
void TfrmSetting::hideEvent(QHideEvent *event)
{
    TfrmBaseInsert::hideEvent(event);
    if (event->spontaneous())
        return; // minimised, not closed
    if (afterClose)
        afterClose();
}
