/*
 * Keeps the reference lists that share Dic_tbl, where Parent tells which list a row belongs to. A
 * fixed table describes each kind, and the SQL and writes take the kind as a number. Callers run
 * ValidationDic themselves before InsertDic or EditDic, which write whatever they are given.
 */
#include "personnel/core/Dic.h"
#include "app/core/RecordWrite.h"

#include "common/Convert.h"
#include "personnel/core/PersonnelTexts.h"

using namespace PersonnelText;

const QVector<TDicKindInfo> &DicKinds()
{
    // Built on the first call and constant afterwards, so the pointers FindDicKind hands out into
    // it stay valid while the program runs. A new kind needs a row here as well as its TDicKind
    // value.
    static const QVector<TDicKindInfo> kinds = {
        {dkBank, DicTitleBank, DicLabelBank, 8, QStringLiteral("AdvMetroButton2")},
        {dkInsurance, DicTitleInsurance, DicLabelInsurance, 9, QStringLiteral("btnOther")},
        {dkFieldOfStudy, DicTitleFieldOfStudy, DicLabelFieldOfStudy, 18, QStringLiteral("AdvMetroButton3")},
        {dkEducation, DicTitleEducation, DicLabelEducation, 19, QStringLiteral("AdvMetroButton4")},
        {dkEmploymentType, DicTitleEmploymentType, DicLabelEmploymentType, 20, QStringLiteral("AdvMetroButton5")},
        {dkUnit, DicTitleUnit, DicLabelUnit, 21, QStringLiteral("AdvMetroButton6")},
    };
    return kinds;
}

const TDicKindInfo *FindDicKind(int parent)
{
    for (const TDicKindInfo &kind : DicKinds())
        if (kind.parent == parent)
            return &kind;
    return nullptr;
}

TCheck ValidationDic(const QString &name)
{
    if (name.isEmpty())
        return TCheck::fail(MsgDicTitleRequired, DicFields::BaseInfo);
    return TCheck::pass();
}

QString DicListSql(int parent)
{
    return QStringLiteral("SELECT * FROM Dic_tbl WHERE Parent = %1 ORDER BY ID").arg(parent);
}

namespace {

void setColumns(TQuery &q, const TDicMaper &maper)
{
    q.setValue(QStringLiteral("Title"), maper.Title);
    q.setValue(QStringLiteral("Comment"), maper.Comment);
    // The kind arrives as text and is stored as a number, which is what DicListSql compares: "3"
    // is saved as 3 and listed by Parent = 3.
    q.setValue(QStringLiteral("Parent"), StrToInt(maper.Parent));
    q.setValue(QStringLiteral("Desc"), maper.Desc);
}

} // namespace

int InsertDic(TDM &dm, const TDicMaper &maper)
{
    return int(InsertRecord(dm, QStringLiteral("Dic_tbl"), QStringLiteral("ID"),
                            [&](TQuery &q) { setColumns(q, maper); }));
}

void EditDic(TDM &dm, int id, const TDicMaper &maper)
{
    UpdateRecord(dm, QStringLiteral("Dic_tbl"), QStringLiteral("ID"), id, [&](TQuery &q) { setColumns(q, maper); });
}

void DeleteDic(TDM &dm, int id)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("DELETE FROM Dic_tbl WHERE ID = %1").arg(id));
    q->execSql();
}
