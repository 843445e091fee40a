/*
 * Renders SVG resources into square pixmaps at the screen's pixel ratio, and into icons of five
 * sizes.
 */
#include "app/ui/SvgIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

QPixmap SvgPixmap(const QString &resource, int size, qreal opacity)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setOpacity(opacity);
        renderer.render(&painter);
    }
    // Set after painting, so the picture fills every real pixel: size 16 at ratio 2 is drawn 32
    // wide and shown as 16.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QIcon SvgIcon(const QString &resource)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(SvgPixmap(resource, size));
    return icon;
}
