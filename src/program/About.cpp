/*
 * Builds the About dialog once and fills its contact rows from the installation settings each time
 * it is shown. The constructor creates a caption and value label for each setting and keeps the
 * pairs in m_rows; refresh() then sets the texts, hides empty rows and enables the contact button
 * only when a page is set. An event filter turns a click on the picture into closing the dialog,
 * and the button opens the page through the shell port.
 */
#include "program/About.h"

#include "app/core/Home.h"
#include "app/ui/SvgIcon.h"
#include "platform/core/Shell.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// The home object is kept by reference and read at each refresh and button click, so it must
// outlive the window.
TfrmAbout::TfrmAbout(const AppHome &home, QWidget *parent) : QDialog(parent), m_home(home)
{
    setObjectName(QStringLiteral("frmAbout"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("درباره ما"));
    // Removes the question-mark button that some systems add to a dialog's title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(18, 18, 18, 18);
    page->setSpacing(18);

    imgAbout = new QLabel(this);
    imgAbout->setObjectName(QStringLiteral("imgAbout"));
    imgAbout->setPixmap(SvgPixmap(QStringLiteral(":/icons/main/emblem.svg"), 128));
    imgAbout->setFixedSize(136, 136);
    imgAbout->setAlignment(Qt::AlignCenter);
    imgAbout->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's events itself in
    // eventFilter().
    imgAbout->installEventFilter(this);
    page->addWidget(imgAbout, 0, Qt::AlignTop);

    auto *text = new QVBoxLayout;
    text->setSpacing(6);
    auto *lblProductName = new QLabel(QStringLiteral("کیلمکس"), this);
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    QFont nameFont = lblProductName->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 2.0);
    nameFont.setBold(true);
    lblProductName->setFont(nameFont);
    auto *lblTitle = new QLabel(QStringLiteral("نرم افزار مدیریت پرسنل"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblTitle->setFont(titleFont);
    // ROSTIVAL_VERSION must be defined as a string literal, because QStringLiteral builds its text
    // at compile time.
    auto *lblVersion = new QLabel(QStringLiteral("نسخه %1").arg(QStringLiteral(ROSTIVAL_VERSION)), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    text->addWidget(lblProductName);
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addSpacing(8);

    // Sales and support contacts; a row whose setting is empty is left out.
    auto *contacts = new QFormLayout;
    // AlignLeading follows the layout direction, so it means the right side in this right-to-left
    // window.
    contacts->setLabelAlignment(Qt::AlignLeading);
    const struct {
        const char *key;
        const char *object;
        QString caption;
    } rows[] = {
        {"SalesPhone", "lblSalesPhone", QStringLiteral("تلفن فروش :")},
        {"SupportPhone", "lblSupportPhone", QStringLiteral("تلفن پشتیبانی :")},
        {"SupportEmail", "lblSupportEmail", QStringLiteral("پست الکترونیک :")},
        {"WebSite", "lblWebSite", QStringLiteral("وب سایت :")},
    };
    for (const auto &row : rows) {
        auto *caption = new QLabel(row.caption, this);
        auto *value = new QLabel(this);
        value->setObjectName(QLatin1String(row.object));
        // Lets the user select and copy a phone number or address with the mouse.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        contacts->addRow(caption, value);
        // Both labels are kept so that a caption can be hidden with its value. The dialog owns
        // them as their parent, so m_rows never deletes them.
        m_rows.push_back({QLatin1String(row.key), caption, value});
    }
    text->addLayout(contacts);
    text->addStretch(1);

    btnContact = new QPushButton(QStringLiteral("تماس با ما"), this);
    btnContact->setObjectName(QStringLiteral("btnContact"));
    // Push buttons in a dialog are auto-default, so Enter could press this one and open the
    // contact page by accident.
    btnContact->setAutoDefault(false);
    connect(btnContact, &QPushButton::clicked, this, &TfrmAbout::openContactPage);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnContact);
    buttons->addStretch(1);
    text->addLayout(buttons);
    page->addLayout(text, 1);

    // Must come last: it uses the rows and btnContact created above.
    refresh();
}

void TfrmAbout::refresh()
{
    for (const ContactRow &row : std::as_const(m_rows)) {
        // Trimming makes a setting of spaces count as empty, so its row is hidden as well.
        const QString value = m_home.setting(row.key).trimmed();
        row.value->setText(value);
        row.caption->setVisible(!value.isEmpty());
        row.value->setVisible(!value.isEmpty());
    }
    btnContact->setEnabled(!m_home.setting(QStringLiteral("ContactPage")).trimmed().isEmpty());
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    refresh();
    QDialog::showEvent(event);
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, since only then is the event known to be a
    // QMouseEvent. Other buttons and events go on to the base class.
    if (watched == imgAbout && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::openContactPage()
{
    // The setting is read again because it may have changed since the button was enabled; an empty
    // one does nothing. fromUserInput adds a missing scheme, so a bare host name works too.
    const QString page = m_home.setting(QStringLiteral("ContactPage")).trimmed();
    if (!page.isEmpty())
        Shell::openUrl(QUrl::fromUserInput(page));
}
