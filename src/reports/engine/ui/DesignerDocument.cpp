/*
 * Holds the report template being edited, with its selection, current band and undo history.
 * Changes made through edit() compare the template before and after, store the old copy as one
 * undo step, drop selected refs that no longer exist and then signal. Between beginLive() and
 * endLive() the same calls write straight to the template, and the whole run becomes a single
 * step. Refs are band and object indexes, not identities, so code that removes or inserts items
 * must also repair the selection. Free functions beside the class load and save template files,
 * name band kinds and gather the dataset fields that expressions mention.
 */
#include "reports/engine/ui/DesignerDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace rpt {

namespace {

// Positions are kept on a hundredth of a millimetre so files stay readable after drags.
double round2(double v)
{
    // Rounds to the nearest hundredth: 12.3456 becomes 1234.56, then 1235, then 12.35.
    return std::round(v * 100.0) / 100.0;
}

// The kinds addBand() keeps together in the middle of the page; the summary and page footer are in
// neither this group nor the top one.
bool isDataKind(BandKind k)
{
    switch (k) {
    case BandKind::ColumnHeader:
    case BandKind::GroupHeader:
    case BandKind::MasterData:
    case BandKind::GroupFooter:
    case BandKind::DataFooter:
        return true;
    default:
        return false;
    }
}

bool isTopKind(BandKind k)
{
    return k == BandKind::ReportTitle || k == BandKind::PageHeader;
}

} // namespace

// Dataset "Sales" and field "Amount" give [Sales."Amount"], a form datasetsUsedBy() recognises.
// The two-argument arg() fills both places at once, so a "%2" inside a dataset name is left alone.
QString fieldExpression(const QString &dataset, const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(dataset, field);
}

QVector<DesignerDataset> datasetsUsedBy(const ReportTemplate &t)
{
    // Matches a reference right after an opening bracket, optionally inside SUM:
    // [SUM(<Sales."Amount">)] captures Sales and Amount. The backslash before the last quote
    // matters to C++ too: without it, the bracket and quote would end the raw string early.
    static const QRegularExpression ref(QStringLiteral(R"(\[\s*(?:SUM\s*\(\s*<?)?([^\[\]."<>()]+)\."([^"\]]+)\")"));
    QVector<DesignerDataset> out;
    auto note = [&](const QString &text) {
        auto it = ref.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            const QString ds = m.captured(1).trimmed();
            const QString field = m.captured(2);
            // Names are compared without case, and the spelling met first is the one kept.
            auto found = std::find_if(out.begin(), out.end(), [&](const DesignerDataset &d) {
                return d.name.compare(ds, Qt::CaseInsensitive) == 0;
            });
            if (found == out.end()) {
                out.push_back({ds, {field}});
            } else if (!found->fields.contains(field, Qt::CaseInsensitive)) {
                found->fields << field;
            }
        }
    };
    for (const Band &b : t.bands) {
        for (const ReportObject &o : b.objects) {
            note(o.text);
            note(o.pictureField);
        }
    }
    return out;
}

// The result tells whether the file exists, not whether it could be read: a file that fails to
// load still returns true, with an empty template in t. Callers must look at the error as well.
bool loadUserTemplate(const QString &path, ReportTemplate *t, QString *error)
{
    *t = ReportTemplate();
    if (!QFileInfo::exists(path))
        return false;
    // Read into a local so a load that fails halfway leaves nothing partial in t.
    ReportTemplate read;
    if (!loadTemplateFile(path, &read, error))
        return true;
    *t = read;
    return true;
}

bool saveUserTemplate(const QString &path, const ReportTemplate &t, QString *error)
{
    const QFileInfo info(path);
    // mkpath() creates missing parent folders too and succeeds when the folder is already there.
    if (!QDir().mkpath(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(info.absolutePath());
        return false;
    }
    return saveTemplateFile(path, t, error);
}

QString bandKindCaption(BandKind kind)
{
    // No default case, so the compiler can warn when a new kind lacks a caption.
    switch (kind) {
    case BandKind::ReportTitle: return QStringLiteral("عنوان گزارش");
    case BandKind::PageHeader: return QStringLiteral("سرصفحه");
    case BandKind::ColumnHeader: return QStringLiteral("سرستون");
    case BandKind::GroupHeader: return QStringLiteral("سرگروه");
    case BandKind::MasterData: return QStringLiteral("داده");
    case BandKind::GroupFooter: return QStringLiteral("پایان گروه");
    case BandKind::DataFooter: return QStringLiteral("پایان داده");
    case BandKind::ReportSummary: return QStringLiteral("خلاصه گزارش");
    case BandKind::PageFooter: return QStringLiteral("پاصفحه");
    }
    return QString();
}

// ---------------------------------------------------------------------------------------

DesignerDocument::DesignerDocument(QObject *parent) : QObject(parent) {}

// Starts afresh: history, live state and selection go, and the template becomes its own clean
// copy. All state is set before the first signal, so listeners never see a mix of old and new.
void DesignerDocument::setTemplate(const ReportTemplate &t)
{
    m_t = t;
    m_clean = t;
    m_undo.clear();
    m_redo.clear();
    m_live.reset();
    m_selection.clear();
    m_currentBand = m_t.bands.isEmpty() ? -1 : 0;
    emit changed();
    emit selectionChanged();
    emit historyChanged();
}

// Unlike setTemplate(), this is an ordinary edit: it can be undone and leaves m_clean as it was.
void DesignerDocument::replaceTemplate(const ReportTemplate &t)
{
    edit([&](ReportTemplate &doc) { doc = t; });
    m_selection.clear();
    m_currentBand = m_t.bands.isEmpty() ? -1 : 0;
    emit selectionChanged();
}

double DesignerDocument::snap(double mm) const
{
    // Goes to the nearest grid multiple: on a 2.5 mm grid, 6.1 gives 2.44, then 2, then 5 mm. The
    // second rounding removes floating-point residue from the multiplication.
    return round2(std::round(mm / m_grid) * m_grid);
}

// -- selection ------------------------------------------------------------------------

void DesignerDocument::select(ObjectRef ref)
{
    setSelection(ref.valid() ? QVector<ObjectRef>{ref} : QVector<ObjectRef>{});
}

// Drops refs to missing objects and duplicates but keeps the order, because the first ref is the
// anchor for aligning and sizing. An empty selection leaves the current band as it was.
void DesignerDocument::setSelection(const QVector<ObjectRef> &refs)
{
    QVector<ObjectRef> valid;
    for (const ObjectRef &r : refs)
        if (object(r) && !valid.contains(r))
            valid << r;
    if (valid == m_selection)
        return;
    m_selection = valid;
    if (!m_selection.isEmpty())
        m_currentBand = m_selection.first().band;
    emit selectionChanged();
}

// A ref added here goes last, so the anchor stays; removing the first ref makes the next one the
// anchor.
void DesignerDocument::toggleSelected(ObjectRef ref)
{
    QVector<ObjectRef> refs = m_selection;
    if (refs.contains(ref))
        refs.removeAll(ref);
    else
        refs << ref;
    setSelection(refs);
}

void DesignerDocument::selectAllInBand(int bandIndex)
{
    const Band *b = band(bandIndex);
    if (!b)
        return;
    QVector<ObjectRef> refs;
    for (int i = 0; i < b->objects.size(); ++i)
        refs << ObjectRef{bandIndex, i};
    setSelection(refs);
}

void DesignerDocument::clearSelection()
{
    setSelection({});
}

// Accepts -1 for no band. Selected objects stay selected even if they lie in another band.
void DesignerDocument::setCurrentBand(int bandIndex)
{
    if (bandIndex < -1 || bandIndex >= m_t.bands.size() || bandIndex == m_currentBand)
        return;
    m_currentBand = bandIndex;
    emit selectionChanged();
}

// Returns null for a ref out of range. The pointer leads into the live template, so don't hold it
// across an edit, undo or redo.
const ReportObject *DesignerDocument::object(ObjectRef ref) const
{
    const Band *b = band(ref.band);
    if (!b || ref.object < 0 || ref.object >= b->objects.size())
        return nullptr;
    return &b->objects.at(ref.object);
}

const Band *DesignerDocument::band(int index) const
{
    return index >= 0 && index < m_t.bands.size() ? &m_t.bands.at(index) : nullptr;
}

// Needed after any change that can shorten the lists. It tests only that an index still exists, so
// callers that shift indexes clear the selection themselves. A current band past the end moves to
// the last band, or to -1 when none are left.
void DesignerDocument::dropInvalidSelection()
{
    QVector<ObjectRef> valid;
    for (const ObjectRef &r : std::as_const(m_selection))
        if (object(r))
            valid << r;
    const bool bandGone = m_currentBand >= m_t.bands.size();
    if (valid != m_selection || bandGone) {
        m_selection = valid;
        if (bandGone)
            m_currentBand = m_t.bands.isEmpty() ? -1 : int(m_t.bands.size()) - 1;
        emit selectionChanged();
    }
}

// -- editing ----------------------------------------------------------------------------

void DesignerDocument::push(const ReportTemplate &before)
{
    // A new step makes the undone ones unreachable, so redo is emptied.
    m_undo.push_back(before);
    m_redo.clear();
    emit historyChanged();
}

// During a live change no step is stored here; endLive() stores one for all. Otherwise an edit
// that leaves the template equal to its copy adds no history and sends no signal.
void DesignerDocument::edit(const std::function<void(ReportTemplate &)> &fn)
{
    if (m_live) {
        liveEdit(fn);
        return;
    }
    ReportTemplate before = m_t;
    fn(m_t);
    if (m_t == before)
        return;
    push(before);
    dropInvalidSelection();
    emit changed();
}

void DesignerDocument::editObject(ObjectRef ref, const std::function<void(ReportObject &)> &fn)
{
    if (!object(ref))
        return;
    edit([&](ReportTemplate &t) { fn(t.bands[ref.band].objects[ref.object]); });
}

// Indexes without checks, relying on the selection holding only existing objects.
void DesignerDocument::editSelected(const std::function<void(ReportObject &)> &fn)
{
    if (m_selection.isEmpty())
        return;
    const QVector<ObjectRef> refs = m_selection;
    edit([&](ReportTemplate &t) {
        for (const ObjectRef &r : refs)
            fn(t.bands[r.band].objects[r.object]);
    });
}

void DesignerDocument::editBand(int bandIndex, const std::function<void(Band &)> &fn)
{
    if (!band(bandIndex))
        return;
    edit([&](ReportTemplate &t) { fn(t.bands[bandIndex]); });
}

void DesignerDocument::setPage(const PageSetup &page)
{
    edit([&](ReportTemplate &t) { t.page = page; });
}

// A negative width or height becomes 0, while the position may be negative.
QRectF DesignerDocument::rounded(const QRectF &r) const
{
    return QRectF(round2(r.x()), round2(r.y()), round2(std::max(0.0, r.width())), round2(std::max(0.0, r.height())));
}

void DesignerDocument::moveSelection(double dx, double dy)
{
    editSelected([&](ReportObject &o) { o.geometry = rounded(o.geometry.translated(dx, dy)); });
}

// On a 1 mm grid, a text 5 mm wide shrunk by 10 mm stops at 1 mm, while a line goes down to 0.
void DesignerDocument::resizeSelection(double dw, double dh)
{
    editSelected([&](ReportObject &o) {
        QRectF g = o.geometry;
        // Lines may be flat in one direction; other objects keep a visible size.
        const double minSize = o.kind == ObjectKind::Line ? 0.0 : m_grid;
        g.setWidth(std::max(minSize, g.width() + dw));
        g.setHeight(std::max(minSize, g.height() + dh));
        o.geometry = rounded(g);
    });
}

void DesignerDocument::setGeometry(ObjectRef ref, const QRectF &geometry)
{
    editObject(ref, [&](ReportObject &o) { o.geometry = rounded(geometry); });
}

void DesignerDocument::setText(ObjectRef ref, const QString &text)
{
    editObject(ref, [&](ReportObject &o) { o.text = text; });
}

void DesignerDocument::alignSelection(Align align)
{
    if (m_selection.size() < 2)
        return;
    // Copied by value, since the edit below also runs over the anchor object itself.
    const QRectF anchor = object(m_selection.first())->geometry;
    editSelected([&](ReportObject &o) {
        QRectF g = o.geometry;
        switch (align) {
        case Align::Left: g.moveLeft(anchor.left()); break;
        case Align::Right: g.moveRight(anchor.right()); break;
        case Align::Top: g.moveTop(anchor.top()); break;
        case Align::Bottom: g.moveBottom(anchor.bottom()); break;
        // An anchor from 10 to 50 has its centre at 30, so an object 20 wide moves to left 20.
        case Align::HCenter: g.moveLeft(anchor.center().x() - g.width() / 2); break;
        case Align::VCenter: g.moveTop(anchor.center().y() - g.height() / 2); break;
        }
        o.geometry = rounded(g);
    });
}

void DesignerDocument::sameSize(SameSize which)
{
    if (m_selection.size() < 2)
        return;
    const QRectF anchor = object(m_selection.first())->geometry;
    editSelected([&](ReportObject &o) {
        QRectF g = o.geometry;
        // Width changes only the width and Height only the height; any other value changes both.
        if (which != SameSize::Height)
            g.setWidth(anchor.width());
        if (which != SameSize::Width)
            g.setHeight(anchor.height());
        o.geometry = rounded(g);
    });
}

ObjectRef DesignerDocument::addObject(int bandIndex, const ReportObject &o)
{
    if (!band(bandIndex))
        return {};
    ReportObject added = o;
    added.geometry = rounded(added.geometry);
    if (added.name.isEmpty()) {
        // Indexed by the kind's number, so the order here must follow ObjectKind.
        static const char *prefixes[] = {"Memo", "Picture", "Line", "Shape"};
        added.name = uniqueObjectName(QLatin1String(prefixes[int(o.kind)]));
    }
    int index = 0;
    edit([&](ReportTemplate &t) {
        t.bands[bandIndex].objects.push_back(added);
        index = int(t.bands[bandIndex].objects.size()) - 1;
    });
    const ObjectRef ref{bandIndex, index};
    select(ref);
    return ref;
}

void DesignerDocument::deleteSelection()
{
    if (m_selection.isEmpty())
        return;
    QVector<ObjectRef> refs = m_selection;
    // Highest index first so earlier indexes stay right.
    std::sort(refs.begin(), refs.end(), [](const ObjectRef &a, const ObjectRef &b) {
        return a.band != b.band ? a.band > b.band : a.object > b.object;
    });
    // Cleared before the edit: after a removal, an old index could silently point at the object
    // that moved into its place.
    m_selection.clear();
    edit([&](ReportTemplate &t) {
        for (const ObjectRef &r : refs)
            t.bands[r.band].objects.removeAt(r.object);
    });
    emit selectionChanged();
}

void DesignerDocument::setBandHeight(int bandIndex, double heightMm)
{
    editBand(bandIndex, [&](Band &b) { b.heightMm = round2(std::max(1.0, heightMm)); });
}

int DesignerDocument::addBand(BandKind kind)
{
    Band b;
    b.kind = kind;
    b.heightMm = kind == BandKind::MasterData ? 8 : 10;
    // A name no band has yet: the kind's name and a number.
    for (int n = 1;; ++n) {
        const QString name = bandKindName(kind) + QString::number(n);
        if (!m_t.findBand(name)) {
            b.name = name;
            break;
        }
    }
    // Top bands go after the run of top bands that opens the page, and data bands after the
    // current band if it is a data band. The rest go to the end.
    const auto &bands = m_t.bands;
    int at = int(bands.size());
    if (isTopKind(kind)) {
        at = 0;
        while (at < bands.size() && isTopKind(bands.at(at).kind))
            ++at;
    } else if (isDataKind(kind)) {
        if (m_currentBand >= 0 && m_currentBand < bands.size() && isDataKind(bands.at(m_currentBand).kind)) {
            at = m_currentBand + 1;
        } else {
            at = int(bands.size());
            // Steps back over closing bands: with title, master data, summary and page footer, at
            // goes from 4 to 2, just after the master data.
            while (at > 0 && !isDataKind(bands.at(at - 1).kind) && !isTopKind(bands.at(at - 1).kind))
                --at;
        }
    }
    edit([&](ReportTemplate &t) { t.bands.insert(at, b); });
    m_selection.clear();
    m_currentBand = at;
    emit selectionChanged();
    return at;
}

void DesignerDocument::deleteBand(int bandIndex)
{
    if (!band(bandIndex))
        return;
    m_selection.clear();
    edit([&](ReportTemplate &t) { t.bands.removeAt(bandIndex); });
    // The band that moved into the gap becomes current. Deleting the last of three gives 1, and
    // deleting the only one gives -1.
    m_currentBand = std::min(bandIndex, int(m_t.bands.size()) - 1);
    emit selectionChanged();
}

void DesignerDocument::beginLive()
{
    // A repeated call keeps the first copy, so the step still reaches back to the true start.
    if (!m_live)
        m_live = m_t;
}

// Signals on each call without comparing or storing history, so it relies on beginLive() having
// kept the starting copy.
void DesignerDocument::liveEdit(const std::function<void(ReportTemplate &)> &fn)
{
    fn(m_t);
    emit changed();
}

void DesignerDocument::endLive()
{
    if (!m_live)
        return;
    ReportTemplate before = *m_live;
    // Reset before signalling, so an edit made by a listener becomes a step of its own. A live
    // change that ends where it began leaves no step.
    m_live.reset();
    if (m_t != before) {
        push(before);
        dropInvalidSelection();
        emit changed();
    }
}

// -- history ----------------------------------------------------------------------------

void DesignerDocument::undo()
{
    // A live change under way is closed first and becomes the step that is undone.
    if (m_live)
        endLive();
    if (m_undo.isEmpty())
        return;
    m_redo.push_back(m_t);
    m_t = m_undo.takeLast();
    dropInvalidSelection();
    emit changed();
    emit historyChanged();
}

void DesignerDocument::redo()
{
    if (m_redo.isEmpty())
        return;
    // Appended directly, because push() would empty the redo list that is being walked.
    m_undo.push_back(m_t);
    m_t = m_redo.takeLast();
    dropInvalidSelection();
    emit changed();
    emit historyChanged();
}

// Only the clean copy moves; undo and redo steps from before it remain usable.
void DesignerDocument::markClean()
{
    m_clean = m_t;
    emit historyChanged();
}

// Takes the lowest free number across all bands, ignoring case: with Memo1 and MEMO3 in use, the
// prefix Memo gives Memo2.
QString DesignerDocument::uniqueObjectName(const QString &prefix) const
{
    QSet<QString> used;
    for (const Band &b : m_t.bands)
        for (const ReportObject &o : b.objects)
            used.insert(o.name.toLower());
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!used.contains(name.toLower()))
            return name;
    }
}

} // namespace rpt
