// The person drop-downs: code and both names on every item, and a search typed into the box
// that finds code, first or last name through the folding rule.
#include "app/core/DataModule.h"
#include "app/ui/PersonCombo.h"
#include "app/ui/UGeneral.h"
#include "personnel/core/People.h"
#include "support/TestHome.h"
#include "support/Typing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Five people, two of one surname and one first name written with Arabic yeh and kaf.
void addPeople(TDM &dm)
{
    // Code 103 goes in before 101 and 102, so the ascending lists the tests expect cannot simply
    // be the order of insertion. Codes 101 and 103 share the surname, and 210 keeps its Arabic
    // letters in the table.
    const struct {
        int code;
        const char *name;
        const char *lastName;
    } people[] = {
        {103, "زهرا", "محمدی"}, {101, "علی", "محمدی"}, {102, "رضا", "احمدی"},
        {210, "كيوان", "کریمی"}, {305, "مریم", "رضایی"},
    };
    for (const auto &p : people)
        dm.exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName) VALUES (?, ?, ?)"),
                {p.code, QString::fromUtf8(p.name), QString::fromUtf8(p.lastName)});
}

QStringList items(const QComboBox &box)
{
    // Rows come back in the order of the full list, whatever the completer is filtering at the
    // moment.
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

// The codes the completion list offers for what is in the box now.
QList<int> offered(const QComboBox &box)
{
    QList<int> codes;
    // completionModel() is the filtered view of the completer, not its source model, so the rows
    // are just the current matches, in list order. Each row carries its person's code under
    // Qt::UserRole.
    QAbstractItemModel *m = box.completer()->completionModel();
    for (int r = 0; r < m->rowCount(); ++r)
        codes << m->index(r, 0).data(Qt::UserRole).toInt();
    return codes;
}

// Member order matters: the window has to exist before the two children are built on it. On the
// way out the window deletes both children, and the database home goes last.
struct Fixture {
    TestHome home;
    QWidget window;
    QComboBox *box = new QComboBox(&window);
    QLineEdit *other = new QLineEdit(&window);
    Fixture()
    {
        addPeople(home.dm());
        window.setLayoutDirection(Qt::RightToLeft);
        // There is no layout, so the second field is moved below the box by hand. It exists to
        // take the focus away from the box.
        other->move(0, 40);
        FillPersonComboBox(box, ListPeople(home.dm()));
        window.show();
        window.activateWindow();
        // Focus changes need an active window. A failure here only warns, and the test then goes
        // on to its own checks.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the test window did not become active");
    }
};

} // namespace

class TestPersonCombo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void itemsNameCodeAndBothNames();
    void typingOffersEveryFieldFolded_data();
    void typingOffersEveryFieldFolded();
    void leavingTheBox_data();
    void leavingTheBox();
    void choosingFromTheList();
};

void TestPersonCombo::itemsNameCodeAndBothNames()
{
    Fixture f;
    // Names appear as stored: 210 still shows the Arabic yeh and kaf, because folding serves the
    // search and does not rewrite the item text.
    QCOMPARE(items(*f.box), (QStringList{"101 - علی محمدی", "102 - رضا احمدی", "103 - زهرا محمدی",
                                         "210 - كيوان کریمی", "305 - مریم رضایی"}));
    // A plain QComboBox picks its first item when it is filled from empty, so the fill has to end
    // with no choice and an empty edit field.
    QCOMPARE(f.box->currentIndex(), -1);
    QVERIFY(f.box->currentText().isEmpty());
    QVERIFY(f.box->isEditable());

    // The key is the code, as the windows read it; prints name the person without the code.
    SetComboKey(f.box, 103);
    QCOMPARE(ComboKey(f.box), 103);
    QCOMPARE(f.box->currentText(), QStringLiteral("103 - زهرا محمدی"));
    QCOMPARE(ComboPersonName(f.box), QStringLiteral("زهرا محمدی"));
    // Key 0 means nobody, and the name for printing is then empty.
    SetComboKey(f.box, 0);
    QCOMPARE(ComboPersonName(f.box), QString());

    // A second fill (a window shown again) keeps one searching list and takes new people.
    QCompleter *searching = f.box->completer();
    // An empty first name must not leave an extra space: the item reads code, dash, surname.
    f.home.dm().exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName) VALUES (400, '', 'تنها')");
    FillPersonComboBox(f.box, ListPeople(f.home.dm()));
    QCOMPARE(f.box->count(), 6);
    QCOMPARE(f.box->itemText(5), QStringLiteral("400 - تنها"));
    // Compares pointers: the second fill must leave the same completer in place.
    QCOMPARE(f.box->completer(), searching);
    // With both names empty the dash goes too, leaving the bare code.
    QCOMPARE(PersonChoiceText(7, QString(), QString()), QStringLiteral("7"));
}

void TestPersonCombo::typingOffersEveryFieldFolded_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("codes");
    // Codes are listed in the order the completer offers them, so 101 has to come before 103.
    QTest::newRow("surname shared by two") << "محمدی" << QList<int>{101, 103};
    QTest::newRow("first name") << "رضا" << QList<int>{102, 305}; // and the surname رضایی
    // The search text runs across the space between the names; 103 has the same surname but drops
    // out on the first name.
    QTest::newRow("first and last") << "علی محم" << QList<int>{101};
    QTest::newRow("code, Latin digits") << "21" << QList<int>{210};
    QTest::newRow("code, Persian digits") << "۳۰۵" << QList<int>{305};
    QTest::newRow("Arabic yeh typed, Persian stored") << "علي" << QList<int>{101};
    QTest::newRow("Persian kaf and yeh typed, Arabic stored") << "کیوان" << QList<int>{210};
    QTest::newRow("nobody") << "ژاله" << QList<int>{};
}

void TestPersonCombo::typingOffersEveryFieldFolded()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, codes);
    Fixture f;
    f.box->setFocus();
    // The text has to arrive as user edits, since QCompleter does not open its list for text
    // placed with setText().
    typeText(f.box->lineEdit(), typed);
    QCOMPARE(offered(*f.box), codes);
    // No match must also mean no open list, not an empty one.
    QCOMPARE(f.box->completer()->popup()->isVisible(), !codes.isEmpty());
}

void TestPersonCombo::leavingTheBox_data()
{
    QTest::addColumn<int>("before");  // code chosen before typing, 0 for none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("after");   // code chosen afterwards
    QTest::addColumn<bool>("activated");
    // Only 103 matches this first name, so leaving the box is enough to choose her.
    QTest::newRow("names one person") << 0 << "زهرا" << 103 << true;
    QTest::newRow("code names one person") << 101 << "۱۰۲" << 102 << true;
    // The text matches 101 and 103 but not the present 102, so it settles nothing and 102 stays.
    QTest::newRow("names two: the choice stays") << 102 << "محمدی" << 102 << false;
    QTest::newRow("names nobody: the choice stays") << 305 << "ژاله" << 305 << false;
    QTest::newRow("names nobody, none chosen") << 0 << "ژاله" << 0 << false;
}

void TestPersonCombo::leavingTheBox()
{
    QFETCH(int, before);
    QFETCH(QString, typed);
    QFETCH(int, after);
    QFETCH(bool, activated);
    Fixture f;
    SetComboKey(f.box, before);
    // The spy starts after the first choice is set, so it counts only what typing and leaving
    // cause.
    QSignalSpy spy(f.box, &QComboBox::activated);
    f.box->setFocus();
    // Typing has to replace the shown person; otherwise the new text would be added to "102 - ..."
    // and match nothing.
    f.box->lineEdit()->selectAll();
    typeText(f.box->lineEdit(), typed);
    // The list is closed without a pick, so the outcome rests on leaving the box alone.
    f.box->completer()->popup()->hide();
    f.other->setFocus();
    QTRY_VERIFY(f.other->hasFocus());

    QCOMPARE(ComboKeyOrZero(f.box), after);
    // A choice made by leaving is announced like a pick by the user; a kept choice is not
    // announced.
    QCOMPARE(spy.count(), activated ? 1 : 0);
    // The box shows the person it carries, never the text left typed.
    QCOMPARE(f.box->currentText(), after ? f.box->itemText(f.box->currentIndex()) : QString());
}

void TestPersonCombo::choosingFromTheList()
{
    Fixture f;
    QSignalSpy spy(f.box, &QComboBox::activated);
    f.box->setFocus();
    typeText(f.box->lineEdit(), QStringLiteral("محمدی"));
    QAbstractItemView *list = f.box->completer()->popup();
    QTRY_VERIFY(list->isVisible());
    // The list holds 101 and 103, so the first Down marks 101 and the second 103, which Return
    // then takes.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(ComboKey(f.box), 103);
    QCOMPARE(f.box->currentText(), QStringLiteral("103 - زهرا محمدی"));
    QVERIFY(spy.count() >= 1);
    // The signal must carry the row in the full list: 103 is row 1 among the matches but row 2 in
    // the box.
    QCOMPARE(spy.last().at(0).toInt(), f.box->currentIndex());
}

QTEST_MAIN(TestPersonCombo)
#include "tst_personcombo.moc"
