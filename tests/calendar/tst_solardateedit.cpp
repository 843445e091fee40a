// The date field: masked edit, the button that opens its solar calendar under it, one open
// calendar per window, picking a day by double-click or keyboard, and month navigation.
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"

#include "app/ui/BaseWindows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What an empty date field reads.
const QString kEmptyDate = QStringLiteral("    /  /  ");

// A right-to-left window with two date fields stacked and room below them for a calendar.
struct Window {
    // The window is held by value and the fields are its children once the layout takes them, so
    // they go with it; `from` and `to` are plain pointers that must not be deleted or used after
    // the struct is gone.
    QWidget widget;
    SolarDateEdit *from = nullptr;
    SolarDateEdit *to = nullptr;

    Window()
    {
        // Children that set no direction of their own inherit this one, which is why the tests can
        // line a calendar up with a field's right edge.
        widget.setLayoutDirection(Qt::RightToLeft);
        widget.resize(480, 420);
        auto *layout = new QVBoxLayout(&widget);
        // Created without a parent: addWidget() below hands the field to `widget`, because the
        // layout is already installed there.
        from = new SolarDateEdit;
        // The name goes on the inner line edit, not on the field, since a search for a QLineEdit
        // by control name has to find it.
        from->lineEdit()->setObjectName(QStringLiteral("edtFromDate"));
        to = new SolarDateEdit;
        to->lineEdit()->setObjectName(QStringLiteral("edtToDate"));
        layout->addWidget(from);
        layout->addWidget(to);
        // The stretch takes all spare height, so both fields stay at the top and the calendar has
        // space beneath them.
        layout->addStretch(1);
        widget.show();
    }
};

} // namespace

// Holds no data members: a test that needs a window or calendar builds its own on the stack, so
// the tests don't depend on the order in which they run.
class TestSolarDateEdit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyFieldReadsBlanks();
    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once
    // per row, so the two names must change together.
    void typing_data();
    void typing();
    void buttonOpensCalendarUnderTheField();
    void calendarStartsOnTheFieldsDate_data();
    void calendarStartsOnTheFieldsDate();
    void oneOpenCalendarPerWindow();
    void doubleClickPicksDay();
    void keyboardMovesAndPicks();
    void escapeClosesWithoutWriting();
    void navigationButtons();
    void weeksStartOnSaturdayRightToLeft();
    void todayIsFramed();
    void persianDigits();
    void escapeClosesTheCalendarNotTheWindow();
    void clickElsewhereClosesTheCalendar();
    void monthAndYearChoosers();
    void calendarLeavesTheButtonBarInView();
    void weekdayHeadsArePersian();
};

void TestSolarDateEdit::emptyFieldReadsBlanks()
{
    Window w;
    QCOMPARE(w.from->text(), kEmptyDate);
    QCOMPARE(w.from->dateText(), kEmptyDate);
    // Four year places, a slash, two month places, a slash and two day places: 4 + 1 + 2 + 1 + 2 =
    // 10, filled or not.
    QCOMPARE(w.from->text().size(), 10);
    // QLineEdit::text() drops the blanks and keeps only the slashes.
    QCOMPARE(w.from->lineEdit()->text(), QStringLiteral("//"));
    QVERIFY(!w.from->isCalendarVisible());

    w.from->setText(QStringLiteral("1399/07/05"));
    QCOMPARE(w.from->text(), QStringLiteral("1399/07/05"));
    // Clearing must lead back to the blank mask, not to an empty string, so code comparing with
    // the blank text works for new and cleared fields alike.
    w.from->clear();
    QCOMPARE(w.from->text(), kEmptyDate);

    // Window code finds the edit by its control name and gets back to the field.
    auto *edit = w.widget.findChild<QLineEdit *>(QStringLiteral("edtToDate"));
    QCOMPARE(SolarDateEdit::fromLineEdit(edit), w.to);
}

void TestSolarDateEdit::typing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    QTest::newRow("digits only") << "13990705" << "1399/07/05";
    // The typed slashes add nothing to the text: the result is the same as for the eight digits
    // alone.
    QTest::newRow("with slashes") << "1399/07/05" << "1399/07/05";
    // Unfilled places stay as blanks, so the text keeps its ten characters and the month still
    // begins at index 5.
    QTest::newRow("year only") << "1402" << "1402/  /  ";
    // Refused letters use up no place: after "ab" the 1 and 2 land in the first two year places.
    QTest::newRow("letters refused") << "ab12" << "12  /  /  ";
    // The first eight digits fill 4 + 2 + 2 places; the trailing "12" finds none left and is
    // dropped.
    QTest::newRow("too many digits") << "1399070512" << "1399/07/05";
}

void TestSolarDateEdit::typing()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);

    Window w;
    // Attached after the window is built, so signals sent during construction are not counted.
    QSignalSpy changed(w.from, &SolarDateEdit::textChanged);
    QLineEdit *edit = w.from->lineEdit();
    edit->setFocus();
    // In a masked edit typing goes in at the cursor, so it is put at the first year place instead
    // of wherever focusing left it.
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, keys);
    QCOMPARE(w.from->text(), text);
    QVERIFY(!changed.isEmpty());
    // Typing may signal once per key, with half-finished texts along the way; just the last one
    // has to match the finished text.
    QCOMPARE(changed.last().at(0).toString(), text);
}

void TestSolarDateEdit::buttonOpensCalendarUnderTheField()
{
    Window w;
    // Positions are compared below, so wait until the window is really on screen and its layout
    // has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&w.widget));
    QTest::mouseClick(w.from->button(), Qt::LeftButton);

    SolarCalendarWidget *calendar = w.from->calendar();
    QVERIFY(w.from->isCalendarVisible());
    // A child widget is clipped to its parent. Hanging the calendar on the window instead of the
    // field lets it extend below the field.
    QCOMPARE(calendar->parentWidget(), &w.widget);
    QVERIFY(!calendar->isWindow());
    // Under the field, its right edge on the field's right edge (right to left).
    const QRect field(w.from->mapTo(&w.widget, QPoint(0, 0)), w.from->size());
    // QRect::bottom() is the last row inside the rectangle, so + 1 is the first row below it. A
    // field with top 10 and height 24 has bottom 33, and the calendar starts at 34.
    QCOMPARE(calendar->geometry().top(), field.bottom() + 1);
    QCOMPARE(calendar->geometry().right(), field.right());
    QVERIFY(w.widget.rect().contains(calendar->geometry()));
    // Pressing again closes it, and once more opens it.
    QTest::mouseClick(w.from->button(), Qt::LeftButton);
    QVERIFY(!w.from->isCalendarVisible());
    QTest::mouseClick(w.from->button(), Qt::LeftButton);
    QVERIFY(w.from->isCalendarVisible());
}

void TestSolarDateEdit::calendarStartsOnTheFieldsDate_data()
{
    QTest::addColumn<QString>("fieldText");
    // True where the field's text is no usable date, so that the calendar must fall back to today.
    QTest::addColumn<bool>("onToday");

    QTest::newRow("a date") << "1399/07/05" << false;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("half typed") << "1399/07" << true;
    // 1400 is not a leap year, so its twelfth month ends on day 29. The text is well formed and
    // only a check against the calendar itself rejects it.
    QTest::newRow("no such day") << "1400/12/30" << true;
    QTest::newRow("beyond the range") << "3001/01/01" << true;
}

void TestSolarDateEdit::calendarStartsOnTheFieldsDate()
{
    QFETCH(QString, fieldText);
    QFETCH(bool, onToday);

    Window w;
    // A fixed today keeps the expected values independent of the clock. It is set before the
    // button is pressed because opening is what chooses the starting date.
    w.from->calendar()->setToday(QStringLiteral("1402/11/03"));
    w.from->setText(fieldText);
    QTest::mouseClick(w.from->button(), Qt::LeftButton);
    const QString expected = onToday ? QStringLiteral("1402/11/03") : fieldText;
    QCOMPARE(w.from->calendar()->selectedDate(), expected);
    // In "1402/11/03" left(4) gives 1402, and mid(5, 2) skips the slash at index 4 and gives 11.
    // The page must show the month of the selected day.
    QCOMPARE(w.from->calendar()->shownYear(), expected.left(4).toInt());
    QCOMPARE(w.from->calendar()->shownMonth(), expected.mid(5, 2).toInt());
}

void TestSolarDateEdit::oneOpenCalendarPerWindow()
{
    Window w;
    Window other;
    // Opened first, so that the last check proves that all the opening and closing in `w` left it
    // alone.
    QTest::mouseClick(other.from->button(), Qt::LeftButton);
    QTest::mouseClick(w.from->button(), Qt::LeftButton);
    QVERIFY(w.from->isCalendarVisible());

    QTest::mouseClick(w.to->button(), Qt::LeftButton);
    QVERIFY(w.to->isCalendarVisible());
    QVERIFY(!w.from->isCalendarVisible());
    // Both calendars still exist as children of the window. Opening one hides the other instead of
    // destroying it, so a pointer to a field's calendar stays usable.
    QCOMPARE(w.widget.findChildren<SolarCalendarWidget *>().size(), 2);

    QTest::mouseClick(w.from->button(), Qt::LeftButton);
    QVERIFY(w.from->isCalendarVisible());
    QVERIFY(!w.to->isCalendarVisible());
    // Another window keeps its own calendar open.
    QVERIFY(other.from->isCalendarVisible());
}

void TestSolarDateEdit::doubleClickPicksDay()
{
    Window w;
    QSignalSpy picked(w.from, &SolarDateEdit::datePicked);
    w.from->setText(QStringLiteral("1399/07/05"));
    QTest::mouseClick(w.from->button(), Qt::LeftButton);

    SolarCalendarWidget *calendar = w.from->calendar();
    QWidget *grid = calendar->dayGrid();
    // Cell rectangles are in the day grid's coordinates, so the mouse event has to go to the grid
    // and not to the calendar around it.
    const QPoint cell = calendar->dayCellRect(20).center();
    QCOMPARE(calendar->dayAt(cell), 20);
    QTest::mouseDClick(grid, Qt::LeftButton, {}, cell);

    // The picked date joins the shown page, 1399/07, with the day of the cell, 20.
    QCOMPARE(w.from->text(), QStringLiteral("1399/07/20"));
    QVERIFY(!w.from->isCalendarVisible());
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.at(0).at(0).toString(), QStringLiteral("1399/07/20"));
    QCOMPARE(w.to->text(), kEmptyDate);

    // A single click only selects.
    QTest::mouseClick(w.from->button(), Qt::LeftButton);
    // `grid` and `calendar` were fetched during the first opening and are used again here:
    // reopening shows the same widgets.
    QTest::mouseClick(grid, Qt::LeftButton, {}, calendar->dayCellRect(3).center());
    QCOMPARE(calendar->selectedDate(), QStringLiteral("1399/07/03"));
    QCOMPARE(w.from->text(), QStringLiteral("1399/07/20"));
    QVERIFY(w.from->isCalendarVisible());
    QCOMPARE(picked.size(), 1);
}

void TestSolarDateEdit::keyboardMovesAndPicks()
{
    Window w;
    QSignalSpy picked(w.to, &SolarDateEdit::datePicked);
    w.to->setText(QStringLiteral("1399/07/05"));
    QTest::mouseClick(w.to->button(), Qt::LeftButton);
    SolarCalendarWidget *calendar = w.to->calendar();
    QWidget *grid = calendar->dayGrid();

    // The expected date after each key builds on the steps before it, so the rows can't be
    // reordered or removed singly.
    struct Step {
        Qt::Key key;
        const char *selected;
    };
    // Right to left: the left arrow is the next day.
    const Step steps[] = {
        {Qt::Key_Left, "1399/07/06"},  {Qt::Key_Right, "1399/07/05"}, {Qt::Key_Down, "1399/07/12"},
        {Qt::Key_Up, "1399/07/05"},    {Qt::Key_Up, "1399/06/29"},    {Qt::Key_Left, "1399/06/30"},
        {Qt::Key_Left, "1399/06/31"},  {Qt::Key_Left, "1399/07/01"},  {Qt::Key_Right, "1399/06/31"},
    };
    // Up is seven days back. From 07/05 that is 5 - 7 = -2, and with the 31 days of month 6 it
    // gives 06/29. Two days on is 06/31, and the next Left crosses into 07/01.
    for (const Step &step : steps) {
        QTest::keyClick(grid, step.key);
        QCOMPARE(calendar->selectedDate(), QString::fromLatin1(step.selected));
    }
    // The last step went back from 07/01 to 06/31, so the page must have followed the selection to
    // month 6.
    QCOMPARE(calendar->shownMonth(), 6);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(w.to->text(), QStringLiteral("1399/06/31"));
    QVERIFY(!w.to->isCalendarVisible());
    QCOMPARE(picked.size(), 1);

    // Across the year end, and no further than the last convertible day.
    w.to->setText(QStringLiteral("1399/12/30"));
    QTest::mouseClick(w.to->button(), Qt::LeftButton);
    // 1399 is a leap year, so day 30 is its last and the next day changes both month and year.
    QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(calendar->selectedDate(), QStringLiteral("1400/01/01"));
    QCOMPARE(calendar->shownYear(), 1400);
    calendar->setSelectedDate(QStringLiteral("3000/12/30"));
    // 3000/12/30 is the end of the range. The key leaves the selection where it is, neither
    // wrapping nor clearing it.
    QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(calendar->selectedDate(), QStringLiteral("3000/12/30"));
    // Key_Enter is the keypad's key and a different code from Key_Return, so both need handling.
    QTest::keyClick(grid, Qt::Key_Enter);
    QCOMPARE(w.to->text(), QStringLiteral("3000/12/30"));
}

void TestSolarDateEdit::escapeClosesWithoutWriting()
{
    Window w;
    QSignalSpy picked(w.from, &SolarDateEdit::datePicked);
    QTest::mouseClick(w.from->button(), Qt::LeftButton);
    // Moves the selection first, so that Escape has a change to throw away.
    QTest::keyClick(w.from->calendar()->dayGrid(), Qt::Key_Left);
    QTest::keyClick(w.from->calendar()->dayGrid(), Qt::Key_Escape);
    QVERIFY(!w.from->isCalendarVisible());
    QCOMPARE(w.from->text(), kEmptyDate);
    QVERIFY(picked.isEmpty());
}

void TestSolarDateEdit::navigationButtons()
{
    Window w;
    w.from->setText(QStringLiteral("1399/12/15"));
    QTest::mouseClick(w.from->button(), Qt::LeftButton);
    SolarCalendarWidget *calendar = w.from->calendar();
    auto button = [calendar](const char *name) {
        auto *b = calendar->findChild<QToolButton *>(QLatin1String(name));
        Q_ASSERT(b);
        return b;
    };
    auto *month = calendar->findChild<QComboBox *>(QStringLiteral("cmbMonth"));
    auto *year = calendar->findChild<QSpinBox *>(QStringLiteral("spnYear"));
    QVERIFY(month && year);

    QCOMPARE(calendar->title(), Date_SolarMonthName(12) + QStringLiteral(" 1399"));
    // From month 12 the next page is month 1 of the following year, and both choosers have to
    // follow.
    QTest::mouseClick(button("btnNextMonth"), Qt::LeftButton);
    QCOMPARE(calendar->shownYear(), 1400);
    QCOMPARE(calendar->shownMonth(), 1);
    QCOMPARE(month->currentText(), Date_SolarMonthName(1));
    QCOMPARE(year->value(), 1400);
    // A year step keeps the month, 1400/01 to 1399/01. The month step after it then crosses the
    // year backwards, to 1398/12.
    QTest::mouseClick(button("btnPreviousYear"), Qt::LeftButton);
    QCOMPARE(calendar->shownYear(), 1399);
    QTest::mouseClick(button("btnPreviousMonth"), Qt::LeftButton);
    QCOMPARE(calendar->shownYear(), 1398);
    QCOMPARE(calendar->shownMonth(), 12);
    QTest::mouseClick(button("btnNextYear"), Qt::LeftButton);
    QCOMPARE(calendar->shownYear(), 1399);
    QCOMPARE(calendar->shownMonth(), 12);
    // 1399 is a leap year: its last month has a 30th day to pick; 1398's has not.
    QVERIFY(!calendar->dayCellRect(30).isEmpty());
    QTest::mouseDClick(calendar->dayGrid(), Qt::LeftButton, {}, calendar->dayCellRect(30).center());
    QCOMPARE(w.from->text(), QStringLiteral("1399/12/30"));
    // An empty rectangle is how dayCellRect() says that a day is not on the page, so turning from
    // 1399/12 to 1398/12 empties day 30 and keeps day 29.
    calendar->setCurrentPage(1398, 12);
    QVERIFY(calendar->dayCellRect(30).isEmpty());
    QVERIFY(!calendar->dayCellRect(29).isEmpty());

    // The pages stop at both ends of the range.
    calendar->setCurrentPage(1300, 1);
    QTest::mouseClick(button("btnPreviousMonth"), Qt::LeftButton);
    QCOMPARE(calendar->shownYear(), 1300);
    QCOMPARE(calendar->shownMonth(), 1);
    calendar->setCurrentPage(3000, 12);
    // One year on would be 3001, outside the range, so the page stays on 3000/12 as a whole.
    QTest::mouseClick(button("btnNextYear"), Qt::LeftButton);
    QCOMPARE(calendar->shownYear(), 3000);
    QCOMPARE(calendar->shownMonth(), 12);
}

void TestSolarDateEdit::weeksStartOnSaturdayRightToLeft()
{
    // This calendar stands alone and the test sets no layout direction, so the right-to-left order
    // checked below is the calendar's own.
    SolarCalendarWidget calendar;
    calendar.resize(calendar.sizeHint());
    calendar.show();
    calendar.setSelectedDate(QStringLiteral("1399/07/05"));
    const int width = calendar.dayGrid()->width();
    // 1399/07/01 is a Tuesday, 07/04 a Friday, 07/05 a Saturday.
    const QRect tuesday = calendar.dayCellRect(1);
    const QRect friday = calendar.dayCellRect(4);
    const QRect saturday = calendar.dayCellRect(5);
    QCOMPARE(friday.top(), tuesday.top());
    QVERIFY(friday.left() <= 1);          // last column, on the left
    // QRect::right() is the last column inside the rectangle, at most width - 1 here, so width - 2
    // leaves one pixel of slack, as the `<= 1` does on the left.
    QVERIFY(saturday.right() >= width - 2); // first column, on the right
    QVERIFY(saturday.top() > friday.top());
    // Counting from Saturday as column 0 on the right, Tuesday is column 3 and Friday column 6, so
    // Tuesday must lie between the other two.
    QVERIFY(tuesday.left() > friday.right());
    QVERIFY(tuesday.right() < saturday.left());
    // Month 7 has 30 days. Day 31 and day 0 therefore have no cell and must give an empty
    // rectangle.
    QVERIFY(calendar.dayCellRect(31).isEmpty());
    QVERIFY(calendar.dayCellRect(0).isEmpty());
    QCOMPARE(calendar.dayAt(saturday.center()), 5);
}

void TestSolarDateEdit::todayIsFramed()
{
    SolarCalendarWidget calendar;
    calendar.resize(calendar.sizeHint());
    calendar.show();
    calendar.setToday(QStringLiteral("1399/07/10"));
    // Today and the selected day are kept apart, so the frame on 10 and the fill on 5 can be told
    // from each other.
    calendar.setSelectedDate(QStringLiteral("1399/07/05"));
    const QImage image = calendar.dayGrid()->grab().toImage();
    // Pixels of this colour count as untouched background in the check below.
    const QColor base = calendar.dayGrid()->palette().base().color();

    // The strip along the cell's leading edge, where the frame and the fill are drawn.
    auto edgeDrawn = [&](int day) {
        const QRect cell = calendar.dayCellRect(day);
        // Looks at five pixels, left to left + 4, at mid-height. One that differs from the
        // background is enough, so the frame may be thin or slightly inset.
        for (int x = cell.left(); x < cell.left() + 5; ++x) {
            if (image.pixelColor(x, cell.center().y()) != base)
                return true;
        }
        return false;
    };
    QVERIFY(edgeDrawn(10));
    QVERIFY(!edgeDrawn(11));
    QVERIFY(!edgeDrawn(9));
    const QRect selected = calendar.dayCellRect(5);
    // One pixel past the five-pixel strip, so the sample falls on the fill and not on a border
    // along the edge.
    QCOMPARE(image.pixelColor(selected.left() + 6, selected.center().y()),
             calendar.dayGrid()->palette().highlight().color());
}

void TestSolarDateEdit::persianDigits()
{
    SolarCalendarWidget calendar;
    calendar.setSelectedDate(QStringLiteral("1399/07/05"));
    QVERIFY(calendar.title().contains(QStringLiteral("1399")));
    calendar.setPersianDigits(true);
    // Built from code points, U+06F1, U+06F3, U+06F9 and U+06F9 for 1399, because the Arabic digit
    // set has look-alikes for these. The first is wrapped in a QString so that + joins text.
    const QString persianYear = QString(QChar(0x06F1)) + QChar(0x06F3) + QChar(0x06F9) + QChar(0x06F9);
    QCOMPARE(calendar.title(), Date_SolarMonthName(7) + u' ' + persianYear);
    // A static call: the digits depend on the flag passed in, not on what was set on the calendar
    // above.
    QCOMPARE(SolarCalendarWidget::numberText(1402, false), QStringLiteral("1402"));
}

namespace {

// An entry window (Back on Esc) with a date field and a box of text.
struct EntryWindow {
    TfrmBaseInsert window;
    SolarDateEdit *date = nullptr;
    QLineEdit *name = nullptr;

    explicit EntryWindow(bool fieldAtTheBottom = false)
    {
        // The shorter window goes with the field at the bottom, where the calendar has to find its
        // place above the field.
        window.resize(520, fieldAtTheBottom ? 460 : 560);
        name = new QLineEdit(window.Content);
        name->setObjectName(QStringLiteral("edtName"));
        date = new SolarDateEdit(window.Content);
        date->lineEdit()->setObjectName(QStringLiteral("edtDate"));
        if (fieldAtTheBottom) {
            window.ContentLayout->addWidget(name);
            // With the stretch between them the text box stays at the top and the date field is
            // pushed down to the end of the content.
            window.ContentLayout->addStretch(1);
            window.ContentLayout->addWidget(date);
        } else {
            window.ContentLayout->addWidget(date);
            window.ContentLayout->addWidget(name);
            window.ContentLayout->addStretch(1);
        }
        window.show();
        // Keyboard focus belongs to the active window; the tests that read
        // QApplication::focusWidget() or send Esc depend on it.
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

void TestSolarDateEdit::escapeClosesTheCalendarNotTheWindow()
{
    EntryWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.name->setText(QStringLiteral("typed"));
    w.date->setText(QStringLiteral("1399/07/05"));

    // Esc in the open calendar: the calendar closes, the window and its text stay.
    QTest::mouseClick(w.date->button(), Qt::LeftButton);
    QVERIFY(w.date->isCalendarVisible());
    QTest::keyClick(w.date->calendar()->dayGrid(), Qt::Key_Left);
    // Sent to whatever holds the focus, as a real key press would be, so this also relies on the
    // calendar having taken the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w.date->isCalendarVisible());
    QVERIFY(w.window.isVisible());
    // Left had moved the selection to 07/06; the unchanged 07/05 shows that it was discarded.
    QCOMPARE(w.date->text(), QStringLiteral("1399/07/05"));
    QCOMPARE(w.name->text(), QStringLiteral("typed"));
    QCOMPARE(QApplication::focusWidget(), w.date->lineEdit());

    // The same with the focus moved to another box while the calendar is open.
    QTest::mouseClick(w.date->button(), Qt::LeftButton);
    // Moving the focus from code does not close the calendar, unlike a click on the box, so Esc
    // arrives here with the calendar still open.
    w.name->setFocus();
    QTest::keyClick(w.name, Qt::Key_Escape);
    QVERIFY(!w.date->isCalendarVisible());
    QVERIFY(w.window.isVisible());

    // With no calendar open Esc is Back again.
    QTest::keyClick(w.name, Qt::Key_Escape);
    QVERIFY(!w.window.isVisible());
}

void TestSolarDateEdit::clickElsewhereClosesTheCalendar()
{
    EntryWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTest::mouseClick(w.date->button(), Qt::LeftButton);
    SolarCalendarWidget *calendar = w.date->calendar();
    // Clicks inside the calendar leave it open.
    QTest::mouseClick(calendar->findChild<QToolButton *>(QStringLiteral("btnNextMonth")), Qt::LeftButton);
    QTest::mouseClick(calendar->dayGrid(), Qt::LeftButton, {}, calendar->dayCellRect(3).center());
    QVERIFY(w.date->isCalendarVisible());
    // A click on another box closes it, and that box gets the click.
    QTest::mouseClick(w.name, Qt::LeftButton);
    QVERIFY(!w.date->isCalendarVisible());
    QCOMPARE(QApplication::focusWidget(), w.name);
    // A click on the window's background too.
    QTest::mouseClick(w.date->button(), Qt::LeftButton);
    QVERIFY(w.date->isCalendarVisible());
    // Five pixels in from the lower left corner of the content, in the area filled by the stretch,
    // where no other widget takes the click.
    QTest::mouseClick(w.window.Content, Qt::LeftButton, {}, QPoint(5, w.window.Content->height() - 5));
    QVERIFY(!w.date->isCalendarVisible());
}

void TestSolarDateEdit::monthAndYearChoosers()
{
    Window w;
    w.from->setText(QStringLiteral("1404/05/20"));
    QTest::mouseClick(w.from->button(), Qt::LeftButton);
    SolarCalendarWidget *calendar = w.from->calendar();
    auto *month = calendar->findChild<QComboBox *>(QStringLiteral("cmbMonth"));
    auto *year = calendar->findChild<QSpinBox *>(QStringLiteral("spnYear"));
    QVERIFY(month && year);
    QCOMPARE(month->count(), 12);
    // The list counts from 0 and months from 1, so month 5 is index 4.
    QCOMPARE(month->currentIndex(), 4);
    QCOMPARE(year->value(), 1404);

    // A birth year forty years back: typed into the year box (Persian digits too), one step.
    year->setFocus();
    // Selects the old year so that the typed digits replace 1404 instead of being added to it.
    year->selectAll();
    // Each digit is sent as text with an unknown key code, so the year box has to accept it by its
    // character alone.
    for (const QChar c : QStringLiteral("۱۳۶۴")) // as a Persian keyboard delivers them
        QTest::sendKeyEvent(QTest::Click, year, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(year, Qt::Key_Return);
    QCOMPARE(calendar->shownYear(), 1364);
    // Changing the year keeps the month that was shown.
    QCOMPARE(calendar->shownMonth(), 5);
    // Emits the combo box's signal directly, without opening its list. Index 10 stands for month
    // 11.
    month->activated(10); // what choosing the eleventh month in the list does
    QCOMPARE(calendar->shownMonth(), 11);
    QVERIFY(w.from->isCalendarVisible());
    QTest::mouseDClick(calendar->dayGrid(), Qt::LeftButton, {}, calendar->dayCellRect(9).center());
    QCOMPARE(w.from->text(), QStringLiteral("1364/11/09"));

    // The choosers follow the arrows.
    QTest::mouseClick(w.from->button(), Qt::LeftButton);
    // The calendar reopened on the picked 1364/11/09, so one year on is 1365 with the month still
    // at index 10.
    QTest::mouseClick(calendar->findChild<QToolButton *>(QStringLiteral("btnNextYear")), Qt::LeftButton);
    QCOMPARE(year->value(), 1365);
    QCOMPARE(month->currentIndex(), 10);
}

void TestSolarDateEdit::calendarLeavesTheButtonBarInView()
{
    // The field sits just over the bar: the calendar opens above it instead of over the bar.
    EntryWindow w(true);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QTest::mouseClick(w.date->button(), Qt::LeftButton);
    const QRect calendar = w.date->calendar()->geometry();
    // The bar and the field are mapped to the window so that they can be compared with the
    // calendar's geometry(), which is relative to its parent.
    const QRect bar(w.window.ButtonBar->mapTo(&w.window, QPoint(0, 0)), w.window.ButtonBar->size());
    const QRect field(w.date->mapTo(&w.window, QPoint(0, 0)), w.date->size());
    QVERIFY2(!calendar.intersects(bar), qPrintable(QStringLiteral("calendar %1,%2 %3x%4 bar top %5")
                                                       .arg(calendar.x()).arg(calendar.y()).arg(calendar.width())
                                                       .arg(calendar.height()).arg(bar.top())));
    // bottom() is the last row inside the calendar, so it may end directly above the field but not
    // share a row with it.
    QVERIFY(calendar.bottom() < field.top());
}

void TestSolarDateEdit::weekdayHeadsArePersian()
{
    const QStringList &heads = SolarCalendarWidget::weekdayHeads();
    QCOMPARE(heads.size(), 7);
    // Saturday first; Sunday's initial is the Persian yeh, never the Arabic one.
    QCOMPARE(heads.at(0), QStringLiteral("ش"));
    // Given by code point because the Persian yeh U+06CC and the Arabic U+064A are hard to tell
    // apart by eye in the source.
    QCOMPARE(heads.at(1), QString(QChar(0x06CC)));
    QCOMPARE(heads.at(6), QStringLiteral("ج"));
    // No head may contain the Arabic yeh U+064A or the Arabic kaf U+0643.
    for (const QString &head : heads)
        QVERIFY(!head.contains(QChar(0x064A)) && !head.contains(QChar(0x0643)));
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestSolarDateEdit)
#include "tst_solardateedit.moc"
