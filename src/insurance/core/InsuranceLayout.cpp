/*
 * Defines the columns of the workshop and worker records as two constant tables, and offers
 * helpers that reduce a table to its dBase descriptors or find a column by name. The row order is
 * the file's column order: records are encoded by walking a table by index, and the descriptors
 * are taken from the same table. Code that fills or reads a record by field name goes through the
 * lookup, so names must stay unique within a table.
 */
#include "insurance/core/InsuranceLayout.h"

namespace {

TInsuranceField C(const char *name, int width, const char *label)
{
    return {{QString::fromLatin1(name), 'C', width}, QString::fromUtf8(label)};
}
TInsuranceField N(const char *name, int width, const char *label)
{
    return {{QString::fromLatin1(name), 'N', width}, QString::fromUtf8(label)};
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// returned reference, as RecordBuilder does.
const QVector<TInsuranceField> &WorkshopFields()
{
    static const QVector<TInsuranceField> fields = {
        C("DSK_ID", 10, "کد کارگاه"),
        C("DSK_NAME", 30, "نام کارگاه"),
        C("DSK_FARM", 30, "نام کارفرما"),
        C("DSK_ADRS", 40, "نشانی کارگاه"),
        N("DSK_KIND", 1, "نوع لیست"),
        N("DSK_YY", 2, "سال"),
        N("DSK_MM", 2, "ماه"),
        C("DSK_LISTNO", 12, "شماره لیست"),
        C("DSK_DISC", 30, "شرح لیست"),
        N("DSK_NUM", 5, "تعداد کارکنان"),
        N("DSK_TDD", 6, "جمع روزهای کارکرد"),
        N("DSK_TROOZ", 12, "جمع دستمزد روزانه"),
        N("DSK_TMAH", 12, "جمع دستمزد ماهانه"),
        N("DSK_TMAZ", 12, "جمع مزایای مشمول"),
        N("DSK_TMASH", 12, "جمع دستمزد و مزایای مشمول"),
        N("DSK_TTOTL", 12, "جمع کل دستمزد"),
        N("DSK_TBIME", 12, "جمع سهم بیمه کارگر"),
        N("DSK_TKOSO", 12, "سهم بیمه کارفرما"),
        N("DSK_BIC", 12, "بیمه بیکاری"),
        N("DSK_RATE", 5, "نرخ حق بیمه"),
        N("DSK_PRATE", 2, "نرخ پورسانتاژ"),
        N("DSK_BIMH", 12, "نرخ مشاغل سخت"),
        C("MON_PYM", 3, "ردیف پیمان"),
        N("DSK_INC", 12, "جمع پایه سنوات"),
        N("DSK_SPOUSE", 12, "جمع حق تاهل"),
    };
    return fields;
}

// The type letter decides how a value is encoded. DSW_SPOUSE is text here while the workshop's
// DSK_SPOUSE is a number, so the two are filled differently. A changed width also moves the point
// at which a value is refused as too long.
const QVector<TInsuranceField> &WorkerFields()
{
    static const QVector<TInsuranceField> fields = {
        C("DSW_ID", 10, "کد کارگاه"),
        N("DSW_YY", 2, "سال"),
        N("DSW_MM", 2, "ماه"),
        C("DSW_LISTNO", 12, "شماره لیست"),
        C("DSW_ID1", 8, "شماره بیمه"),
        C("DSW_FNAME", 60, "نام"),
        C("DSW_LNAME", 60, "نام خانوادگی"),
        C("DSW_DNAME", 60, "نام پدر"),
        C("DSW_IDNO", 15, "شماره شناسنامه"),
        C("DSW_IDPLC", 30, "محل صدور"),
        C("DSW_IDATE", 8, "تاریخ صدور"),
        C("DSW_BDATE", 8, "تاریخ تولد"),
        C("DSW_SEX", 3, "جنسیت"),
        C("DSW_NAT", 10, "ملیت"),
        C("DSW_OCP", 50, "شغل"),
        C("DSW_SDATE", 8, "تاریخ شروع به کار"),
        C("DSW_EDATE", 8, "تاریخ ترک کار"),
        N("DSW_DD", 2, "روزهای کارکرد"),
        N("DSW_ROOZ", 12, "دستمزد روزانه"),
        N("DSW_MAH", 12, "دستمزد ماهانه"),
        N("DSW_MAZ", 12, "مزایای مشمول"),
        N("DSW_MASH", 12, "دستمزد و مزایای مشمول"),
        N("DSW_TOTL", 12, "جمع کل دستمزد"),
        N("DSW_BIME", 12, "سهم بیمه کارگر"),
        N("DSW_PRATE", 2, "نرخ پورسانتاژ"),
        C("DSW_JOB", 6, "کد شغل"),
        C("PER_NATCOD", 10, "کد ملی"),
        N("DSW_INC", 12, "پایه سنوات روزانه"),
        C("DSW_SPOUSE", 10, "حق تاهل"),
    };
    return fields;
}

QVector<TDbfField> DbfFieldsOf(const QVector<TInsuranceField> &fields)
{
    QVector<TDbfField> dbf;
    dbf.reserve(fields.size());
    for (const TInsuranceField &f : fields)
        dbf.push_back(f.dbf);
    return dbf;
}

// Compares exactly, case included, and stops at the first match. A -1 passed on to QVector::value
// yields an invalid QVariant, which reads as 0 or as empty text.
int FieldIndex(const QVector<TInsuranceField> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].dbf.name == name)
            return i;
    return -1;
}
