#pragma once
// frmSearchPersonal: the person picker many windows open to choose a person. A double click
// on a row, Enter on it, or the select button chooses the row's PersonalCode and closes the
// picker; Back closes it without a choice. The opener gets the choice back (pick), through the
// person port windows ask (PickPerson in app/ui/Ports.h).
#include "app/ui/BaseWindows.h"
#include "app/ui/Ports.h"

#include <optional>

class QLabel;
class TDataGrid;

class TfrmSearchPersonal : public TfrmBaseWindow {
    Q_OBJECT
public:
    explicit TfrmSearchPersonal(TDM &dm, QWidget *parent = nullptr);

    TDataGrid *dbMiss = nullptr;
    TQuery qryPersonal;
    QToolButton *btnSelect = nullptr;   // "انتخاب"

    // Chooses the current row and closes the picker; nothing when no row is shown.
    void choose();
    // The code chosen in the current (or last) showing; nothing when the user went back.
    std::optional<int> chosenCode() const { return m_chosen; }

    // The program's one picker: shows it modally over `opener` and gives the chosen code (the
    // picker is made on first use, as a child of the opener's top-level window).
    static std::optional<int> pick(QWidget *opener);
    // The one instance `open` uses; nullptr before the first use.
    static TfrmSearchPersonal *instance();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDM &m_dm;
    std::optional<int> m_chosen;
};

// The person port of the program: the picker above.
struct TPersonPickerPort : PersonPort {
    std::optional<int> pickPerson(QWidget *opener) override { return TfrmSearchPersonal::pick(opener); }
};
