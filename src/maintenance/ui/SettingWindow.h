#pragma once
// The settings window: company details, logo, print texts, the kind of daily saying and the
// options of the single Setting row. Window number 33 of the access rights.
#include "app/ui/BaseWindows.h"

#include <QByteArray>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
struct TSettingMaper;

// A further tab of settings another subsystem keeps (the program adds them): filled when the
// window shows, checked before anything is saved, saved with the rest.
struct TSettingsPage {
    QString title;
    QWidget *widget = nullptr;
    std::function<void()> load;
    std::function<bool()> check;   // false: it showed its warning and focused its box
    std::function<void()> save;
};

class TfrmSetting : public TfrmBaseInsert {
    Q_OBJECT
public:
    static constexpr int FormId = 33;

    explicit TfrmSetting(TDM &dm, QWidget *parent = nullptr);

    QLineEdit *edtCompanyName = nullptr;
    QLineEdit *edtTell = nullptr;
    QLineEdit *edtEconomicCode = nullptr;
    QLineEdit *edtNationalID = nullptr;
    QLineEdit *edtRegNumber = nullptr;
    QLineEdit *edtAddress = nullptr;
    QLineEdit *edtPostalCode = nullptr;
    QLineEdit *edtPrintText = nullptr;
    QLineEdit *edtPrintTextTop = nullptr; // kept, not shown
    QComboBox *cmbDailyNote = nullptr;
    QCheckBox *chbShowLogo = nullptr;
    QCheckBox *chbFullScreen = nullptr;
    QLineEdit *edtSoftLockTime = nullptr;
    QLineEdit *edtDayAlarm = nullptr;     // kept, not shown
    QLabel *imgLogo = nullptr;
    QToolButton *btnLogo = nullptr;       // choose a JPEG file
    QToolButton *btnClearLogo = nullptr;
    QTabWidget *tabSetting = nullptr;     // the company's page first, then the added ones

    void addPage(const TSettingsPage &page);

    // Runs after the window closes; the program lets the main window redraw its saying,
    // logo and company name.
    std::function<void()> afterClose;

    // The logo as it will be saved: JPEG bytes, empty for none.
    const QByteArray &logo() const { return m_logo; }

    // Fills every box from the Setting row.
    void loadSetting();
    // The boxes as the values to save, or nothing after a warning about a numeric box that
    // holds no whole number (that box gets the focus).
    std::optional<TSettingMaper> collect();

    // A whole number of zero or more typed in a box (Persian and Arabic-Indic digits
    // accepted), or nothing.
    static std::optional<int> WholeNumber(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

protected Q_SLOTS:
    void onOk() override;

private:
    void setLogo(const QByteArray &jpeg);

    TDM &m_dm;
    QByteArray m_logo;
    QVector<TSettingsPage> m_pages;
};
