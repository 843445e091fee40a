#pragma once
// frmPersonalInfoInsert: the entry window of one person, opened by the personnel list for a
// new person (with the suggested code in the code box) or for the selected person. Three
// tabs: personal details with the photo, the wage items, the contract and certificates.
#include "app/ui/BaseWindows.h"
#include "personnel/core/PersonalInfo.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class SolarDateEdit;
class TPictureBox;

class TfrmPersonalInfoInsert : public TfrmBaseInsert {
    Q_OBJECT
public:
    explicit TfrmPersonalInfoInsert(TDM &dm, QWidget *parent = nullptr);

    // Set by the opener.
    int PersonalID = 0;     // the row edited (fmEdit)
    int PersonalCode = 0;   // the person's code when the edit began (fmEdit)

    // The placeholder photo shown for a new person or a person without photo; by default
    // Help/Employe.jpg beside the program.
    QString PlaceholderPath;

    QTabWidget *pgcPersonal = nullptr;
    QLineEdit *edtPersonalCode = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtLastName = nullptr;
    QLabel *lblInsuranceNumberNote = nullptr;   // shown while the insurance number is too long
    QLineEdit *edtTotalMozd = nullptr;
    TPictureBox *imgPersonal = nullptr;
    QToolButton *btnChoosePhoto = nullptr;   // "انتخاب نمایید"
    QToolButton *btnDefaultPhoto = nullptr;  // the placeholder again

    // Boxes by the column they fill.
    QLineEdit *textBox(const QString &column) const { return m_texts.value(column); }
    QLineEdit *numberBox(const QString &column) const { return m_numbers.value(column); }
    QComboBox *comboBox(const QString &column) const { return m_combos.value(column); }
    SolarDateEdit *dateBox(const QString &column) const { return m_dates.value(column); }
    const QHash<QString, SolarDateEdit *> &dateBoxes() const { return m_dates; }

    // The record as the boxes hold it (raises EConvertError for a code that is not a whole
    // number or a date box without a complete date).
    TPersonalMaper FillMaper() const;
    // The number and date boxes, read before anything is written.
    TCheck CheckBoxes() const;
    // Shows the placeholder picture.
    void ShowPlaceholder();

Q_SIGNALS:
    // The window closed (after a save or through Back); FormMode still tells which it was.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onOk() override;

private:
    QWidget *buildPersonalTab();
    QWidget *buildWageTab();
    QWidget *buildContractTab();
    QLineEdit *addText(const QString &column);
    QLineEdit *addNumber(const QString &column);
    QComboBox *addCombo(const QString &column);
    SolarDateEdit *addDate(const QString &column);
    void FillCombos();
    void ClearForNew();
    bool LoadPersonalInfo();
    void ShowMaper(const TPersonalMaper &m);
    void hideCalendars();
    void updateTotalMozd();

    TDM &m_dm;
    TQuery m_qryCombo;
    QHash<QString, QLineEdit *> m_texts;
    QHash<QString, QLineEdit *> m_numbers;
    QHash<QString, QComboBox *> m_combos;
    QHash<QString, SolarDateEdit *> m_dates;
    QList<QWidget *> m_calendarPages;
};
