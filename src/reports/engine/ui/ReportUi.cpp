#include "reports/engine/ui/ReportUi.h"
