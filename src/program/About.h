#pragma once
// The About window: product title and name, version, and the maker's sales and support
// contacts from the installation settings. Clicking the picture closes it.
#include <QDialog>
#include <QVector>

class AppHome;
class QLabel;
class QPushButton;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(const AppHome &home, QWidget *parent = nullptr);

    // Reads the contact details again (they may change between showings).
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openContactPage();

    struct ContactRow {
        QString key;
        QLabel *caption;
        QLabel *value;
    };

    const AppHome &m_home;
    QLabel *imgAbout = nullptr;
    QPushButton *btnContact = nullptr;
    QVector<ContactRow> m_rows;
};
