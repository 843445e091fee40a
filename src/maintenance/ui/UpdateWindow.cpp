/*
 * Shows an offered version and runs its download up to the moment the program has to end. setOffer
 * must fill the fields first; the button then checks them and passes them with the program's paths
 * to TUpdateDownload, whose signals feed the log, the bar and downloadFinished. Closing the window
 * cancels a running download, and a flag makes its late result go unreported.
 */
#include "maintenance/ui/UpdateWindow.h"

#include "app/ui/Ports.h"
#include "maintenance/core/UpdateCheck.h"
#include "maintenance/core/UpdateDownload.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>

TfrmUpdate::TfrmUpdate(QString programDir, QString mainExecutable, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_mainExecutable(std::move(mainExecutable)),
      m_download(new TUpdateDownload(this))
{
    setObjectName(QStringLiteral("frmUpdate"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("بروزرسانی نرم افزار"));
    setMinimumSize(520, 420);

    auto *page = new QVBoxLayout(this);
    lblNotes = new QLabel(this);
    lblNotes->setObjectName(QStringLiteral("lblNotes"));
    lblNotes->setWordWrap(true);
    // The notes come from the version document, so markup in them is shown as typed and not
    // rendered.
    lblNotes->setTextFormat(Qt::PlainText);
    lblNotes->setAlignment(Qt::AlignTop | Qt::AlignRight);
    lblNotes->setMinimumHeight(80);
    page->addWidget(lblNotes, 1);

    auto *sizeRow = new QHBoxLayout;
    auto *lblFileSizeCaption = new QLabel(QStringLiteral("حجم فایل"), this);
    lblFileSizeCaption->setObjectName(QStringLiteral("lblFileSizeCaption"));
    lblFileSize = new QLabel(this);
    lblFileSize->setObjectName(QStringLiteral("lblFileSize"));
    lblFileSize->setTextFormat(Qt::PlainText);
    sizeRow->addWidget(lblFileSizeCaption);
    sizeRow->addWidget(lblFileSize, 1);
    page->addLayout(sizeRow);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    page->addWidget(ProgressBar1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    page->addWidget(Memo1, 1);

    auto *buttons = new QHBoxLayout;
    ButtonDownload = new QPushButton(QStringLiteral("دریافت بروزرسانی"), this);
    ButtonDownload->setObjectName(QStringLiteral("ButtonDownload"));
    btnNotNow = new QPushButton(QStringLiteral("الان نه"), this);
    btnNotNow->setObjectName(QStringLiteral("btnNotNow"));
    buttons->addWidget(ButtonDownload);
    buttons->addWidget(btnNotNow);
    buttons->addStretch(1);
    page->addLayout(buttons);

    connect(ButtonDownload, &QPushButton::clicked, this, &TfrmUpdate::ButtonDownloadClick);
    connect(btnNotNow, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_download, &TUpdateDownload::log, this, &TfrmUpdate::LogMemo);
    connect(m_download, &TUpdateDownload::progress, this, [this](int percent) {
        // QProgressBar ignores a value outside its range, so the percentage is clamped: 104
        // becomes 100 and -1 becomes 0.
        ProgressBar1->setValue(qBound(0, percent, 100));
        ProgressBar1->show();
    });
    connect(m_download, &TUpdateDownload::finished, this, &TfrmUpdate::downloadFinished);

    // A dialog centred on the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Half the size is taken off the centre point: a window of 640 by 480 starts 320 to the
        // left of it and 240 above.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TfrmUpdate::setOffer(const TVersionDocument &offer, const QList<QSslCertificate> &trusted)
{
    lblFileSize->setText(offer.fileSize);
    lblNotes->setText(offer.notes);
    FDownloadUrl = offer.url;
    FExpectedSHA256 = offer.sha256;
    FTargetVersion = offer.version;
    authorities = trusted;
    // Clears what an earlier offer or download left behind, including a disabled button.
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
    Memo1->clear();
    ButtonDownload->setEnabled(true);
}

void TfrmUpdate::LogMemo(const QString &text)
{
    // A line logged at five past two reads "14:05:00 | text".
    Memo1->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" | ") + text);
}

bool TfrmUpdate::downloading() const
{
    return m_download->isRunning();
}

void TfrmUpdate::ButtonDownloadClick()
{
    if (m_download->isRunning())
        return;
    if (FDownloadUrl.trimmed().isEmpty()) {
        LogMemo(QStringLiteral("آدرس دانلود مقداردهی نشده است"));
        return;
    }
    // A SHA-256 digest is 32 bytes, written as 64 hexadecimal digits. Only the length is tested
    // here, before anything is fetched.
    if (FExpectedSHA256.size() != 64) {
        Ports::message().showPlain(QStringLiteral("مقدار SHA-256 تنظیم نشده"));
        return;
    }
    // Stays disabled while the download runs; downloadFinished enables it again after an error or
    // a cancelled run.
    ButtonDownload->setEnabled(false);
    Memo1->clear();
    m_closedWhileDownloading = false;

    TUpdaterStart target;
    target.programDir = m_programDir;
    target.mainExecutable = m_mainExecutable;
    target.version = FTargetVersion;
    target.sha256 = FExpectedSHA256;
    // The updater waits for this program to end, so it is given the number of this process.
    target.processId = QCoreApplication::applicationPid();
    m_download->start(FDownloadUrl, target, authorities);
}

// Qt sends reject, Escape and the title bar's close button through here, so the download is
// stopped on each of these ways out.
void TfrmUpdate::done(int result)
{
    if (m_download->isRunning()) {
        // Set before cancel() so that downloadFinished sees it even if the signal arrives during
        // that call.
        m_closedWhileDownloading = true;
        m_download->cancel();
    }
    QDialog::done(result);
}

void TfrmUpdate::downloadFinished(const QString &error)
{
    // The user left on purpose, so neither an error is shown nor the program ended, whatever the
    // result says. The flag is cleared for the next download.
    if (m_closedWhileDownloading) {
        m_closedWhileDownloading = false;
        ButtonDownload->setEnabled(true);
        return;
    }
    if (error.isEmpty()) {
        // The updater runs and waits for us to end.
        if (quitProgram)
            quitProgram();
        return;
    }
    // The error goes to the log as well as the message, so it can still be read after the message
    // is closed, and the button allows another try.
    LogMemo(QStringLiteral("خطا: ") + error);
    Ports::message().showPlain(error);
    ButtonDownload->setEnabled(true);
}
