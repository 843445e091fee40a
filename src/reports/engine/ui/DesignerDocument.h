#pragma once
// What the report designer edits: a template, the selected objects and the undo history.
// Every change is one step that undo takes back; a step keeps the whole template as it was
// (templates are plain values, a few kilobytes each), so undo and redo restore exact snapshots.
// A mouse drag is one step however many moves it makes (beginLive ... endLive).
#include "reports/engine/core/ReportTemplate.h"

#include <QObject>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace rpt {

// An object of the template by band and position in the band.
struct ObjectRef {
    int band = -1;
    int object = -1;
    bool valid() const { return band >= 0 && object >= 0; }
    bool operator==(const ObjectRef &) const = default;
};

// A dataset as the designer's field list offers it.
struct DesignerDataset {
    QString name;
    QStringList fields;
    bool operator==(const DesignerDataset &) const = default;
};

// The text a field object holds for `field` of `dataset`: [Dataset."Field"].
QString fieldExpression(const QString &dataset, const QString &field);
// The datasets and fields a template's expressions name, in order of first use.
QVector<DesignerDataset> datasetsUsedBy(const ReportTemplate &t);

// A user template file: false when the file does not exist, leaving `t` empty (no bands);
// a file that exists but is no template also leaves `t` empty and says why in `error`.
bool loadUserTemplate(const QString &path, ReportTemplate *t, QString *error = nullptr);
// Writes `t` to the user template file, creating its folder.
bool saveUserTemplate(const QString &path, const ReportTemplate &t, QString *error = nullptr);

// Caption of a band kind in the designer.
QString bandKindCaption(BandKind kind);

class DesignerDocument : public QObject {
    Q_OBJECT
public:
    enum class Align { Left, Right, Top, Bottom, HCenter, VCenter };
    enum class SameSize { Width, Height, Both };

    explicit DesignerDocument(QObject *parent = nullptr);

    const ReportTemplate &reportTemplate() const { return m_t; }
    // A new template: history and selection are forgotten, the document is clean.
    void setTemplate(const ReportTemplate &t);
    // Replaces the template as one undoable step (revert to the built-in template).
    void replaceTemplate(const ReportTemplate &t);

    // Millimetres a move by the arrow keys and every drag snap to.
    double gridStep() const { return m_grid; }
    void setGridStep(double mm) { m_grid = mm > 0 ? mm : 1; }
    double snap(double mm) const;

    // -- selection --
    const QVector<ObjectRef> &selection() const { return m_selection; }
    bool isSelected(ObjectRef ref) const { return m_selection.contains(ref); }
    void select(ObjectRef ref);                 // only this one
    void setSelection(const QVector<ObjectRef> &refs);
    void toggleSelected(ObjectRef ref);
    void selectAllInBand(int band);
    void clearSelection();
    // The band the property panel shows: the band of the first selected object, or the band
    // chosen by clicking its caption.
    int currentBand() const { return m_currentBand; }
    void setCurrentBand(int band);

    const ReportObject *object(ObjectRef ref) const;
    const Band *band(int index) const;

    // -- editing: one undo step each --
    // Runs `edit` on the template; a step only when it changed something.
    void edit(const std::function<void(ReportTemplate &)> &edit);
    void editObject(ObjectRef ref, const std::function<void(ReportObject &)> &edit);
    // The same edit on every selected object.
    void editSelected(const std::function<void(ReportObject &)> &edit);
    void editBand(int band, const std::function<void(Band &)> &edit);
    void setPage(const PageSetup &page);

    void moveSelection(double dxMm, double dyMm);
    void resizeSelection(double dwMm, double dhMm);
    void setGeometry(ObjectRef ref, const QRectF &geometry);
    void setText(ObjectRef ref, const QString &text);
    // Lines up the selection with its first object.
    void alignSelection(Align align);
    void sameSize(SameSize which);
    // Adds `o` to band `band`, selects it and returns where it is.
    ObjectRef addObject(int band, const ReportObject &o);
    void deleteSelection();
    void setBandHeight(int band, double heightMm);
    // A new band of `kind` after the last band of the same or an earlier printing position.
    int addBand(BandKind kind);
    void deleteBand(int band);

    // A change made in several moves (a mouse drag) as one step.
    void beginLive();
    void liveEdit(const std::function<void(ReportTemplate &)> &edit);
    void endLive();
    bool isLive() const { return m_live.has_value(); }

    // -- history --
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    void undo();
    void redo();
    // Changed since setTemplate() or the last markClean().
    bool isModified() const { return m_t != m_clean; }
    // The template as last loaded or saved.
    const ReportTemplate &cleanTemplate() const { return m_clean; }
    void markClean();

    // A name no object of the template has yet: prefix followed by a number.
    QString uniqueObjectName(const QString &prefix) const;

Q_SIGNALS:
    void changed();            // the template changed (edit, undo, redo, live move)
    void selectionChanged();
    void historyChanged();

private:
    void push(const ReportTemplate &before);
    void dropInvalidSelection();
    QRectF rounded(const QRectF &r) const;

    ReportTemplate m_t;
    ReportTemplate m_clean;
    QVector<ReportTemplate> m_undo, m_redo;
    std::optional<ReportTemplate> m_live;
    QVector<ObjectRef> m_selection;
    int m_currentBand = -1;
    double m_grid = 1.0;
};

} // namespace rpt
