#pragma once
// The one way pictures of the windows are loaded: an SVG resource rendered sharp at any
// size, here rather than through the icon plugin so they never depend on which image
// plugins a machine has.
#include <QIcon>
#include <QPixmap>
#include <QString>

// `resource` is a full resource path (":/icons/<group>/<name>.svg"). A missing resource
// gives transparent pictures of the asked size.
QPixmap SvgPixmap(const QString &resource, int size, qreal opacity = 1.0);
QIcon SvgIcon(const QString &resource);
