#pragma once
// The print of the phone book: the common list frame without its footer line, one row a
// contact, read as frxDBDataset1 from the list as the window shows it.
#include "reports/engine/core/ReportTemplate.h"

namespace PhoneBookPrint {

inline const QString Dataset = QStringLiteral("frxDBDataset1");
inline const QString TemplateName = QStringLiteral("rptPhoneBook");

rpt::ReportTemplate Template();

// Registers the print with the report engine's registry: "name" (contacts whose name holds
// the text) or "tell" (whose telephone or mobile holds it); every contact by default.
void RegisterPrints();

} // namespace PhoneBookPrint
