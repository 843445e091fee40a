#pragma once
// Pictures the user picks for the database (user pictures, the company logo): JPEG files
// only, kept as the file's own bytes.
#include <QByteArray>
#include <QString>

class QLabel;
class QWidget;

// True when `bytes` are a JPEG picture that can be decoded.
bool IsJpegPicture(const QByteArray &bytes);

// Asks the file port for a JPEG file. Returns its bytes; empty when the user cancelled or
// the file was refused (not readable, or not a JPEG picture: a warning says so).
QByteArray ChooseJpegPicture(QWidget *parent, const QString &caption);

// Shows `bytes` in `label` fitted to the label's size, keeping the proportions; empty or
// undecodable bytes clear it.
void ShowJpegPicture(QLabel *label, const QByteArray &bytes);
