// The reference-list window serving its six kinds and the phone book's windows, driven as a
// user drives them, checked in the database, the messages shown and the printed report.
#include "calendar/core/SolarDate.h"
#include "personnel/WindowHelpers.h"
#include "personnel/core/Dic.h"
#include "personnel/core/PersonnelTexts.h"
#include "personnel/core/PhoneBook.h"
#include "personnel/ui/BankInsertWindow.h"
#include "personnel/ui/PhonebookWindows.h"
#include "reports/engine/ui/PreviewPort.h"
#include "support/PortDoubles.h"
#include "support/Typing.h"
#include "support/TestHome.h"
#include "users/core/Session.h"
#include "users/core/Users.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace PersonnelText;
using namespace PersonnelTest;

namespace {

// Inserts a reference entry directly through InsertDic, without the window, and returns the number
// that the tests later use as the row's ID. The kind has to be one that FindDicKind knows, because
// its result is dereferenced unchecked.
int addDic(TDM &dm, int kind, const QString &name)
{
    TDicMaper d;
    d.Parent = QString::number(kind);
    d.Comment = name;
    d.Title = FindDicKind(kind)->title;
    return InsertDic(dm, d);
}

// Reads the field through the grid's own model for as many rows as are shown, so the result
// reflects the active filter and the order on screen, not the table's contents. An empty grid
// gives an empty list.
QStringList shownTexts(TDataGrid *grid, const QString &field)
{
    QStringList texts;
    for (int r = 0; r < shownRows(grid); ++r)
        texts << grid->model()->value(r, field).toString();
    return texts;
}

// Counts the whole table whatever the grids show. The table name is spliced into the SQL because a
// name cannot be bound as a parameter, so pass only literal names here.
int rows(TDM &dm, const QString &table)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// Records each message with the number of phone-book rows at the moment it was shown.
struct MessagesWithRowCount : MessagePort {
    // The object is the active message port from construction to destruction and then puts the
    // previous one back. Nested ports must therefore end in reverse order, which local variables
    // do, and dm has to outlive this object.
    explicit MessagesWithRowCount(TDM &dm) : m_dm(dm) { m_previous = Ports::setMessage(this); }
    ~MessagesWithRowCount() override { Ports::setMessage(m_previous); }
    void showMessage(const QString &text, TMsgDlgType icon) override
    {
        // The count is taken inside the call, while the window code is still waiting. A message
        // shown before the insert would record 0 where one shown after it records 1.
        shown.push_back({text, icon, rows(m_dm, "PhoneBook_tbl")});
    }
    // A plain message carries no icon and takes no count: mtWarning only fills the field, and -1
    // cannot be mistaken for a real number of rows.
    void showPlain(const QString &text) override { shown.push_back({text, mtWarning, -1}); }
    struct Shown { QString text; TMsgDlgType icon; int rowsThen; };
    QVector<Shown> shown;
    // Needs at least one recorded message, since back() on an empty vector is undefined.
    const Shown &last() const { return shown.back(); }

private:
    TDM &m_dm;
    MessagePort *m_previous;
};

} // namespace

class TestReferencePhoneBook : public QObject {
    Q_OBJECT

private slots:
    // The rows are generated from DicKinds(), so a kind added there is tested without touching
    // this file. Each row is named by the kind's number, which is what a failure report shows.
    void referenceWindowShowsOnlyItsKind_data()
    {
        QTest::addColumn<int>("kind");
        for (const TDicKindInfo &kind : DicKinds())
            QTest::newRow(qPrintable(QString::number(kind.parent))) << kind.parent;
    }
    void referenceWindowShowsOnlyItsKind()
    {
        QFETCH(int, kind);
        const TDicKindInfo &info = *FindDicKind(kind);
        // The second kind must differ from the one under test. Banks serve as the other kind
        // everywhere except in the bank row itself, which uses units.
        const int otherKind = kind == dkBank ? dkUnit : dkBank;
        TestHome home;
        TDM &dm = home.dm();
        addDic(dm, kind, QStringLiteral("own 1"));
        // The foreign entry goes in between the two own ones, so a list that ignored the kind
        // would show it in the middle instead of passing by luck. Its ID is kept to prove later
        // that the deletion spared it.
        const int foreign = addDic(dm, otherKind, QStringLiteral("foreign"));
        addDic(dm, kind, QStringLiteral("own 2"));
        RecordingMessages messages;
        AnsweringDelete answer;

        TfrmBankInsert window(dm);
        // The kind is chosen before the window is shown, here and at each later showing; title,
        // label and list are all expected to match it once the window is up.
        window.openKind(kind);
        showActive(&window);
        QCOMPARE(window.FormState, kind);
        QCOMPARE(window.lblTitle->text(), info.title);
        QCOMPARE(window.lblBaseInfo->text(), info.label);
        QCOMPARE(shownTexts(window.dbLeave, "Comment"), (QStringList{"own 1", "own 2"}));

        // An empty name is refused; spaces pass.
        window.btnOk->click();
        QCOMPARE(messages.lastText(), QStringLiteral("لطفا عنوان مورد نظر را وارد کنید"));
        QCOMPARE(messages.lastIcon(), mtWarning);
        // Three rows are the two own entries and the foreign one, so the refused save wrote
        // nothing.
        QCOMPARE(rows(dm, "Dic_tbl"), 3);

        // Save adds an entry of this kind titled with the window's title.
        QTest::keyClick(&window, Qt::Key_F1);
        window.edtBaseInfo->setText(QStringLiteral("جدید"));
        window.edtDesc->setText(QStringLiteral("توضیح"));
        QTest::keyClick(&window, Qt::Key_F2);
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        QCOMPARE(messages.lastIcon(), mtOk);
        QCOMPARE(dm.scalar("SELECT Parent FROM Dic_tbl WHERE Comment = ?", {QStringLiteral("جدید")}).toInt(), kind);
        QCOMPARE(dm.scalar("SELECT Title FROM Dic_tbl WHERE Comment = ?", {QStringLiteral("جدید")}).toString(), info.title);
        // A successful save empties the name box and refreshes the grid by itself: the new row is
        // counted below without the window being opened again.
        QCOMPARE(window.edtBaseInfo->text(), QString());
        QCOMPARE(shownRows(window.dbLeave), 3);

        // A click edits that entry; the title is written again with the window's title.
        dm.exec("UPDATE Dic_tbl SET Title = 'old' WHERE Parent = ?", {kind});
        // The stored titles have just been set to 'old' behind the window's back. Without that,
        // the title check after the edit could not tell a rewritten title from one left alone.
        clickRow(window.dbLeave, 0);
        QCOMPARE(window.FormMode, fmEdit);
        QCOMPARE(window.edtBaseInfo->text(), QStringLiteral("own 1"));
        window.edtBaseInfo->setText(QStringLiteral("own 1 renamed"));
        window.btnOk->click();
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعات با موفقیت ویرایش شد"));
        // Saving an edit returns the window to adding, so the next save inserts a row and does not
        // overwrite the one just edited.
        QCOMPARE(window.FormMode, fmNew);
        QCOMPARE(dm.scalar("SELECT Title FROM Dic_tbl WHERE Comment = 'own 1 renamed'").toString(), info.title);
        // Two own entries, the foreign one and the one added above make four; a fifth row would
        // mean that the edit had inserted a copy.
        QCOMPARE(rows(dm, "Dic_tbl"), 4);

        // Delete asks for reference lists and removes only the current entry of this kind.
        clickRow(window.dbLeave, 0);
        window.btnDelete->click();
        QCOMPARE(answer.asked, QStringList{kDeleteQuestion});
        QCOMPARE(rows(dm, "Dic_tbl"), 3);
        // The total alone would not show which row went, so the foreign entry is looked up by its
        // ID.
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM Dic_tbl WHERE ID = ?", {foreign}).toInt(), 1);
        QCOMPARE(window.edtBaseInfo->text(), QString());
        QCOMPARE(window.FormMode, fmNew);

        // Shown for the other kind, it lists only that kind.
        window.close();
        // The same window object is reused for another kind, so anything left over from the first
        // showing would surface in the list or the title.
        window.openKind(otherKind);
        showActive(&window);
        QCOMPARE(shownTexts(window.dbLeave, "Comment"), QStringList{"foreign"});
        QCOMPARE(window.lblTitle->text(), FindDicKind(otherKind)->title);
    }

    // The banks' search does not follow the window to the insurers, nor to its next showing.
    void eachShowingStartsWithAnEmptySearch()
    {
        TestHome home;
        TDM &dm = home.dm();
        addDic(dm, dkBank, QStringLiteral("ملت"));
        addDic(dm, dkBank, QStringLiteral("ملی"));
        addDic(dm, dkInsurance, QStringLiteral("دی"));
        addDic(dm, dkInsurance, QStringLiteral("آسیا"));
        TfrmBankInsert window(dm);
        window.openKind(dkBank);
        showActive(&window);
        // The search leaves one bank of two. If it survived the change of kind, neither insurer
        // would match it and the list would come up empty.
        window.dbLeave->searchBox()->setText(QStringLiteral("ملت"));
        QCOMPARE(shownRows(window.dbLeave), 1);
        // Escape hides the window but does not destroy it, which is why the search text could
        // carry over into the next showing.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());

        window.openKind(dkInsurance);
        showActive(&window);
        QVERIFY(window.dbLeave->searchBox()->text().isEmpty());
        QCOMPARE(shownTexts(window.dbLeave, "Comment"), (QStringList{"دی", "آسیا"}));
    }

    void emptyKindAcceptsTheFirstEntry()
    {
        TestHome home;
        TDM &dm = home.dm();
        RecordingMessages messages;
        AnsweringDelete answer;
        TfrmBankInsert window(dm);
        window.openKind(dkEducation);
        showActive(&window);
        QCOMPARE(shownRows(window.dbLeave), 0);
        // With no row to act on, the button must stop before the question is asked, so the
        // recorder stays empty.
        window.btnDelete->click();
        QVERIFY(answer.asked.isEmpty());
        window.edtBaseInfo->setText(QStringLiteral("دیپلم"));
        window.btnOk->click();
        // The box has to be filled again because the first save emptied it; a second click alone
        // would only meet the refusal of an empty name.
        window.edtBaseInfo->setText(QStringLiteral("دیپلم"));
        window.btnOk->click();
        // The same name twice gives two rows.
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM Dic_tbl WHERE Parent = 4").toInt(), 2);
    }

    void referenceRightsFollowTheKind()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int admin = CreateAdministrator(dm, "admin", "Admin", "pw");
        // Advanced access for supplementary insurers (9): only saving allowed.
        dm.exec("UPDATE UserAccess SET AccessType = 1, AccessNew = 0, AccessInsert = 1, AccessDelete = 0 "
                "WHERE UsersID = ? AND FormID = 9", {admin});
        // The user is set before the window is created, so the access row changed above already
        // applies when the window works out its buttons.
        SetLoggedInUserID(admin);
        TfrmBankInsert window(dm);
        window.openKind(dkInsurance);
        showActive(&window);
        // Each right governs the button and its matching action together: AccessNew = 0 turns off
        // btnInsert and New, AccessDelete = 0 turns off btnDelete and del, and AccessInsert = 1
        // leaves btnOk on.
        QVERIFY(!window.btnInsert->isEnabled());
        QVERIFY(!window.New->isEnabled());
        QVERIFY(window.btnOk->isEnabled());
        QVERIFY(!window.btnDelete->isEnabled());
        QVERIFY(!window.del->isEnabled());
        // The bank kind (8) is not affected.
        window.close();
        // Reopening the same window for banks shows that rights are worked out again for the new
        // kind: the buttons disabled a moment ago have to come back.
        window.openKind(dkBank);
        showActive(&window);
        QVERIFY(window.btnInsert->isEnabled());
        QVERIFY(window.btnDelete->isEnabled());
        QVERIFY(window.del->isEnabled());
        // The logged-in user outlives the test's local objects, so it is reset here to keep these
        // restricted rights out of the tests that follow.
        SetLoggedInUserID(0);
    }

    void phoneBookPrintRight()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int user = CreateAdministrator(dm, "admin", "Admin", "pw");
        dm.exec("UPDATE UserAccess SET AccessType = 1, AccessNew = 1, AccessInsert = 1, AccessDelete = 1, "
                "AccessPrint = 0 WHERE UsersID = ? AND FormID = 34", {user});
        SetLoggedInUserID(user);
        // One contact is listed so that the missing right, and not an empty phone book, is what
        // stops the printing.
        InsertPhoneBook(dm, {"A", "", "1", "", "", "", "", ""});
        rpt::RecordingPreview preview;
        TfrmPhonebook list(dm);
        showActive(&list);
        // In this window btnOk is the print button, so it is disabled along with the Print action
        // while adding stays available.
        QVERIFY(!list.btnOk->isEnabled());
        QVERIFY(!list.Print->isEnabled());
        QVERIFY(list.btnInsert->isEnabled());
        // The shortcut is tried as well, because a disabled button alone would not prove that the
        // keyboard route is closed.
        QTest::keyClick(&list, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(preview.count(), 0);
        SetLoggedInUserID(0);
    }

    void phoneBookSearchAsYouType()
    {
        TestHome home;
        TDM &dm = home.dm();
        InsertPhoneBook(dm, {"Mina Ahmadi", "", "021-555", "0912-000", "", "", "", ""});
        InsertPhoneBook(dm, {"Amina", "", "8812", "", "", "", "", ""});
        InsertPhoneBook(dm, {"Office", "", "777", "0935", "", "", "", ""});
        TfrmPhonebook list(dm);
        showActive(&list);
        QCOMPARE(shownRows(list.dbMiss), 3);

        // The telephone box looks in both number columns: "12" is found in Mina's mobile 0912-000
        // and in Amina's telephone 8812, but in neither 777 nor 0935.
        QTest::keyClicks(list.edtSearchTell, "12");
        QCOMPARE(shownTexts(list.dbMiss, "Title"), (QStringList{"Mina Ahmadi", "Amina"}));
        // The list is reloaded while the user types. The caret must stay behind the second
        // character, or the next key would land in the wrong place.
        QCOMPARE(list.edtSearchTell->cursorPosition(), 2);
        // Two backspaces empty the box, and an empty search lists everybody again.
        QTest::keyClick(list.edtSearchTell, Qt::Key_Backspace);
        QTest::keyClick(list.edtSearchTell, Qt::Key_Backspace);
        QCOMPARE(shownRows(list.dbMiss), 3);

        // The name box replaces the list on its own; the telephone box is not taken into account.
        QTest::keyClicks(list.edtSearchTell, "777");
        // Only Office has 777 and only the other two contain "min", so combining both boxes would
        // list nobody. The match also ignores case and position, as Mina and Amina show.
        QTest::keyClicks(list.edtSearchName, "min");
        QCOMPARE(shownTexts(list.dbMiss, "Title"), (QStringList{"Mina Ahmadi", "Amina"}));
    }

    // A search typed into the grid's box while an entry is loaded: the boxes follow the row
    // left current, and the save lands on the entry the boxes show.
    void referenceSaveAfterSearchEditsTheShownEntry()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int first = addDic(dm, dkBank, QStringLiteral("ملت"));
        const int second = addDic(dm, dkBank, QStringLiteral("صادرات"));
        RecordingMessages messages;
        TfrmBankInsert window(dm);
        window.openKind(dkBank);
        showActive(&window);
        clickRow(window.dbLeave, 0);
        QCOMPARE(window.edtBaseInfo->text(), QStringLiteral("ملت"));

        // The search hides the entry that the click loaded, and the second entry becomes the
        // current row. From here on, a save that still used the clicked row's ID would hit the
        // wrong record.
        typeText(window.dbLeave->searchBox(), QStringLiteral("صادرات"));
        QCOMPARE(shownRows(window.dbLeave), 1);
        QCOMPARE(window.edtBaseInfo->text(), QStringLiteral("صادرات"));
        window.edtDesc->setText(QStringLiteral("شعبه مرکزی"));
        QTest::keyClick(&window, Qt::Key_F2);

        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعات با موفقیت ویرایش شد"));
        // Both rows are checked in both columns: the first must keep its name and its empty
        // description, and only the second may receive the new text.
        QCOMPARE(dm.scalar("SELECT Comment FROM Dic_tbl WHERE ID = ?", {first}).toString(), QStringLiteral("ملت"));
        QCOMPARE(dm.scalar("SELECT Desc FROM Dic_tbl WHERE ID = ?", {first}).toString(), QString());
        QCOMPARE(dm.scalar("SELECT Comment FROM Dic_tbl WHERE ID = ?", {second}).toString(), QStringLiteral("صادرات"));
        QCOMPARE(dm.scalar("SELECT Desc FROM Dic_tbl WHERE ID = ?", {second}).toString(), QStringLiteral("شعبه مرکزی"));
    }

    // The phone book's two search boxes compare through the folding rule: a Persian keyboard's
    // digits find Latin ones, Arabic yeh and kaf find Persian ones, and back.
    void phoneBookSearchFolds_data()
    {
        // Holds the object name of the search box, which the test resolves with findChild, so it
        // has to match the name set on the widget.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // The typed digits fold to 1212, which is part of the stored 021-1212.
        QTest::newRow("Persian digits") << "edtSearchTell" << QStringLiteral("۱۲۱۲") << QStringList{"Latin"};
        QTest::newRow("Arabic-Indic digits") << "edtSearchTell" << QStringLiteral("٣٤") << QStringList{"كاظمي"};
        // Here the stored side needs folding: Latin 34 has to be found in a number saved as
        // Persian ۳۴۵. The row above writes the same two digits in Arabic-Indic form.
        QTest::newRow("Latin digits find Persian") << "edtSearchTell" << QStringLiteral("34") << QStringList{"كاظمي"};
        // The contact is stored with Arabic kaf and yeh and typed with the Persian letters, which
        // look alike but are different characters.
        QTest::newRow("Persian yeh and kaf") << "edtSearchName" << QStringLiteral("کاظمی") << QStringList{"كاظمي"};
        // The stored name has a zero-width non-joiner before its last two letters and the typed
        // one has none, so the match works only if that character is ignored.
        QTest::newRow("zero-width non-joiner") << "edtSearchName" << QStringLiteral("میرزایی") << QStringList{"میرزا\u200cیی"};
    }

    void phoneBookSearchFolds()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestHome home;
        TDM &dm = home.dm();
        InsertPhoneBook(dm, {"Latin", "", "021-1212", "", "", "", "", ""});
        InsertPhoneBook(dm, {QStringLiteral("كاظمي"), "", QStringLiteral("۳۴۵"), "", "", "", "", ""});
        InsertPhoneBook(dm, {QStringLiteral("میرزا\u200cیی"), "", "999", "", "", "", "", ""});
        TfrmPhonebook list(dm);
        showActive(&list);
        // The text goes in through typeText, as from a keyboard, so the list's search-as-you-type
        // handling runs and no reload is requested here.
        typeText(list.findChild<QLineEdit *>(box), typed);
        QCOMPARE(shownTexts(list.dbMiss, "Title"), found);
    }

    void phoneBookEntry()
    {
        TestHome home;
        TDM &dm = home.dm();
        MessagesWithRowCount messages(dm);
        AnsweringDelete answer;
        TfrmPhonebook list(dm);
        // Opening the entry window has to return at once, because the test goes on to fill and
        // click it from the same thread.
        list.showWindow = showPlain;
        showActive(&list);
        // The list uses this one entry window for both adding and editing, so the pointer serves
        // for the whole test and the window's mode has to be right each time.
        TfrmPhoneBookInsert *entry = list.frmPhoneBookInsert;

        QTest::keyClick(&list, Qt::Key_F1);
        QVERIFY(entry->isVisible());
        // No telephone: refused, the focus to the telephone box.
        entry->edtTitle->setText(QStringLiteral("رضا"));
        entry->btnOk->click();
        QCOMPARE(messages.last().text, QStringLiteral("لطفا تلفن مورد نظر را وارد کنید"));
        QCOMPARE(messages.last().icon, mtWarning);
        // The refusal leads the user to the box that needs filling, and the row count below
        // confirms that nothing was written.
        QCOMPARE(entry->focusWidget(), entry->edtTell);
        QCOMPARE(rows(dm, "PhoneBook_tbl"), 0);

        // The success message comes after the row is written.
        entry->edtTell->setText("021-1234");
        entry->edtEmail->setText("r@example.com");
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(messages.last().text, QStringLiteral("اطلاعات مورد نظر با موفقیت ثبت شد"));
        QCOMPARE(messages.last().icon, mtOk);
        // One row already existed when the message appeared, so success was reported after the
        // insert and not ahead of it.
        QCOMPARE(messages.last().rowsThen, 1);
        // The window stays open, empty, for the next contact.
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->edtTitle->text(), QString());
        QCOMPARE(entry->edtTell->text(), QString());
        entry->edtTitle->setText("Second");
        entry->edtTell->setText("999");
        // The second contact is saved without pressing F1 again, which proves that the window was
        // still ready to add.
        entry->btnOk->click();
        QCOMPARE(messages.last().rowsThen, 2);
        QCOMPARE(rows(dm, "PhoneBook_tbl"), 2);
        QCOMPARE(dm.scalar("SELECT Email FROM PhoneBook_tbl WHERE Tell = '021-1234'").toString(),
                 QStringLiteral("r@example.com"));
        entry->close();
        list.OpenList();
        QCOMPARE(shownRows(list.dbMiss), 2);

        // Edit: the current row's values in the boxes; saved in place, then the window adds.
        list.dbMiss->selectRecNo(2);
        // selectRecNo counts from one, unlike the model rows read in shownTexts, so record 2 is
        // the contact named Second.
        list.btnEdit->click();
        QCOMPARE(entry->FormMode, fmEdit);
        QCOMPARE(entry->edtTitle->text(), QStringLiteral("Second"));
        entry->edtMobile->setText("0912");
        entry->btnOk->click();
        QCOMPARE(messages.last().text, QStringLiteral("اطلاعات مورد نظر با موفقیت تغییر داده شد"));
        // Still two rows: the edit changed the existing contact and did not add another.
        QCOMPARE(rows(dm, "PhoneBook_tbl"), 2);
        QCOMPARE(dm.scalar("SELECT Mobile FROM PhoneBook_tbl WHERE Title = 'Second'").toString(), "0912");
        QCOMPARE(entry->FormMode, fmNew);
        QCOMPARE(entry->edtTitle->text(), QString());
        entry->close();

        // Delete asks for the phone book and removes the current contact.
        list.OpenList();
        list.dbMiss->selectRecNo(1);
        // The reply is set before the click because the question is asked and answered while the
        // click is being handled.
        answer.answer = fmDelete;
        list.btnDelete->click();
        QCOMPARE(answer.asked, QStringList{kDeleteQuestion});
        QCOMPARE(rows(dm, "PhoneBook_tbl"), 1);
        // The query needs no condition: one row is left, and its title shows that the first
        // contact was the one removed.
        QCOMPARE(dm.scalar("SELECT Title FROM PhoneBook_tbl").toString(), "Second");
    }

    void phoneBookPrint()
    {
        TestHome home;
        TDM &dm = home.dm();
        RecordingMessages messages;
        rpt::RecordingPreview preview;
        TfrmPhonebook list(dm);
        showActive(&list);

        // Nothing listed: the message and no preview.
        QTest::keyClick(&list, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعاتی برای چاپ وجود ندارد"));
        QCOMPARE(messages.lastIcon(), mtWarning);
        QCOMPARE(preview.count(), 0);

        // The company's name and logo come from the settings.
        QImage logo(60, 60, QImage::Format_RGB32);
        // The picture's content does not matter; it only has to be a real image that survives
        // encoding and decoding.
        logo.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        // The buffer must be open for writing before save() can put the encoded bytes into jpeg.
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "JPEG");
        dm.exec("UPDATE Setting SET CompanyName = ?, Logo = ?", {QStringLiteral("شرکت نمونه"), jpeg});
        InsertPhoneBook(dm, {QStringLiteral("مینا احمدی"), QStringLiteral("آلفا"), "021-555", "0912-000", "", "", "",
                             "m@example.com"});
        InsertPhoneBook(dm, {QStringLiteral("رضا نوری"), "", "8812", "", "", "", "", ""});
        // The contacts were inserted straight into the database while the window was already open,
        // so its list has to be reloaded before printing.
        list.OpenList();
        list.btnOk->click();
        QCOMPARE(preview.count(), 1);
        const rpt::PreparedReport &pages = preview.shown.first();
        QCOMPARE(pages.pageCount(), 1);
        // A list: a letter-size page.
        QCOMPARE(pages.pages.first().widthMm, 215.9);
        QCOMPARE(pages.pages.first().heightMm, 279.4);
        // All texts of the single page are joined so that each expected piece can be looked for
        // without depending on its position.
        const QString text = pages.texts(0).join('\n');
        for (const QString &expected : {QStringLiteral("شرکت نمونه"), PhoneReportTitle, QStringLiteral("تاريخ چاپ :"),
                                        QStringLiteral("ساعت چاپ :"), QStringLiteral("شماره صفحه :"),
                                        PhoneReportRowCaption, QStringLiteral("مینا احمدی"), QStringLiteral("رضا نوری"),
                                        QStringLiteral("0912-000"), QStringLiteral("آلفا"), QStringLiteral("m@example.com")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // The captions come from the report's own column table, so a column added there is checked
        // here as well.
        for (const auto &[field, caption] : PhoneReportColumns)
            QVERIFY2(text.contains(caption), qPrintable(caption));
        // The print date is today's solar date.
        QCOMPARE(preview.reports.first().field(QStringLiteral("MemoDate")), Date_CurrentDate(dbSolar));
        bool logoPrinted = false;
        // One picture item with an actual image is enough. An empty frame does not count, so a
        // logo that failed to decode would be noticed.
        for (const rpt::PageItem &item : pages.pages.first().items)
            logoPrinted |= item.type == rpt::PageItem::Picture && !item.image.isNull();
        QVERIFY(logoPrinted);

        // Printing prints what is listed: a search that finds nobody prints nothing.
        QTest::keyClicks(list.edtSearchName, "zzz");
        // Two contacts are still in the database, but the search has emptied the list. The preview
        // count staying at 1 shows that the report follows the list and not the table.
        list.btnOk->click();
        QCOMPARE(preview.count(), 1);
        QCOMPARE(messages.lastText(), QStringLiteral("اطلاعاتی برای چاپ وجود ندارد"));
    }
};

QTEST_MAIN(TestReferencePhoneBook)
#include "tst_referencephonebook.moc"
