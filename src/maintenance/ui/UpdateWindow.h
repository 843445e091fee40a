#pragma once
// The update window: the offered version's size and notes, the download button, progress and
// a log of the download, the digest check and the start of the updater.
#include <QDialog>
#include <QList>
#include <QSslCertificate>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TUpdateDownload;
struct TVersionDocument;

class TfrmUpdate : public QDialog {
    Q_OBJECT
public:
    // `programDir` receives the package and holds the updater; `mainExecutable` is the file
    // the updater replaces.
    TfrmUpdate(QString programDir, QString mainExecutable, QWidget *parent = nullptr);

    QLabel *lblNotes = nullptr;
    QLabel *lblFileSize = nullptr;
    QPushButton *ButtonDownload = nullptr;
    QPushButton *btnNotNow = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    // Handed over by the check before the window is shown.
    QString FDownloadUrl;
    QString FExpectedSHA256;
    QString FTargetVersion;
    QList<QSslCertificate> authorities; // trusted beside the system's for the download

    // Ends the program once the updater runs (it replaces the executable after we are gone).
    std::function<void()> quitProgram;

    // Fills the size, the notes and the three fields from a checked document.
    void setOffer(const TVersionDocument &offer, const QList<QSslCertificate> &trusted);
    // A log line: "hh:nn:ss | text".
    void LogMemo(const QString &text);
    // The download button: download, verify, start the updater.
    void ButtonDownloadClick();
    bool downloading() const;

    // Closing the window ("الان نه") stops a download under way: nothing is started then.
    void done(int result) override;

private:
    void downloadFinished(const QString &error);

    QString m_programDir;
    QString m_mainExecutable;
    TUpdateDownload *m_download = nullptr;
    bool m_closedWhileDownloading = false;
};
