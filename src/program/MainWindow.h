#pragma once
// The main window: the dashboard whose buttons open every other window, with today's solar
// date, the clock, the company's logo and name and the daily saying.
#include "app/core/DataModule.h"
#include "app/ui/Dashboard.h"

#include <QAbstractButton>
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>
#include <functional>

class AppHome;
class QBoxLayout;
class QGridLayout;
class QGroupBox;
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

// A one-line label that ends its text with "…" when the text is wider than the label, and
// then shows the whole text as its tooltip. text() is always the whole text.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget *parent = nullptr);
    void setFullText(const QString &text);
    // True when the text shown is cut.
    bool isElided() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();
};

class TfrmMain : public QMainWindow, public TDashboard {
    Q_OBJECT
public:
    // Runs the regional-settings check at once; the database is not read before FormShow.
    TfrmMain(TDM &dm, const AppHome &home, QString programDir, QWidget *parent = nullptr);
    ~TfrmMain() override;

    QWidget *dashboardWindow() override { return this; }

    // Start-up steps the users subsystem supplies; empty ones are skipped.
    // `login` shows the login window; false (nobody logged in) ends start-up and closes the
    // main window, which ends the program.
    std::function<bool()> login;
    // Applies the logged-in user's rights to the dashboard (setButtonAllowed).
    std::function<void()> userAcssess;
    // The update check after login; it must not hold up the dashboard.
    std::function<void()> checkUpdate;

    // Start-up: weekday and date, login, rights, saying, logo and update check. Runs once, on the first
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
    void setButtonAllowed(const QString &buttonName, bool allowed) override;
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

    // What a greyed dashboard button says when hovered.
    static const QString NotReadyTip;   // no window behind it yet
    static const QString NoAccessTip;   // the user's rights say no
    // What "ورود به سایت" says when the installation has no web address.
    static const QString NoWebSiteText;
    static const QString NoSupportText;     // %1: where the support program belongs
    static const QString SupportPhoneText;
    static const QString SupportEmailText;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    // Lays the tiles of every group out in as many columns as the panel's width holds.
    void layoutTiles();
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
    TElidedLabel *lblCompanyName = nullptr;
    QLabel *lblDayli = nullptr;
    QPlainTextEdit *memoDayli = nullptr;
    QHash<QString, QGroupBox *> m_groups;
    QWidget *m_groupArea = nullptr;
    QHash<QString, QGridLayout *> m_grids;
    QHash<QString, QList<TDashboardTile *>> m_tiles; // per group, in table order
    int m_tileColumns = 0;
    QHash<QString, TDashboardTile *> m_groupPictures;
    QHash<QString, Button> m_buttons;
    QStringList m_buttonOrder;
    TfrmAbout *m_about = nullptr;
};
