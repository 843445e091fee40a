#pragma once
// frmImportExcel: appends the persons of an Excel workbook. The user chooses the workbook
// (.xls or .xlsx), sees it in the grid, ticks the optional columns the workbook has and
// saves; rows that cannot be imported are listed under the grid with their reasons.
#include "app/ui/BaseWindows.h"
#include "personnel/core/PersonnelImport.h"

#include <QHash>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QSplitter;
class TSheetTableModel;

class TfrmImportExcel : public TfrmBaseInsert {
    Q_OBJECT
public:
    static constexpr int AccessFormId = 7;

    explicit TfrmImportExcel(TDM &dm, QWidget *parent = nullptr);

    // The folder the sample button opens; by default Doc beside the program.
    QString DocFolder;

    QTableView *AdvStringGrid1 = nullptr;  // the chosen workbook
    QGroupBox *gpbColumns = nullptr;       // the optional columns' tick boxes
    QCheckBox *chbAll = nullptr;           // ticks or unticks all 33 at once
    QSplitter *splGrid = nullptr;          // the workbook above the reasons of the last save
    QLabel *lblNote = nullptr;
    QLabel *lblSample = nullptr;
    QToolButton *btnSample = nullptr;      // opens the Doc folder
    QToolButton *btnExcel = nullptr;       // choose the workbook
    QLabel *lblFileName = nullptr;
    QLabel *lblSummary = nullptr;          // the last save's counts
    QListWidget *lstSkipped = nullptr;     // the rows the last save skipped, with reasons

    // Tick box of an optional column, by table column name ("chb" + the column is its name).
    QCheckBox *tickBox(const QString &column) const { return m_ticks.value(column); }
    // The ticked optional columns.
    TExcelChoice chosenColumns() const;
    // The workbook chosen last; empty before the first choice.
    const QString &fileName() const { return m_fileName; }
    TSheetTableModel *gridModel() const { return m_model; }

    // Opens `fileName` into the grid, as a choice in the file dialog does; false (with a
    // message) when it cannot be read.
    bool LoadWorkbook(const QString &fileName);

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    void onChooseFile();
    void onSample();
    void updateSelectAll();
    void showOutcome(const TExcelImport &result);

    TDM &m_dm;
    QString m_fileName;
    TSheetTableModel *m_model = nullptr;
    QHash<QString, QCheckBox *> m_ticks;
};
