#pragma once
// frmAttendanceImport: the import from attendance devices. The user chooses a device log or a
// text / CSV export, checks the columns and the calendar of its dates (the guess shown first),
// maps device user codes to persons in the code list ("ثبت" keeps the mapping), looks at the
// preview of the rows per person and day with what will not be written and why, and OK writes
// the rows in one transaction and ends with a summary.
#include "app/ui/BaseWindows.h"
#include "attendance/core/DeviceImport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

class TfrmAttendanceImport : public TfrmBaseInsert {
    Q_OBJECT
public:
    explicit TfrmAttendanceImport(TDM &dm, QWidget *parent = nullptr);

    QToolButton *btnOpenFile = nullptr;
    QLineEdit *edtFileName = nullptr;
    QComboBox *cmbColCode = nullptr;
    QComboBox *cmbColDate = nullptr;
    QComboBox *cmbColTime = nullptr;
    QComboBox *cmbColDirection = nullptr;  // first item: no direction column
    QComboBox *cmbDates = nullptr;         // Gregorian, solar
    QComboBox *cmbWorkingTime = nullptr;   // key 0: each person's own period and shift
    QComboBox *cmbWorkingShift = nullptr;
    QTabWidget *tabs = nullptr;
    QTableWidget *dbgLines = nullptr;      // the file's lines
    QTableWidget *dbgCodes = nullptr;      // Code, and the person it stands for
    QTableWidget *dbgPreview = nullptr;    // per person and day
    QTableWidget *dbgProblems = nullptr;   // unreadable lines, unknown codes
    QPushButton *btnSaveCodes = nullptr;   // "ثبت"
    QLabel *lblSummary = nullptr;

    // Reads `path` and shows it with its guessed columns and calendar.
    void openFile(const QString &path);
    // The plan of the file as the window's choices stand.
    const TImportPlan &plan() const { return m_plan; }
    // The person chosen for code row `row` of the code list (0: none).
    void setCodePerson(int row, int personalCode);
    // "ثبت": keeps the code list's choices in the database.
    void saveCodes();
    // Ticks or unticks the preview's day `row` (as a click on its box does).
    void setDayTicked(int row, bool ticked);
    // The folder of the sample device files beside the program ("Doc"), where the file
    // dialog starts until a file is chosen elsewhere.
    static QString SampleFolder();

Q_SIGNALS:
    void written();

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    void fillColumnBoxes();
    void fillLines();
    void fillCodes();
    void refreshPreview();
    void showPreviewCount();
    static QString dayKey(const TImportDay &day);
    TImportOptions options() const;
    QComboBox *personBox(int row) const;

    TDM &m_dm;
    TPunchFile m_file;
    QString m_fileFolder;                    // where the next file dialog starts
    TImportPlan m_plan;
    QVector<QPair<int, QString>> m_persons;  // PersonalCode, "LastName Name"
    bool m_filling = false;
    QHash<QString, bool> m_userTicks;        // person|day -> ticked, as the user left it
};
