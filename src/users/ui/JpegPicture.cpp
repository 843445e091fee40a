/*
 * Lets the user pick a JPEG file, checks it by content and shows stored pictures in a label.
 * ChooseJpegPicture hands back the bytes exactly as read, with no decoding and saving again, once
 * IsJpegPicture has accepted them.
 */
#include "users/ui/JpegPicture.h"

#include "app/ui/Ports.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {
const QString JpegFilter = QStringLiteral("JPEG (*.jpg *.jpeg *.jpe *.jfif)");
const QString MsgNotJpeg = QStringLiteral("فایل انتخاب شده تصویر JPEG نیست");
const QString MsgUnreadable = QStringLiteral("فایل انتخاب شده خوانده نشد");
} // namespace

bool IsJpegPicture(const QByteArray &bytes)
{
    // The JPEG start-of-image marker, then a decoder that agrees.
    if (bytes.size() < 4 || uchar(bytes[0]) != 0xFF || uchar(bytes[1]) != 0xD8 || uchar(bytes[2]) != 0xFF)
        return false;
    // A file that has the marker but no picture behind it fails here.
    QImage image;
    return image.loadFromData(bytes, "JPEG");
}

QByteArray ChooseJpegPicture(QWidget *parent, const QString &caption)
{
    const QString path = Ports::files().openFileName(parent, caption, JpegFilter);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(MsgUnreadable, mtWarning);
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (!IsJpegPicture(bytes)) {
        ShowMessage(MsgNotJpeg, mtWarning);
        return {};
    }
    return bytes;
}

void ShowJpegPicture(QLabel *label, const QByteArray &bytes)
{
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        label->clear();
        return;
    }
    // A label with no room inside its margins falls back to its full size. An 800 x 600 picture in
    // a room of 100 x 100 becomes 100 x 75.
    const QSize room = label->contentsRect().size();
    label->setPixmap(picture.scaled(room.isEmpty() ? label->size() : room, Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation));
}
