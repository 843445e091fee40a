/*
 * Lets a user open a terminal's punch file, correct how it is read, look over the resulting days
 * and write the ticked ones. Opening a file fills the column boxes from a guess and the code list
 * from the stored mapping; refreshPreview then gathers all boxes through options() and plans the
 * file into m_plan. Preview rows and m_plan.days share their indexes, so a tick edits the plan
 * itself, and onOk writes that same plan. The code list must be filled before planning, which
 * reads it. While m_filling is set, the change handlers ignore changes made by the code.
 */
#include "attendance/ui/AttendanceImportWindow.h"

#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "attendance/core/AttendanceTexts.h"
#include "attendance/ui/AttendanceUi.h"
#include "personnel/core/People.h"
#include "schedule/ui/PeriodShiftChooser.h"
#include "schedule/ui/ScheduleUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

#include <QBrush>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QSet>
#include <QTableWidget>

#include <algorithm>
#include <utility>

using namespace AttendanceText;

namespace {

// The window's own texts.
const QString kTitle = QStringLiteral("ورود اطلاعات از دستگاه حضور و غیاب");
const QString kFile = QStringLiteral("فایل :");
const QString kChooseFile = QStringLiteral("انتخاب فایل");
const QString kColCode = QStringLiteral("کد دستگاه :");
const QString kColDate = QStringLiteral("تاریخ :");
const QString kColTime = QStringLiteral("ساعت :");
const QString kColDirection = QStringLiteral("ورود / خروج :");
// Entry of the direction box that carries -1, no column: punches then alternate in, out.
const QString kNoDirection = QStringLiteral("(یکی در میان)");
const QString kDates = QStringLiteral("تقویم تاریخ ها :");
const QString kGregorian = QStringLiteral("میلادی");
const QString kSolar = QStringLiteral("شمسی");
const QString kPeriodShift = QStringLiteral("دوره و شیفت :");
const QString kOwnPeriod = QStringLiteral("دوره خود کارمند");
const QString kOwnShift = QStringLiteral("شیفت خود کارمند");
const QString kTabLines = QStringLiteral("سطرهای فایل");
const QString kTabCodes = QStringLiteral("کدهای دستگاه");
const QString kTabPreview = QStringLiteral("پیش نمایش");
const QString kTabProblems = QStringLiteral("خطاها");
const QString kCode = QStringLiteral("کد دستگاه");
const QString kTick = QStringLiteral("ثبت شود");
const QString kPerson = QStringLiteral("کارمند");
const QString kLine = QStringLiteral("سطر");
const QString kOutcome = QStringLiteral("نتیجه");
const QString kNote = QStringLiteral("توضیحات");
const QString kProblem = QStringLiteral("خطا");
const QString kLineOrCode = QStringLiteral("متن سطر یا کد");
const QString kMoreProblems = QStringLiteral("%1 سطر نا خوانای دیگر در فهرست نیامده است");
const QString kMoreLines = QStringLiteral("%1 سطر نخست از %2 سطر فایل نشان داده می شود؛ پیش نمایش همه سطرها را می خواند");
const QString kNothingToWrite = QStringLiteral("اطلاعاتی برای ثبت وجود ندارد");
// The places are filled by showPreviewCount in this order: punches, days to write, days not
// written, problems.
const QString kPreviewCount = QStringLiteral("ترددها: %1   روزهایی که ثبت می شوند: %2   روزهای ثبت نشده: %3   خطاها: %4");

QTableWidget *newTable(const QString &name, const QStringList &titles, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(titles.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(titles);
    // This stops typing into cells, but a checkable item can still be toggled, which the preview's
    // tick column needs.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

// Only builds and connects the widgets. The period and shift boxes get their entries in showEvent,
// the column boxes in openFile, so until a file is open refreshPreview has nothing to plan.
TfrmAttendanceImport::TfrmAttendanceImport(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmAttendanceImport"));
    // A new user finds the sample device files first; later the folder of the last file.
    m_fileFolder = SampleFolder();
    setWindowTitle(kTitle);
    resize(1250, 700);

    auto *pnlFile = NewAttendancePanel(QStringLiteral("pnlFile"), Content);
    auto *grid = new QGridLayout(pnlFile);
    edtFileName = new QLineEdit(pnlFile);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    edtFileName->setReadOnly(true);
    btnOpenFile = NewAttendanceToolButton(QStringLiteral("btnOpenFile"), QStringLiteral(":/icons/attendance/import.svg"),
                                          kChooseFile, pnlFile);
    grid->addWidget(new QLabel(kFile, pnlFile), 0, 0);
    grid->addWidget(edtFileName, 0, 1, 1, 6);
    grid->addWidget(btnOpenFile, 0, 7);

    auto combo = [&](const char *name) {
        auto *c = new QComboBox(pnlFile);
        c->setObjectName(QLatin1String(name));
        c->setMinimumWidth(110);
        return c;
    };
    cmbColCode = combo("cmbColCode");
    cmbColDate = combo("cmbColDate");
    cmbColTime = combo("cmbColTime");
    cmbColDirection = combo("cmbColDirection");
    cmbDates = combo("cmbDates");
    // These entries carry no data: fillColumnBoxes and options() rely on index 0 being Gregorian
    // and 1 solar.
    cmbDates->addItems({kGregorian, kSolar});
    grid->addWidget(new QLabel(kColCode, pnlFile), 1, 0);
    grid->addWidget(cmbColCode, 1, 1);
    grid->addWidget(new QLabel(kColDate, pnlFile), 1, 2);
    grid->addWidget(cmbColDate, 1, 3);
    grid->addWidget(new QLabel(kColTime, pnlFile), 1, 4);
    grid->addWidget(cmbColTime, 1, 5);
    grid->addWidget(new QLabel(kColDirection, pnlFile), 2, 0);
    grid->addWidget(cmbColDirection, 2, 1);
    grid->addWidget(new QLabel(kDates, pnlFile), 2, 2);
    grid->addWidget(cmbDates, 2, 3);
    cmbWorkingTime = combo("cmbWorkingTime");
    cmbWorkingShift = combo("cmbWorkingShift");
    auto *periodShift = new QHBoxLayout;
    periodShift->addWidget(cmbWorkingTime);
    periodShift->addWidget(cmbWorkingShift);
    grid->addWidget(new QLabel(kPeriodShift, pnlFile), 2, 4);
    grid->addLayout(periodShift, 2, 5, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    ContentLayout->addWidget(pnlFile);

    tabs = new QTabWidget(Content);
    tabs->setObjectName(QStringLiteral("tabs"));
    dbgLines = newTable(QStringLiteral("dbgLines"), {kLine}, tabs);
    auto *codesPage = new QWidget(tabs);
    auto *codesLayout = new QVBoxLayout(codesPage);
    dbgCodes = newTable(QStringLiteral("dbgCodes"), {kCode, kPerson}, codesPage);
    btnSaveCodes = new QPushButton(BtnImportSave, codesPage);
    btnSaveCodes->setObjectName(QStringLiteral("btnSaveCodes"));
    // In a dialog, Enter can press an auto-default button; switched off so that Enter does not
    // store the code list by accident.
    btnSaveCodes->setAutoDefault(false);
    codesLayout->addWidget(dbgCodes, 1);
    codesLayout->addWidget(btnSaveCodes, 0, Qt::AlignLeading);
    // The order of the columns is fixed by the code below: tick 0, outcome 5 and the note last are
    // addressed by position, and refreshPreview fills 1 to 11 from a list in this same order.
    dbgPreview = newTable(QStringLiteral("dbgPreview"),
                          {kTick, kCode, ColPersonalCode, ColName, ColDate, kOutcome, ColArrival1, ColExit1,
                           ColArrival2, ColExit2, ColArrival3, ColExit3, kNote},
                          tabs);
    // The tick of a day is the user's: a day recorded under another period or shift is
    // written only when ticked, any other day can be left out.
    connect(dbgPreview, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Filling the table raises itemChanged too, so only a change of the tick column made
        // outside a fill counts; the row check keeps the index within the plan.
        if (m_filling || item->column() != 0 || item->row() >= m_plan.days.size())
            return;
        TImportDay &d = m_plan.days[item->row()];
        d.write = item->checkState() == Qt::Checked;
        // Kept apart from the plan, because the next refreshPreview replaces m_plan and takes the
        // ticks back from here.
        m_userTicks.insert(dayKey(d), d.write);
        // The two setText calls raise itemChanged again; with the flag set, those nested calls
        // return at once.
        m_filling = true;
        dbgPreview->item(item->row(), 5)->setText(DayOutcomeTextFa(d));
        dbgPreview->item(item->row(), int(dbgPreview->columnCount()) - 1)->setText(DayNoteFa(d));
        m_filling = false;
        showPreviewCount();
    });
    dbgProblems = newTable(QStringLiteral("dbgProblems"), {kLine, kProblem, kLineOrCode, kNote}, tabs);
    tabs->addTab(dbgPreview, kTabPreview);
    tabs->addTab(codesPage, kTabCodes);
    tabs->addTab(dbgLines, kTabLines);
    tabs->addTab(dbgProblems, kTabProblems);
    ContentLayout->addWidget(tabs, 1);
    lblSummary = new QLabel(Content);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    ContentLayout->addWidget(lblSummary);

    btnOk->setToolTip(TipSave);
    btnCancel->setToolTip(TipBack);

    connect(btnOpenFile, &QToolButton::clicked, this, [this] {
        const QString path = Ports::files().openFileName(
            this, kTitle, QStringLiteral("dat (*.dat);;txt (*.txt);;csv (*.csv)"), m_fileFolder);
        if (path.isEmpty())
            return;
        // Remembered before the file is read, so the next dialog starts in this folder even when
        // reading raises an error.
        m_fileFolder = QFileInfo(path).absolutePath();
        openFile(path);
    });
    // currentIndexChanged also fires when the code clears or fills a box, and m_filling keeps that
    // from planning with half-filled boxes.
    for (QComboBox *c : {cmbColCode, cmbColDate, cmbColTime, cmbColDirection, cmbDates, cmbWorkingTime, cmbWorkingShift})
        connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
            if (!m_filling)
                refreshPreview();
        });
    connect(cmbColCode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (m_filling)
            return;
        // Another code column brings other codes, so the person boxes are rebuilt before the plan
        // reads them. They start again from the stored mapping, not from choices that were not
        // saved.
        fillCodes();
        refreshPreview();
    });
    connect(btnSaveCodes, &QPushButton::clicked, this, &TfrmAttendanceImport::saveCodes);
}

void TfrmAttendanceImport::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window, and must not reset the user's choices. A show by the program loads periods, shifts
    // and people afresh.
    if (!event->spontaneous()) {
        m_filling = true;
        FillPeriodShiftCombos(m_dm, cmbWorkingTime, cmbWorkingShift);
        // The value 0 stands for each person's own period; the shift box gets the same kind of
        // entry. Both go in after the fill and are then selected explicitly, so the window starts
        // with nothing imposed on everybody.
        cmbWorkingTime->insertItem(0, kOwnPeriod, 0);
        cmbWorkingShift->insertItem(0, kOwnShift, 0);
        cmbWorkingTime->setCurrentIndex(0);
        cmbWorkingShift->setCurrentIndex(0);
        m_filling = false;
        // A window shown again with a file still open gets its codes and plan anew, since people,
        // mappings and recorded days may have changed in the meantime.
        if (!m_file.path.isEmpty()) {
            fillCodes();
            refreshPreview();
        }
    }
    TfrmBaseInsert::showEvent(event);
}

void TfrmAttendanceImport::openFile(const QString &path)
{
    // When reading raises an error, m_file has not been assigned yet, so the former file, its
    // ticks and its preview stay consistent with each other.
    m_file = ReadPunchFile(path);
    // Ticks are keyed by person and day alone; kept, those of the former file would apply to the
    // same days in this one.
    m_userTicks.clear();
    edtFileName->setText(QFileInfo(path).absoluteFilePath());
    fillColumnBoxes();
    fillLines();
    fillCodes();
    refreshPreview();
    tabs->setCurrentWidget(dbgPreview);
}

void TfrmAttendanceImport::fillColumnBoxes()
{
    m_filling = true;
    const TPunchColumns guess = GuessPunchColumns(m_file);
    QStringList titles;
    for (int i = 0; i < m_file.fieldCount(); ++i) {
        const QString title = i < m_file.header.size() ? m_file.header[i] : QString::number(i + 1);
        // With a header, the field number follows the title, so equal titles stay distinguishable:
        // "Date" in the second field becomes "Date (2)". A field beyond the header's end has its
        // number as title.
        titles << (m_file.hasHeader ? QStringLiteral("%1 (%2)").arg(title).arg(i + 1) : title);
    }
    for (QComboBox *c : {cmbColCode, cmbColDate, cmbColTime, cmbColDirection}) {
        c->clear();
        // Only this box has an entry for -1, so findData finds a missing direction below and
        // selects this entry.
        if (c == cmbColDirection)
            c->addItem(kNoDirection, -1);
        for (int i = 0; i < titles.size(); ++i)
            c->addItem(titles[i], i);
    }
    // For a column the guess left at -1, findData finds no entry and returns -1, which leaves the
    // box without a selection; options() turns that back into -1.
    cmbColCode->setCurrentIndex(cmbColCode->findData(guess.code));
    cmbColDate->setCurrentIndex(cmbColDate->findData(guess.date));
    cmbColTime->setCurrentIndex(cmbColTime->findData(guess.time));
    cmbColDirection->setCurrentIndex(cmbColDirection->findData(guess.direction));
    cmbDates->setCurrentIndex(GuessDateSystem(m_file, guess) == TDateSystem::Solar ? 1 : 0);
    m_filling = false;
}

void TfrmAttendanceImport::fillLines()
{
    // This removes the header items along with the cells, so the titles are set again below, after
    // the column count, since labels beyond the count are ignored.
    dbgLines->clear();
    const int fields = m_file.fieldCount();
    QStringList titles{kLine};
    titles << m_file.header;
    // The line column comes first, so the list's size is the number of the next field. With two
    // titles and four fields the list has 3 entries, "3" and "4" are added, and it stops at 5.
    while (titles.size() < fields + 1)
        titles << QString::number(titles.size());
    dbgLines->setColumnCount(int(titles.size()));
    dbgLines->setHorizontalHeaderLabels(titles);
    // The first lines are what a user reads (the file is not kept whole); the preview covers
    // every line.
    const int shown = int(m_file.rows.size());
    dbgLines->setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        dbgLines->setItem(r, 0, cell(QString::number(m_file.lineNumbers[r])));
        for (int c = 0; c < m_file.rows[r].size(); ++c)
            dbgLines->setItem(r, c + 1, cell(m_file.rows[r][c]));
    }
    dbgLines->resizeColumnsToContents();
    // With 2500 data lines of which 1000 are kept, the tooltip gives both numbers; when every line
    // is shown it is empty.
    dbgLines->setToolTip(m_file.rowCount > shown ? kMoreLines.arg(shown).arg(m_file.rowCount) : QString());
}

QComboBox *TfrmAttendanceImport::personBox(int row) const
{
    // Null for a row that does not exist or has no box, so callers check the result.
    return qobject_cast<QComboBox *>(dbgCodes->cellWidget(row, 1));
}

// Rebuilds the people list and one row per device code, each with a box preselected from the
// stored mapping or the code's own number. It clears m_filling at the end whatever it was before,
// so a caller that needs the flag must set it again.
void TfrmAttendanceImport::fillCodes()
{
    m_filling = true;
    // Every code of the file, in the order first met.
    const QStringList codes = PunchCodes(m_file, cmbColCode->currentData().isValid() ? cmbColCode->currentData().toInt() : -1);
    m_persons.clear();
    {
        // By last name, then first name.
        QVector<TPerson> people = ListPeople(m_dm);
        // Pairs compare the last name first and the first name only when those are equal; people
        // with the same full name keep the order ListPeople gave.
        std::stable_sort(people.begin(), people.end(), [](const TPerson &a, const TPerson &b) {
            return std::pair(a.LastName, a.Name) < std::pair(b.LastName, b.Name);
        });
        for (const TPerson &p : people)
            m_persons.push_back({int(p.PersonalCode), p.LastName + u' ' + p.Name + QStringLiteral(" - ")
                                                          + QString::number(p.PersonalCode)});
    }
    const QHash<QString, int> stored = LoadDeviceCodes(m_dm);
    QSet<int> persons;
    for (const auto &p : m_persons)
        persons.insert(p.first);
    dbgCodes->setRowCount(int(codes.size()));
    for (int r = 0; r < codes.size(); ++r) {
        auto *code = cell(codes[r].left(DeviceCodeLength));
        dbgCodes->setItem(r, 0, code);
        auto *box = new QComboBox(dbgCodes);
        box->setObjectName(QStringLiteral("cmbCodePerson%1").arg(r + 1));
        // Index 0 is the blank entry with value 0, meaning nobody; the fallbacks to index 0 below
        // and in setCodePerson depend on its place.
        box->addItem(QString(), 0);
        for (const auto &[personalCode, name] : m_persons)
            box->addItem(name, personalCode);
        int person = 0;
        bool number = false;
        const int self = codes[r].toInt(&number);
        // A stored row wins over the code's own number. With person 57 in the list, code "57"
        // without a row selects 57; with a stored -1, the maximum with 0 selects the blank entry
        // instead.
        if (stored.contains(codes[r]))
            person = std::max(stored.value(codes[r]), 0);
        else if (number && persons.contains(self))
            person = self;
        // A stored person who is no longer in the list is not found, and the -1 is raised to 0,
        // the blank entry.
        box->setCurrentIndex(std::max(box->findData(person), 0));
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
            if (!m_filling)
                refreshPreview();
        });
        dbgCodes->setCellWidget(r, 1, box);
    }
    dbgCodes->resizeColumnToContents(0);
    m_filling = false;
}

// Selects the person as a user would, so a changed choice runs the box's handler and plans again.
// A code not in the list selects the blank entry, which leaves the device code out.
void TfrmAttendanceImport::setCodePerson(int row, int personalCode)
{
    if (QComboBox *box = personBox(row))
        box->setCurrentIndex(std::max(box->findData(personalCode), 0));
}

TImportOptions TfrmAttendanceImport::options() const
{
    TImportOptions o;
    // A box without a selection has invalid data, and toInt would make that 0, the first field;
    // the check keeps it at -1, not chosen.
    o.columns.code = cmbColCode->currentData().isValid() ? cmbColCode->currentData().toInt() : -1;
    o.columns.date = cmbColDate->currentData().isValid() ? cmbColDate->currentData().toInt() : -1;
    o.columns.time = cmbColTime->currentData().isValid() ? cmbColTime->currentData().toInt() : -1;
    o.columns.direction = cmbColDirection->currentData().isValid() ? cmbColDirection->currentData().toInt() : -1;
    o.dates = cmbDates->currentIndex() == 1 ? TDateSystem::Solar : TDateSystem::Gregorian;
    // The plan imposes a period and shift only when both are non-zero, so choosing one and leaving
    // the other at 0 still uses each person's own.
    o.workingTimeId = cmbWorkingTime->currentData().toInt();
    o.workingShiftId = cmbWorkingShift->currentData().toInt();
    // The code list as it stands, saved or not; no person: the code is left out.
    for (int r = 0; r < dbgCodes->rowCount(); ++r)
        if (QComboBox *box = personBox(r)) {
            const int person = box->currentData().toInt();
            // The blank entry goes in as -1 rather than being omitted; without an entry, the plan
            // would fall back to the stored mapping or to the person of the same number.
            o.codes.insert(dbgCodes->item(r, 0)->text(), person > 0 ? person : -1);
        }
    return o;
}

// Person 57 on 1403/01/01 gives "57|14030101". Code, period and shift are not part of the key, so
// a tick holds when those choices change.
QString TfrmAttendanceImport::dayKey(const TImportDay &day)
{
    return QStringLiteral("%1|%2").arg(day.personalCode).arg(day.intDate);
}

void TfrmAttendanceImport::setDayTicked(int row, bool ticked)
{
    // Only days that may be written have a checkable item. Setting its state raises itemChanged,
    // whose handler updates the plan, the texts and the count.
    if (QTableWidgetItem *item = dbgPreview->item(row, 0); item && (item->flags() & Qt::ItemIsUserCheckable))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Plans the whole file again and redraws the preview and the problem list from the result. It runs
// after each change of a choice, so its cost grows with the file.
void TfrmAttendanceImport::refreshPreview()
{
    if (m_file.path.isEmpty())
        return;
    m_plan = PlanImport(m_dm, m_file, options());
    // The user's ticks outlive a change of columns or codes.
    for (TImportDay &d : m_plan.days)
        if (d.outcome == TImportOutcome::Write || d.outcome == TImportOutcome::RecordedElsewhere)
            if (const auto it = m_userTicks.constFind(dayKey(d)); it != m_userTicks.constEnd())
                d.write = *it;

    // The former value is put back at the end instead of false, so a call made during another fill
    // does not switch the handlers on too early.
    const bool wasFilling = m_filling;
    m_filling = true;
    dbgPreview->setRowCount(int(m_plan.days.size()));
    const QBrush skipped(QColor(0xFB, 0xE3, 0xE1));
    const QBrush misfit(QColor(0xFF, 0xF1, 0xC8));
    for (int r = 0; r < m_plan.days.size(); ++r) {
        const TImportDay &d = m_plan.days[r];
        auto *tick = cell(QString());
        const bool choosable = d.outcome == TImportOutcome::Write || d.outcome == TImportOutcome::RecordedElsewhere;
        // Leaving out the checkable flag, and below the check state, shows no tick box for
        // outcomes that are never written.
        tick->setFlags(choosable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
        if (choosable)
            tick->setCheckState(d.write ? Qt::Checked : Qt::Unchecked);
        dbgPreview->setItem(r, 0, tick);
        // The eleven values go to columns 1 to 11, after the tick, and the note follows in column
        // 12. The order must match the titles given in the constructor.
        const QStringList values{d.code,
                                 QString::number(d.personalCode),
                                 d.name,
                                 d.date,
                                 DayOutcomeTextFa(d),
                                 d.arrival[0],
                                 d.exit[0],
                                 d.arrival[1],
                                 d.exit[1],
                                 d.arrival[2],
                                 d.exit[2]};
        for (int c = 0; c < values.size(); ++c) {
            auto *item = cell(values[c]);
            // writable() asks for the tick too, so a day the user left out is coloured like one
            // that cannot be written; the misfit colour is for days that will be written.
            if (!d.writable())
                item->setBackground(skipped);
            else if (!d.misfit.isEmpty())
                item->setBackground(misfit);
            dbgPreview->setItem(r, c + 1, item);
        }
        auto *note = new QTableWidgetItem(DayNoteFa(d));
        note->setToolTip(note->text());
        dbgPreview->setItem(r, int(values.size()) + 1, note);
    }
    dbgPreview->resizeColumnsToContents();
    m_filling = wasFilling;

    // Each column as wide as its text, so the reason is read in full; the note (how to put it
    // right) takes the rest and keeps its whole text in the tooltip.
    const bool moreProblems = m_plan.badLines > MaxListedProblems;
    // The plan lists at most 1000 refused lines but counts them all. With 1250 refused, one more
    // row at the end says that 250 are not listed.
    dbgProblems->setRowCount(int(m_plan.problems.size()) + (moreProblems ? 1 : 0));
    for (int r = 0; r < m_plan.problems.size(); ++r) {
        const TImportProblem &p = m_plan.problems[r];
        dbgProblems->setItem(r, 0, cell(QString::number(p.line)));
        const QStringList texts{ProblemTextFa(p), p.text.trimmed(), ProblemNoteFa(p)};
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setToolTip(texts[c]);
            dbgProblems->setItem(r, c + 1, item);
        }
    }
    if (moreProblems) {
        const int r = int(m_plan.problems.size());
        dbgProblems->setItem(r, 0, cell(QString()));
        dbgProblems->setItem(r, 1, new QTableWidgetItem(kMoreProblems.arg(m_plan.badLines - MaxListedProblems)));
        dbgProblems->setItem(r, 2, new QTableWidgetItem(QString()));
        dbgProblems->setItem(r, 3, new QTableWidgetItem(QString()));
    }
    dbgProblems->resizeColumnsToContents();
    showPreviewCount();
}

void TfrmAttendanceImport::showPreviewCount()
{
    const int toWrite = m_plan.toWrite();
    // Every planned day counts as either written or not, so the third number is the difference.
    // The last adds refused lines and distinct unknown codes, not the punches those codes carry.
    lblSummary->setText(kPreviewCount.arg(m_plan.punches)
                            .arg(toWrite)
                            .arg(m_plan.days.size() - toWrite)
                            .arg(m_plan.badLines + m_plan.unknownCodes));
}

// Stores only what differs from the mapping a code has by itself, so DeviceCode_tbl holds no row
// for a code that already leads to the chosen person.
void TfrmAttendanceImport::saveCodes()
{
    QSet<int> persons;
    for (const auto &p : m_persons)
        persons.insert(p.first);
    const QHash<QString, int> stored = LoadDeviceCodes(m_dm);
    QVector<QPair<QString, int>> changes;
    for (int r = 0; r < dbgCodes->rowCount(); ++r) {
        QComboBox *box = personBox(r);
        if (!box)
            continue;
        const QString code = dbgCodes->item(r, 0)->text();
        const int chosen = box->currentData().toInt();
        bool number = false;
        const int self = code.toInt(&number);
        // What the code means without a row: the person with its number, or 0 when it is no whole
        // number or nobody has that number.
        const int implicit = number && persons.contains(self) ? self : 0;
        // With person 57 in the list, code "57" set to 57 needs no row, and a stored one is
        // removed by passing 0. Set to blank it is stored as -1, and set to 60 as 60. Code "A1"
        // left blank needs no row either.
        if (chosen == implicit) {
            // The code stands for itself (or for nobody) without a row.
            if (stored.contains(code))
                changes.push_back({code, 0});
        } else {
            // No person for a code that would map itself: kept as "left out" (-1).
            changes.push_back({code, chosen > 0 ? chosen : -1});
        }
    }
    SaveDeviceCodes(m_dm, changes);
    ShowMessage(MsgInserted, mtOk);
    // The plan already used these choices unsaved; planning again brings the preview up to date
    // with the database after the save.
    refreshPreview();
}

void TfrmAttendanceImport::onOk()
{
    // toWrite counts ticked days only, so a plan whose days are all left out also ends here, with
    // the window still open.
    if (m_file.path.isEmpty() || m_plan.toWrite() == 0) {
        ShowMessage(kNothingToWrite, mtWarning);
        return;
    }
    // Writes the plan as previewed, ticks included, without reading the punch file again.
    const TImportSummary summary = WriteImport(m_dm, m_plan);
    ShowMessage(SummaryLinesFa(summary).join(u'\n'), mtOk);
    Q_EMIT written();
    // The written days are now recorded, so the plan is renewed before closing; m_plan would
    // otherwise still offer them as days to write.
    refreshPreview();
    close();
}

QString TfrmAttendanceImport::SampleFolder()
{
    // Resolved against the program's own folder, not the current directory, so it does not depend
    // on where the program was started from.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Doc"));
}
