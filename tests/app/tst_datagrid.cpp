// The shared list grid inside a list window: typing in the search box filters the rows,
// double click and Enter report the row with the window's query standing on it, the
// window's keys still reach its actions, the context menu exports the rows shown, and the
// grid finds its row again after saves and deletes.
#include "app/ui/BaseWindows.h"
#include "app/ui/DataGrid.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

const QString CaptionExcel = QStringLiteral("ذخیره خروجی اکسل");
const QString CaptionCsv = QStringLiteral("ذخیره خروجی CSV");
const QString ExportDone = QStringLiteral("خروجی با موفقیت ذخیره شد");
const QString ExportFailed = QStringLiteral("ذخیره خروجی انجام نشد:");

void makeTable(TDM &dm)
{
    dm.exec("CREATE TABLE GridPeople (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code INTEGER, Name VARCHAR(255), "
            "LastName VARCHAR(255), Salary DOUBLE, Active BOOLEAN, Secret VARCHAR(255))");
    const QVariantList rows[] = {
        {101, QStringLiteral("علی"), QStringLiteral("رضایی"), 15000000, 1},
        {102, QStringLiteral("علي"), QStringLiteral("كريمي"), 2500000, 0}, // Arabic yeh and kaf
        {103, QStringLiteral("مریم"), QStringLiteral("احمدی"), 1234567, 1},
        {104, QStringLiteral("رضا"), QStringLiteral("کاظمی"), 900000, 0},
        {105, QStringLiteral("سارا"), QStringLiteral("علوی"), 0, 1},
    };
    for (const QVariantList &r : rows)
        dm.exec("INSERT INTO GridPeople (Code, Name, LastName, Salary, Active, Secret) VALUES (?, ?, ?, ?, ?, 'x')", r);
}

// A list window the way the system's list windows use the grid.
class PeopleList : public TfrmBase {
public:
    explicit PeopleList(TDM &dm)
        : query(dm)
    {
        setWindowTitle(QStringLiteral("لیست آزمایشی"));
        resize(900, 500);
        grid = new TDataGrid(QStringLiteral("dbgPeople"), Content);
        ContentLayout->addWidget(grid);
        grid->setColumns({
            TGridColumn::hidden(QStringLiteral("ID")),
            {QStringLiteral("Code"), QStringLiteral("کد"), TColumnKind::Integer},
            {QStringLiteral("Name"), QStringLiteral("نام")},
            {QStringLiteral("LastName"), QStringLiteral("نام خانوادگی")},
            {QStringLiteral("Salary"), QStringLiteral("حقوق"), TColumnKind::Money},
            {QStringLiteral("Active"), QStringLiteral("فعال"), TColumnKind::YesNo},
        });
        grid->bind(query); // before the query is open: no rows yet
        // A window key of a list's own beside the shared ones (the personnel list's show-all).
        auto *btnShowAll = addBarButton(QStringLiteral("btnShowAll"), QIcon(), QString(), BarSide::Start);
        addWindowAction(QStringLiteral("ShowAll"), QKeySequence(Qt::CTRL | Qt::Key_A), btnShowAll);
        connect(btnShowAll, &QToolButton::clicked, this, [this] { ++showAlls; });
        query.setSql(QStringLiteral("SELECT * FROM GridPeople ORDER BY ID"));
        query.open();
        grid->refresh();
    }

    TQuery query;
    TDataGrid *grid;
    int inserts = 0;
    int edits = 0;
    int deletes = 0;
    int showAlls = 0;

protected:
    void onInsert() override { ++inserts; }
    void onEdit() override { ++edits; }
    void onDelete() override { ++deletes; }
};

void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Types text the way a keyboard layout delivers it: key events carrying the characters.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList shownNames(const TDataGrid *grid)
{
    QStringList out;
    const QAbstractItemModel *m = grid->view()->model();
    const int name = grid->model()->columnOf(QStringLiteral("Name"));
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, name).data().toString();
    return out;
}

int proxyRowOf(const TDataGrid *grid, const QString &name)
{
    return int(shownNames(grid).indexOf(name));
}

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gridLayout()
    {
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QTableView *view = frm.findChild<QTableView *>(QStringLiteral("dbgPeople"));
        QCOMPARE(view, frm.grid->view());
        QVERIFY(view->isColumnHidden(0)); // the key
        QStringList titles;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!view->isColumnHidden(c))
                titles << view->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"کد", "نام", "نام خانوادگی", "حقوق", "فعال"}));
        QCOMPARE(frm.grid->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(frm.grid->searchBox()->placeholderText(), QStringLiteral("جستجو…"));
        // Opened on the query's row (the first) and in the query's order.
        QCOMPARE(frm.grid->currentRecNo(), 1);
        QCOMPARE(shownNames(frm.grid), (QStringList{"علی", "علي", "مریم", "رضا", "سارا"}));
        QCOMPARE(frm.findChild<QLabel *>(QStringLiteral("dbgPeopleCount"))->text(), QStringLiteral("5 ردیف"));
    }

    void typingFilters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("persian yeh finds both spellings") << "علی" << QStringList{"علی", "علي"};
        QTest::newRow("arabic kaf and yeh typed") << "كريمي" << QStringList{"علي"};
        QTest::newRow("keheh and persian yeh typed") << "کریمی" << QStringList{"علي"};
        QTest::newRow("persian digits") << "۱۰۳" << QStringList{"مریم"};
        QTest::newRow("inside a word, any column") << "رضا" << QStringList{"علی", "رضا"};
        QTest::newRow("money as typed") << "15000000" << QStringList{"علی"};
        QTest::newRow("two words") << "علی رضایی" << QStringList{"علی"};
        QTest::newRow("hidden column not searched") << "x" << QStringList{};
    }

    void typingFilters()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QSignalSpy moved(frm.grid, &TDataGrid::currentRowChanged);

        QLineEdit *search = frm.grid->searchBox();
        search->setFocus();
        typeText(search, typed);
        QCOMPARE(search->text(), typed);
        QCOMPARE(shownNames(frm.grid), names);

        // The current row is a shown one and the query stands on it; none when none is shown.
        if (names.isEmpty()) {
            QCOMPARE(frm.grid->currentRecNo(), 0);
            QVERIFY(frm.grid->isEmpty());
        } else {
            QVERIFY(names.contains(frm.query.asString("Name")));
            QCOMPARE(frm.query.recNo(), frm.grid->currentRecNo());
            QVERIFY(frm.grid->view()->selectionModel()->isRowSelected(frm.grid->view()->currentIndex().row()));
        }
        if (frm.grid->currentRecNo() != 1)
            QCOMPARE(moved.last().at(0).toInt(), frm.grid->currentRecNo());

        // Clearing the box shows every row again.
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Backspace);
        QCOMPARE(frm.grid->view()->model()->rowCount(), 5);
    }

    // Windows are hidden between uses: a window shown again starts with an empty search and
    // every row, whatever was typed the last time.
    void aWindowShownAgainStartsUnfiltered()
    {
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QLineEdit *search = frm.grid->searchBox();
        search->setFocus();
        typeText(search, QStringLiteral("مریم"));
        QCOMPARE(shownNames(frm.grid), QStringList{"مریم"});

        QTest::keyClick(&frm, Qt::Key_Escape); // Back closes (hides) the window
        QVERIFY(!frm.isVisible());
        showActive(&frm);
        QVERIFY(search->text().isEmpty());
        QCOMPARE(frm.grid->view()->model()->rowCount(), 5);

        // A message box over the window does not count as closing it.
        typeText(search, QStringLiteral("رضا"));
        QDialog other(&frm);
        other.show();
        other.close();
        QCOMPARE(search->text(), QStringLiteral("رضا"));
    }

    // Typing while the rows have the focus starts a search; Ctrl+F and Down move between
    // the two.
    void typingInTheRowsStartsASearch()
    {
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QTableView *view = frm.grid->view();
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        typeText(view, QStringLiteral("مر"));
        QVERIFY(frm.grid->searchBox()->hasFocus());
        QCOMPARE(frm.grid->searchText(), QStringLiteral("مر"));
        QCOMPARE(shownNames(frm.grid), QStringList{"مریم"});
        QCOMPARE(frm.findChild<QLabel *>(QStringLiteral("dbgPeopleCount"))->text(), QStringLiteral("1 از 5 ردیف"));

        QTest::keyClick(frm.grid->searchBox(), Qt::Key_Down);
        QVERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(frm.grid->searchBox()->hasFocus());
    }

    void activation_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("recNo");
        QTest::newRow("double click") << "double" << "" << false << "مریم" << 3;
        QTest::newRow("enter") << "enter" << "" << false << "رضا" << 4;
        QTest::newRow("keypad enter") << "keypad" << "" << false << "سارا" << 5;
        QTest::newRow("double click, searched") << "double" << "علی" << false << "علي" << 2;
        // Sorted or searched, the query holds the rows in the order shown.
        QTest::newRow("enter, sorted by name") << "enter" << "" << true << "علی" << 2;
        QTest::newRow("double click, sorted and searched") << "double" << "رضا" << true << "رضا" << 2;
    }

    void activation()
    {
        QFETCH(QString, how);
        QFETCH(QString, search);
        QFETCH(bool, sorted);
        QFETCH(QString, name);
        QFETCH(int, recNo);
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QSignalSpy activated(frm.grid, &TDataGrid::activated);
        QTableView *view = frm.grid->view();
        if (sorted)
            view->sortByColumn(frm.grid->model()->columnOf(QStringLiteral("Name")), Qt::DescendingOrder);
        frm.grid->setSearchText(search);

        const int row = proxyRowOf(frm.grid, name);
        QVERIFY(row >= 0);
        const QPoint at = view->visualRect(view->model()->index(row, 2)).center();
        if (how == "double") {
            // What a mouse sends: a click, then the second press as a double click.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QCOMPARE(frm.grid->currentRecNo(), recNo);
            QTest::keyClick(view, how == "keypad" ? Qt::Key_Enter : Qt::Key_Return,
                            how == "keypad" ? Qt::KeypadModifier : Qt::NoModifier);
        }
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toInt(), recNo);
        QCOMPARE(frm.query.recNo(), recNo);
        QCOMPARE(frm.query.asString("Name"), name);
        QVERIFY(view->selectionModel()->isRowSelected(row));
        QCOMPARE(view->selectionModel()->selectedRows().size(), 1); // the whole row
        QCOMPARE(frm.edits, 0); // the window decides what activation does
    }

    // The grid must not swallow the keys of the window's actions.
    void windowKeysReachTheActions_data()
    {
        QTest::addColumn<bool>("inSearchBox");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("action");
        QTest::newRow("F1 in rows") << false << int(Qt::Key_F1) << 0 << "insert";
        QTest::newRow("F2 in rows") << false << int(Qt::Key_F2) << 0 << "edit";
        QTest::newRow("Ctrl+Del in rows") << false << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "delete";
        QTest::newRow("Ctrl+A in rows") << false << int(Qt::Key_A) << int(Qt::ControlModifier) << "showAll";
        QTest::newRow("F1 in search box") << true << int(Qt::Key_F1) << 0 << "insert";
        QTest::newRow("F2 in search box") << true << int(Qt::Key_F2) << 0 << "edit";
    }

    void windowKeysReachTheActions()
    {
        QFETCH(bool, inSearchBox);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, action);
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        const QHash<QString, QAction *> actions = {
            {"insert", frm.New}, {"edit", frm.Insert}, {"delete", frm.Delete},
            {"showAll", frm.findChild<QAction *>(QStringLiteral("ShowAll"))}};
        QSignalSpy triggered(actions.value(action), &QAction::triggered);
        QWidget *target = inSearchBox ? static_cast<QWidget *>(frm.grid->searchBox()) : frm.grid->view();
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(frm.inserts, action == "insert" ? 1 : 0);
        QCOMPARE(frm.edits, action == "edit" ? 1 : 0);
        QCOMPARE(frm.deletes, action == "delete" ? 1 : 0);
        QCOMPARE(frm.showAlls, action == "showAll" ? 1 : 0);
        QCOMPARE(triggered.count(), 1);
        QVERIFY(frm.isVisible());
    }

    void exportShownRows_data()
    {
        QTest::addColumn<bool>("xlsx");
        QTest::addColumn<QString>("answer"); // file name in the temporary folder, "" to cancel
        QTest::addColumn<bool>("written");
        QTest::newRow("csv") << false << "people.csv" << true;
        QTest::newRow("csv without suffix") << false << "people" << true;
        QTest::newRow("excel") << true << "people.xlsx" << true;
        QTest::newRow("cancelled") << true << "" << false;
        QTest::newRow("folder missing") << false << "missing/people.csv" << false;
    }

    void exportShownRows()
    {
        QFETCH(bool, xlsx);
        QFETCH(QString, answer);
        QFETCH(bool, written);
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QTemporaryDir dir;
        AnsweringFiles files;
        RecordingMessages messages;
        files.saveAnswer = answer.isEmpty() ? QString() : dir.filePath(answer);
        frm.grid->setSearchText(QStringLiteral("علی"));

        (xlsx ? frm.grid->exportExcelAction() : frm.grid->exportCsvAction())->trigger();

        QCOMPARE(files.captions, QStringList{xlsx ? CaptionExcel : CaptionCsv});
        QString path = files.saveAnswer;
        if (!path.isEmpty() && !path.contains(QLatin1Char('.')))
            path += QStringLiteral(".csv");
        if (answer.isEmpty()) {
            QCOMPARE(messages.count(), 0);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
            return;
        }
        QCOMPARE(messages.count(), 1);
        if (!written) {
            QVERIFY(messages.lastText().startsWith(ExportFailed));
            QCOMPARE(messages.lastIcon(), mtWarning);
            return;
        }
        QCOMPARE(messages.lastText(), ExportDone);
        QCOMPARE(messages.lastIcon(), mtOk);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();
        if (xlsx) {
            QVERIFY(bytes.startsWith("PK\x03\x04"));
            return;
        }
        // The two rows the search shows, visible columns only, with their titles.
        QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF")
                            + QStringLiteral("کد,نام,نام خانوادگی,حقوق,فعال\r\n"
                                             "101,علی,رضایی,15000000,\u2713\r\n"
                                             "102,علي,كريمي,2500000,\r\n")
                                  .toUtf8());
    }

    void contextMenuOffersBothExports()
    {
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QTableView *view = frm.grid->view();
        Q_EMIT view->customContextMenuRequested(view->visualRect(view->model()->index(0, 1)).center());
        QMenu *menu = frm.grid->findChild<QMenu *>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        QCOMPARE(texts, (QStringList{"خروجی اکسل", "خروجی CSV"}));
        menu->close();
    }

    // The export button beside the search opens the same two exports; an empty list says so.
    void exportButtonBesideTheSearch_data()
    {
        QTest::addColumn<int>("item");       // 0 Excel, 1 CSV
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("message");
        QTest::newRow("excel") << 0 << "" << ExportDone;
        QTest::newRow("csv") << 1 << "مریم" << ExportDone;
        QTest::newRow("nothing shown") << 1 << "ژاله" << "ردیفی برای خروجی وجود ندارد";
    }

    void exportButtonBesideTheSearch()
    {
        QFETCH(int, item);
        QFETCH(QString, search);
        QFETCH(QString, message);
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QTemporaryDir dir;
        AnsweringFiles files;
        RecordingMessages messages;
        files.saveAnswer = dir.filePath(item == 0 ? QStringLiteral("people.xlsx") : QStringLiteral("people.csv"));
        frm.grid->setSearchText(search);

        QToolButton *button = frm.grid->findChild<QToolButton *>(QStringLiteral("dbgPeopleExport"));
        QVERIFY(button);
        QCOMPARE(button, frm.grid->exportButton());
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("خروجی"));
        // On the search's line.
        const QRect searchPlace(frm.grid->searchBox()->mapTo(frm.grid, QPoint(0, 0)), frm.grid->searchBox()->size());
        const QRect buttonPlace(button->mapTo(frm.grid, QPoint(0, 0)), button->size());
        QVERIFY(searchPlace.top() < buttonPlace.bottom() && buttonPlace.top() < searchPlace.bottom());

        // The menu runs its own loop: choose in it once it is up.
        QStringList offered;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            for (QAction *a : menu->actions())
                offered << a->text();
            for (int i = 0; i <= item; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(offered, (QStringList{"خروجی اکسل", "خروجی CSV"}));
        QCOMPARE(messages.lastText(), message);
        QCOMPARE(QFileInfo::exists(files.saveAnswer), message == ExportDone);
        if (message == ExportDone)
            QCOMPARE(files.captions, QStringList{item == 0 ? CaptionExcel : CaptionCsv});
    }

    // After a save the window re-opens its list and puts the grid on the edited row (by its
    // key) or on the last row (a new one).
    void positioningAfterSave()
    {
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QSignalSpy moved(frm.grid, &TDataGrid::currentRowChanged);

        QVERIFY(frm.grid->locate(QStringLiteral("ID"), 3));
        QCOMPARE(frm.grid->currentRecNo(), 3);
        QCOMPARE(frm.query.asString("Name"), QStringLiteral("مریم"));
        QCOMPARE(moved.last().at(0).toInt(), 3);

        // An edit saved elsewhere; the list re-run keeps its row and shows the new value.
        t.dm().exec("UPDATE GridPeople SET Name = ? WHERE ID = 3", {QStringLiteral("مریم‌السادات")});
        ResetDataset(frm.query);
        frm.grid->refresh();
        QCOMPARE(frm.grid->currentRecNo(), 3);
        QCOMPARE(shownNames(frm.grid).at(2), QStringLiteral("مریم‌السادات"));
        QCOMPARE(moved.last().at(0).toInt(), 3);

        // A new row: the list re-opened on its first row, then the grid goes to the last.
        t.dm().exec("INSERT INTO GridPeople (Code, Name) VALUES (106, ?)", {QStringLiteral("نیما")});
        frm.query.open();
        frm.grid->refresh();
        QCOMPARE(frm.grid->currentRecNo(), 1);
        frm.grid->goLast();
        QCOMPARE(frm.grid->currentRecNo(), 6);
        QCOMPARE(frm.query.asString("Name"), QStringLiteral("نیما"));

        // A row the search hides: the search gives way.
        frm.grid->setSearchText(QStringLiteral("رضا"));
        QVERIFY(frm.grid->locate(QStringLiteral("Code"), 105));
        QCOMPARE(frm.grid->searchText(), QString());
        QCOMPARE(frm.query.asString("Name"), QStringLiteral("سارا"));

        // No such key: nothing moves.
        QVERIFY(!frm.grid->locate(QStringLiteral("Code"), 999));
        QCOMPARE(frm.grid->currentRecNo(), 5);
        QCOMPARE(frm.query.recNo(), 5);
    }

    // A long list goes to its last row, and scrolls to its end, reading the page there alone;
    // sorted and searched, the count says how many rows the search found of how many.
    void aLongListReadsWhatItShows()
    {
        TestHome t;
        makeTable(t.dm());
        const QStringList suffixes = {"الف", "ب", "پ", "ت", "ث", "ج", "چ", "ح", "خ", "د"};
        t.dm().transaction([&] {
            for (int code = 106; code < 1606; ++code)
                t.dm().exec("INSERT INTO GridPeople (Code, Name, LastName, Salary) VALUES (?, ?, ?, ?)",
                            {code, code % 2 ? QStringLiteral("نیما") : QStringLiteral("ژاله"),
                             QStringLiteral("کاظمی ") + suffixes.at(code % 10), code * 1000});
        });
        PeopleList frm(t.dm());
        showActive(&frm);
        QCOMPARE(frm.grid->view()->model()->rowCount(), 1505);

        frm.grid->goLast();
        QCOMPARE(frm.grid->currentRecNo(), 1505);
        QCOMPARE(frm.query.asInteger("Code"), 1605);
        frm.grid->view()->verticalScrollBar()->setValue(frm.grid->view()->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY2(frm.query.fetchedCount() <= 400, qPrintable(QString::number(frm.query.fetchedCount())));

        // Sorted by code, descending: the first row is the last code, the current row stays.
        const int code = frm.grid->model()->columnOf(QStringLiteral("Code"));
        frm.grid->view()->sortByColumn(code, Qt::DescendingOrder);
        QCOMPARE(frm.grid->view()->model()->index(0, code).data().toString(), QStringLiteral("1605"));
        QCOMPARE(frm.query.asInteger("Code"), 1605);
        QCOMPARE(frm.grid->currentRecNo(), 1);

        frm.grid->setSearchText(QStringLiteral("كاظمي چ")); // Arabic yeh and kaf, folded
        QCOMPARE(frm.grid->view()->model()->rowCount(), 150);
        QCOMPARE(frm.grid->findChild<QLabel *>(QStringLiteral("dbgPeopleCount"))->text(),
                 QStringLiteral("150 از 1505 ردیف"));
        QCOMPARE(frm.grid->view()->model()->index(0, code).data().toString(), QStringLiteral("1596"));
        frm.grid->goLast();
        QCOMPARE(frm.query.asInteger("Code"), 106);
    }

    // The shared delete re-runs the list and only hands the focus to the grid: the grid takes
    // the new rows itself and stands where ResetDataset left the query (the new last row).
    void deleteThroughTheSharedRoutine()
    {
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        AnsweringDelete answer;
        frm.grid->view()->setFocus();
        frm.grid->goLast();
        QCOMPARE(frm.query.recNo(), 5);

        QVERIFY(frm.deleteCurrentRow(frm.query, QStringLiteral("GridPeople"), QStringLiteral("ID"),
                                     frm.grid));
        QCOMPARE(t.dm().scalar("SELECT COUNT(*) FROM GridPeople").toInt(), 4);
        QTRY_COMPARE(frm.grid->view()->model()->rowCount(), 4);
        QCOMPARE(frm.grid->currentRecNo(), 4);
        QCOMPARE(frm.query.recNo(), 4);
        QCOMPARE(frm.query.asString("Name"), QStringLiteral("رضا"));
        QCOMPARE(frm.findChild<QLabel *>(QStringLiteral("dbgPeopleCount"))->text(), QStringLiteral("4 ردیف"));
    }

    // The grid takes the query's new rows when the query says so, as soon as control returns
    // to the event loop, without a timer and without the focus.
    void gridFollowsItsQuery()
    {
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QCOMPARE(frm.grid->view()->model()->rowCount(), 5);
        t.dm().exec("INSERT INTO GridPeople (Code, Name) VALUES (106, 'x')");
        ResetDataset(frm.query);
        QCoreApplication::processEvents();
        QCOMPARE(frm.grid->view()->model()->rowCount(), 6);
        // An append posted through the query shows at once too.
        frm.query.append();
        frm.query.setValue("Code", 107);
        frm.query.post();
        QCoreApplication::processEvents();
        QCOMPARE(frm.grid->view()->model()->rowCount(), 7);
    }

    // Clicking a title sorts by it; the third click returns to the query's order.
    void headerClicksSort()
    {
        TestHome t;
        makeTable(t.dm());
        PeopleList frm(t.dm());
        showActive(&frm);
        QHeaderView *header = frm.grid->view()->horizontalHeader();
        const int lastName = frm.grid->model()->columnOf(QStringLiteral("LastName"));
        auto clickTitle = [&] {
            const int x = header->sectionViewportPosition(lastName) + header->sectionSize(lastName) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
        };
        // Persian alphabetical order of the last names (Arabic kaf as keheh).
        clickTitle();
        QCOMPARE(shownNames(frm.grid), (QStringList{"مریم", "علی", "سارا", "رضا", "علي"}));
        clickTitle();
        QCOMPARE(shownNames(frm.grid), (QStringList{"علي", "رضا", "سارا", "علی", "مریم"}));
        frm.grid->view()->selectionModel()->setCurrentIndex(frm.grid->view()->model()->index(4, 2),
                                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(frm.query.asString("Name"), QStringLiteral("مریم"));
        clickTitle();
        QCOMPARE(shownNames(frm.grid), (QStringList{"علی", "علي", "مریم", "رضا", "سارا"}));
        QCOMPARE(frm.grid->currentRecNo(), 3); // the row stays current through the sorts
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
