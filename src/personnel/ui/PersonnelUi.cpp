/*
 * Supplies the personnel windows' shared helpers: icons, selecting a combo item by its stored key,
 * and a picture box that changes its pixmap and its kept bytes together. ChoosePictureInto takes a
 * path from the file port, tests that it opens and passes it to loadJpegFile, which decodes the
 * picture before it touches the box.
 */
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"

#include "app/ui/Ports.h"
#include "app/ui/SvgIcon.h"
#include "app/ui/UGeneral.h"

#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>

namespace {
const QString JpegFilter = QStringLiteral("JPEG (*.jpg *.jpeg *.jpe *.jfif)");
// Own texts: the choice of a file that is not a JPEG picture, or cannot be read.
const QString MsgNotJpeg = QStringLiteral("فایل انتخاب شده تصویر JPEG نیست");
const QString MsgUnreadable = QStringLiteral("فایل انتخاب شده خوانده نشد");
} // namespace

namespace PersonnelUi {

QIcon Icon(const QString &name)
{
    return SvgIcon(QStringLiteral(":/icons/personnel/%1.svg").arg(name));
}

void SetComboKeyOrName(QComboBox *combo, int key, const QString &name)
{
    // Key 0 is never looked up: with an empty name it leaves the combo with no selection (index
    // -1). An unknown key such as 7 with a name is appended, and a later call with 7 finds that
    // item instead of adding another.
    const int at = key == 0 ? -1 : combo->findData(key, Qt::UserRole);
    if (at >= 0 || name.trimmed().isEmpty()) {
        combo->setCurrentIndex(at);
        return;
    }
    combo->addItem(name, key);
    const int added = combo->count() - 1;
    combo->setItemData(added, QStringLiteral("این نام در فهرست پایه نیست"), Qt::ToolTipRole);
    combo->setCurrentIndex(added);
}

} // namespace PersonnelUi

TPictureBox::TPictureBox(QWidget *parent)
    : QLabel(parent)
{
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(60, 60);
    // Ignored lets the layout alone set the size, so a large picture can't push the window wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

bool TPictureBox::setJpeg(const QByteArray &bytes)
{
    QImage image;
    // Empty bytes, the case of no stored picture, take the same path as undecodable ones.
    if (bytes.isEmpty() || !LooksLikeJpeg(bytes) || !image.loadFromData(bytes, "JPEG")) {
        clearPicture();
        return false;
    }
    m_bytes = bytes;
    setPixmap(QPixmap::fromImage(image));
    return true;
}

bool TPictureBox::loadJpegFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QImage image;
    // Decoding goes into a local image, so a failure leaves both the pixmap and m_bytes as they
    // were.
    if (!LooksLikeJpeg(bytes) || !image.loadFromData(bytes, "JPEG"))
        return false;
    m_bytes = bytes;
    setPixmap(QPixmap::fromImage(image));
    return true;
}

void TPictureBox::clearPicture()
{
    m_bytes.clear();
    clear();
}

bool ChoosePictureInto(QWidget *parent, TPictureBox *box, const QString &caption)
{
    const QString path = Ports::files().openFileName(parent, caption, JpegFilter);
    // The keyboard goes back to the window that asked.
    if (parent && parent->isVisible())
        parent->window()->activateWindow();
    if (path.isEmpty())
        return false;
    // loadJpegFile returns false for an unreadable file and for a wrong format alike; opening the
    // file here first lets the user be told which it was.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Ports::errors().showError(MsgUnreadable);
        return false;
    }
    file.close();
    if (!box->loadJpegFile(path)) {
        Ports::errors().showError(MsgNotJpeg);
        return false;
    }
    return true;
}
