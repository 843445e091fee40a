#pragma once
// Datasets read from the database: a copy of an open query, and the settings row under the
// names templates use (frxDBSetting).
#include "reports/engine/core/ReportData.h"

class TQuery;
class TDM;

namespace rpt {

// Copies every row of an open query (its position is left as it was).
std::shared_ptr<MemoryDataset> datasetFromQuery(const QString &name, TQuery &query);

// The single row of the Setting table with each column under its template name, the logo as
// JPEG bytes. No row gives a row of empty values.
std::shared_ptr<MemoryDataset> settingsDataset(TDM &dm);

} // namespace rpt
