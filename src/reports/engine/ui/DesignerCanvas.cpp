/*
 * Shows a report template as an editable page and turns mouse, key, drop and typed input into
 * edits of a shared DesignerDocument. Bands are stacked in millimetres, objects sit relative to
 * their band, and toPixels and toMm add zoom and scrolling, so painting, hit tests and rulers
 * agree on positions. A press picks a drag mode and stores the starting geometry; moves recompute
 * from that store through liveEdit, and the release closes what beginLive opened. The document's
 * changed signal refreshes scroll bars, text editor, page and rulers.
 */
#include "reports/engine/ui/DesignerCanvas.h"
#include "reports/engine/core/ObjectLayout.h"

#include "reports/engine/core/PageModel.h"
#include "reports/engine/core/Units.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextOption>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace rpt {

namespace {

// Side of a selection handle in screen pixels, so handles keep their size at any zoom.
constexpr int kHandlePx = 7;
constexpr int kEdgePx = 4;      // height of the zone under a band that changes its height
// Step of Ctrl with an arrow key, for moves finer than the grid.
constexpr double kFineStepMm = 0.1;

const QColor kDesk(0x8a, 0x96, 0xa0);
const QColor kMarginLine(0xb8, 0xc4, 0xcc);
const QColor kCaptionFill(0xdc, 0xeb, 0xef);
// Used for the current band while no object is selected.
const QColor kCaptionCurrent(0xb4, 0xd8, 0xe2);
const QColor kCaptionText(0x1f, 0x4a, 0x56);
const QColor kGridMinor(0xee, 0xf2, 0xf5);
const QColor kGridMid(0xdd, 0xe4, 0xea);
const QColor kGridMajor(0xc8, 0xd2, 0xda);
const QColor kObjectOutline(0xa0, 0xaa, 0xb4);
const QColor kSelection(0x1e, 0x6f, 0xd9);

// Fitted texts of the objects; painting fits every object on every repaint otherwise.
FittedText cachedFit(const QString &text, const ReportObject &o, const FontStyle &font, double width)
{
    // Shared by all views and kept for the whole run of the program.
    static QHash<QString, FittedText> cache;
    // A property that changes the line breaking has to be in this key, or an old fit is shown
    // after an edit. The text is put in last, so a "%5" typed by the user is not taken for a
    // placeholder.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5%6%7|%8|%9|%10|%11|%12")
                            .arg(font.family)
                            .arg(font.sizePt)
                            .arg(width)
                            .arg(int(o.hAlign))
                            .arg(font.bold)
                            .arg(font.italic)
                            .arg(font.underline)
                            .arg(o.rightToLeft)
                            .arg(o.autoDirection)
                            .arg(o.wordWrap)
                            .arg(o.stretch)
                            .arg(text);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // Each new width during a resize adds an entry, so the cache is emptied when a miss finds more
    // than 4000 of them. Clearing costs one new fit per visible text.
    if (cache.size() > 4000)
        cache.clear();
    const FittedText fitted = fitObjectText(text, o, font, width);
    cache.insert(key, fitted);
    return fitted;
}

} // namespace

// ---------------------------------------------------------------------------------------

DesignerRuler::DesignerRuler(Qt::Orientation orientation, DesignerView *view)
    : QWidget(view), m_orientation(orientation), m_view(view)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("rulerTop") : QStringLiteral("rulerLeft"));
    // Millimetres count from the left here. In a right-to-left widget, AlignLeft in drawText would
    // put the numbers on the right.
    setLayoutDirection(Qt::LeftToRight);
    // Qt does not erase the widget before painting, so paintEvent has to fill the full rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DesignerRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf4, 0xf6, 0xf8));
    p.setPen(QColor(0x9a, 0xa6, 0xb0));
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    const ReportTemplate &t = m_view->document()->reportTemplate();
    // At 96 dpi and zoom 1 this is about 3.78, which gives a tick each millimetre; at zoom 0.25 it
    // is about 0.94, which gives one every 5.
    const double ppm = m_view->pixelsPerMm();
    // Ticks every millimetre when there is room, longer every 5, numbered every 10.
    const int every = ppm >= 2.5 ? 1 : (ppm >= 0.8 ? 5 : 10);
    // startPx is the pixel of 0 mm. The draw callback gets the tick's pixel, its length and its
    // millimetre, so both orientations share this loop.
    auto ticks = [&](double startPx, double fromMm, double toMm, auto draw) {
        // Rounding outward can give a tick just past either end; the vertical ruler filters those
        // out itself. Negative values work too, as -10 % 5 is 0.
        for (int mm = int(std::floor(fromMm)); mm <= int(std::ceil(toMm)); ++mm) {
            if (mm % every != 0)
                continue;
            const double pos = startPx + mm * ppm;
            const int len = mm % 10 == 0 ? kThickness - 6 : (mm % 5 == 0 ? kThickness / 2 : kThickness / 4);
            draw(pos, len, mm);
        }
    };
    if (m_orientation == Qt::Horizontal) {
        // toPixels answers in viewport coordinates, while the top ruler begins kThickness further
        // left (see resizeEvent). The left ruler starts level with the viewport and needs no such
        // shift.
        const double x0 = m_view->toPixels(QPointF(t.page.marginLeft, 0)).x() + DesignerRuler::kThickness;
        const double bodyWidth = t.page.bodyWidth();
        // The printable width in white.
        p.fillRect(QRectF(x0, 0, bodyWidth * ppm, kThickness), Qt::white);
        p.setPen(QColor(0x70, 0x7c, 0x86));
        // Zero is the left edge of the printable width, so the left margin gets negative numbers:
        // a 10 mm margin starts at -10.
        ticks(x0, -t.page.marginLeft, bodyWidth + t.page.marginRight, [&](double x, int len, int mm) {
            p.drawLine(QPointF(x, kThickness - len), QPointF(x, kThickness));
            if (mm % 10 == 0 && len > 0)
                p.drawText(QRectF(x + 2, 0, 30, 11), Qt::AlignLeft | Qt::AlignTop, QString::number(mm));
        });
        p.drawLine(0, kThickness - 1, width(), kThickness - 1);
    } else {
        // Each band has its own scale starting at 0, matching object positions, which are measured
        // from the band's top.
        for (int b = 0; b < t.bands.size(); ++b) {
            const QRectF area = m_view->toPixels(m_view->bandAreaMm(b));
            const double y0 = area.top();
            // Bands scrolled out of sight are skipped.
            if (area.bottom() < 0 || y0 > height())
                continue;
            p.fillRect(QRectF(0, y0, kThickness, area.height()), Qt::white);
            p.setPen(QColor(0x70, 0x7c, 0x86));
            ticks(y0, 0, t.bands.at(b).heightMm, [&](double y, int len, int mm) {
                // A band of 10.4 mm makes the loop run to 11, and this drops the tick at 11. Half
                // a pixel of tolerance keeps a tick lying on the edge itself.
                if (y > area.bottom() + 0.5)
                    return;
                p.drawLine(QPointF(kThickness - len, y), QPointF(kThickness, y));
                if (mm % 10 == 0 && len > 0)
                    p.drawText(QRectF(1, y + 1, kThickness - 2, 11), Qt::AlignLeft | Qt::AlignTop, QString::number(mm));
            });
        }
        p.drawLine(kThickness - 1, 0, kThickness - 1, height());
    }
}

// ---------------------------------------------------------------------------------------

DesignerView::DesignerView(DesignerDocument *document, QWidget *parent)
    : QAbstractScrollArea(parent), m_doc(document)
{
    setObjectName(QStringLiteral("DesignerPage"));
    // Positions are measured from the left edge, so the view stays left to right inside a
    // right-to-left application. Text direction is set per object.
    setLayoutDirection(Qt::LeftToRight);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Without tracking, moves arrive only while a button is down, and updateCursor could not show
    // what lies under the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Leaves the strips above and to the left of the viewport free for the rulers, which are
    // children of the view and not of the viewport.
    setViewportMargins(DesignerRuler::kThickness, DesignerRuler::kThickness, 0, 0);
    m_topRuler = new DesignerRuler(Qt::Horizontal, this);
    m_leftRuler = new DesignerRuler(Qt::Vertical, this);

    // The scroll range comes first because a changed band height or page size moves everything
    // placed after it. The editor is closed before placeEditor when the change has removed its
    // object. commitInPlace clears m_editor before it writes the text, so a change signalled from
    // there finds no editor to handle.
    connect(m_doc, &DesignerDocument::changed, this, [this] {
        updateScrollBars();
        if (m_editor && !m_doc->object(m_editing))
            cancelInPlace();
        placeEditor();
        viewport()->update();
        m_leftRuler->update();
        m_topRuler->update();
    });
    // The rulers show nothing of the selection, so repainting the page is enough.
    connect(m_doc, &DesignerDocument::selectionChanged, viewport(), qOverload<>(&QWidget::update));
    updateScrollBars();
}

double DesignerView::pixelsPerMm() const
{
    // One scale serves both axes, which keeps squares square. At 96 dpi and zoom 1, 96 / 25.4
    // gives about 3.78 pixels per millimetre.
    return m_zoom * logicalDpiX() / kMmPerInch;
}

void DesignerView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, 0.25, 4.0);
    // Stops when nothing changes, so a zoom control that answers zoomChanged by calling setZoom
    // with the same value does not go round in circles.
    if (std::abs(zoom - m_zoom) < 1e-9)
        return;
    m_zoom = zoom;
    updateScrollBars();
    placeEditor();
    viewport()->update();
    m_topRuler->update();
    m_leftRuler->update();
    emit zoomChanged(m_zoom);
}

// -- geometry ---------------------------------------------------------------------------

double DesignerView::bandTopMm(int band) const
{
    // Gives the top of the band's own area, below its caption. Captions and gaps take up room on
    // this page but not in print, so these are not printed positions. With a 10 mm margin and a
    // first band of 20 mm, band 1 starts at 10 + 20 + 2 * kCaptionMm + kGapMm.
    const ReportTemplate &t = m_doc->reportTemplate();
    double y = t.page.marginTop;
    for (int i = 0; i < band && i < t.bands.size(); ++i)
        y += kCaptionMm + t.bands.at(i).heightMm + kGapMm;
    return y + kCaptionMm;
}

QRectF DesignerView::bandAreaMm(int band) const
{
    const ReportTemplate &t = m_doc->reportTemplate();
    // An index outside the template gives an empty rectangle, which contains no point.
    if (band < 0 || band >= t.bands.size())
        return {};
    return QRectF(t.page.marginLeft, bandTopMm(band), t.page.bodyWidth(), t.bands.at(band).heightMm);
}

QRectF DesignerView::bandCaptionMm(int band) const
{
    const QRectF area = bandAreaMm(band);
    return QRectF(area.left(), area.top() - kCaptionMm, area.width(), kCaptionMm);
}

QRectF DesignerView::paperMm() const
{
    const ReportTemplate &t = m_doc->reportTemplate();
    double bottom = t.page.marginTop;
    // Captions and gaps can make the stack taller than the real page. The paper then grows
    // downward to hold the last band and the bottom margin; otherwise it keeps the page height.
    if (!t.bands.isEmpty())
        bottom = bandAreaMm(int(t.bands.size()) - 1).bottom() + kGapMm;
    return QRectF(0, 0, t.page.pageWidth(), std::max(t.page.pageHeight(), bottom + t.page.marginBottom));
}

QRectF DesignerView::objectRectMm(ObjectRef ref) const
{
    const ReportObject *o = m_doc->object(ref);
    // A reference to an object that no longer exists gives an empty rectangle.
    if (!o)
        return {};
    const QRectF area = bandAreaMm(ref.band);
    return o->geometry.translated(area.left(), area.top());
}

QPointF DesignerView::toPixels(const QPointF &mm) const
{
    // The desk border around the paper is in pixels and is added after scaling, so it does not
    // grow with the zoom. toMm is the exact inverse, and paintEvent repeats the same offset for
    // its millimetre pass; the three have to change together.
    const double ppm = pixelsPerMm();
    return QPointF(kPaperMarginPx + mm.x() * ppm - horizontalScrollBar()->value(),
                   kPaperMarginPx + mm.y() * ppm - verticalScrollBar()->value());
}

QPointF DesignerView::toMm(const QPointF &px) const
{
    const double ppm = pixelsPerMm();
    return QPointF((px.x() - kPaperMarginPx + horizontalScrollBar()->value()) / ppm,
                   (px.y() - kPaperMarginPx + verticalScrollBar()->value()) / ppm);
}

QRectF DesignerView::toPixels(const QRectF &mm) const
{
    return QRectF(toPixels(mm.topLeft()), toPixels(mm.bottomRight()));
}

ObjectRef DesignerView::objectAt(const QPointF &px) const
{
    const ReportTemplate &t = m_doc->reportTemplate();
    const double slack = 3.0;   // pixels round flat lines
    // Bands and objects are painted in ascending order, so walking backwards finds the one on top
    // first.
    for (int b = int(t.bands.size()) - 1; b >= 0; --b) {
        const auto &objects = t.bands.at(b).objects;
        for (int i = int(objects.size()) - 1; i >= 0; --i) {
            QRectF r = toPixels(objectRectMm({b, i})).normalized();
            // QRectF::contains is false for a rectangle without height or width, so a flat line
            // could not be clicked. A horizontal line of height 0 becomes a target 6 pixels high.
            if (r.width() < 2 * slack || r.height() < 2 * slack)
                r.adjust(-slack, -slack, slack, slack);
            if (r.contains(px))
                return {b, i};
        }
    }
    return {};
}

int DesignerView::bandAt(const QPointF &px) const
{
    // Captions, gaps and the desk belong to no band and give -1, which callers take as a place
    // where nothing can be put.
    const int n = int(m_doc->reportTemplate().bands.size());
    for (int b = 0; b < n; ++b)
        if (toPixels(bandAreaMm(b)).contains(px))
            return b;
    return -1;
}

int DesignerView::captionAt(const QPointF &px) const
{
    const int n = int(m_doc->reportTemplate().bands.size());
    for (int b = 0; b < n; ++b)
        if (toPixels(bandCaptionMm(b)).contains(px))
            return b;
    return -1;
}

int DesignerView::bandEdgeAt(const QPointF &px) const
{
    const int n = int(m_doc->reportTemplate().bands.size());
    for (int b = 0; b < n; ++b) {
        // The zone runs from 1 pixel above the band's bottom to kEdgePx below it, so it lies
        // mostly in the space under the band.
        const QRectF area = toPixels(bandAreaMm(b));
        if (px.x() >= area.left() && px.x() <= area.right() && px.y() >= area.bottom() - 1
            && px.y() <= area.bottom() + kEdgePx)
            return b;
    }
    return -1;
}

QPoint DesignerView::objectCenter(ObjectRef ref) const
{
    return toPixels(objectRectMm(ref)).center().toPoint();
}

QVector<QRectF> DesignerView::handleRects(const QRectF &r) const
{
    const double h = kHandlePx;
    auto at = [&](double x, double y) { return QRectF(x - h / 2, y - h / 2, h, h); };
    const double cx = r.center().x(), cy = r.center().y();
    // Clockwise from the top-left corner: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right,
    // 5 bottom, 6 bottom-left, 7 left. The resize code and the cursor table rely on these numbers.
    return {at(r.left(), r.top()),     at(cx, r.top()),       at(r.right(), r.top()), at(r.right(), cy),
            at(r.right(), r.bottom()), at(cx, r.bottom()),    at(r.left(), r.bottom()), at(r.left(), cy)};
}

int DesignerView::handleAt(const QPointF &px) const
{
    // Handles are painted for a single selected object, so with none or several there is nothing
    // to grab.
    if (m_doc->selection().size() != 1)
        return -1;
    const QVector<QRectF> handles = handleRects(toPixels(objectRectMm(m_doc->selection().first())));
    // On a flat line handles lie on top of each other and the lowest number wins: the left end of
    // a horizontal line is handle 0, so dragging it up also tilts the line.
    for (int i = 0; i < handles.size(); ++i)
        if (handles.at(i).adjusted(-1, -1, 1, 1).contains(px))
            return i;
    return -1;
}

void DesignerView::updateScrollBars()
{
    const QRectF paper = paperMm();
    const double ppm = pixelsPerMm();
    // The paper plus the desk border on both sides. An A4 width of 210 mm at 3.78 pixels per
    // millimetre needs 794 pixels and two borders.
    const int w = int(std::ceil(paper.width() * ppm)) + 2 * kPaperMarginPx;
    const int h = int(std::ceil(paper.height() * ppm)) + 2 * kPaperMarginPx;
    // The range is 0 when the page fits. When the range shrinks below the current value, Qt lowers
    // the value, and that comes back through scrollContentsBy.
    horizontalScrollBar()->setRange(0, std::max(0, w - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, h - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void DesignerView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QRect vp = viewport()->geometry();
    // The top ruler also covers the corner above the left ruler.
    m_topRuler->setGeometry(vp.left() - DesignerRuler::kThickness, vp.top() - DesignerRuler::kThickness,
                            vp.width() + DesignerRuler::kThickness, DesignerRuler::kThickness);
    m_leftRuler->setGeometry(vp.left() - DesignerRuler::kThickness, vp.top(), DesignerRuler::kThickness, vp.height());
    updateScrollBars();
    placeEditor();
}

void DesignerView::scrollContentsBy(int, int)
{
    // The contents are repainted instead of shifted, so the editor, a child of the viewport, has
    // to be moved along here.
    placeEditor();
    viewport()->update();
    m_topRuler->update();
    m_leftRuler->update();
}

// -- painting ---------------------------------------------------------------------------

void DesignerView::paintGrid(QPainter &p, const QRectF &area) const
{
    const double step = m_doc->gridStep();
    const double ppm = pixelsPerMm();
    // Thin the grid out when its lines would crowd.
    int every = 1;
    // The factor goes 1, 5, 10, 20, 40 and so on. With a 1 mm step at 3.78 pixels per millimetre,
    // lines would stand under 5 pixels apart, so every fifth is drawn, about 19 pixels apart. The
    // limit of 100 ends the search for a very small step.
    while (step * every * ppm < 5 && every < 100)
        every *= every == 1 ? 5 : 2;
    auto colorOf = [&](double mm) {
        // i * step can fall a hair below a multiple, such as 9.9999999. The added 1e-6 pushes it
        // over, so the remainder is near 0 and not near 10.
        const double r10 = std::fmod(std::abs(mm) + 1e-6, 10.0);
        const double r5 = std::fmod(std::abs(mm) + 1e-6, 5.0);
        if (r10 < 2e-6)
            return kGridMajor;
        if (r5 < 2e-6)
            return kGridMid;
        return kGridMinor;
    };
    QPen pen;
    // The painter is scaled to millimetres here; a cosmetic pen stays one pixel wide regardless.
    pen.setCosmetic(true);
    pen.setWidth(0);
    for (int i = 0;; i += every) {
        const double mm = i * step;
        // The tolerance keeps the line on the far edge when rounding puts it slightly past the
        // width.
        if (mm > area.width() + 1e-6)
            break;
        pen.setColor(colorOf(mm));
        p.setPen(pen);
        p.drawLine(QPointF(area.left() + mm, area.top()), QPointF(area.left() + mm, area.bottom()));
    }
    for (int i = 0;; i += every) {
        const double mm = i * step;
        if (mm > area.height() + 1e-6)
            break;
        pen.setColor(colorOf(mm));
        p.setPen(pen);
        p.drawLine(QPointF(area.left(), area.top() + mm), QPointF(area.right(), area.top() + mm));
    }
}

void DesignerView::paintObject(QPainter &p, const ReportObject &o, const QPointF &origin) const
{
    const ReportTemplate &t = m_doc->reportTemplate();
    // origin is the band's top-left corner on the paper, in millimetres.
    const QRectF r = o.geometry.translated(origin);
    // The renderer's own routine makes the page items, so the page shows what prints.
    FittedText fitted;
    QImage image;
    if (o.kind == ObjectKind::Text) {
        // An object holding only an expression reads in its own direction here (its value
        // prints as the content decides when the object leaves the direction to it).
        ReportObject shown = o;
        // Just the first and last characters are tested, so "[A] / [B]" counts as an expression
        // too. The change is made on the copy, and the template stays as it is.
        const QString text = o.text.trimmed();
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
            shown.autoDirection = true;
        // The width is reduced by the padding on both sides before the lines are broken.
        fitted = cachedFit(o.text, shown, resolvedFont(t, o.font), r.width() - 2 * kTextPadXMm);
    } else if (o.kind == ObjectKind::Picture && !o.pictureData.isEmpty()) {
        // Bytes that cannot be decoded give a null image and so end in the placeholder below as
        // well.
        image = QImage::fromData(o.pictureData);
    }
    if (o.kind == ObjectKind::Picture && image.isNull()) {
        // A picture read from a field at print time: a placeholder showing the field.
        p.fillRect(r, QColor(0xf1, 0xf4, 0xf6));
        QPen pen(kObjectOutline);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    }
    // A page holding this one object is enough to use the common painting routine.
    Page page;
    page.items = objectItems(o, r, fitted, image);
    paintPage(p, page);
    if (o.kind != ObjectKind::Line && !o.frame.any()) {
        // The object's box, which the print does not show.
        QPen pen(kObjectOutline, 0, Qt::DotLine);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }
}

void DesignerView::paintBand(QPainter &p, int b) const
{
    const ReportTemplate &t = m_doc->reportTemplate();
    const Band &band = t.bands.at(b);
    const QRectF area = bandAreaMm(b);
    const QRectF caption = bandCaptionMm(b);
    // With objects selected, the handles mark what keys act on, so the band's caption falls back
    // to the plain colour.
    p.fillRect(caption, b == m_doc->currentBand() && m_doc->selection().isEmpty() ? kCaptionCurrent : kCaptionFill);
    paintGrid(p, area);
    QPen edge(kMarginLine);
    edge.setCosmetic(true);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    p.save();
    // Objects may show in the side margins but are cut off at the band's top and bottom, so they
    // do not cover the captions of their neighbours. The save and restore around the loop confine
    // this clip to one band.
    p.setClipRect(area.adjusted(-t.page.marginLeft, 0, t.page.marginRight, 0));
    for (const ReportObject &o : band.objects)
        paintObject(p, o, area.topLeft());
    p.restore();
}

void DesignerView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), kDesk);
    const ReportTemplate &t = m_doc->reportTemplate();
    const double ppm = pixelsPerMm();

    // Millimetre pass: paper, margins, bands and objects.
    p.save();
    // The same mapping as toPixels: the offset comes before the scale so that it stays in pixels.
    // If the two differ, selection marks and clicks no longer match what is drawn.
    p.translate(kPaperMarginPx - horizontalScrollBar()->value(), kPaperMarginPx - verticalScrollBar()->value());
    p.scale(ppm, ppm);
    const QRectF paper = paperMm();
    // The paper's shadow; the white sheet painted next leaves just its right and lower rims
    // visible.
    p.fillRect(paper.translated(0.6, 0.6), QColor(0x60, 0x6c, 0x76));
    p.fillRect(paper, Qt::white);
    QPen margin(kMarginLine, 0, Qt::DashLine);
    margin.setCosmetic(true);
    p.setPen(margin);
    // Follows the paper's height on screen, which can exceed the printed page height.
    p.drawRect(QRectF(t.page.marginLeft, t.page.marginTop, t.page.bodyWidth(), paper.height() - t.page.marginTop
                                                                                    - t.page.marginBottom));
    for (int b = 0; b < t.bands.size(); ++b)
        paintBand(p, b);
    // Back to viewport pixels, so text and marks below do not scale with the zoom.
    p.restore();

    // Pixel pass: captions, selection, handles, rubber band.
    QFont captionFont = font();
    // A bit over half the caption's height, held between 8 and 13 pixels so that it stays readable
    // when zoomed out and modest when zoomed in.
    captionFont.setPixelSize(std::clamp(int(kCaptionMm * ppm * 0.55), 8, 13));
    p.setFont(captionFont);
    for (int b = 0; b < t.bands.size(); ++b) {
        const Band &band = t.bands.at(b);
        const QRectF caption = toPixels(bandCaptionMm(b));
        p.setPen(kCaptionText);
        const QString text = QStringLiteral("%1: %2  (%3 mm)")
                                 .arg(band.name, bandKindCaption(band.kind))
                                 .arg(band.heightMm)
                             + (band.dataset.isEmpty() ? QString() : QStringLiteral("  [%1]").arg(band.dataset));
        p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    if (t.bands.isEmpty()) {
        p.setPen(QColor(0x80, 0x8c, 0x96));
        const QRectF body = toPixels(QRectF(t.page.marginLeft, t.page.marginTop, t.page.bodyWidth(), 40));
        p.drawText(body, Qt::AlignCenter, QStringLiteral("صفحه خالی است: از منوی «باند» یک باند بیفزایید"));
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    const auto &selection = m_doc->selection();
    for (int i = 0; i < selection.size(); ++i) {
        const QRectF r = toPixels(objectRectMm(selection.at(i))).normalized();
        // The first selected object gets the solid outline because a group move snaps that one to
        // the grid and takes the others along.
        QPen pen(kSelection, 1, i == 0 ? Qt::SolidLine : Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 1, 1));
        if (selection.size() == 1) {
            p.setBrush(Qt::white);
            p.setPen(kSelection);
            for (const QRectF &h : handleRects(r))
                p.drawRect(h);
        } else {
            p.setBrush(i == 0 ? kSelection : QColor(0x90, 0x9c, 0xa6));
            p.setPen(Qt::NoPen);
            for (const QPointF &c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                p.drawRect(QRectF(c.x() - 2.5, c.y() - 2.5, 5, 5));
        }
    }
    // m_rubber is kept in viewport pixels, not millimetres. It is null right after the press, when
    // nothing has been spanned yet.
    if (m_drag == Drag::Rubber && !m_rubber.isNull()) {
        p.setPen(QPen(kSelection, 1, Qt::DashLine));
        p.setBrush(QColor(0x1e, 0x6f, 0xd9, 30));
        p.drawRect(m_rubber.normalized());
    }
}

// -- mouse ------------------------------------------------------------------------------

ReportObject DesignerView::newObject(ObjectKind kind, const QString &text, const QPointF &at, int band) const
{
    ReportObject o;
    o.kind = kind;
    // The point is relative to the band, and the object's top-left corner is put on the grid.
    QPointF p(m_doc->snap(at.x()), m_doc->snap(at.y()));
    switch (kind) {
    case ObjectKind::Text:
        o.geometry = QRectF(p, QSizeF(30, 6));
        o.text = text;
        o.wordWrap = false;
        break;
    case ObjectKind::Picture:
        o.geometry = QRectF(p, QSizeF(20, 20));
        break;
    case ObjectKind::Line:
        // A height of 0 makes a horizontal line.
        o.geometry = QRectF(p, QSizeF(30, 0));
        break;
    case ObjectKind::Box:
        o.geometry = QRectF(p, QSizeF(30, 15));
        // A box consists of its frame and fill, so without a frame a new one would print nothing.
        o.frame = FrameStyle{true, true, true, true, 0.2, QColor(Qt::black)};
        break;
    }
    // A new object starts inside its band: pulled up (and in from the right) when it would
    // reach past the band's lower (or right) edge.
    if (const Band *b = m_doc->band(band)) {
        QRectF g = o.geometry;
        const double width = m_doc->reportTemplate().page.bodyWidth();
        // The height is cut before the move, so the move cannot push the top above the band. In a
        // 10 mm band, a 15 mm box dropped at y = 4 is cut to 10, ends at 14 and is pulled up to 0.
        g.setHeight(std::min(g.height(), b->heightMm));
        if (g.bottom() > b->heightMm)
            g.moveBottom(b->heightMm);
        if (g.right() > width)
            g.moveRight(width);
        // An object wider than the printable width would get a negative left after moveRight. It
        // starts at 0 instead and reaches past the right edge.
        g.moveTopLeft(QPointF(std::max(0.0, g.left()), std::max(0.0, g.top())));
        o.geometry = g;
    }
    return o;
}

void DesignerView::startInsert(ObjectKind kind, const QString &text)
{
    // Text still being typed is stored before the mode changes.
    commitInPlace();
    // A set m_insertKind is itself the insert mode: the next left click places the object, and
    // Escape leaves the mode.
    m_insertKind = kind;
    m_insertText = text;
    viewport()->setCursor(Qt::CrossCursor);
}

void DesignerView::cancelInsert()
{
    // Also reached after a successful placement, so insertFinished reports the end of the mode
    // either way, and stays silent when no insertion was pending.
    if (!m_insertKind)
        return;
    m_insertKind.reset();
    m_insertText.clear();
    viewport()->unsetCursor();
    emit insertFinished();
}

void DesignerView::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    // Done for any button and before the hit tests, since storing the text can change the document
    // they look at.
    commitInPlace();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF px = event->position();
    const QPointF mm = toMm(px);
    // Kept in paper millimetres, so a drag stays correct when the page scrolls under the pointer.
    m_pressMm = mm;

    if (m_insertKind) {
        // A click outside the bands adds nothing but still ends the insert mode.
        const int b = bandAt(px);
        if (b >= 0) {
            const QPointF origin = bandAreaMm(b).topLeft();
            m_doc->addObject(b, newObject(*m_insertKind, m_insertText, mm - origin, b));
        }
        cancelInsert();
        return;
    }

    // Handles lie over their object and partly outside it, so they are tested first; otherwise a
    // press on one would start a move or miss.
    const int handle = handleAt(px);
    if (handle >= 0) {
        m_drag = Drag::Resize;
        m_handle = handle;
        // The geometry before the drag, from which each mouse move computes its result. beginLive
        // is matched by endLive on release.
        m_origGeometry = {{m_doc->selection().first(), m_doc->object(m_doc->selection().first())->geometry}};
        m_doc->beginLive();
        return;
    }
    // Tested before objects, so a band can still be resized when an object touches its lower edge.
    const int edge = bandEdgeAt(px);
    if (edge >= 0) {
        m_drag = Drag::BandHeight;
        m_dragBand = edge;
        m_origBandHeight = m_doc->band(edge)->heightMm;
        m_doc->setCurrentBand(edge);
        m_doc->beginLive();
        return;
    }
    const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const ObjectRef hit = objectAt(px);
    if (hit.valid()) {
        if (adding) {
            // Shift or Ctrl just toggles the object. No drag starts, as m_drag stays at None.
            m_doc->toggleSelected(hit);
            return;
        }
        // Pressing an object that is already selected keeps the group, so several objects can be
        // dragged together.
        if (!m_doc->isSelected(hit))
            m_doc->select(hit);
        m_drag = Drag::Move;
        m_origGeometry.clear();
        // Stored in selection order, which makes the first selected object the anchor of the move.
        for (const ObjectRef &r : m_doc->selection())
            m_origGeometry.push_back({r, m_doc->object(r)->geometry});
        m_doc->beginLive();
        return;
    }
    const int caption = captionAt(px);
    if (caption >= 0) {
        // The caption lights up only without a selection, so clearing it is what makes the chosen
        // band visible.
        m_doc->clearSelection();
        m_doc->setCurrentBand(caption);
        viewport()->update();
        return;
    }
    const int b = bandAt(px);
    if (!adding)
        m_doc->clearSelection();
    if (b >= 0)
        m_doc->setCurrentBand(b);
    // Starts anywhere nothing else was hit, the desk included.
    m_drag = Drag::Rubber;
    m_rubberAdd = adding;
    m_rubber = QRectF(px, QSizeF(0, 0));
    viewport()->update();
}

void DesignerView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF px = event->position();
    // The total distance since the press, not since the last event, so snapping errors do not add
    // up.
    const QPointF delta = toMm(px) - m_pressMm;
    switch (m_drag) {
    case Drag::None:
        updateCursor(px);
        return;
    case Drag::Move: {
        if (m_origGeometry.isEmpty())
            return;
        // The first object lands on the grid; the others keep their distance to it.
        const QRectF anchor = m_origGeometry.first().second;
        // If the anchor starts at 12 mm and snaps to 15, dx is 3, and a second object at 40.5 goes
        // to 43.5. Its offset from the anchor is kept even though it is off the grid.
        const double dx = m_doc->snap(anchor.left() + delta.x()) - anchor.left();
        const double dy = m_doc->snap(anchor.top() + delta.y()) - anchor.top();
        const auto orig = m_origGeometry;
        m_doc->liveEdit([&](ReportTemplate &t) {
            for (const auto &[ref, g] : orig) {
                QRectF moved = g.translated(dx, dy);
                // Rounding to hundredths removes floating-point tails such as 12.300000000000001.
                // The size is left untouched.
                moved = QRectF(std::round(moved.x() * 100) / 100, std::round(moved.y() * 100) / 100, moved.width(),
                               moved.height());
                t.bands[ref.band].objects[ref.object].geometry = moved;
            }
        });
        return;
    }
    case Drag::Resize: {
        const auto [ref, g] = m_origGeometry.first();
        const ReportObject *o = m_doc->object(ref);
        // Lines may shrink to 0 in one direction, which makes them flat; other objects keep at
        // least one grid step.
        const double minSize = o && o->kind == ObjectKind::Line ? 0.0 : m_doc->gridStep();
        double left = g.left(), top = g.top(), right = g.right(), bottom = g.bottom();
        const bool moveLeft = m_handle == 0 || m_handle == 6 || m_handle == 7;
        const bool moveRight = m_handle == 2 || m_handle == 3 || m_handle == 4;
        const bool moveTop = m_handle == 0 || m_handle == 1 || m_handle == 2;
        const bool moveBottom = m_handle == 4 || m_handle == 5 || m_handle == 6;
        // The opposite side stays fixed and acts as a stop, so dragging past it does not turn the
        // object over. With sides at 10 and 40 and a 5 mm step, the left side goes no further than
        // 35.
        if (moveLeft)
            left = std::min(m_doc->snap(g.left() + delta.x()), right - minSize);
        if (moveRight)
            right = std::max(m_doc->snap(g.right() + delta.x()), left + minSize);
        if (moveTop)
            top = std::min(m_doc->snap(g.top() + delta.y()), bottom - minSize);
        if (moveBottom)
            bottom = std::max(m_doc->snap(g.bottom() + delta.y()), top + minSize);
        const QRectF resized(QPointF(left, top), QPointF(right, bottom));
        m_doc->liveEdit([&](ReportTemplate &t) { t.bands[ref.band].objects[ref.object].geometry = resized; });
        return;
    }
    case Drag::BandHeight: {
        // A band keeps at least 1 mm. Its objects keep their positions, even when they now reach
        // below its edge.
        const double h = std::max(1.0, m_doc->snap(m_origBandHeight + delta.y()));
        const int b = m_dragBand;
        m_doc->liveEdit([&](ReportTemplate &t) { t.bands[b].heightMm = h; });
        return;
    }
    case Drag::Rubber:
        m_rubber.setBottomRight(px);
        viewport()->update();
        return;
    }
}

void DesignerView::mouseReleaseEvent(QMouseEvent *)
{
    if (m_drag == Drag::Rubber) {
        const QRectF area = m_rubber.normalized();
        // A click with a tremor of up to 2 pixels selects nothing; the press has already cleared
        // the old selection unless a modifier was held.
        if (area.width() > 2 || area.height() > 2) {
            // When adding, the earlier selection stays in front, and so does its anchor object.
            QVector<ObjectRef> refs = m_rubberAdd ? m_doc->selection() : QVector<ObjectRef>();
            const ReportTemplate &t = m_doc->reportTemplate();
            // Touching the rubber band is enough. The extra pixel gives flat lines an area,
            // without which intersects would be false for them.
            for (int b = 0; b < t.bands.size(); ++b)
                for (int i = 0; i < t.bands.at(b).objects.size(); ++i)
                    if (toPixels(objectRectMm({b, i})).normalized().adjusted(-1, -1, 1, 1).intersects(area)
                        && !refs.contains(ObjectRef{b, i}))
                        refs << ObjectRef{b, i};
            m_doc->setSelection(refs);
        }
        m_rubber = QRectF();
        viewport()->update();
    }
    // These three modes called beginLive on press; the rubber band did not.
    if (m_drag == Drag::Move || m_drag == Drag::Resize || m_drag == Drag::BandHeight)
        m_doc->endLive();
    m_drag = Drag::None;
    m_origGeometry.clear();
}

void DesignerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt has already delivered a press and a release for the first click. select then reduces a
    // larger selection to the object whose text is edited.
    const ObjectRef hit = objectAt(event->position());
    if (hit.valid() && m_doc->object(hit)->kind == ObjectKind::Text) {
        m_doc->select(hit);
        editInPlace(hit);
    }
}

void DesignerView::updateCursor(const QPointF &px)
{
    // The tests follow the order in mousePressEvent, so the cursor announces what a press would
    // do. A change of order there belongs here too.
    if (m_insertKind) {
        viewport()->setCursor(Qt::CrossCursor);
        return;
    }
    const int handle = handleAt(px);
    if (handle >= 0) {
        // Indexed by handle number. Opposite handles share a shape, so entries 4 to 7 repeat 0 to
        // 3.
        static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                 Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                 Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        viewport()->setCursor(shapes[handle]);
    } else if (bandEdgeAt(px) >= 0) {
        viewport()->setCursor(Qt::SplitVCursor);
    } else if (objectAt(px).valid()) {
        viewport()->setCursor(Qt::SizeAllCursor);
    } else {
        viewport()->unsetCursor();
    }
}

void DesignerView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // 1.25 and 0.8 are inverse, so one notch up and one down lead back to the same zoom.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// -- keys -------------------------------------------------------------------------------

void DesignerView::keyPressEvent(QKeyEvent *event)
{
    const bool hasSelection = !m_doc->selection().isEmpty();
    // Other flags, such as the one for keypad keys, are masked out, because the comparisons below
    // ask for an exact match.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    int dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    case Qt::Key_Delete:
        if (hasSelection) {
            m_doc->deleteSelection();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Only a single selected text object can be edited; otherwise the key goes on to the base
        // class.
        if (m_doc->selection().size() == 1 && m_doc->object(m_doc->selection().first())->kind == ObjectKind::Text) {
            editInPlace(m_doc->selection().first());
            return;
        }
        break;
    case Qt::Key_Escape:
        // Escape works in stages: it ends a pending insertion first, and the next press clears the
        // selection.
        if (m_insertKind) {
            cancelInsert();
            return;
        }
        if (hasSelection) {
            m_doc->clearSelection();
            return;
        }
        break;
    case Qt::Key_A:
        if (mods == Qt::ControlModifier) {
            m_doc->selectAllInBand(m_doc->currentBand());
            return;
        }
        break;
    default:
        break;
    }
    // Shift resizes by a grid step, Ctrl moves by 0.1 mm, and the plain key, or both modifiers
    // together, moves by a grid step. Without a selection the arrows reach the base class and
    // scroll the page.
    if ((dx || dy) && hasSelection) {
        if (mods == Qt::ShiftModifier) {
            m_doc->resizeSelection(dx * m_doc->gridStep(), dy * m_doc->gridStep());
        } else {
            const double step = mods == Qt::ControlModifier ? kFineStepMm : m_doc->gridStep();
            m_doc->moveSelection(dx * step, dy * step);
        }
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// -- field drops ------------------------------------------------------------------------

void DesignerView::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepted wherever the drag enters; whether it is over a band is decided on each move.
    if (event->mimeData()->hasFormat(kFieldMime))
        event->acceptProposedAction();
}

void DesignerView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(kFieldMime) && bandAt(event->position()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerView::dropEvent(QDropEvent *event)
{
    // The position is checked again here, since the drop itself decides the band.
    const int b = bandAt(event->position());
    if (!event->mimeData()->hasFormat(kFieldMime) || b < 0)
        return;
    // The dragged data is the expression in UTF-8 and becomes the text of the new object
    // unchanged.
    const QString expression = QString::fromUtf8(event->mimeData()->data(kFieldMime));
    const QPointF at = toMm(event->position()) - bandAreaMm(b).topLeft();
    m_doc->addObject(b, newObject(ObjectKind::Text, expression, at, b));
    event->acceptProposedAction();
    // Later keys then go to the page and not to the widget the field was dragged from.
    setFocus();
}

// -- in-place editing ---------------------------------------------------------------------

void DesignerView::editInPlace(ObjectRef ref)
{
    const ReportObject *o = m_doc->object(ref);
    if (!o || o->kind != ObjectKind::Text)
        return;
    // Has to come before m_editing is replaced, or the previous editor's text would be written to
    // the new object.
    commitInPlace();
    m_editing = ref;
    // A child of the viewport, so the results of toPixels can be used directly as its geometry.
    auto *editor = new QPlainTextEdit(viewport());
    editor->setObjectName(QStringLiteral("edtInPlace"));
    editor->setFrameShape(QFrame::Box);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setLayoutDirection(o->rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QTextOption option = editor->document()->defaultTextOption();
    option.setTextDirection(o->rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(absoluteAlignment(o->hAlign, o->rightToLeft));
    editor->document()->setDefaultTextOption(option);
    editor->setPlainText(o->text);
    // The filter sees Enter, Escape and the loss of focus before the editor does.
    editor->installEventFilter(this);
    // placeEditor does nothing until this is set.
    m_editor = editor;
    placeEditor();
    editor->show();
    editor->setFocus();
    // Typing replaces the old text at once.
    editor->selectAll();
}

void DesignerView::placeEditor()
{
    if (!m_editor)
        return;
    const ReportObject *o = m_doc->object(m_editing);
    if (!o)
        return;
    const FontStyle style = resolvedFont(m_doc->reportTemplate(), o->font);
    QFont f(style.family);
    f.setFamilies({style.family, kLatinFallbackFamily});
    // Points to millimetres to pixels at the current zoom, so the letters match the page: 10 pt is
    // 3.53 mm, or 13 pixels at 96 dpi and zoom 1. Below 8 pixels the size no longer shrinks.
    f.setPixelSize(std::max(8, int(std::lround(style.sizePt * kMmPerInch / kPointsPerInch * pixelsPerMm()))));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    m_editor->setFont(f);
    QRect r = toPixels(objectRectMm(m_editing)).toAlignedRect();
    // Room for one line and the editor's borders. A small object gets an editor larger than
    // itself, at least 60 pixels wide, while its own geometry is not changed.
    const int minHeight = QFontMetrics(f).height() + 8;
    r.setHeight(std::max(r.height(), minHeight));
    r.setWidth(std::max(r.width(), 60));
    m_editor->setGeometry(r);
}

void DesignerView::commitInPlace()
{
    if (!m_editor)
        return;
    QPlainTextEdit *editor = m_editor;
    // Cleared before anything else, because hiding the editor and storing the text can both lead
    // back here or to cancelInPlace; such a second call then returns at once.
    m_editor = nullptr;
    editor->removeEventFilter(this);
    const QString text = editor->toPlainText();
    editor->hide();
    // This can run inside an event of the editor itself, called from eventFilter, so deleting it
    // directly would destroy an object Qt is still working with.
    editor->deleteLater();
    // m_editing is still needed here and is reset afterwards.
    m_doc->setText(m_editing, text);
    m_editing = {};
    setFocus();
}

void DesignerView::cancelInPlace()
{
    if (!m_editor)
        return;
    // The same steps as commitInPlace without setText, so the typed text is dropped and the
    // document stays unchanged.
    QPlainTextEdit *editor = m_editor;
    m_editor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    m_editing = {};
    setFocus();
}

bool DesignerView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editor && watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Enter stores the text, while Shift+Enter passes through to the editor and starts a
            // new line.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && !(key->modifiers() & Qt::ShiftModifier)) {
                commitInPlace();
                // The key is used up, so the closed editor does not also insert a line break.
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                cancelInPlace();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Clicking elsewhere stores the text. The event still goes on to the editor, which
            // exists until deleteLater takes effect.
            auto *focus = static_cast<QFocusEvent *>(event);
            // A pop-up of the editor itself (its context menu) keeps it open.
            if (focus->reason() != Qt::PopupFocusReason)
                commitInPlace();
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace rpt
