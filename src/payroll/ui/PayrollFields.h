#pragma once
// The two kinds of box the payslip window is made of: whole numbers (amounts, rates, days),
// which take ASCII, Persian and Arabic-Indic digits and keep ASCII ones, and durations
// "HH:MM" whose hours may have more digits than two, so a total of 100 hours and more is shown
// and typed in full. Both show "0" / "00:00" again when left empty.
#include <QLineEdit>

class TNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    TNumberEdit(const QString &objectName, QWidget *parent = nullptr);
    // The number shown; 0 when the box holds none.
    qint64 value() const;
    void setValue(qint64 value);
    // An amount of money: shown grouped by thousands ("12,500,000") as the totals are, while
    // typing too; read back through the money parser. Days, factors and percents are not.
    void setMoney(bool money);
    bool isMoney() const { return m_money; }

private:
    bool m_money = false;
};

class TDurationEdit : public QLineEdit {
    Q_OBJECT
public:
    TDurationEdit(const QString &objectName, QWidget *parent = nullptr);
    // Whole minutes of the duration shown; 0 when the box holds none.
    qint64 minutes() const;
    void setMinutes(qint64 minutes);
};
