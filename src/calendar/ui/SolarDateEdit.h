#pragma once
// The date field of entry and filter windows: a masked edit for "YYYY/MM/DD", a button beside it
// and a solar month calendar that the button opens under the edit. Opening one calendar hides
// every other calendar of the same window. Double-clicking a day (or Enter in the calendar)
// writes it into the edit, hides the calendar and emits datePicked. While the calendar is open
// Esc, a click elsewhere in the window or the button again close the calendar only; the window
// never sees that Esc. The calendar opens below the field, or above it when the room below
// is short, and never over a widget of the window whose property "keepUncovered" is true
// (the button bar of the base windows).
//
// Reading the text: the edit keeps the slashes and shows blanks as spaces, so an empty field
// reads "    /  /  " through text() / dateText() (QLineEdit::displayText()). QLineEdit::text()
// itself drops the blanks ("//" when empty, "1399//" half typed): do not read dates through it.
#include "calendar/ui/SolarCalendarWidget.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

class SolarDateEdit : public QWidget {
    Q_OBJECT
public:
    // Ten positions, digits (or a sign) optional, slashes kept, blanks shown as spaces.
    static inline const QString kInputMask = QStringLiteral("####/##/##; ");
    static inline const QString kEmptyText = QStringLiteral("    /  /  ");

    explicit SolarDateEdit(QWidget *parent = nullptr);
    ~SolarDateEdit() override;

    // The masked edit (give it the window's control name, e.g. edtFromDate), the button and the
    // calendar. The calendar moves to the top-level window the first time it is shown.
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *button() const { return m_button; }
    SolarCalendarWidget *calendar() const { return m_calendar; }

    // The ten-character text, blanks as spaces.
    QString text() const;
    QString dateText() const { return text(); }
    void setText(const QString &text);
    void clear();

    bool isCalendarVisible() const;
    void setPersianDigits(bool on);

    // The date field that owns a masked edit, or nullptr.
    static SolarDateEdit *fromLineEdit(QLineEdit *edit);

public Q_SLOTS:
    // Opens the calendar under the edit on the edit's date (today when it holds none) and hides
    // every other calendar of the window.
    void showCalendar();
    void hideCalendar();
    // The button: opens the calendar, or closes it when it is open.
    void toggleCalendar();

Q_SIGNALS:
    void datePicked(const QString &solar);
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(const QString &solar);
    void placeCalendar(QWidget *host);
    void dismiss();
    bool inCalendarWindow(QObject *object) const;

    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    QPointer<SolarCalendarWidget> m_calendar;
};
