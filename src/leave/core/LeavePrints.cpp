/*
 * Draws the leave requests, the mission orders and the lists of records as report templates
 * measured in millimetres, and gathers the stored values that go into them. A form is a single
 * band on which a Sheet places texts, values, boxes and rules; a value to be filled is an object
 * without text, named after its key, and that name is the only link between drawing and data.
 * RecordPrintValues turns one stored record into key and text pairs, OnlyValuesOf drops those that
 * do not suit its type, and FillValues writes the rest by object name. The lists instead use
 * column expressions that name the dataset ListDataset. RegisterPrints registers lambdas, so
 * templates are built and records read when those run, not at registration.
 */
#include "leave/core/LeavePrints.h"

#include "app/core/DataModule.h"
#include "calendar/core/SolarDate.h"
#include "leave/core/AbsenceList.h"
#include "leave/core/LeaveTexts.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/FrameTexts.h"
#include "reports/engine/core/PrintRegistry.h"

#include <climits>
#include <limits>

#include <QRegularExpression>

using namespace LeaveText;

namespace LeavePrints {

namespace {

using rpt::HAlign;

// Gives a field expression of the form [dataset."field"] on the settings dataset, so the text or
// picture comes from the settings when the report is made and not when the template is built.
QString settingsField(const QString &name)
{
    return QStringLiteral("[%1.\"%2\"]").arg(rpt::kSettingsDataset, name);
}

// One segment of a line of the form: a fixed text, or a value of a given width.
struct Seg {
    bool isValue;
    // For a value this is one of the Key constants and ends up in the object's name; for a fixed
    // text it is the printed text itself.
    QString textOrKey;
    double widthMm = 0;   // values only
};
// T and V keep the segment lists of the layouts short. A text carries no width because flow
// measures it; a value must bring its own, as its content is not known while the form is drawn.
Seg T(const QString &text) { return Seg{false, text, 0}; }
Seg V(const QString &key, double width) { return Seg{true, key, width}; }

// Lays out one page of a form in a single band, right to left.
class Sheet {
public:
    Sheet(const QString &name, const rpt::PageSetup &page, bool blank, double fontPt)
        : m_blank(blank), m_pt(fontPt)
    {
        // Everything is drawn into this one band, so it is made here, before any drawing method
        // can run. It is 1 mm lower than the page body.
        t.name = name;
        t.page = page;
        t.defaultFont.sizePt = fontPt;
        rpt::Band b;
        b.kind = rpt::BandKind::ReportTitle;
        b.name = QStringLiteral("ReportTitle1");
        b.heightMm = page.bodyHeight() - 1;
        t.bands << b;
        w = page.bodyWidth();
    }

    // Public because the layout functions set its title and return it once the drawing is done.
    rpt::ReportTemplate t;
    // Width of the page body in mm. The layouts count x from the left edge, so right-aligned
    // things are placed as `w` minus something.
    double w = 0;

    rpt::Band &band() { return t.bands.first(); }

    // The returned reference points into the band's object list. Use it at once: the next object
    // added may move the list's storage and leave the reference dangling.
    rpt::ReportObject &text(const QRectF &r, const QString &s, HAlign a = HAlign::Start, double pt = 0,
                            bool bold = false)
    {
        rpt::ReportObject o;
        o.kind = rpt::ObjectKind::Text;
        // The prefix "Text" marks a fixed text: fixedTextsOf collects by it, and FillValues passes
        // such objects over. The counter is shared with the "Blank" names, so no number is used
        // twice.
        o.name = QStringLiteral("Text%1").arg(++m_texts);
        o.geometry = r;
        o.text = s;
        o.hAlign = a;
        o.font.sizePt = pt;
        o.font.bold = bold;
        o.wordWrap = false;
        band().objects << o;
        return band().objects.last();
    }

    // A value the window fills, or a line of dashes on a blank form.
    void value(const QRectF &r, const QString &key, HAlign a = HAlign::Center)
    {
        rpt::ReportObject o;
        o.kind = rpt::ObjectKind::Text;
        o.geometry = r;
        o.hAlign = a;
        o.wordWrap = false;
        if (m_blank) {
            o.name = QStringLiteral("Blank%1").arg(++m_texts);
            o.text = dashes(r.width());
        } else {
            // The first object of a key gets the plain name and later ones a number from 2 on.
            // Layout 1 shows the employee's name three times, giving MemoEmployeeName,
            // MemoEmployeeName_2 and MemoEmployeeName_3. The numbers follow the order of the
            // calls, so moving a line of a form can renumber them; FillValues does not mind, as it
            // ignores the number.
            const int n = ++m_keys[key];
            o.name = QStringLiteral("Memo") + key + (n > 1 ? QStringLiteral("_%1").arg(n) : QString());
        }
        band().objects << o;
    }

    // The date value of the corner: today's date, or the form's blank for it.
    void dateValue(const QRectF &r, const QString &blankText)
    {
        if (!m_blank) {
            value(r, Key::Date);
            return;
        }
        // An empty `blankText` asks for dashes across the whole width: 24 mm at 9 pt gives 19 of
        // them. text() has just raised the counter, so the new name keeps the same number and only
        // trades the prefix "Text" for "Blank".
        rpt::ReportObject &o = text(r, blankText.isEmpty() ? dashes(r.width()) : blankText, HAlign::Center);
        o.name = QStringLiteral("Blank%1").arg(m_texts);
    }

    // A line of segments from `right` towards `left`, each text as wide as it needs, the whole
    // squeezed evenly when it is wider than the room.
    void flow(double y, const QVector<Seg> &segs, double right = -1, double left = 0, double h = 7)
    {
        // A negative `right` stands for the full body width, which a default argument cannot name
        // because it is a member.
        if (right < 0)
            right = w;
        // The widths are measured in a first pass, because the scale has to be known before the
        // first segment can be placed.
        QVector<double> widths;
        double total = 0;
        for (const Seg &s : segs) {
            const double sw = s.isValue ? s.widthMm : textWidth(s.textOrKey);
            widths << sw;
            total += sw;
        }
        const double room = right - left;
        // Lines are only ever squeezed, never stretched: a shorter line starts at the right and
        // leaves its spare room at the left. With 100 mm of room and 125 mm of segments the scale
        // is 0.8, so a 20 mm value gets 16 mm. The font is not reduced, so a strongly squeezed
        // line can lose the ends of its texts.
        const double scale = total > room ? room / total : 1.0;
        double x = right;
        for (int i = 0; i < segs.size(); ++i) {
            const double sw = widths.at(i) * scale;
            // `x` is the right edge of the segment, since the line reads from right to left; the
            // rectangle therefore begins at `x - sw`. On a blank form the dashes are counted from
            // this scaled width.
            const QRectF r(x - sw, y, sw, h);
            if (segs.at(i).isValue)
                value(r, segs.at(i).textOrKey);
            else
                text(r, segs.at(i).textOrKey, HAlign::Center);
            x -= sw;
        }
    }

    // A horizontal line is a rectangle of zero height; a negative `right` means up to the full
    // body width.
    void rule(double y, double left = 0, double right = -1, double width = 0.3)
    {
        rpt::ReportObject o;
        o.kind = rpt::ObjectKind::Line;
        o.geometry = QRectF(left, y, (right < 0 ? w : right) - left, 0);
        o.lineWidthMm = width;
        band().objects << o;
    }

    void box(const QRectF &r, double width = 0.3)
    {
        rpt::ReportObject o;
        o.kind = rpt::ObjectKind::Box;
        o.geometry = r;
        o.frame = rpt::FrameStyle{true, true, true, true, width, QColor(Qt::black)};
        band().objects << o;
    }

    // A tick box with its caption at its left, the box's right edge at `right`.
    double tick(double right, double y, const QString &caption)
    {
        // The 4 mm box sits 1.5 mm below `y`, which centres it on the 7 mm caption line.
        box(QRectF(right - 4, y + 1.5, 4, 4), 0.25);
        const double cw = textWidth(caption);
        text(QRectF(right - 5 - cw, y, cw, 7), caption, HAlign::Start);
        // Returns the right edge for the next tick on the same line, 6 mm beyond the caption. With
        // `right` 100 and a caption of 20 mm, the box covers 96 to 100, the caption 75 to 95, and
        // the result is 69.
        return right - 5 - cw - 6;
    }

    void logo(const QRectF &r)
    {
        rpt::ReportObject o;
        o.kind = rpt::ObjectKind::Picture;
        o.name = QStringLiteral("PictureLogo");
        o.geometry = r;
        o.pictureField = settingsField(rpt::kLogoField);
        band().objects << o;
    }

    void companyName(const QRectF &r, double pt)
    {
        rpt::ReportObject o;
        o.kind = rpt::ObjectKind::Text;
        // The name has the Memo prefix of the filled values but its text comes from the settings,
        // so FillValues must leave it out by name. Rename it in both places or the company name
        // gets overwritten.
        o.name = QStringLiteral("MemoCompanyName");
        o.geometry = r;
        o.text = settingsField(rpt::kCompanyNameField);
        o.hAlign = HAlign::Center;
        o.font.sizePt = pt;
        o.font.bold = true;
        o.wordWrap = false;
        band().objects << o;
    }

    // Estimates the width in mm from the number of characters, without font metrics, for the
    // sheet's own font size: 10 characters at 9 pt give 18.5 + 2.4 = 20.9 mm. Blanks at either end
    // are not counted. A text drawn at another size would need its own width.
    double textWidth(const QString &s) const
    {
        // Persian letters average a little over half an em; ample so nothing is cut.
        return s.trimmed().size() * 1.85 * m_pt / 9.0 + 2.4;
    }

    // Allows 1.25 mm for a dash at 9 pt, growing with the font size, and rounds down so that the
    // row stays within the width: 45 mm gives 36 dashes. Very narrow values still get four, so
    // that there is something to see.
    QString dashes(double width) const { return QString(qMax(4, int(width / (1.25 * m_pt / 9.0))), QLatin1Char('-')); }

private:
    // When set, values are drawn as rows of dashes and no Memo object is made, so FillValues finds
    // nothing to fill.
    bool m_blank;
    double m_pt;
    int m_texts = 0;
    // How often each key has been placed so far; the source of the _<n> suffix.
    QHash<QString, int> m_keys;
};

rpt::PageSetup a5()
{
    return rpt::pageOf(QStringLiteral("A5"), false, 5);
}

// The hourly and daily lines every request repeats.
void hourlyLine(Sheet &s, double y, double right = -1, double left = 0)
{
    s.flow(y, {T(RHourlyOpen), V(Key::FromHour, 13), T(RToHour), V(Key::ToHour, 13), T(ROnDate),
               V(Key::HourlyDate, 21), T(RClose), T(RForDuration), V(Key::Hours, 13), T(RHours)},
           right, left);
}

// Every request form draws this line together with the hourly one, whatever the record's type. The
// line that does not apply prints without values, because OnlyValuesOf has removed its keys.
void dailyLine(Sheet &s, double y, double right = -1, double left = 0)
{
    s.flow(y, {T(RDailyOpen), V(Key::FromDate, 21), T(RUntilDate), V(Key::ToDate, 21), T(RClose),
               T(RForDuration), V(Key::Days, 10), T(RDays)},
           right, left);
}

// The positions are fixed, so a new line means moving what stands below it by hand, along with the
// heights of the boxes around the request and the supervisor's part.
rpt::ReportTemplate layout1(const QString &name, bool blank)
{
    Sheet s(name, a5(), blank, 9);
    s.t.title = L1Title;
    const double w = s.w;
    s.logo(QRectF(w - 22, 0, 22, 18));
    s.companyName(QRectF(28, 0, w - 56, 8), 11);
    s.text(QRectF(28, 10, w - 56, 9), L1Title, HAlign::Center, 13, true);
    // The corner: date and number.
    s.text(QRectF(24, 1, 14, 6), RDate);
    s.dateValue(QRectF(0, 1, 24, 6), QString());
    s.text(QRectF(24, 8, 14, 6), RNumber);
    // There is no key for the number, so the filled request shows the same fixed blank here as the
    // empty form does.
    s.text(QRectF(0, 8, 24, 6), BlankNumber1, HAlign::Center);

    // The request.
    s.box(QRectF(0, 22, w, 76));
    s.flow(25, {T(L1Unit), T(L1UnitValue), V(Key::Unit, 45)}, w - 3, 3);
    s.flow(34, {T(L1Request), V(Key::EmployeeName, 50)}, w - 3, 3);
    hourlyLine(s, 44, w - 3, 3);
    dailyLine(s, 54, w - 3, 3);
    s.flow(64, {T(L1LeaveKind), V(Key::Kind, 50)}, w - 3, 3);
    s.text(QRectF(3, 74, w - 6, 7), L1PleaseAgree);
    s.text(QRectF(3, 86, 40, 7), L1ApplicantSign, HAlign::Center);

    // The supervisor's part.
    s.text(QRectF(0, 100, w, 7), L1SupervisorNote, HAlign::Start, 8.5);
    s.box(QRectF(0, 108, w, 40));
    s.flow(111, {T(L1SupervisorRequest), V(Key::EmployeeName, 45), T(L1IAgree)}, w - 3, 3);
    // tick returns where the next box may start, so the two choices follow each other leftwards
    // however long their captions are.
    double x = s.tick(w - 6, 122, L1NoReplacement);
    s.tick(x, 122, L1WithReplacement);
    s.text(QRectF(3, 137, 40, 7), RSign, HAlign::Center);

    // The final approval.
    s.text(QRectF(0, 152, w, 7), L1FinalApproval, HAlign::Start, 9, true);
    s.flow(161, {T(L1SupervisorRequest), V(Key::EmployeeName, 45)}, w - 3, 3);
    x = s.tick(w - 6, 170, L1NoReplacement);
    x = s.tick(x, 170, L1WithReplacement);
    // The text takes whatever the two ticks left free, from 3 mm up to `x`, so it has to be drawn
    // after them.
    s.text(QRectF(3, 170, x - 3, 7), L1Agreed, HAlign::Start);
    s.text(QRectF(3, 182, 40, 7), L1ManagerSign, HAlign::Center);
    return s.t;
}

// This layout prints neither a date nor the kind of leave. Such surplus values do no harm, since
// FillValues starts from the objects of the template and not from the values.
rpt::ReportTemplate layout2(const QString &name, bool blank)
{
    rpt::PageSetup page = a5();
    page.frame = rpt::PageFrame::Single;
    Sheet s(name, page, blank, 9);
    s.t.title = L2Title;
    const double w = s.w;
    // The page has a frame of its own, so contents keep this distance from the edges instead of
    // standing in a box as in layout 1.
    const double in = 3;     // inside the page frame
    s.logo(QRectF(w - 22 - in, in, 20, 16));
    s.companyName(QRectF(28, in, w - 56, 8), 11);
    s.text(QRectF(28, in + 10, w - 56, 9), L2Title, HAlign::Center, 12, true);

    s.text(QRectF(in, 32, w - 2 * in, 7), L2Applicant, HAlign::Start, 9.5, true);
    s.flow(42, {T(L2I), V(Key::EmployeeName, 40), T(L2PersonnelNo), V(Key::EmployeeCode, 20)}, w - in, in);
    s.flow(51, {T(L2WorksIn), V(Key::Unit, 34), T(L2Request)}, w - in, in);
    hourlyLine(s, 60, w - in, in);
    dailyLine(s, 69, w - in, in);
    s.flow(78, {T(L2Description), V(Key::Description, 100)}, w - in, in);
    s.text(QRectF(in, 89, 50, 7), L2ApplicantSign, HAlign::Center);
    s.rule(100, in, w - in);

    s.text(QRectF(in, 104, w - 2 * in, 7), L2Opinion, HAlign::Start, 9.5, true);
    s.text(QRectF(in, 114, w - 2 * in, 7), L2Reviewed, HAlign::Start);
    const double x = s.tick(w - 8, 124, L2Agree);
    s.tick(x, 124, L2Disagree);
    s.text(QRectF(in, 136, w - 2 * in, 7), L2Description, HAlign::Start);
    s.text(QRectF(w - in - 55, 160, 55, 7), L2ResponsibleName, HAlign::Center);
    s.text(QRectF(in, 160, 50, 7), L2ResponsibleSign, HAlign::Center);
    return s.t;
}

// Unlike the other two requests, this one runs on a cursor `y` that each block moves down, so a
// changed step shifts everything after it. The last line starts at 266 mm and is 7 mm high on an
// A4 page of 297 mm, which leaves little room for more.
rpt::ReportTemplate layout3(const QString &name, bool blank)
{
    rpt::PageSetup page = rpt::pageOf(QStringLiteral("A4"), false, 8);
    page.frame = rpt::PageFrame::Double;
    Sheet s(name, page, blank, 10);
    s.t.title = L3Title;
    const double w = s.w;
    const double in = 4;
    s.logo(QRectF(w - 28 - in, in, 26, 20));
    s.companyName(QRectF(40, in, w - 80, 9), 12);
    s.text(QRectF(40, in + 11, w - 80, 10), L3Title, HAlign::Center, 14, true);
    s.text(QRectF(in + 30, in + 2, 16, 7), RDate);
    s.dateValue(QRectF(in, in + 2, 30, 7), BlankDate3);
    s.text(QRectF(in + 30, in + 10, 16, 7), RNumber);
    s.text(QRectF(in, in + 10, 30, 7), BlankNumber3, HAlign::Center);

    double y = 36;
    // The helpers capture `y` by reference and advance it themselves: 9 mm for a heading or a
    // signature and 3 mm for a separator. Code that draws directly must add its own step.
    auto heading = [&](const QString &text) {
        s.text(QRectF(in, y, w - 2 * in, 7), text, HAlign::Start, 10.5, true);
        y += 9;
    };
    auto signature = [&](const QString &text) {
        s.text(QRectF(in, y, 60, 7), text, HAlign::Center);
        y += 9;
    };
    auto separator = [&] {
        s.rule(y, in, w - in);
        y += 3;
    };
    // A person's block: who, the hours or days, what they declare, their fingerprint.
    auto personBlock = [&](const QString &title, const QString &name, const QString &father, const QString &code,
                           const QString &unit, const QString &declaration) {
        // One block takes 56 mm: heading 9, person 9, hours 9, days 9, declaration 8, signature 9
        // and separator 3. The applicant's block thus runs from 36 to 92 and the replacement's
        // from 92 to 148.
        heading(title);
        s.flow(y, {T(L3I), V(name, 40), T(L3Child), V(father, 28), T(L3PersonnelNo), V(code, 18), T(L3Department),
                   V(unit, 34)},
               w - in, in);
        y += 9;
        hourlyLine(s, y, w - in, in);
        y += 9;
        dailyLine(s, y, w - in, in);
        y += 9;
        s.text(QRectF(in, y, w - 2 * in, 7), declaration);
        y += 8;
        signature(L3Fingerprint);
        separator();
    };
    // 1. The applicant.
    personBlock(L3Admin, Key::EmployeeName, Key::FatherName, Key::EmployeeCode, Key::Unit, L3Request);
    // 2. The replacement.
    personBlock(L3Replacement, Key::ReplacementName, Key::ReplacementFatherName, Key::ReplacementCode,
                Key::ReplacementUnit, L3WillReplace);
    // 3. The one responsible.
    heading(L3Responsible);
    // The hours and days appear four times on this form, so their objects run from MemoFromHour to
    // MemoFromHour_4, and one value fills them all.
    hourlyLine(s, y, w - in, in);
    y += 9;
    dailyLine(s, y, w - in, in);
    y += 9;
    s.text(QRectF(in, y, w - 2 * in, 7), L3ResponsibleAgrees);
    y += 8;
    signature(RSign);
    separator();
    // 4. The head of the project.
    heading(L3ProjectHead);
    s.text(QRectF(in, y, w - 2 * in, 7), L3ProjectAgrees);
    y += 9;
    s.text(QRectF(w - in - 60, y, 60, 7), L3FullName, HAlign::Center);
    s.text(QRectF(in, y, 60, 7), RSign, HAlign::Center);
    y += 10;
    separator();
    // 5. The answer to the applicant.
    s.flow(y, {T(L3Dear), V(Key::EmployeeName, 40), T(L3PersonnelNo), V(Key::EmployeeCode, 18), T(L3YourLeave)},
           w - in, in);
    y += 9;
    hourlyLine(s, y, w - in, in);
    y += 9;
    dailyLine(s, y, w - in, in);
    y += 9;
    signature(L3AdminApproval);
    separator();
    // Notes.
    s.text(QRectF(w - in - 25, y + 1, 25, 7), L3Notes, HAlign::Start, 10, true);
    // The dashes for the notes are printed on the filled request too. Changing the name from
    // "Text" keeps them out of RequestFixedTexts. The 26 mm taken off the width are the 25 mm
    // caption and a gap of 1 mm.
    s.text(QRectF(in, y + 1, w - 2 * in - 26, 7), s.dashes(w - 2 * in - 26), HAlign::Center).name =
        QStringLiteral("BlankNotes");
    return s.t;
}

// Takes only texts whose wording is settled when the template is built: the name prefix drops
// values and blanks, and a leading '[' marks a field expression. A text that stands twice on the
// form is listed twice.
void fixedTextsOf(const rpt::ReportTemplate &t, QStringList *out)
{
    for (const rpt::Band &b : t.bands)
        for (const rpt::ReportObject &o : b.objects)
            if (o.kind == rpt::ObjectKind::Text && o.name.startsWith(QLatin1String("Text")) && !o.text.startsWith('[')
                && !o.text.trimmed().isEmpty())
                *out << o.text;
}

} // namespace

// RegisterPrints and RequestTemplate both take the name from here, so a print and its template
// cannot drift apart.
QString RequestTemplateName(int layout)
{
    return QStringLiteral("rptLeaveRequest%1").arg(layout);
}

QString BlankFormTemplateName(int layout)
{
    return QStringLiteral("rptLeave%1").arg(layout);
}

QString MissionOrderTemplateName(bool daily)
{
    return daily ? QStringLiteral("rptMissionOrderDay") : QStringLiteral("rptMissionOrderHour");
}

QString ListTemplateName(const TAbsenceKindInfo &info)
{
    return info.subject == TAbsenceSubject::Leave ? QStringLiteral("rptLeaveList") : QStringLiteral("rptMissionList");
}

// A layout other than 2 or 3 draws layout 1, while the name still carries the number given: 5
// would yield layout 1 named rptLeaveRequest5. Callers should keep to 1..3.
rpt::ReportTemplate RequestTemplate(int layout, bool blank)
{
    const QString name = blank ? BlankFormTemplateName(layout) : RequestTemplateName(layout);
    switch (layout) {
    case 2:
        return layout2(name, blank);
    case 3:
        return layout3(name, blank);
    default:
        return layout1(name, blank);
    }
}

rpt::ReportTemplate MissionOrderTemplate(bool daily)
{
    rpt::PageSetup page;
    page.paper = QStringLiteral("Custom");
    page.widthMm = 155;
    page.heightMm = 279;
    page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 8;
    Sheet s(MissionOrderTemplateName(daily), page, false, 10.5);
    s.t.title = MoTitle;
    const double w = s.w;
    s.logo(QRectF(w - 26, 0, 26, 22));
    s.text(QRectF(28, 2, 16, 7), RDate);
    s.value(QRectF(0, 2, 28, 7), Key::Date);
    s.text(QRectF(28, 10, 16, 7), RNumber);
    s.text(QRectF(0, 10, 28, 7), BlankNumber1, HAlign::Center);
    s.text(QRectF(20, 30, w - 40, 10), MoTitle, HAlign::Center, 15, true);

    const double in = 5;
    s.box(QRectF(0, 46, w, 96));
    // The five lines stand 13 mm apart, at 52, 65, 78, 91 and 104, inside the box that spans 46 to
    // 142.
    double y = 52;
    s.flow(y, {T(daily ? MoDearDaily : MoDearHourly), V(Key::EmployeeName, 42), T(MoPersonnelNo),
               V(Key::EmployeeCode, 20)},
           w - in, in);
    y += 13;
    s.text(QRectF(in, y, w - 2 * in, 8), MoHereby);
    y += 13;
    // An order shows only the line of its own type, unlike the requests, so a record of the other
    // type would leave these values empty.
    if (daily)
        s.flow(y, {T(LblFromDate), V(Key::FromDate, 22), T(MoUntilDate), V(Key::ToDate, 22), T(RClose),
                   T(RForDuration), V(Key::Days, 10), T(RDays)},
               w - in, in);
    else
        s.flow(y, {T(ColFromHour), V(Key::FromHour, 13), T(RToHour), V(Key::ToHour, 13), T(ROnDate),
                   V(Key::HourlyDate, 22), T(RClose), T(RForDuration), V(Key::Hours, 13), T(RHours)},
               w - in, in);
    y += 13;
    s.flow(y, {T(MoPurpose), V(Key::Description, 50), T(MoProceed)}, w - in, in);
    y += 13;
    s.text(QRectF(in, y, w - 2 * in, 8), MoReport, HAlign::Start, 10);
    // Placed from the bottom of the band, so it stays at the foot, 3 mm above the band's end, if
    // the page height changes.
    s.companyName(QRectF(0, s.band().heightMm - 12, w, 9), 12);
    return s.t;
}

rpt::ReportTemplate ListTemplate(const TAbsenceKindInfo &info)
{
    const bool leave = info.subject == TAbsenceSubject::Leave;
    rpt::FrameOptions options;
    options.name = ListTemplateName(info);
    options.title = leave ? RptLeaveListTitle : RptMissionListTitle;
    options.page = rpt::pageOf(QStringLiteral("Custom"), true, 8);
    options.page.paper = QStringLiteral("Custom");
    // Width and height are given for the upright page; the landscape flag passed to pageOf turns
    // them.
    options.page.widthMm = 215.9;   // landscape: 280 wide
    options.page.heightMm = 280;
    options.dataset = ListDataset;
    options.fontSizePt = 8.5;
    // These expressions work only if the rows are added under the name ListDataset and the query
    // has columns of these names, so a column renamed in the list query has to be renamed here as
    // well.
    auto f = [](const QString &field) { return QStringLiteral("[%1.\"%2\"]").arg(ListDataset, field); };
    const QString nl = QStringLiteral("\n");
    // The widths add up to 252 mm on a page 280 mm wide; widening one column mostly means
    // narrowing another. The column of the hourly date differs between leave and missions and so
    // comes from `info`.
    QVector<rpt::ListColumn> columns{
        {RptEmployeeCode, f(QStringLiteral("PersonalCode")), 16, HAlign::Center, {}, {}},
        {RptFullName, f(AbsenceListField::FullName), 36, HAlign::Start, {}, {}},
        {ColWorkingTime, f(AbsenceListField::WorkingTimeTitle), 24, HAlign::Center, {}, {}},
        {ColWorkingShift, f(AbsenceListField::WorkingShiftTitle), 20, HAlign::Center, {}, {}},
        {leave ? ColLeaveKind : ColMissionKind, f(AbsenceListField::KindTitle), 22, HAlign::Center, {}, {}},
        {(leave ? RptLeaveDate : RptMissionDate) + nl + RptHourly, f(info.dateColumn), 24, HAlign::Center, {}, {}},
        {ColFromHour, f(QStringLiteral("FromHour")), 15, HAlign::Center, {}, {}},
        {ColToHour, f(QStringLiteral("ToHour")), 15, HAlign::Center, {}, {}},
        {(leave ? RptLeaveDaily : RptMissionDaily) + nl + RptFromDate, f(QStringLiteral("FromDate")), 24,
         HAlign::Center, {}, {}},
        {(leave ? RptLeaveDaily : RptMissionDaily) + nl + RptToDate, f(QStringLiteral("ToDate")), 24, HAlign::Center,
         {}, {}},
        {ColDescription, f(QStringLiteral("Description")), 32, HAlign::Start, {}, {}},
    };
    rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);
    // Two-line captions need a taller header.
    if (rpt::Band *header = t.findBand(QStringLiteral("ColumnHeader1"))) {
        // The band and the cells in it have to grow together, or the captions would keep their old
        // height inside a taller band.
        header->heightMm = 14;
        for (rpt::ReportObject &o : header->objects)
            o.geometry.setHeight(14);
    }
    return t;
}

void FillValues(rpt::Report &report, const TPrintValues &values)
{
    // Captures the key without its number: both MemoFromHour and MemoFromHour_3 give "FromHour". A
    // key may hold letters only, since one with a digit or an underscore would not match and its
    // objects would stay unfilled.
    static const QRegularExpression memo(QStringLiteral("^Memo([A-Za-z]+)(?:_\\d+)?$"));
    for (const rpt::Band &b : report.reportTemplate().bands)
        for (const rpt::ReportObject &o : b.objects) {
            const QRegularExpressionMatch m = memo.match(o.name);
            // A key missing from `values` yields an empty string, which is still written.
            // OnlyValuesOf and an absent replacement rely on this to print as empty.
            if (m.hasMatch() && o.kind == rpt::ObjectKind::Text && o.name != QLatin1String("MemoCompanyName"))
                report.setField(o.name, values.value(m.captured(1)));
        }
}

// `list` must already be open, with the filter the user sees, because the report shows exactly the
// rows of this query.
rpt::Report ListReport(TDM &dm, const TAbsenceKindInfo &info, TQuery &list)
{
    rpt::Report report(ListTemplate(info));
    report.addDataset(rpt::datasetFromQuery(ListDataset, list));
    report.addDataset(rpt::settingsDataset(dm));
    report.setField(QStringLiteral("MemoDate"), Date_CurrentDate(dbSolar));
    return report;
}

// Built from the filled variant, so rows of dashes that replace values on a blank form are not
// part of the result.
QStringList RequestFixedTexts(int layout)
{
    QStringList out;
    fixedTextsOf(RequestTemplate(layout, false), &out);
    return out;
}

QStringList MissionOrderFixedTexts(bool daily)
{
    QStringList out;
    fixedTextsOf(MissionOrderTemplate(daily), &out);
    return out;
}

// Reads the unfiltered list and searches it for `id`, so that the full name and the title of the
// kind come from the same query as in the list. An unknown `id` gives an empty table, and the form
// then prints with all its values empty, today's date included.
TPrintValues RecordPrintValues(TDM &dm, const TAbsenceKindInfo &info, qint64 id)
{
    TQuery q(dm);
    OpenAbsenceList(q, info, {});
    TPrintValues v;
    for (q.first(); !q.eof(); q.next()) {
        if (q.asInteger(QStringLiteral("ID")) != id)
            continue;
        const int code = int(q.asInteger(QStringLiteral("PersonalCode")));
        const TEmployeeCard card = EmployeeCard(dm, code);
        v[Key::Date] = Date_CurrentDate(dbSolar);
        v[Key::EmployeeName] = q.asString(AbsenceListField::FullName);
        v[Key::EmployeeCode] = QString::number(code);
        v[Key::FatherName] = card.FatherName;
        v[Key::Unit] = card.Unit;
        // Only a kind with a replacement is asked for PersonalCode2. A code of 0 or below means
        // that nobody replaces the employee; the four keys are then left out.
        if (info.hasReplacement) {
            const int code2 = int(q.asInteger(QStringLiteral("PersonalCode2")));
            if (code2 > 0) {
                const TEmployeeCard card2 = EmployeeCard(dm, code2);
                v[Key::ReplacementName] = q.asString(AbsenceListField::ReplacementLastName);
                v[Key::ReplacementCode] = QString::number(code2);
                v[Key::ReplacementFatherName] = card2.FatherName;
                v[Key::ReplacementUnit] = card2.Unit;
            }
        }
        v[Key::FromHour] = q.asString(QStringLiteral("FromHour"));
        v[Key::ToHour] = q.asString(QStringLiteral("ToHour"));
        v[Key::HourlyDate] = q.asString(info.dateColumn);
        v[Key::Hours] = q.asString(QStringLiteral("THour"));
        v[Key::FromDate] = q.asString(QStringLiteral("FromDate"));
        v[Key::ToDate] = q.asString(QStringLiteral("ToDate"));
        v[Key::Days] = q.asString(QStringLiteral("TDay"));
        v[Key::Kind] = q.asString(AbsenceListField::KindTitle);
        v[Key::Description] = q.asString(QStringLiteral("Description"));
        // The type is the one stored in the record, not the one of the form being printed.
        return OnlyValuesOf(v, TAbsenceType(q.asInteger(info.typeColumn)));
    }
    return v;
}

// Works on its own copy, so the caller's values stay whole. Removing a key is enough to empty it
// on paper. Any type other than atDaily is treated as hourly: it keeps the hours and the hourly
// date and loses FromDate, ToDate and Days.
TPrintValues OnlyValuesOf(TPrintValues values, TAbsenceType type)
{
    const QStringList hourly = {Key::FromHour, Key::ToHour, Key::HourlyDate, Key::Hours};
    const QStringList daily = {Key::FromDate, Key::ToDate, Key::Days};
    for (const QString &key : type == atDaily ? hourly : daily)
        values.remove(key);
    return values;
}

namespace {

// The record a one-record print shows: the given "id", else the latest of the table (of the
// given type when `type` is not 0).
qint64 printedRecord(TDM &dm, const TAbsenceKindInfo &info, int type, const rpt::PrintArguments &a)
{
    TQuery q(dm);
    OpenAbsenceList(q, info, {});
    const bool given = a.has(QStringLiteral("id"));
    const qint64 wanted = given ? a.number(QStringLiteral("id"), 0, 1, std::numeric_limits<qint64>::max()) : 0;
    qint64 found = 0;
    for (q.first(); !q.eof(); q.next()) {
        const qint64 id = q.asInteger(QStringLiteral("ID"));
        const bool typeFits = type == 0 || q.asInteger(info.typeColumn) == type;
        // A given ID is matched whatever the record's type; `type` narrows only the default
        // choice. "Latest" means the highest ID and not the latest date: with hourly records 4 and
        // 7 and a daily record 9, the hourly default is 7.
        if (given ? id == wanted : (typeFits && id > found))
            found = id;
    }
    // 0 stands for "not found", which works because a default pick must be above 0. The refusal is
    // raised here so that no empty form is printed; a wrong ID gets a message naming the table and
    // the ID, an empty choice the general one.
    if (!found)
        throw rpt::PrintRefusal{rpt::PrintRefusal::NothingToPrint,
                                given ? QStringLiteral("No record of %1 has the ID %2").arg(info.table).arg(wanted)
                                      : MsgNothingToPrint};
    return found;
}

rpt::PrintData recordData(TDM &dm, const TAbsenceKindInfo &info, qint64 id)
{
    rpt::PrintData d;
    const TPrintValues values = RecordPrintValues(dm, info, id);
    // The values are captured by copy, because the lambda is called after this function has
    // returned.
    d.fill = [values](rpt::Report &report) { FillValues(report, values); };
    return d;
}

// "« حکم ماموریت اداری »" -> "حکم ماموریت اداری".
QString bare(const QString &title)
{
    return QString(title).remove(QChar(0x00AB)).remove(QChar(0x00BB)).trimmed();
}

} // namespace

void RegisterPrints()
{
    const rpt::PrintParameter idLeave{QStringLiteral("id"), QStringLiteral("the ID of the leave record"),
                                      QStringLiteral("the latest leave")};
    // The pointers are kept inside the registered lambdas, so both infos must live as long as the
    // registry.
    for (const TAbsenceKindInfo *info : {&LeaveKindInfo(), &MissionKindInfo()}) {
        // Here the replacement flag tells leave from missions, whereas ListTemplate goes by
        // `subject`. The two have to agree for the registered title to match the printed one.
        const bool leave = info->hasReplacement;
        rpt::RegisterPrint(
            {ListTemplateName(*info), rpt::PlainTitle(leave ? RptLeaveListTitle : RptMissionListTitle),
             [info] { return ListTemplate(*info); },
             {{QStringLiteral("person"), QStringLiteral("the records of one personnel code"), QStringLiteral("everyone")},
              {QStringLiteral("from"), QStringLiteral("first day of the range"), QStringLiteral("the first day of this month")},
              {QStringLiteral("to"), QStringLiteral("last day of the range"), QStringLiteral("the last day of this month")}},
             [info](TDM &dm, const rpt::PrintArguments &a) {
                 TAbsenceFilter f;
                 if (a.has(QStringLiteral("person"))) {
                     f.byPerson = true;
                     f.PersonalCode = int(a.number(QStringLiteral("person"), 0, 1, INT_MAX));
                 }
                 // The date filter is always on: without "from" and "to" the print covers this
                 // month and not the whole table.
                 const TSolarRange r = a.range(rpt::ThisMonth());
                 f.byDate = true;
                 f.FromDate = r.from.text();
                 f.ToDate = r.to.text();
                 TQuery q(dm);
                 OpenAbsenceList(q, *info, f);
                 return rpt::PrintData{{rpt::datasetFromQuery(ListDataset, q)}, {}, {}};
             }});
    }
    for (int layout = 1; layout <= 3; ++layout) {
        // `layout` is captured by value, since the lambda runs long after the loop has ended.
        rpt::RegisterPrint({RequestTemplateName(layout), QStringLiteral("%1 %2").arg(bare(L1Title)).arg(layout),
                            [layout] { return RequestTemplate(layout); },
                            {idLeave},
                            [](TDM &dm, const rpt::PrintArguments &a) {
                                const TAbsenceKindInfo &info = LeaveKindInfo();
                                // Type 0 accepts hourly and daily leave alike, because every
                                // request form has a line for both.
                                return recordData(dm, info, printedRecord(dm, info, 0, a));
                            }});
        // A blank form needs no record, so its data is empty and the database is not touched.
        rpt::RegisterPrint({BlankFormTemplateName(layout), QStringLiteral("%1 %2 (فرم خالی)").arg(bare(L1Title)).arg(layout),
                            [layout] { return RequestTemplate(layout, true); },
                            {},
                            [](TDM &, const rpt::PrintArguments &) { return rpt::PrintData{}; }});
    }
    for (bool daily : {false, true}) {
        rpt::RegisterPrint({MissionOrderTemplateName(daily), QStringLiteral("%1 (%2)").arg(bare(MoTitle), daily ? QStringLiteral("روزانه") : QStringLiteral("ساعتی")),
                            [daily] { return MissionOrderTemplate(daily); },
                            {{QStringLiteral("id"), QStringLiteral("the ID of the mission record"),
                              daily ? QStringLiteral("the latest daily mission") : QStringLiteral("the latest hourly mission")}},
                            [daily](TDM &dm, const rpt::PrintArguments &a) {
                                const TAbsenceKindInfo &info = MissionKindInfo();
                                // Passing the type makes the default the latest mission that suits
                                // this order, so the hourly order does not pick a daily mission by
                                // itself.
                                return recordData(dm, info, printedRecord(dm, info, daily ? atDaily : atHourly, a));
                            }});
    }
}

} // namespace LeavePrints
