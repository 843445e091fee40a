// The frame of the report windows: the report-based and the entry-based kinds with their
// buttons and keys (Ctrl+R, Ctrl+P, and in the OK = search kind Ctrl+P searching first), the
// rights, the design command and the template a window prints with for the rest of the run,
// the print frame (MemoDate, frxDBSetting), and the employee picker and filters.
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/ui/DesignerCanvas.h"
#include "reports/engine/ui/DesignerWindow.h"
#include "reports/engine/ui/PreviewPort.h"
#include "reports/engine/ui/ReportDialogs.h"
#include "reports/ui/ReportFilters.h"
#include "reports/ui/ReportWindows.h"
#include "users/core/Session.h"
#include "users/core/Users.h"
#include "users/ui/AccessControl.h"

#include "support/PortDoubles.h"
#include "support/TestHome.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace rpt;

namespace {

// Texts of the program, as the windows must show them.
const QString TipSearch = QStringLiteral("جستجو Ctrl+R");
const QString TipDesign = QStringLiteral("طراحی گزارشات");
const QString TipPrintEntry = QStringLiteral("چاپ Ctrl+P");
// This hint puts blanks around the plus sign and the one for the entry windows doesn't. Tooltips
// are compared character for character, so the two print hints can't share a constant.
const QString TipPrintReport = QStringLiteral("چاپ Ctrl + P");
const QString TipBack = QStringLiteral("بازگشت Esc");
const QString MenuDesignPrint = QStringLiteral("طراحی چاپ");
const QString EmployeeLabel = QStringLiteral("کد و نام کارمند");
// The trailing blank belongs to the caption. periodShiftAndDateFilters() compares the whole text,
// so trimming it here would fail the test.
const QString PeriodShiftCaption = QStringLiteral("عنوان دوره و شیفت جاری ");
const QString MsgChooseEmployee = QStringLiteral("لطفا نام کارمند را انتخاب نمایید");
const QString MsgNothingToPrint = QStringLiteral("اطلاعاتی برای چاپ وجود ندارد");
// The order counts as much as the names: printFrame() compares this list with fieldNames() of the
// settings dataset, and two lists are equal only if they agree position by position.
const QStringList SettingsNames = {QStringLiteral("نام شرکت"), QStringLiteral("آدرس"), QStringLiteral("تلفن"), QStringLiteral("آرم"), QStringLiteral("متن پایین چاپ ها"), QStringLiteral("امضاء 1"), QStringLiteral("امضاء 2"), QStringLiteral("امضاء 3"), QStringLiteral("امضاء 4"), QStringLiteral("کد اقتصادی"), QStringLiteral("متن بالای چاپ ها"), QStringLiteral("شماره ثبت"), QStringLiteral("شناسه ملی"), QStringLiteral("کد پستی")};

// Selects the class and the SearchBy argument in makeWindow(). The tests also derive from it which
// button searches and which one prints.
enum class Kind { Report, EntrySearchButton, EntryOkSearch };

// A report window of either kind that logs its searches and print checks.
template <class Base>
class Probe : public Base {
public:
    // Passes the arguments through unchanged, because the two bases take different ones: the
    // report window needs the data module and the setup, the entry window a SearchBy value between
    // them.
    template <class... Args>
    explicit Probe(Args &&...args) : Base(std::forward<Args>(args)...) {}

    // Calls in the order they happened. keys() compares the whole list, so a print logged before
    // its search would fail as surely as a missing one.
    QStringList log;
    // What canPrint() answers. Set it to false before the print is triggered to play a report with
    // no rows.
    bool allowPrint = true;
    // Values that fillReport() writes into the report, by field name. Each goes to its own key, so
    // the unspecified order of a QHash does no harm.
    QHash<QString, QString> fields;

    void search() override { log << QStringLiteral("search"); }
    // Logs before deciding, so a refused print leaves a "print" entry too. The log therefore tells
    // that a print was asked for, and the preview count tells whether it went through.
    bool canPrint() override
    {
        log << QStringLiteral("print");
        if (!allowPrint)
            ShowMessage(MsgNothingToPrint, mtWarning);
        return allowPrint;
    }
    // Builds a new dataset on each call, so no read position is carried from one print to the
    // next. printFrame() relies on these rows: it looks for the first last name and for the number
    // 2 of the second row.
    QVector<DatasetPtr> reportDatasets() override
    {
        auto ds = std::make_shared<MemoryDataset>(QStringLiteral("frxDBDataset1"),
                                                  QStringList{QStringLiteral("PersonalCode"), QStringLiteral("LastName"),
                                                              QStringLiteral("Price")});
        ds->appendRow({1001, QStringLiteral("رضایی"), 1500});
        ds->appendRow({1002, QStringLiteral("کریمی"), 2500});
        return {ds};
    }
    void fillReport(Report &report) override
    {
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            report.setField(it.key(), it.value());
    }
    int count(const char *what) const { return int(log.count(QLatin1String(what))); }
};

using ReportProbe = Probe<TfrmReportWindow>;
using EntryProbe = Probe<TfrmReportEntryWindow>;

// One window of `kind` for the sample list report.
std::unique_ptr<QWidget> makeWindow(TDM &dm, Kind kind, TReportSetup setup)
{
    // The default name ties several expectations together: the built-in template that
    // sampleListTemplate() returns and the user file Report/rptSampleList both belong to it.
    // Windows made with an empty setup thus share one report.
    if (setup.reportName.isEmpty())
        setup.reportName = QStringLiteral("SampleList");
    switch (kind) {
    case Kind::Report:
        return std::make_unique<ReportProbe>(dm, setup);
    case Kind::EntrySearchButton:
        return std::make_unique<EntryProbe>(dm, TfrmReportEntryWindow::SearchBy::SearchButton, setup);
    case Kind::EntryOkSearch:
        return std::make_unique<EntryProbe>(dm, TfrmReportEntryWindow::SearchBy::OkButton, setup);
    }
    // Reached only with a value outside the enum, since the three enumerators return above.
    return nullptr;
}

// Finds out which probe the widget is by casting, as the two share no base that has the log. The
// second cast is used without a check, so w must come from makeWindow(). The reference lets a test
// clear the log between two steps.
QStringList &logOf(QWidget *w)
{
    if (auto *r = dynamic_cast<ReportProbe *>(w))
        return r->log;
    return dynamic_cast<EntryProbe *>(w)->log;
}

// The same two casts as in logOf(), with the same condition on w.
TReportFrame *frameOf(QWidget *w)
{
    if (auto *r = dynamic_cast<ReportProbe *>(w))
        return r->frame();
    return dynamic_cast<EntryProbe *>(w)->frame();
}

// Looks the button up by object name and gives null if there is none. buttonsAndHints() uses that
// null to prove that a kind lacks a button, which is different from having a hidden one.
QAbstractButton *button(QWidget *w, const char *name)
{
    auto *b = w->findChild<QAbstractButton *>(QLatin1String(name));
    return b;
}

// Object names are matched with their case, so "search" and "Search" are two different actions
// here.
QAction *action(QWidget *w, const QString &name)
{
    return w->findChild<QAction *>(name);
}

// Shortcuts fire only in the active window, so tests that send keys call this first. A failed
// QVERIFY records the failure and leaves just this helper; the calling test goes on.
void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Bits for the perms argument of setRight(): P ends up in AccessPrint and O in AccessOther. 0
// denies both, P | O (3) grants both.
enum Perm { P = 1, O = 2 };

// Creates an ordinary user and returns his id. UserAccessInsert() has to follow InsertUser() and
// precede setRight(), whose UPDATE can change only rows that exist already.
int addUser(TDM &dm, const QString &name)
{
    TUserMaper user;
    user.User = name;
    user.Pass = QStringLiteral("pw");
    user.Typ = kUserTypeOrdinary;
    const int id = InsertUser(dm, user);
    UserAccessInsert(dm);
    return id;
}

// Varies just the two rights under test and keeps new, insert and delete granted, so that a
// disabled button can be traced to print or other. With perms = O (2), for example, AccessPrint
// becomes false and AccessOther true. The values are bound by position and must keep the order of
// the question marks.
void setRight(TDM &dm, int usersId, int formId, int accessType, int perms)
{
    dm.exec(QStringLiteral("UPDATE UserAccess SET AccessType = ?, AccessNew = 1, AccessInsert = 1, AccessDelete = 1, "
                           "AccessPrint = ?, AccessOther = ? WHERE UsersID = ? AND FormID = ?"),
            {accessType, bool(perms & P), bool(perms & O), usersId, formId});
}


} // namespace

// Lets Kind travel through the test data table: addColumn and QFETCH need a metatype. The macro
// has to stand outside the namespace and before the first use.
Q_DECLARE_METATYPE(Kind)

class TestReportFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row. Designed
    // templates and the logged-in user belong to the process and not to a window, so without the
    // reset a template designed in one test would be printed in the next, and the clerk of
    // rights() would stay logged in.
    void init()
    {
        DesignedTemplates::clear();
        SetLoggedInUserID(0);
    }
    void buttonsAndHints_data();
    void buttonsAndHints();
    void keys_data();
    void keys();
    void rights_data();
    void rights();
    void designedTemplateForTheRun();
    void missingUserFileGivesEmptyTemplate();
    void damagedUserFileIsNotPrinted();
    void printFrame();
    void emptyCheckStopsThePrint();
    void employeePicker();
    void periodShiftAndDateFilters();
};

void TestReportFrame::buttonsAndHints_data()
{
    // The action names are columns because they differ by kind: the print action is "Print" in the
    // report window and "Insert" in the entry windows, while the search action takes the name
    // given in the setup.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("searchAction");
    QTest::addColumn<QString>("printAction");
    QTest::newRow("report-based") << Kind::Report << QStringLiteral("Search") << QStringLiteral("Print");
    QTest::newRow("entry, btnSearch") << Kind::EntrySearchButton << QStringLiteral("Search") << QStringLiteral("Insert");
    QTest::newRow("entry, OK = search") << Kind::EntryOkSearch << QStringLiteral("search") << QStringLiteral("Insert");
}

void TestReportFrame::buttonsAndHints()
{
    QFETCH(Kind, kind);
    QFETCH(QString, searchAction);
    QFETCH(QString, printAction);
    TestHome t;
    TReportSetup setup;
    setup.searchActionName = searchAction;
    auto w = makeWindow(t.dm(), kind, setup);
    // isVisible() is false for every child of a window that isn't shown, so the checks on hidden
    // and visible buttons below mean something only after this.
    w->show();

    QCOMPARE(button(w.get(), "btnDesignReport")->toolTip(), TipDesign);
    QCOMPARE(button(w.get(), "btnCancel")->toolTip(), TipBack);
    switch (kind) {
    case Kind::Report:
        QCOMPARE(button(w.get(), "btnOk")->toolTip(), TipPrintReport);
        QCOMPARE(button(w.get(), "btnSearch")->toolTip(), TipSearch);
        // Here OK itself prints, so the separate print button must be absent.
        QVERIFY(!button(w.get(), "sImage2"));
        break;
    case Kind::EntrySearchButton:
        // This kind does have an OK button, but hidden, hence the check on visibility and not on
        // null.
        QVERIFY(!button(w.get(), "btnOk")->isVisible());
        QVERIFY(button(w.get(), "btnSearch")->isVisible());
        QCOMPARE(button(w.get(), "btnSearch")->toolTip(), TipSearch);
        QCOMPARE(button(w.get(), "sImage2")->toolTip(), TipPrintEntry);
        break;
    case Kind::EntryOkSearch:
        QVERIFY(button(w.get(), "btnOk")->isVisible());
        QCOMPARE(button(w.get(), "btnOk")->toolTip(), TipSearch);
        // Absent and not just hidden: OK has taken over the search.
        QVERIFY(!button(w.get(), "btnSearch"));
        QCOMPARE(button(w.get(), "sImage2")->toolTip(), TipPrintEntry);
        break;
    }
    QCOMPARE(action(w.get(), searchAction)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QCOMPARE(action(w.get(), printAction)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
}

void TestReportFrame::keys_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QKeySequence>("key");
    // The complete expected log in order, not just the entries that must occur.
    QTest::addColumn<QStringList>("log");
    const QKeySequence ctrlR(Qt::CTRL | Qt::Key_R), ctrlP(Qt::CTRL | Qt::Key_P), f2(Qt::Key_F2);
    const QString s = QStringLiteral("search"), p = QStringLiteral("print");
    QTest::newRow("report: Ctrl+R searches") << Kind::Report << ctrlR << QStringList{s};
    QTest::newRow("report: Ctrl+P prints") << Kind::Report << ctrlP << QStringList{p};
    QTest::newRow("btnSearch: Ctrl+R searches") << Kind::EntrySearchButton << ctrlR << QStringList{s};
    QTest::newRow("btnSearch: Ctrl+P prints") << Kind::EntrySearchButton << ctrlP << QStringList{p};
    // An empty log also demands zero previews, as keys() derives the expected number of previews
    // from the "print" entries.
    QTest::newRow("btnSearch: F2 does nothing") << Kind::EntrySearchButton << f2 << QStringList{};
    QTest::newRow("OK = search: Ctrl+R searches") << Kind::EntryOkSearch << ctrlR << QStringList{s};
    // The search must come first, so that the print shows rows for the filters as they stand now.
    QTest::newRow("OK = search: Ctrl+P searches, then prints") << Kind::EntryOkSearch << ctrlP << QStringList{s, p};
}

void TestReportFrame::keys()
{
    QFETCH(Kind, kind);
    QFETCH(QKeySequence, key);
    QFETCH(QStringList, log);
    TestHome t;
    RecordingPreview preview;
    auto w = makeWindow(t.dm(), kind, {});
    showActive(w.get());
    QTest::keySequence(w.get(), key);
    QCOMPARE(logOf(w.get()), log);
    // One preview for each "print" entry: 1 for the Ctrl+P rows, 0 for Ctrl+R and F2.
    QCOMPARE(preview.count(), int(log.count(QStringLiteral("print"))));
    // Guards first(), which must not be called on an empty list.
    if (preview.count() == 1)
        QCOMPARE(preview.reports.first().reportTemplate(), sampleListTemplate());

    // The buttons do what their keys do.
    logOf(w.get()).clear();
    // From here on the log is cleared before each click, so that it holds the effect of that click
    // alone.
    if (kind == Kind::Report)
        button(w.get(), "btnOk")->click();
    else
        button(w.get(), "sImage2")->click();
    // Just "print" for all three kinds. In the OK = search kind the print button thus differs from
    // Ctrl+P, which searches beforehand.
    QCOMPARE(logOf(w.get()), QStringList{QStringLiteral("print")});
    logOf(w.get()).clear();
    button(w.get(), kind == Kind::EntryOkSearch ? "btnOk" : "btnSearch")->click();
    QCOMPARE(logOf(w.get()), QStringList{QStringLiteral("search")});
}

void TestReportFrame::rights_data()
{
    QTest::addColumn<Kind>("kind");
    // The row of UserAccess that setRight() changes, and also the id the window is given in its
    // setup. Both must be the same or the right wouldn't reach the window.
    QTest::addColumn<int>("formId");
    QTest::addColumn<QString>("searchAction");
    // Whether the window applies the rights itself when it is shown (accessOnShow).
    QTest::addColumn<bool>("onShow");
    QTest::addColumn<int>("accessType");
    QTest::addColumn<int>("perms");
    QTest::addColumn<bool>("other");   // search, design and Ctrl+R enabled
    QTest::addColumn<bool>("print");   // print button and Ctrl+P enabled

    const QString S = QStringLiteral("Search");
    QTest::newRow("report 22, AccessPrint off") << Kind::Report << 22 << S << true << 1 << int(O) << true << false;
    QTest::newRow("report 22, AccessOther off") << Kind::Report << 22 << S << true << 1 << int(P) << false << true;
    QTest::newRow("report 32, both off") << Kind::Report << 32 << S << true << 1 << 0 << false << false;
    // Access type 0 outweighs the single rights: perms is 0, yet both sides are expected to be
    // enabled.
    QTest::newRow("report 22, full access") << Kind::Report << 22 << S << true << 0 << 0 << true << true;
    // The counterpart of the row for form 32: again type 1 with no rights, but accessOnShow is
    // off, so the window leaves its buttons enabled.
    QTest::newRow("report 23, main window only") << Kind::Report << 23 << S << false << 1 << 0 << true << true;
    QTest::newRow("btnSearch 25, AccessPrint off") << Kind::EntrySearchButton << 25 << S << true << 1 << int(O) << true << false;
    QTest::newRow("btnSearch 26, AccessOther off") << Kind::EntrySearchButton << 26 << S << true << 1 << int(P) << false << true;
    QTest::newRow("OK = search 27, AccessOther off") << Kind::EntryOkSearch << 27 << QStringLiteral("search") << true << 1
                                                     << int(P) << false << true;
    // Uses "Search" where the row above has "search", which shows that the name of the action
    // comes from the setup and doesn't depend on the kind.
    QTest::newRow("OK = search 28, AccessPrint off") << Kind::EntryOkSearch << 28 << S << true << 1 << int(O) << true << false;
    QTest::newRow("OK = search 31, both on") << Kind::EntryOkSearch << 31 << S << true << 1 << int(P | O) << true << true;
}

void TestReportFrame::rights()
{
    QFETCH(Kind, kind);
    QFETCH(int, formId);
    QFETCH(QString, searchAction);
    QFETCH(bool, onShow);
    QFETCH(int, accessType);
    QFETCH(int, perms);
    QFETCH(bool, other);
    QFETCH(bool, print);
    TestHome t;
    RecordingPreview preview;
    // User, rights and login are in place before the window is built and shown, so it finds them
    // whenever it reads them.
    const int user = addUser(t.dm(), QStringLiteral("clerk"));
    setRight(t.dm(), user, formId, accessType, perms);
    SetLoggedInUserID(user);

    TReportSetup setup;
    setup.accessFormId = formId;
    setup.accessOnShow = onShow;
    setup.searchActionName = searchAction;
    auto w = makeWindow(t.dm(), kind, setup);
    showActive(w.get());

    // The same two roles sit on different buttons: OK searches in one kind and prints in another.
    // Picking the names here lets the checks below serve every row.
    const char *searchButton = kind == Kind::EntryOkSearch ? "btnOk" : "btnSearch";
    const char *printButton = kind == Kind::Report ? "btnOk" : "sImage2";
    const QString printAction = kind == Kind::Report ? QStringLiteral("Print") : QStringLiteral("Insert");
    QCOMPARE(button(w.get(), searchButton)->isEnabled(), other);
    QCOMPARE(button(w.get(), "btnDesignReport")->isEnabled(), other);
    QCOMPARE(action(w.get(), searchAction)->isEnabled(), other);
    QCOMPARE(button(w.get(), printButton)->isEnabled(), print);
    QCOMPARE(action(w.get(), printAction)->isEnabled(), print);

    // The keys follow: Ctrl+R searches only with AccessOther, Ctrl+P prints only with
    // AccessPrint (and searches first where OK searches and AccessOther allows it).
    QTest::keySequence(w.get(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QCOMPARE(logOf(w.get()).count(QStringLiteral("search")), other ? 1 : 0);
    // Drops the search made by Ctrl+R, which would otherwise be counted for Ctrl+P below.
    logOf(w.get()).clear();
    QTest::keySequence(w.get(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(preview.count(), print ? 1 : 0);
    // Takes both rights. Form 31 (both on) gives one search and one preview; form 27 (print only)
    // prints without searching; form 28 (other only) does neither, because Ctrl+P is disabled as a
    // whole.
    QCOMPARE(logOf(w.get()).count(QStringLiteral("search")), kind == Kind::EntryOkSearch && print && other ? 1 : 0);
    // Holds for form 23 as well: a window is registered under its form id even if it doesn't apply
    // the rights on show.
    QCOMPARE(GovernedWindow(formId), w.get());
    // The design menu cannot be reached without AccessOther either.
    button(w.get(), "btnDesignReport")->click();
    // click() on a disabled button does nothing, so without AccessOther the menu stays closed.
    QCOMPARE(frameOf(w.get())->designMenu()->isVisible(), other);
    // An open popup menu would keep taking mouse and keyboard input, so it is closed before the
    // window goes away.
    frameOf(w.get())->designMenu()->hide();
}

// Follows one report through a run in order: built-in, opened in the designer, edits kept,
// discarded, saved on closing, saved directly, and read back after a restart. The steps build on
// each other, as the recorded previews, the questions and the user file carry over from one to the
// next.
void TestReportFrame::designedTemplateForTheRun()
{
    TestHome t;
    RecordingPreview preview;
    const ReportTemplate builtin = sampleListTemplate();
    // The path is made of the program directory, Report/, the prefix rpt and the report name, with
    // no extension.
    const QString userFile = t.dir() + QStringLiteral("/Report/rptSampleList");
    auto w = makeWindow(t.dm(), Kind::EntryOkSearch, {});
    showActive(w.get());
    TReportFrame *frame = frameOf(w.get());
    QCOMPARE(frame->userTemplatePath(), userFile);

    // Before designing: the built-in template.
    button(w.get(), "sImage2")->click();
    QCOMPARE(preview.reports.last().reportTemplate(), builtin);

    // The design button opens the menu with its single entry.
    button(w.get(), "btnDesignReport")->click();
    QMenu *menu = frame->designMenu();
    // The click has returned by now, so the menu has to open without blocking; otherwise the test
    // would hang here.
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), MenuDesignPrint);
    // Triggers the entry directly and not by a mouse click, so the menu doesn't close by itself
    // and is hidden by hand.
    menu->actions().first()->trigger();
    menu->hide();
    TfrmReportDesigner *designer = frame->designer();
    QVERIFY(designer);
    QVERIFY(designer->isVisible());
    QCOMPARE(designer->userFile(), userFile);

    // No user file yet: the designer and the window hold an empty template.
    QVERIFY(designer->reportTemplate().isEmpty());
    button(w.get(), "sImage2")->click();
    // Opening the designer is enough to change the print: the same button gave the built-in
    // template a moment ago.
    QVERIFY(preview.reports.last().reportTemplate().isEmpty());

    // Makes a repeatable edit. The document starts empty, so actRevert has to bring in a template
    // with a MemoTitle before there is something to find. As text and key press are the same for
    // the same argument, two runs with one title give equal templates, which the check after
    // saving relies on.
    auto editTitle = [](TfrmReportDesigner *d, const QString &text) {
        d->action(QStringLiteral("actRevert"))->trigger();
        DesignerDocument *doc = d->document();
        ObjectRef ref;
        // The outer loop ends as soon as a band has yielded a match, so ref names the band and the
        // index of the object within it.
        for (int b = 0; b < doc->reportTemplate().bands.size() && !ref.valid(); ++b)
            for (int i = 0; i < doc->reportTemplate().bands.at(b).objects.size(); ++i)
                if (doc->reportTemplate().bands.at(b).objects.at(i).name == QStringLiteral("MemoTitle"))
                    ref = {b, i};
        QVERIFY(ref.valid());
        doc->setText(ref, text);
        // The object must be selected before the key press, so that the view has something for the
        // key to act on.
        doc->select(ref);
        QTest::keyClick(d->view(), Qt::Key_Down);
    };
    // Edited in the designer, then closed: the designer asks whether to save. "Back" keeps
    // it open with the edits.
    const QString unsavedTitle = QStringLiteral("((فهرست ذخیره نشده))");
    editTitle(designer, unsavedTitle);
    // A copy, since the designer and its document are gone by the time it is compared again.
    const ReportTemplate unsaved = designer->reportTemplate();
    QVERIFY(unsaved != builtin);
    RecordingReportDialogs dialogs;
    dialogs.saveAnswer = SaveChoice::Cancel;
    designer->close();
    // The list of questions keeps growing: 1 after this refused close, 2 after the discarded one.
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(designer->isVisible());
    QCOMPARE(designer->reportTemplate(), unsaved);

    // Discarded: the edits are gone, the window prints what the designer loaded (the empty
    // page of the missing file) and nothing is written.
    dialogs.saveAnswer = SaveChoice::Discard;
    designer->close();
    QCOMPARE(dialogs.questions.size(), 2);
    // The designer may go away only once events are processed, so this waits instead of checking
    // at once. The local pointer must not be used again until design() has set it anew.
    QTRY_VERIFY(!frame->designer());
    showActive(w.get());   // the window manager gives the window back its focus
    QTest::keySequence(w.get(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // The third print of this test: built-in, empty with the designer open, and now empty after
    // discarding.
    QCOMPARE(preview.count(), 3);
    QVERIFY(preview.reports.last().reportTemplate().isEmpty());
    QVERIFY(!QFile::exists(userFile));

    // Saved from the question: the file holds the edits and the window prints them.
    designer = frame->design();
    // Repeats the edit from the start, because the discarded one is lost. The result equals the
    // copy taken in unsaved.
    editTitle(designer, unsavedTitle);
    dialogs.saveAnswer = SaveChoice::Save;
    designer->close();
    QTRY_VERIFY(!frame->designer());
    QVERIFY(QFile::exists(userFile));
    button(w.get(), "sImage2")->click();
    QCOMPARE(preview.reports.last().reportTemplate(), unsaved);
    QVERIFY(preview.shown.last().texts(0).contains(unsavedTitle));
    // File and memory have to go together. With the file left, the designer would load the edits;
    // with the memory left, the window would go on printing them.
    QVERIFY(QFile::remove(userFile));
    DesignedTemplates::clear();

    // Designing again starts from the user file (still none), then saves there.
    designer = frame->design();
    QVERIFY(designer->reportTemplate().isEmpty());
    const QString savedTitle = QStringLiteral("((فهرست طراحی شده))");
    editTitle(designer, savedTitle);
    // Saves by direct call this time, without the question on closing.
    QVERIFY(designer->save());
    QVERIFY(QFile::exists(userFile));
    const ReportTemplate designed = designer->reportTemplate();
    designer->close();
    QTRY_VERIFY(!frame->designer());
    button(w.get(), "sImage2")->click();
    QCOMPARE(preview.reports.last().reportTemplate(), designed);
    QVERIFY(preview.shown.last().texts(0).contains(savedTitle));
    // Another window of the same report in this run prints it too.
    auto other = makeWindow(t.dm(), Kind::Report, {});
    // The designed template belongs to the report name and not to the window, so a window of the
    // other kind prints it too. It needn't be shown for click() to work.
    button(other.get(), "btnOk")->click();
    QCOMPARE(preview.reports.last().reportTemplate(), designed);

    // After a restart the saved file in Report/ prints, as the command line prints it, and
    // the designer starts from it.
    DesignedTemplates::clear();
    button(w.get(), "sImage2")->click();
    // With the memory cleared, the file is the one place this template can come from.
    QCOMPARE(preview.reports.last().reportTemplate(), designed);
    designer = frame->design();
    QCOMPARE(designer->reportTemplate(), designed);
    designer->close();
}

void TestReportFrame::missingUserFileGivesEmptyTemplate()
{
    TestHome t;
    RecordingPreview preview;
    auto w = makeWindow(t.dm(), Kind::Report, {});
    TReportFrame *frame = frameOf(w.get());
    QVERIFY(!QFile::exists(frame->userTemplatePath()));
    // Taken before and after design() to show that opening the designer marks the report as
    // designed, even without an edit.
    QVERIFY(!frame->isDesigned());
    TfrmReportDesigner *designer = frame->design();
    QVERIFY(designer->reportTemplate().isEmpty());
    QVERIFY(frame->isDesigned());
    QVERIFY(frame->currentTemplate().isEmpty());
    // Nothing is written by opening the designer.
    QVERIFY(!QFile::exists(frame->userTemplatePath()));
    // Closing it unsaved leaves the window with the empty page for the rest of the run.
    designer->close();
    button(w.get(), "btnOk")->click();
    QCOMPARE(preview.count(), 1);
    QVERIFY(preview.reports.first().reportTemplate().isEmpty());
    // The page itself is still produced, it just holds no text.
    QVERIFY(preview.shown.first().texts(0).isEmpty());
}

void TestReportFrame::damagedUserFileIsNotPrinted()
{
    TestHome t;
    RecordingPreview preview;
    RecordingMessages messages;
    RecordingReportDialogs dialogs;
    auto w = makeWindow(t.dm(), Kind::Report, {});
    TReportFrame *frame = frameOf(w.get());
    // A user file whose fourth line is a band of infinite height.
    ReportTemplate builtin = sampleListTemplate();
    QByteArray xml = templateToXml(builtin);
    // Cuts the file just before the font element, so that the broken band takes its place on the
    // fourth line. That is the line number the warning must name.
    xml.truncate(xml.indexOf("<font"));
    // Opening a QFile for writing doesn't create missing directories, so Report/ has to be there
    // first.
    QDir().mkpath(QFileInfo(frame->userTemplatePath()).absolutePath());
    QFile file(frame->userTemplatePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml + "<band type=\"MasterData\" height=\"inf\"/>");
    // Flushes the buffered bytes. Without it the designer might read an empty or partial file.
    file.close();

    TfrmReportDesigner *designer = frame->design();
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, mtWarning);
    QVERIFY2(messages.lastText().contains(QLatin1String("line 4")), qPrintable(messages.lastText()));
    QVERIFY(messages.lastText().contains(QDir::toNativeSeparators(frame->userTemplatePath())));
    // The designer opens on the built-in template; the window keeps printing it.
    QCOMPARE(designer->reportTemplate(), builtin);
    // The difference from a missing file: that one counts as designed and prints an empty page,
    // while a damaged one leaves the report undesigned and the built-in template in force.
    QVERIFY(!frame->isDesigned());
    designer->close();
    QTRY_VERIFY(!frame->designer());
    QVERIFY(dialogs.questions.isEmpty());   // nothing was changed
    // Printing names the damaged file again and prints the built-in template.
    button(w.get(), "btnOk")->click();
    // The total is now 2, one warning from the designer and one from the print. The failure isn't
    // remembered, so the file is tried again.
    QCOMPARE(messages.shown.size(), 2);
    QVERIFY(messages.lastText().contains(QDir::toNativeSeparators(frame->userTemplatePath())));
    QCOMPARE(preview.count(), 1);
    QCOMPARE(preview.reports.first().reportTemplate(), builtin);
    // The damaged file is left for the user to mend.
    QVERIFY(QFileInfo(frame->userTemplatePath()).size() > 0);
}

void TestReportFrame::printFrame()
{
    TestHome t;
    RecordingPreview preview;
    const QString company = QStringLiteral("شرکت آزمایشی نمونه");
    const QString footer = QStringLiteral("نشانی: تهران، خیابان نمونه");
    // Has no WHERE, so it applies to whatever settings row the test home holds.
    t.dm().exec(QStringLiteral("UPDATE Setting SET CompanyName = ?, PrintText = ?"), {company, footer});

    auto w = makeWindow(t.dm(), Kind::EntryOkSearch, {});
    // Filter dates far from today: MemoDate still shows the day of printing.
    TDateFilter dates(w.get());
    dates.chbDate->setChecked(true);
    dates.edtDateFrom->setText(QStringLiteral("1399/01/01"));
    // A real date: the first six months of the solar year have 31 days.
    dates.edtDateTo->setText(QStringLiteral("1399/02/31"));
    // The cast holds because Kind::EntryOkSearch makes an EntryProbe. The field has to be set
    // before the click, as the report is filled while printing.
    static_cast<EntryProbe *>(w.get())->fields.insert(QStringLiteral("MemoTime"), QStringLiteral("08:15"));
    button(w.get(), "sImage2")->click();
    QCOMPARE(preview.count(), 1);
    const Report &report = preview.reports.first();
    const QString today = Date_CurrentDate(dbSolar);
    QCOMPARE(report.field(QStringLiteral("MemoDate")), today);
    const QStringList texts = preview.shown.first().texts(0);
    QVERIFY(texts.contains(today));
    // Proves that the filter dates don't leak into the page, which the check for today alone would
    // not.
    QVERIFY(!texts.contains(QStringLiteral("1399/01/01")));
    // The window's own fields, the settings dataset under its template names, the frame.
    QVERIFY(texts.contains(QStringLiteral("08:15")));
    QVERIFY(report.dataset(QStringLiteral("frxDBSetting")));
    QCOMPARE(report.dataset(QStringLiteral("frxDBSetting"))->fieldNames(), SettingsNames);
    QVERIFY(texts.contains(company));
    QVERIFY(texts.contains(footer));
    // contains() on a list matches whole texts only. Joining them turns this into a substring
    // search, so the name is also found inside a longer text.
    QVERIFY(texts.join(QLatin1Char('\n')).contains(QStringLiteral("رضایی")));
    QVERIFY(texts.contains(QStringLiteral("2")));   // the row number of the second row
}

void TestReportFrame::emptyCheckStopsThePrint()
{
    TestHome t;
    RecordingPreview preview;
    RecordingMessages messages;
    auto w = makeWindow(t.dm(), Kind::EntryOkSearch, {});
    // Must precede the key press, as canPrint() reads it at that moment.
    static_cast<EntryProbe *>(w.get())->allowPrint = false;
    showActive(w.get());
    QTest::keySequence(w.get(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // The refusal has to come before the preview, not merely along with it: a message plus a
    // preview would fail here.
    QCOMPARE(preview.count(), 0);
    QCOMPARE(messages.lastText(), MsgNothingToPrint);
    QCOMPARE(messages.lastIcon(), mtWarning);
}

void TestReportFrame::employeePicker()
{
    TestHome t;
    RecordingMessages messages;
    t.dm().exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName) VALUES (?, ?, ?)"),
                {501, QStringLiteral("علی"), QStringLiteral("احمدی")});
    t.dm().exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName) VALUES (?, ?, ?)"),
                {502, QStringLiteral("مریم"), QStringLiteral("نوری")});
    QWidget window;
    TEmployeePicker picker(t.dm(), &window);
    QCOMPARE(picker.lblPersonal->text(), EmployeeLabel);
    QVERIFY(picker.edtPersonalCode->isReadOnly());
    picker.reload();
    QCOMPARE(picker.cmbPersonalName->count(), 2);
    // Filling a combo box normally selects its first entry. The picker must undo that, or the
    // first employee would pass for a choice nobody made.
    QCOMPARE(picker.cmbPersonalName->currentIndex(), -1);
    QVERIFY(!picker.hasEmployee());

    // A search that needs an employee refuses and focuses the box.
    window.show();
    QVERIFY(!picker.requireEmployee());
    QCOMPARE(messages.lastText(), MsgChooseEmployee);
    QCOMPARE(messages.lastIcon(), mtWarning);

    // Choosing a name shows its code.
    picker.cmbPersonalName->setCurrentIndex(1);
    // setCurrentIndex() doesn't emit activated(), which Qt reserves for a choice by the user, so
    // the signal is sent by hand to set off what a real choice would.
    emit picker.cmbPersonalName->activated(1);
    QCOMPARE(picker.edtPersonalCode->text(), QStringLiteral("502"));
    QCOMPARE(picker.personalCode(), 502);
    // The box shows code and both names; prints name the person without the code.
    QCOMPARE(picker.cmbPersonalName->currentText(), QStringLiteral("502 - مریم نوری"));
    QCOMPARE(picker.personalName(), QStringLiteral("مریم نوری"));
    QVERIFY(picker.requireEmployee());

    // Reopening empties the choice and the code box.
    picker.reload();
    QVERIFY(picker.edtPersonalCode->text().isEmpty());
    QVERIFY(!picker.hasEmployee());

    // The search button: the picker is asked over the window; going back chooses nobody, a
    // choice lands in the box.
    AnsweringPersons persons;
    QVERIFY(!picker.openSearch());
    // -1 stands for no employee. The box was emptied by reload() just before, so a cancelled
    // search leaves it as it was.
    QCOMPARE(picker.personalCode(), -1);
    persons.answer = 501;
    // Goes through the real button after the direct call of openSearch(), so both ways in are
    // covered.
    QTest::mouseClick(picker.btnSearchPersonal, Qt::LeftButton);
    // One entry for each of the two searches, both with the window as opener.
    QCOMPARE(persons.openers, (QVector<QWidget *>{&window, &window}));
    QCOMPARE(picker.personalCode(), 501);
    QCOMPARE(picker.personalName(), QStringLiteral("علی احمدی"));
    QCOMPARE(picker.edtPersonalCode->text(), QStringLiteral("501"));

    // An empty lookup leaves no employee.
    t.dm().exec(QStringLiteral("DELETE FROM PersonalInfo_tbl"));
    picker.reload();
    // Called with an empty box on purpose: there is no current entry to take a code from, and the
    // code box must end up empty.
    picker.FillData();
    QCOMPARE(picker.cmbPersonalName->currentIndex(), -1);
    QVERIFY(picker.edtPersonalCode->text().isEmpty());
}

void TestReportFrame::periodShiftAndDateFilters()
{
    TestHome t;
    t.dm().exec(QStringLiteral("INSERT INTO WorkingTime_tbl (Title) VALUES (?)"), {QStringLiteral("دوره یک")});
    t.dm().exec(QStringLiteral("INSERT INTO WorkingTime_tbl (Title) VALUES (?)"), {QStringLiteral("دوره دو")});
    t.dm().exec(QStringLiteral("INSERT INTO WorkingShift_tbl (WorkingTimeID, Title) VALUES (2, ?)"),
                {QStringLiteral("شیفت صبح")});
    // The ids are read back by title, so the comparisons below don't depend on how the database
    // numbers its rows.
    const int wt = t.dm().scalar(QStringLiteral("SELECT WorkingTimeID FROM WorkingTime_tbl WHERE Title = ?"),
                                 {QStringLiteral("دوره دو")}).toInt();
    const int ws = t.dm().scalar(QStringLiteral("SELECT WorkingShiftID FROM WorkingShift_tbl")).toInt();
    // Only person 2 gets the real period and shift. The other two get 99, which matches neither,
    // so the filter must narrow 3 rows to 1.
    for (int code : {1, 2, 3})
        t.dm().exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode, WorkingTimeID, WorkingShiftID) VALUES (?, ?, ?)"),
                    {code, code == 2 ? wt : 99, code == 2 ? ws : 99});

    TPeriodShiftFilter filter(t.dm());
    QCOMPARE(filter.chbWorkingTime->text(), PeriodShiftCaption);
    filter.reload();
    QCOMPARE(filter.cmbWorkingTime->count(), 2);
    QCOMPARE(filter.cmbWorkingShift->count(), 1);
    QCOMPARE(filter.cmbWorkingTime->currentIndex(), -1);
    QCOMPARE(filter.cmbWorkingShift->currentIndex(), -1);

    // Runs the query the way a report would. "1=1" lets condition() add its part or nothing
    // without caring about the WHERE. Text and values must come from the same state of the filter,
    // with setSql() before bindValues() and both before open(), or the placeholders and values
    // wouldn't match.
    auto count = [&] {
        TQuery q(t.dm());
        q.setSql(QStringLiteral("Select * From PersonalInfo_tbl Where 1=1")
                 + filter.condition(QStringLiteral("WorkingTimeID"), QStringLiteral("WorkingShiftID")));
        filter.bindValues(q);
        q.open();
        return q.recordCount();
    };
    filter.cmbWorkingTime->setCurrentIndex(1);
    filter.cmbWorkingShift->setCurrentIndex(0);
    // Both boxes have a selection already, so this shows that the tick alone decides whether the
    // filter applies.
    QCOMPARE(count(), 3);   // unticked: no condition
    filter.chbWorkingTime->setChecked(true);
    QCOMPARE(filter.workingTimeId(), wt);
    QCOMPARE(filter.workingShiftId(), ws);
    QCOMPARE(count(), 1);

    TDateFilter dates;
    // A new filter starts on today's solar date.
    QCOMPARE(dates.fromDate(), Date_CurrentDate(dbSolar));
    dates.edtDateFrom->setText(QStringLiteral("1402/07/01"));
    dates.edtDateTo->setText(QStringLiteral("1402/12/29"));
    // Having dates isn't enough; the filter stays inactive until its box is ticked.
    QVERIFY(!dates.isActive());
    dates.chbDate->setChecked(true);
    QVERIFY(dates.isActive());
    // The date without its slashes, as one number: 1402/07/01 gives 1402 * 10000 + 7 * 100 + 1 =
    // 14020701. Numbers of this form sort in the order of the dates.
    QCOMPARE(dates.fromInt(), 14020701);
    QCOMPARE(dates.toInt(), 14021229);
    dates.edtDateTo->clear();
    // An emptied box gives 0 and doesn't keep the last date.
    QCOMPARE(dates.toInt(), 0);
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestReportFrame)
#include "tst_reportframe.moc"
