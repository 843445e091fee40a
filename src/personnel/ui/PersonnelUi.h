#pragma once
// Small pieces the personnel windows share.
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "personnel/core/PersonnelCheck.h"

#include <QByteArray>
#include <QIcon>
#include <QLabel>
#include <QString>

class QComboBox;
class QDialog;
class QWidget;

namespace PersonnelUi {

// One of the personnel windows' pictures (":/icons/personnel/<name>.svg"), sharp at any size.
QIcon Icon(const QString &name);

// Chooses the item of a dual combo box (FillDualComboBox) that carries `key`; when no item
// carries it and `name` is not empty (a name imported without a list entry, or an entry
// deleted since the person was saved), `name` is shown as an extra item carrying `key`, so
// that saving keeps what was stored instead of blanking it.
void SetComboKeyOrName(QComboBox *combo, int key, const QString &name);

} // namespace PersonnelUi

// A picture area that shows JPEG bytes stretched to its size and keeps the bytes it shows,
// so what is saved is exactly what the user sees.
class TPictureBox : public QLabel {
    Q_OBJECT
public:
    explicit TPictureBox(QWidget *parent = nullptr);

    // Shows `bytes`; bytes that are no picture clear the box. False when cleared that way.
    bool setJpeg(const QByteArray &bytes);
    // Shows the JPEG file `path`; false (the box unchanged) when it cannot be read or is no
    // JPEG picture.
    bool loadJpegFile(const QString &path);
    void clearPicture();

    const QByteArray &jpeg() const { return m_bytes; }
    bool hasPicture() const { return !m_bytes.isEmpty(); }

private:
    QByteArray m_bytes;
};

// Asks the file port for a JPEG picture and shows it in `box`. A file that is not a JPEG
// picture is refused with a message and the box keeps its picture. False when nothing changed.
bool ChoosePictureInto(QWidget *parent, TPictureBox *box, const QString &caption);
