/*
 * Offers the empty leave-request layouts for printing and design. The radio buttons are the only
 * state: Layout() derives the number from them, chooseLayout() passes it to the report frame as a
 * name, and ownTemplate() gives the frame the matching built-in template. Printing and designing
 * are left to the frame.
 */
#include "leave/ui/LeaveReqWindow.h"

#include "leave/core/LeavePrints.h"
#include "leave/core/LeaveTexts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace LeaveText;

TfrmLeaveReq::TfrmLeaveReq(TDM &dm, QWidget *parent)
    : TfrmBaseWindow(parent)
{
    setObjectName(QStringLiteral("frmLeaveReq"));
    setWindowTitle(BlankTitle);

    auto *group = new QGroupBox(Content);
    group->setObjectName(QStringLiteral("grpForms"));
    auto *column = new QVBoxLayout(group);
    auto radio = [&](const QString &name, const QString &caption) {
        auto *r = new QRadioButton(caption, group);
        r->setObjectName(name);
        column->addWidget(r);
        // A change of choice toggles two buttons, one off and one on; reacting to the one going on
        // renames the report once.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                chooseLayout();
        });
        return r;
    };
    rdbForm1 = radio(QStringLiteral("rdbForm1"), BlankChoice1);
    rdbForm2 = radio(QStringLiteral("rdbForm2"), BlankChoice2);
    rdbForm3 = radio(QStringLiteral("rdbForm3"), BlankChoice3);
    ContentLayout->addWidget(group);

    TReportSetup setup;
    setup.reportName = QStringLiteral("Leave1");
    frame = new TReportFrame(this, dm, *this, setup);
    // This must follow the creation of the frame: checking the button fires toggled at once, and
    // chooseLayout() uses frame.
    rdbForm1->setChecked(true);

    sImage2 = addBarButton(QStringLiteral("sImage2"), BaseIcon(QStringLiteral("print")), TipPrintPlain, BarSide::Start);
    btnLoad = addBarButton(QStringLiteral("btnLoad"), ReportIcon(QStringLiteral("design")), TipDesign, BarSide::Start);
    connect(sImage2, &QToolButton::clicked, this, &TfrmLeaveReq::PrintForm);
    connect(btnLoad, &QToolButton::clicked, this, [this] { DesignForm(); });
    setFixedSize(360, 300);
}

int TfrmLeaveReq::Layout() const
{
    // Layout 1 is also the answer while no button is checked.
    return rdbForm3->isChecked() ? 3 : rdbForm2->isChecked() ? 2 : 1;
}

void TfrmLeaveReq::chooseLayout()
{
    // The user file of layout n is Report/rptLeave<n>.
    frame->setReportName(QStringLiteral("Leave%1").arg(Layout()));
}

std::optional<rpt::ReportTemplate> TfrmLeaveReq::ownTemplate() const
{
    return LeavePrints::RequestTemplate(Layout(), true);
}

void TfrmLeaveReq::PrintForm()
{
    frame->print();
}

rpt::TfrmReportDesigner *TfrmLeaveReq::DesignForm()
{
    return frame->design();
}
