#include "payroll/ui/PayrollUi.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace PayrollUi {

QIcon Icon(const QString &name)
{
    // Rendered at each size from the drawing, so the bar's icons stay sharp.
    QIcon icon;
    QSvgRenderer renderer(QStringLiteral(":/icons/payroll/%1.svg").arg(name));
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.fill(Qt::transparent);
        if (renderer.isValid()) {
            QPainter painter(&pixmap);
            renderer.render(&painter);
        }
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace PayrollUi
