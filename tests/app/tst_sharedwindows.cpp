// The base windows (button bars, shortcuts, the delete protocol), the message dialog and the
// delete dialog. Dialogs are shown non-modally and driven with keys; list windows reach the
// delete question through the answering double.
#include "app/ui/BaseWindows.h"
#include "app/ui/DialogDelete.h"
#include "app/ui/DialogMessage.h"
#include "app/ui/Ports.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTreeView>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// These captions are compared character for character, so the spacing counts: the delete tip has
// no spaces round its plus sign while the print tip has them.
const QString TipInsert = QStringLiteral("افزودن F1");
const QString TipEdit = QStringLiteral("ویرایش F2");
const QString TipDelete = QStringLiteral("حذف Ctrl+Del");
const QString TipBack = QStringLiteral("بازگشت Esc");
const QString TipOk = QStringLiteral("ثبت F2");
const QString TipPrint = QStringLiteral("چاپ Ctrl + P");
const QString OkCaption = QStringLiteral("تایید");
// Written out here instead of taken from kDeleteQuestion, so deleteDialogLayout pins the wording
// itself. The tests that use the constant would follow a change to it.
const QString Question = QStringLiteral("آیا از حذف این مورد اطمینان دارید ؟");

// A small list window over Dic_tbl, deleting the way every list window does.
class DicList : public TfrmBase {
public:
    // The query keeps working on the given data module, so the TestHome that owns it has to
    // outlive this window. The tests get that by declaring home before the window.
    explicit DicList(TDM &dm)
        : query(dm)
    {
        // Being a child of Content, the grid is deleted with the window and needs no delete of its
        // own.
        grid = new QTableView(Content);
        ContentLayout->addWidget(grid);
        // The fixed order is what lets deleteKeepsTheRowPosition foretell which comment stands at
        // which position.
        query.setSql(QStringLiteral("SELECT * FROM Dic_tbl ORDER BY ID"));
        query.open();
    }
    TQuery query;
    QTableView *grid;
    int deleted = 0;

protected:
    // Both Ctrl+Del and the delete button end up here. The counter rises only when
    // deleteCurrentRow reports true, so a declined question leaves it alone and the tests can tell
    // asking from deleting.
    void onDelete() override
    {
        if (deleteCurrentRow(query, QStringLiteral("Dic_tbl"), QStringLiteral("ID"), grid))
            ++deleted;
    }
};

enum class Kind { List, Entry, Report };

// Gives the data-driven tests one way to build each kind of window. Only the report takes the data
// module. The caller owns the result, and the null at the end is reached only by a value outside
// the three kinds.
std::unique_ptr<TfrmBaseWindow> makeWindow(Kind kind, TDM &dm)
{
    switch (kind) {
    case Kind::List: return std::make_unique<TfrmBase>();
    case Kind::Entry: return std::make_unique<TfrmBaseInsert>();
    case Kind::Report: return std::make_unique<TfrmBaseReport>(dm);
    }
    return nullptr;
}

// Window shortcuts fire only in the active window, so the key tests come through here instead of
// calling show alone. A failed QVERIFY returns from this helper, not from the test that called it;
// the failure is still recorded.
void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Counts in the table itself through the data module, so the result does not depend on what a
// window's query has loaded.
int comments(TDM &dm) { return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Dic_tbl")).toInt(); }

// Adds the comments c1 to cn in that order, all with Parent 5. With n = 3 the table gains c1, c2
// and c3.
void addComments(TDM &dm, int n)
{
    for (int i = 1; i <= n; ++i)
        dm.exec(QStringLiteral("INSERT INTO Dic_tbl (Comment, Parent) VALUES (?, 5)"), {QStringLiteral("c%1").arg(i)});
}

// Sends a key where a user's key would go: the focused control of `w`, or `w` itself.
void press(QWidget *w, Qt::Key key)
{
    // The focus widget belongs to the whole application, so it may be null or sit in another
    // window. Either way the key goes to the window itself.
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != w)
        target = w;
    QTest::keyClick(target, key);
}

} // namespace

// Lets addColumn and QFETCH carry the two enums as test data. The macro specialises a template of
// Qt's own, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(TFormMode)

class TestSharedWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order they are declared. A slot ending in _data is not a
    // test: it fills the rows for the slot of the same name, which then runs once for each row.
    void barButtons_data();
    void barButtons();
    void shortcutsPressTheirButtons_data();
    void shortcutsPressTheirButtons();
    void disabledButtonIgnoresItsShortcut_data();
    void disabledButtonIgnoresItsShortcut();
    void backHidesWithoutDestroying();
    void bandShowsTheTitle();
    void reportBaseHasGridQueryAndCreamHint();

    void deleteOnEmptyListAsksNothing();
    void confirmThenCancelDeletesOnlyOnce();
    void deleteKeepsTheRowPosition();

    void messageDialogLayout();
    void messageDialogNeverShowsBothPictures();
    void messageDialogClosingClears_data();
    void messageDialogClosingClears();

    void messageDialogShowsLongMessagesWhole();
    void deleteDialogLayout();
    void deleteDialogLooksLikeTheMessageDialogAndSitsOverItsWindow();
    void deleteDialogOutcome_data();
    void deleteDialogOutcome();

    void portsFallBackToTheRealDialogs();
    void fileDialogIsNotCutRightToLeft_data();
    void fileDialogIsNotCutRightToLeft();
    void fileDialogSpeaksPersian();
};

// The two lists run in parallel: tips[i] belongs to startButtons[i], so a new button needs an
// entry in both, at the same place. Note that btnOk is the confirm button in the entry window and
// the print button in the report.
void TestSharedWindows::barButtons_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("startButtons"); // from the right edge leftwards
    QTest::addColumn<QStringList>("tips");
    QTest::newRow("list") << Kind::List << QStringList{"btnInsert", "btnEdit", "btnDelete"}
                          << QStringList{TipInsert, TipEdit, TipDelete};
    QTest::newRow("entry") << Kind::Entry << QStringList{"btnOk"} << QStringList{TipOk};
    QTest::newRow("report") << Kind::Report << QStringList{"btnOk"} << QStringList{TipPrint};
}

void TestSharedWindows::barButtons()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, startButtons);
    QFETCH(QStringList, tips);
    TestHome home;
    auto w = makeWindow(kind, home.dm());
    w->resize(700, 450);
    w->show();
    // Positions mean something only after the window has been shown and laid out, so every
    // geometry check below waits for this.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->layoutDirection(), Qt::RightToLeft);

    auto *bar = w->ButtonBar;
    // Holds the left edge of the button checked last, starting from the bar's full width. Each
    // next button must end before it. As QRect::right is the last pixel inside, buttons may touch:
    // with a left edge at 600, the next may end at 599.
    int previousX = bar->width();
    for (int i = 0; i < startButtons.size(); ++i) {
        auto *b = w->findChild<QToolButton *>(startButtons[i]);
        QVERIFY2(b, qPrintable(startButtons[i]));
        QCOMPARE(b->toolTip(), tips[i]);
        // A button may keep a text as long as its style shows the icon alone.
        QVERIFY(b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly);
        QVERIFY(!b->icon().isNull());
        QVERIFY2(b->geometry().right() < previousX, qPrintable(startButtons[i]));
        previousX = b->geometry().left();
    }
    auto *first = w->findChild<QToolButton *>(startButtons.first());
    // The first button must end in the last 40 pixels: on a bar 700 wide, its right edge lies
    // beyond 660.
    QVERIFY(first->geometry().right() > bar->width() - 40);  // at the right

    auto *back = w->findChild<QToolButton *>("btnCancel");
    QVERIFY(back);
    QCOMPARE(back->toolTip(), TipBack);
    QVERIFY(back->geometry().left() < 40);                   // at the left
    // From top to bottom the order is band, content, bar, with no overlap between neighbours.
    QVERIFY(w->Band->geometry().bottom() < w->Content->geometry().top());
    QVERIFY(w->Content->geometry().bottom() < bar->geometry().top());
}

void TestSharedWindows::shortcutsPressTheirButtons_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("button");
    // Action names do not follow the button names: in the list, New belongs to btnInsert and
    // Insert to btnEdit, while in the entry window Insert belongs to btnOk. Go by the columns when
    // adding a row.
    QTest::newRow("list F1") << Kind::List << int(Qt::Key_F1) << 0 << "New" << "btnInsert";
    QTest::newRow("list F2") << Kind::List << int(Qt::Key_F2) << 0 << "Insert" << "btnEdit";
    QTest::newRow("list Ctrl+Del") << Kind::List << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "Delete"
                                   << "btnDelete";
    QTest::newRow("list Esc") << Kind::List << int(Qt::Key_Escape) << 0 << "Back" << "btnCancel";
    QTest::newRow("entry F2") << Kind::Entry << int(Qt::Key_F2) << 0 << "Insert" << "btnOk";
    QTest::newRow("entry Esc") << Kind::Entry << int(Qt::Key_Escape) << 0 << "Back" << "btnCancel";
    QTest::newRow("report Ctrl+P") << Kind::Report << int(Qt::Key_P) << int(Qt::ControlModifier) << "Print"
                                   << "btnOk";
    QTest::newRow("report Esc") << Kind::Report << int(Qt::Key_Escape) << 0 << "Back" << "btnCancel";
}

void TestSharedWindows::shortcutsPressTheirButtons()
{
    QFETCH(Kind, kind);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, action);
    QFETCH(QString, button);
    TestHome home;
    auto w = makeWindow(kind, home.dm());
    showActive(w.get());

    auto *b = w->findChild<QToolButton *>(button);
    QVERIFY(b);
    auto *a = w->findChild<QAction *>(action);
    QVERIFY2(a, qPrintable(action));
    // The button must have exactly this one action, so that enabling or disabling the button
    // governs the same action the key triggers.
    QCOMPARE(w->actionsOf(b), QList<QAction *>{a});
    // Every bar button is watched: the key clicks its own and no other.
    QHash<QString, int> clicks;
    const auto all = w->ButtonBar->findChildren<QToolButton *>();
    for (QToolButton *any : all)
        connect(any, &QAbstractButton::clicked, w.get(), [&clicks, any] { ++clicks[any->objectName()]; });

    QTest::keyClick(w.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicks.value(button), 1);
    // value() does not add missing names to the hash, so its size is the number of different
    // buttons that were clicked. A size of 1 means no other button reacted.
    QCOMPARE(clicks.size(), 1);
    if (button == "btnCancel")
        QVERIFY(!w->isVisible());

    // The same through the action by its name, as the access rights see it.
    showActive(w.get());
    // The window was shown again first because the Esc rows have just hidden it. This second click
    // brings the same button to 2, and the hash must still hold one name.
    a->trigger();
    QCOMPARE(clicks.value(button), 2);
    QCOMPARE(clicks.size(), 1);
}

void TestSharedWindows::disabledButtonIgnoresItsShortcut_data()
{
    // Runs over the same rows, so each shortcut is tested both ways. The action column is simply
    // not fetched by this test.
    shortcutsPressTheirButtons_data();
}

void TestSharedWindows::disabledButtonIgnoresItsShortcut()
{
    QFETCH(Kind, kind);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, button);
    TestHome home;
    auto w = makeWindow(kind, home.dm());
    showActive(w.get());
    auto *b = w->findChild<QToolButton *>(button);
    QSignalSpy clicked(b, &QAbstractButton::clicked);

    // Goes through the window, not the button, because the button's actions have to be disabled
    // along with it. The loop below checks that they are.
    w->setButtonEnabled(b, false);
    QVERIFY(!b->isEnabled());
    for (QAction *a : w->actionsOf(b))
        QVERIFY(!a->isEnabled());
    QTest::keyClick(w.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), 0);
    // Matters most for the Esc rows: with the back button disabled, the key must not hide the
    // window by some other way.
    QVERIFY(w->isVisible());

    // Enabled again, the key works again.
    w->setButtonEnabled(b, true);
    QTest::keyClick(w.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), 1);

    // A button disabled on its own keeps its action from clicking it too.
    showActive(w.get());
    // This time only the button is told, not the window, so the action gets no word from
    // setButtonEnabled. The count staying at 1 shows that the click itself is held back.
    b->setEnabled(false);
    QTest::keyClick(w.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), 1);
}

void TestSharedWindows::backHidesWithoutDestroying()
{
    // A QPointer turns null when its object is destroyed, so the later check on w tells a hidden
    // window from a deleted one. Delete on close is switched off so that closing only hides it.
    QPointer<TfrmBaseInsert> w = new TfrmBaseInsert;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    showActive(w);
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(w);
    // Enter does not act as a default button and keeps the window open.
    showActive(w);
    QSignalSpy ok(w->btnOk, &QAbstractButton::clicked);
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(ok.count(), 0);
    QVERIFY(w->isVisible());
    // The window has no parent and does not delete itself on close, so the test has to.
    delete w;
}

void TestSharedWindows::bandShowsTheTitle()
{
    TfrmBase w;
    w.setWindowTitle(QStringLiteral("Dic"));
    QCOMPARE(w.Band->caption(), QStringLiteral("Dic"));
    // A caption set on the band wins over the window title, even when the title changes later.
    // Emptying it gives the band back to the title as it is now: Other, not the Dic from before.
    w.Band->setCaption(QStringLiteral("Own"));
    w.setWindowTitle(QStringLiteral("Other"));
    QCOMPARE(w.Band->caption(), QStringLiteral("Own"));
    w.Band->setCaption(QString());
    QCOMPARE(w.Band->caption(), QStringLiteral("Other"));
}

void TestSharedWindows::reportBaseHasGridQueryAndCreamHint()
{
    TestHome home;
    addComments(home.dm(), 2);
    TfrmBaseReport w(home.dm());
    // The list is the shared data grid over the window's query.
    QCOMPARE(w.findChild<QTableView *>("DBGrid1"), w.DBGrid1->view());
    QVERIFY(w.Content->isAncestorOf(w.DBGrid1));
    // Addresses are compared, not contents: grid and window must share one query object, or
    // opening the window's query would leave the grid without rows.
    QCOMPARE(w.DBGrid1->query(), &w.ADOQuery1);
    QCOMPARE(&w.ADOQuery1.dm(), &home.dm());
    w.ADOQuery1.setSql(QStringLiteral("SELECT * FROM Dic_tbl"));
    w.ADOQuery1.open();
    // The grid is refreshed after the query is opened, and only then is its model asked for the
    // two rows.
    w.DBGrid1->refresh();
    QCOMPARE(w.ADOQuery1.recordCount(), 2);
    QCOMPARE(w.DBGrid1->view()->model()->rowCount(), 2);
    QCOMPARE(w.NorvastelHint1->textPlaceColor(), QColor(252, 251, 220));

    // The plain base window is the counterpart: its hint stays white, so the cream belongs to the
    // report base and not to all windows.
    TfrmBase list;
    QCOMPARE(list.NorvastelHint1->textPlaceColor(), QColor(Qt::white));
}

// ---------------------------------------------------------------------------------------

void TestSharedWindows::deleteOnEmptyListAsksNothing()
{
    TestHome home;
    AnsweringDelete answers;
    DicList w(home.dm());
    // A known mode is set beforehand so that it can be seen to survive: with no row to delete,
    // neither the key nor the button may change FormMode.
    w.FormMode = fmEdit;
    showActive(&w);
    QVERIFY(w.query.isEmpty());

    QTest::keyClick(&w, Qt::Key_Delete, Qt::ControlModifier);
    QTest::mouseClick(w.btnDelete, Qt::LeftButton);
    QVERIFY(answers.asked.isEmpty());
    QCOMPARE(w.FormMode, fmEdit);
    QCOMPARE(w.deleted, 0);
    // Called directly as well, without going through onDelete. The answer is no, and the double
    // still records no question.
    QVERIFY(!w.confirmDelete(true));
    QVERIFY(answers.asked.isEmpty());
}

void TestSharedWindows::confirmThenCancelDeletesOnlyOnce()
{
    TestHome home;
    addComments(home.dm(), 3);
    AnsweringDelete answers;
    DicList w(home.dm());
    showActive(&w);

    // While it lives, the double stands in for the delete dialog: it notes each question in asked
    // and returns this answer at once, so no dialog blocks the test.
    answers.answer = fmDelete;
    QTest::keyClick(&w, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(answers.asked, QStringList{kDeleteQuestion});
    QCOMPARE(w.FormMode, fmDelete);
    QCOMPARE(comments(home.dm()), 2);
    // After a deletion the focus is back in the grid, so the user can go on with the keyboard.
    QVERIFY(w.grid->hasFocus());

    // The next Delete is declined: the earlier fmDelete must not carry over.
    answers.answer = fmCancel;
    QTest::keyClick(&w, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(answers.asked.size(), 2);
    QCOMPARE(w.FormMode, fmCancel);

    // The question is the window's own words.
    w.DeleteQuestion = QStringLiteral("Delete this comment?");
    QTest::keyClick(&w, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(answers.asked.last(), QStringLiteral("Delete this comment?"));
    QCOMPARE(comments(home.dm()), 2);
    QCOMPARE(w.deleted, 1);
    // After three questions and one deletion, the data module's shared Qry1 must not be left open.
    QVERIFY(!home.dm().Qry1().isOpen());
}

void TestSharedWindows::deleteKeepsTheRowPosition()
{
    TestHome home;
    addComments(home.dm(), 5);
    AnsweringDelete answers;
    DicList w(home.dm());
    // No answer is set in this test, so it rests on the double confirming by default. Positions
    // count from 1. Deleting the fifth of c1 to c5 leaves no fifth row, so the position falls back
    // to 4, which is c4.
    w.query.last();
    QCOMPARE(w.query.recNo(), 5);
    w.btnDelete->click();
    QCOMPARE(comments(home.dm()), 4);
    QCOMPARE(w.query.recordCount(), 4);
    QCOMPARE(w.query.recNo(), 4);
    QCOMPARE(w.query.asString("Comment"), QStringLiteral("c4"));

    // In the middle of the list the number stays and the rows move up: with c2 gone from position
    // 2, c3 takes its place.
    w.query.moveTo(2);
    w.btnDelete->click();
    QCOMPARE(w.query.recNo(), 2);
    QCOMPARE(w.query.asString("Comment"), QStringLiteral("c3"));
}

// ---------------------------------------------------------------------------------------

void TestSharedWindows::messageDialogLayout()
{
    TfrmDialogMessage *d = TfrmDialogMessage::instance();
    QCOMPARE(TfrmDialogMessage::instance(), d);
    QCOMPARE(frmDialogMessage, d);
    QCOMPARE(d->width(), 550);
    QVERIFY(d->height() >= 190 && d->height() <= 210);
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QCOMPARE(d->layoutDirection(), Qt::RightToLeft);
    // The program's Persian name, not its file name "Rostival", on the title bar.
    QCOMPARE(d->windowTitle(), QStringLiteral("کیلمکس"));
    QCOMPARE(TfrmDialogDelete::instance()->windowTitle(), QStringLiteral("کیلمکس"));
    QCOMPARE(d->sSpeedButton1->text(), OkCaption);
    QCOMPARE(d->findChild<QLabel *>("sPanel1"), d->sPanel1);
    QCOMPARE(d->findChild<QPushButton *>("sSpeedButton1"), d->sSpeedButton1);
    QVERIFY(d->sPanel1->alignment() & Qt::AlignHCenter);
    QVERIFY(d->sPanel1->wordWrap());
    auto *warning = d->findChild<QLabel *>("mtWarning");
    auto *ok = d->findChild<QLabel *>("mtOk");
    QVERIFY(warning && ok);
    // The dialog is not shown yet, so isVisible would be false for any child. isVisibleTo asks
    // whether the picture would appear once the dialog does.
    QVERIFY(!warning->isVisibleTo(d) && !ok->isVisibleTo(d));

    d->prepare(QStringLiteral("x"), mtOk);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The distance is the sum of both axes, so being off by 2 across and 2 down still passes. The
    // small margin leaves room for rounding.
    QVERIFY((d->frameGeometry().center() - screen.center()).manhattanLength() <= 4);
    // The button sits at the bottom right, the pictures in the strip above the text.
    const QRect button(d->sSpeedButton1->mapTo(d, QPoint(0, 0)), d->sSpeedButton1->size());
    QVERIFY(button.right() > d->width() - 40);
    const QRect text(d->sPanel1->mapTo(d, QPoint(0, 0)), d->sPanel1->size());
    QVERIFY(button.top() > text.bottom());
    // The two pictures are stacked in the same place.
    QCOMPARE(warning->parentWidget(), ok->parentWidget());
    // Hiding or showing a picture only schedules a new layout. Activating it here settles the
    // positions before they are read; otherwise old ones could be compared.
    ok->parentWidget()->layout()->activate();
    const QRect okPlace = ok->geometry();
    d->prepare(QStringLiteral("x"), mtWarning);
    ok->parentWidget()->layout()->activate();
    QCOMPARE(warning->geometry(), okPlace);
    QVERIFY(ok->parentWidget()->geometry().bottom() < text.top());
    d->sSpeedButton1->click();
    QVERIFY(!d->isVisible());
}

void TestSharedWindows::messageDialogNeverShowsBothPictures()
{
    TfrmDialogMessage d;
    auto *warning = d.findChild<QLabel *>("mtWarning");
    auto *ok = d.findChild<QLabel *>("mtOk");

    d.prepare(QStringLiteral("first"), mtWarning);
    d.show();
    QVERIFY(warning->isVisible() && !ok->isVisible());
    QCOMPARE(d.sPanel1->text(), QStringLiteral("first"));
    QTest::keyClick(&d, Qt::Key_Return);
    QVERIFY(!d.isVisible());

    d.prepare(QStringLiteral("second"), mtOk);
    d.show();
    QVERIFY(!warning->isVisible() && ok->isVisible());
    QCOMPARE(d.sPanel1->text(), QStringLiteral("second"));

    // Even without closing in between, the last caller's picture alone is shown.
    d.prepare(QStringLiteral("third"), mtWarning);
    // The dialog is still open here, so prepare itself has to hide the picture of the previous
    // call and cannot count on closing to do it.
    QVERIFY(warning->isVisible() && !ok->isVisible());
    d.prepare(QStringLiteral("fourth"), mtOk);
    QVERIFY(!warning->isVisible() && ok->isVisible());
    d.close();
}

void TestSharedWindows::messageDialogClosingClears_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("Enter") << "enter";
    // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so each needs its
    // own row.
    QTest::newRow("keypad Enter") << "keypad";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("title bar") << "close";
}

void TestSharedWindows::messageDialogClosingClears()
{
    QFETCH(QString, how);
    TfrmDialogMessage d;
    // One dialog goes through both pictures, so the second round also shows that a cleared dialog
    // can be used again.
    for (TMsgDlgType icon : {mtWarning, mtOk}) {
        d.prepare(QStringLiteral("a message"), icon);
        showActive(&d);
        if (how == "button")
            QTest::mouseClick(d.sSpeedButton1, Qt::LeftButton);
        else if (how == "enter")
            press(&d, Qt::Key_Return);
        else if (how == "keypad")
            press(&d, Qt::Key_Enter);
        else if (how == "esc")
            press(&d, Qt::Key_Escape);
        else
            d.close();
        QVERIFY(!d.isVisible());
        // The text and both pictures must be gone after closing, whichever way it was closed.
        // isVisibleTo is needed because children of a hidden dialog count as invisible anyway.
        QVERIFY(d.sPanel1->text().isEmpty());
        QVERIFY(!d.picture(mtWarning)->isVisibleTo(&d));
        QVERIFY(!d.picture(mtOk)->isVisibleTo(&d));
    }
}

// ---------------------------------------------------------------------------------------

// A message of many lines (an import's summary, a list of missing columns) makes the dialog
// taller so every line shows; the next short message is back to the usual size.
void TestSharedWindows::messageDialogShowsLongMessagesWhole()
{
    TfrmDialogMessage d;
    // One heading and nine numbered lines make ten, too many for the usual height of 190 to 210.
    QStringList lines{QStringLiteral("این ستون ها در ردیف اول برگه Sheet1 پیدا نشد :")};
    for (int i = 1; i <= 9; ++i)
        lines << QStringLiteral("- ستون شماره %1").arg(i);
    d.prepare(lines.join(QLatin1Char('\n')), mtWarning);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY2(d.height() > 210, qPrintable(QString::number(d.height())));
    QCOMPARE(d.width(), 550);
    // The taller dialog is still fixed in size, so both limits have to move along with the height.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    // The whole text fits where it is shown.
    QVERIFY(d.sPanel1->height() >= d.sPanel1->heightForWidth(d.sPanel1->width()));
    const QRect text(d.sPanel1->mapTo(&d, QPoint(0, 0)), d.sPanel1->size());
    const QRect button(d.sSpeedButton1->mapTo(&d, QPoint(0, 0)), d.sSpeedButton1->size());
    QVERIFY(text.bottom() < button.top());
    QVERIFY(d.rect().contains(text));
    d.sSpeedButton1->click();

    d.prepare(QStringLiteral("short"), mtOk);
    // The dialog is not shown again for this: prepare alone must bring the height back.
    QVERIFY(d.height() >= 190 && d.height() <= 210);
}

void TestSharedWindows::deleteDialogLooksLikeTheMessageDialogAndSitsOverItsWindow()
{
    TfrmDialogMessage message;
    TfrmDialogDelete d;
    QCOMPARE(d.width(), message.width());
    QCOMPARE(d.height(), message.height());
    // The coloured strip with the picture above the question.
    auto *strip = d.findChild<QWidget *>(QStringLiteral("pnlStatus"));
    QVERIFY(strip);
    QCOMPARE(strip->styleSheet(), message.findChild<QWidget *>(QStringLiteral("pnlStatus"))->styleSheet());
    QVERIFY(strip->isAncestorOf(d.findChild<QLabel *>(QStringLiteral("imgQuestion"))));
    QVERIFY(d.lblQuestion->alignment() & Qt::AlignHCenter);

    // Over the asking window, wherever it is on the screen.
    QWidget window;
    window.setGeometry(QRect(60, 80, 700, 500));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The asking window is set before show, since the position is checked as soon as the dialog
    // appears. Frame rectangles are compared, so title bars count on both sides.
    d.setAskingWindow(&window);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QPoint offset = d.frameGeometry().center() - window.frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    d.close();
}

void TestSharedWindows::deleteDialogLayout()
{
    TfrmDialogDelete *d = TfrmDialogDelete::instance();
    QCOMPARE(frmDialogDelete, d);
    QCOMPARE(d->lblQuestion->text(), Question);
    QCOMPARE(d->minimumSize(), d->maximumSize());
    // Without a close button the title bar offers no way past the two answers. CustomizeWindowHint
    // is what makes Qt drop its default title bar buttons.
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(d->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QVERIFY(!(d->windowFlags() & Qt::WindowSystemMenuHint));
    QVERIFY(d->windowFlags() & Qt::CustomizeWindowHint);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    const QRect ok(d->btnOk->mapTo(d, QPoint(0, 0)), d->btnOk->size());
    const QRect cancel(d->btnCancel->mapTo(d, QPoint(0, 0)), d->btnCancel->size());
    QVERIFY(ok.left() > cancel.right());        // confirm at the right
    QVERIFY(ok.right() > d->width() - 40);
    QVERIFY(cancel.left() < 40);
    d->close();
}

void TestSharedWindows::deleteDialogOutcome_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<TFormMode>("expected");
    QTest::newRow("Enter") << "enter" << fmDelete;
    // Enter confirms even with the focus on the cancel button, so the dialog and not the focused
    // button decides what the key means.
    QTest::newRow("Enter on cancel button") << "enter-on-cancel" << fmDelete;
    QTest::newRow("confirm button") << "ok" << fmDelete;
    QTest::newRow("Esc") << "esc" << fmCancel;
    QTest::newRow("cancel button") << "cancel" << fmCancel;
    QTest::newRow("closed otherwise") << "close" << fmCancel;
}

void TestSharedWindows::deleteDialogOutcome()
{
    QFETCH(QString, how);
    QFETCH(TFormMode, expected);
    TfrmDialogDelete d;

    // A confirmed showing first: its answer must not reach the next one.
    QCOMPARE(d.lblQuestion->text(), kDeleteQuestion);
    showActive(&d);
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
    QCOMPARE(d.outcome(), fmDelete);
    QVERIFY(!d.isVisible());

    // The outcome is still fmDelete from the first showing. The fmCancel rows are the ones that
    // would catch it carrying over, because the others expect fmDelete anyway.
    showActive(&d);
    if (how == "enter")
        QTest::keyClick(&d, Qt::Key_Return);
    else if (how == "enter-on-cancel") {
        d.btnCancel->setFocus();
        QTest::keyClick(d.btnCancel, Qt::Key_Return);
    } else if (how == "ok")
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
    else if (how == "esc")
        press(&d, Qt::Key_Escape);
    else if (how == "cancel")
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    else
        d.close();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.outcome(), expected);
}

void TestSharedWindows::fileDialogIsNotCutRightToLeft_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open a picture") << false;
    QTest::newRow("save an export") << true;
}

// The picture and logo dialogs (and the export's save dialog) are right to left and large
// enough for everything in them: no button or column cut at the left edge.
void TestSharedWindows::fileDialogIsNotCutRightToLeft()
{
    QFETCH(bool, save);
    TfrmBaseInsert window;
    window.resize(760, 620);
    showActive(&window);
    // Declared after the window, so the dialog is destroyed first and cannot be deleted a second
    // time by a parent widget.
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(window.btnOk, QStringLiteral("انتخاب تصویر"),
                                                       QStringLiteral("JPEG (*.jpg *.jpeg)"), save,
                                                       save ? QStringLiteral("list.xlsx") : QString()));
    QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(dialog->width() >= dialog->minimumSizeHint().width());
    QVERIFY(dialog->height() >= dialog->minimumSizeHint().height());
    const QRect inside = dialog->rect();
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        // Hidden buttons have no meaningful place, and those in another window, such as a popup,
        // are not bound by this dialog's edges.
        if (!button->isVisibleTo(dialog.get()) || button->window() != dialog.get())
            continue;
        const QRect place(button->mapTo(dialog.get(), QPoint(0, 0)), button->size());
        QVERIFY2(inside.contains(place), qPrintable(button->objectName() + QLatin1Char(' ') + button->text()));
    }
    const QRect screen = dialog->screen()->availableGeometry();
    QVERIFY(screen.contains(dialog->frameGeometry().topLeft()));
    dialog->close();
}

void TestSharedWindows::portsFallBackToTheRealDialogs()
{
    // Remembers the port in use before any double exists, so the end of the test can check that
    // exactly this one is back.
    MessagePort *real = &Ports::message();
    QVERIFY(!dynamic_cast<RecordingMessages *>(real));
    {
        RecordingMessages messages;
        // A double takes over the port when it is built and gives back the previous one when it
        // goes. Doubles therefore have to end in reverse order, which the nested blocks ensure.
        QCOMPARE(&Ports::message(), static_cast<MessagePort *>(&messages));
        ShowMessage(QStringLiteral("t"), mtOk);
        QCOMPARE(messages.lastText(), QStringLiteral("t"));
        QCOMPARE(messages.lastIcon(), mtOk);
        {
            RecordingMessages inner;
            QCOMPARE(&Ports::message(), static_cast<MessagePort *>(&inner));
        }
        QCOMPARE(&Ports::message(), static_cast<MessagePort *>(&messages));
    }
    QCOMPARE(&Ports::message(), real);

    DeletePort *realDelete = &Ports::deletion();
    {
        AnsweringDelete answers;
        answers.answer = fmCancel;
        QCOMPARE(Ports::deletion().confirmDelete(kDeleteQuestion), fmCancel);
        QCOMPARE(answers.asked, QStringList{kDeleteQuestion});
    }
    QCOMPARE(&Ports::deletion(), realDelete);
}

// The open dialog starts in the folder it is given; its heads and kinds are Persian and a
// file's change is shown as a solar date.
void TestSharedWindows::fileDialogSpeaksPersian()
{
    QTemporaryDir dir;
    // One folder and one file, so that both kinds of row can be checked.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Doc")));
    QFile log(dir.filePath(QStringLiteral("punches.dat")));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("101,2024-08-04,08:01\n");
    log.close();
    QVERIFY(log.open(QIODevice::ReadOnly));
    // setFileTime needs an open file, and writing afterwards would stamp the present time on it.
    // So the file is written, closed, and opened again only to set the time.
    QVERIFY(log.setFileTime(QDateTime(QDate(2024, 8, 4), QTime(10, 30)), QFileDevice::FileModificationTime));
    log.close();

    TfrmBaseInsert window;
    showActive(&window);
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(&window, QStringLiteral("ورود اطلاعات"),
                                                       QStringLiteral("dat (*.dat)"), false, QString(), dir.path()));
    // The temporary folder may be reached through a symbolic link, so both paths are resolved
    // before they are compared.
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Found by the object name it has in Qt's own file dialog, so this works only while the
    // system's native dialog is not used.
    auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(view);
    QAbstractItemModel *shown = view->model();
    const QStringList heads{"نام", "اندازه", "نوع", "تاریخ تغییر"};
    for (int c = 0; c < heads.size(); ++c)
        QCOMPARE(shown->headerData(c, Qt::Horizontal).toString(), heads[c]);

    QHash<QString, QStringList> rows; // name -> kind, change
    // The file list fills in the background, so the rows are read afresh until both entries are
    // there with the file's date and the folder's kind, for at most 5 seconds. value() gives an
    // empty string for whatever is still missing.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            rows.clear();
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < shown->rowCount(root); ++r)
                rows.insert(shown->index(r, 0, root).data().toString(),
                            {shown->index(r, 2, root).data().toString(), shown->index(r, 3, root).data().toString()});
            return rows.size() == 2 && !rows.value("punches.dat").value(1).isEmpty()
                && rows.value("Doc").value(0) != QString();
        }(),
        5000);
    QCOMPARE(rows.value("Doc").value(0), QStringLiteral("پوشه"));
    QCOMPARE(rows.value("punches.dat").value(0), QStringLiteral("فایل dat"));
    // The solar year 1403 began on 20 March 2024 and its first four months have 31 days each, so
    // month 5 began on 22 July. 4 August is 13 days later, the 14th.
    QCOMPARE(rows.value("punches.dat").value(1), QStringLiteral("1403/05/14 10:30"));
    // The folder was made during this run, so its date is not known beforehand. The leading 14 of
    // the solar year is enough to tell it from a Gregorian date.
    QVERIFY(rows.value("Doc").value(1).startsWith(QStringLiteral("14")));
    dialog->close();
}

// Creates the QApplication that widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestSharedWindows)
#include "tst_sharedwindows.moc"
