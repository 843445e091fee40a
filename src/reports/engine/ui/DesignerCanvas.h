#pragma once
// The designer's page: the template's bands stacked down the paper, each under a caption
// strip, on a millimetre grid, with rulers along the top and the left, at a zoom. Objects are
// painted as the report paints them, with their expressions unevaluated. The mouse selects
// (click, Shift/Ctrl+click, a rubber band), moves, resizes with the handles, changes band
// heights at the band's lower edge and places new objects; the keys move (arrows: one grid
// step, Ctrl: a tenth of a millimetre), resize (Shift+arrows) and delete; a double click or
// Enter edits a text object's content in place. Fields dropped from the field list become
// text objects. The page is never mirrored: left is the paper's left.
#include "reports/engine/ui/DesignerDocument.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <optional>

#include <QPlainTextEdit>

namespace rpt {

class DesignerView;

// The top or left ruler, in millimetres from the printable area's edge (the left ruler
// starts again at every band).
class DesignerRuler : public QWidget {
    Q_OBJECT
public:
    DesignerRuler(Qt::Orientation orientation, DesignerView *view);
    static constexpr int kThickness = 22;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    DesignerView *m_view;
};

class DesignerView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Millimetres of a band's caption strip and of the gap under each band.
    static constexpr double kCaptionMm = 5.0;
    static constexpr double kGapMm = 2.0;
    // Pixels of grey round the paper.
    static constexpr int kPaperMarginPx = 16;
    // The mime type of a field dragged from the field list (its text is the expression).
    static inline const QString kFieldMime = QStringLiteral("application/x-rostival-report-field");

    explicit DesignerView(DesignerDocument *document, QWidget *parent = nullptr);

    DesignerDocument *document() const { return m_doc; }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    double pixelsPerMm() const;

    // Places a new object of `kind` where the mouse clicks next (Esc cancels); the field
    // object is a text object holding `text`.
    void startInsert(ObjectKind kind, const QString &text = QString());
    bool isInserting() const { return m_insertKind.has_value(); }
    void cancelInsert();

    // Edits the content of text object `ref` in an editor laid over it: Enter keeps the text
    // (Shift+Enter starts a new line), Esc drops it, leaving the editor keeps it.
    void editInPlace(ObjectRef ref);
    QPlainTextEdit *inPlaceEditor() const { return m_editor; }
    void commitInPlace();
    void cancelInPlace();

    // Geometry in design millimetres: the paper's top-left corner is (0, 0).
    QRectF paperMm() const;
    double bandTopMm(int band) const;         // top of the band's area (under its caption)
    QRectF bandAreaMm(int band) const;
    QRectF bandCaptionMm(int band) const;
    QRectF objectRectMm(ObjectRef ref) const;
    // Viewport pixels <-> design millimetres.
    QPointF toPixels(const QPointF &mm) const;
    QPointF toMm(const QPointF &pixels) const;
    QRectF toPixels(const QRectF &mm) const;
    // The object, band area or caption under a viewport point.
    ObjectRef objectAt(const QPointF &pixels) const;
    int bandAt(const QPointF &pixels) const;          // band area only
    int captionAt(const QPointF &pixels) const;
    int bandEdgeAt(const QPointF &pixels) const;      // the band whose lower edge is there

    // The viewport point at the centre of object `ref` (for tests and the in-place editor).
    QPoint objectCenter(ObjectRef ref) const;

Q_SIGNALS:
    void insertFinished();
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight, Rubber };
    // Handles of a single selected object: 0..7 clockwise from the top-left corner.
    int handleAt(const QPointF &pixels) const;
    QVector<QRectF> handleRects(const QRectF &objectPx) const;
    void updateScrollBars();
    void updateCursor(const QPointF &pixels);
    void placeEditor();
    ReportObject newObject(ObjectKind kind, const QString &text, const QPointF &atMm, int band) const;
    void paintBand(QPainter &p, int band) const;
    void paintGrid(QPainter &p, const QRectF &areaMm) const;
    void paintObject(QPainter &p, const ReportObject &o, const QPointF &originMm) const;

    DesignerDocument *m_doc;
    DesignerRuler *m_topRuler;
    DesignerRuler *m_leftRuler;
    double m_zoom = 1.0;

    std::optional<ObjectKind> m_insertKind;
    QString m_insertText;

    Drag m_drag = Drag::None;
    QPointF m_pressMm;
    int m_handle = -1;
    int m_dragBand = -1;
    double m_origBandHeight = 0;
    QVector<QPair<ObjectRef, QRectF>> m_origGeometry;
    QRectF m_rubber;              // viewport pixels
    bool m_rubberAdd = false;

    QPointer<QPlainTextEdit> m_editor;
    ObjectRef m_editing;

    friend class DesignerRuler;
};

} // namespace rpt
