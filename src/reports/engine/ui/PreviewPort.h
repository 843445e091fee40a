#pragma once
// How a window shows a report to the user: through this port, so tests can install a double
// that records the report instead of opening the preview.
#include "reports/engine/core/Report.h"

class QWidget;

namespace rpt {

class PreviewPort {
public:
    virtual ~PreviewPort() = default;
    // Prepares `report` and shows it in the preview (the program's port opens the preview
    // window over `parent` and returns at once).
    virtual void showReport(const Report &report, QWidget *parent) = 0;
};

// The installed port (the preview window unless a test installed another); the setter
// returns the previous one.
PreviewPort &previewPort();
PreviewPort *setPreviewPort(PreviewPort *port);

inline void ShowReport(const Report &report, QWidget *parent = nullptr) { previewPort().showReport(report, parent); }

// Records the reports shown, prepared, for tests; installed for its lifetime.
struct RecordingPreview : PreviewPort {
    QVector<PreparedReport> shown;
    QVector<Report> reports;

    RecordingPreview() { m_previous = setPreviewPort(this); }
    ~RecordingPreview() override { setPreviewPort(m_previous); }
    void showReport(const Report &report, QWidget *) override
    {
        reports.push_back(report);
        shown.push_back(report.prepare());
    }
    int count() const { return int(shown.size()); }

private:
    PreviewPort *m_previous;
};

} // namespace rpt
