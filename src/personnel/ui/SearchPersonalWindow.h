#pragma once
// frmSearchPersonal: the person picker many windows open to choose a person. The opener sets
// SearchValue to its own number (see PersonPicker) and shows it; a double click on a row, Enter
// on it, or the select button hands the row's PersonalCode back to the window registered under
// that number and closes the picker. Back closes it without a choice.
#include "app/ui/BaseWindows.h"
#include "personnel/core/PersonPicker.h"

class QLabel;
class TDataGrid;

class TfrmSearchPersonal : public TfrmBaseWindow {
    Q_OBJECT
public:
    explicit TfrmSearchPersonal(TDM &dm, QWidget *parent = nullptr);

    // The number of the window that opened the picker.
    int SearchValue = 0;

    TDataGrid *dbMiss = nullptr;
    TQuery qryPersonal;
    QToolButton *btnSelect = nullptr;   // "انتخاب"

    // Hands the current row back to the window registered under SearchValue and closes the
    // picker; nothing when no row is shown.
    void choose();

    // The program's one picker: shows it modally for window `searchValue` (the picker is made
    // on first use, as a child of the opener's top-level window).
    static void open(int searchValue, QWidget *opener);
    // The one instance `open` uses; nullptr before the first use.
    static TfrmSearchPersonal *instance();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDM &m_dm;
};
