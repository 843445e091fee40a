#pragma once
// The main window: the dashboard whose buttons open every other window, with today's solar
// date, the clock, the company's logo and name and the daily saying.
#include "app/core/DataModule.h"

#include <QAbstractButton>
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QStringList>
#include <functional>

class AppHome;
class QBoxLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class TAnalogClock;
class TfrmAbout;

// The whole text of a file as lines (UTF-8; a final line break ends the last line rather
// than adding an empty one). Empty when the file is missing or cannot be read.
QStringList LoadTextFromFile(const QString &fileName);

// A large flat dashboard button: picture above, caption below, wrapped to the tile's width.
class TDashboardTile : public QAbstractButton {
    Q_OBJECT
public:
    TDashboardTile(const QIcon &icon, const QString &caption, QSize tileSize, int iconExtent,
                   QWidget *parent = nullptr);
    QSize sizeHint() const override { return m_tileSize; }
    QSize minimumSizeHint() const override { return m_tileSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_tileSize;
    int m_iconExtent;
};

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Runs the regional-settings check at once; the database is not read before FormShow.
    TfrmMain(TDM &dm, const AppHome &home, QString programDir, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The logged-in user's UsersID, set by the login window.
    int UserID = 0;

    // Start-up steps the users subsystem supplies; empty ones are skipped.
    // `login` shows the login window; false (nobody logged in) ends start-up and closes the
    // main window, which ends the program.
    std::function<bool()> login;
    // Applies the logged-in user's rights to the dashboard (setButtonAllowed).
    std::function<void()> userAcssess;

    // Start-up: weekday and date, login, rights, saying and logo. Runs once, on the first
    // show; tests call it directly.
    void FormShow();
    // The daily-saying line and the logo with company name, from the Setting row. The
    // settings window calls both again when it closes.
    void Dayli();
    void ShowLogo();

    // Connects a dashboard button (by objectName) to the window it opens and enables it.
    // Buttons without an opener stay disabled. False for an unknown button name.
    bool registerWindow(const QString &buttonName, std::function<void()> open);
    bool hasWindow(const QString &buttonName) const;
    // Rights: a button is enabled when it has an opener and the user may use it.
    void setButtonAllowed(const QString &buttonName, bool allowed);
    QAbstractButton *dashboardButton(const QString &buttonName) const;
    QStringList dashboardButtonNames() const;

    // Shows one of the four group panels (gpbBaseInfo, gpbEmploye, gpbReport, gpbOptions).
    void showGroup(const QString &groupName);

    // Today's date for the date line and the weekday saying; the clock's date unless set.
    QDate today() const;
    void setToday(const QDate &date) { m_today = date; }
    // The sayings are drawn from one generator per run, seeded from the clock; tests seed it.
    static void seedSayings(quint32 seed);

    TfrmAbout *about() const { return m_about; }
    TQuery qrySetting;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Button {
        TDashboardTile *tile = nullptr;
        std::function<void()> open;
        bool allowed = true;
    };

    void buildHeader(QWidget *parent, QBoxLayout *layout);
    void buildLeftColumn(QWidget *parent, QBoxLayout *layout);
    void buildGroups(QWidget *parent, QBoxLayout *layout);
    void buildBottom(QWidget *parent, QBoxLayout *layout);
    void updateButton(Button &button);
    void openWebSite();
    void openSupport();
    void openAbout();

    TDM &m_dm;
    const AppHome &m_home;
    QString m_programDir;
    QDate m_today;
    bool m_formShown = false;

    QLabel *lblDay = nullptr;
    QLabel *lblMonth = nullptr;
    TAnalogClock *cxClock1 = nullptr;
    QTimer *Timer1 = nullptr;
    QLabel *imgLogo = nullptr;
    QLabel *lblCompanyName = nullptr;
    QLabel *lblDayli = nullptr;
    QPlainTextEdit *memoDayli = nullptr;
    QHash<QString, QGroupBox *> m_groups;
    QHash<QString, TDashboardTile *> m_groupPictures;
    QHash<QString, Button> m_buttons;
    QStringList m_buttonOrder;
    TfrmAbout *m_about = nullptr;
};
