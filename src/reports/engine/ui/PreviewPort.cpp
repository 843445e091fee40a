/*
 * Routes report previews through one replaceable global port, which by default opens each report
 * in its own maximized, application-modal window.
 */
#include "reports/engine/ui/PreviewPort.h"
#include "reports/engine/ui/ReportPreview.h"

namespace rpt {

namespace {

class WindowPreview : public PreviewPort {
public:
    void showReport(const Report &report, QWidget *parent) override
    {
        // Returns without waiting; the window deletes itself when closed.
        auto *preview = new ReportPreview(parent);
        preview->setWindowFlag(Qt::Window);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->setWindowModality(Qt::ApplicationModal);
        preview->setReport(report);
        preview->showMaximized();
    }
};

WindowPreview g_windowPreview;
PreviewPort *g_port = &g_windowPreview;

} // namespace

PreviewPort &previewPort()
{
    return *g_port;
}

// Passing nullptr restores the default window. Ports are not owned here, so a replacement must
// outlive its use.
PreviewPort *setPreviewPort(PreviewPort *port)
{
    PreviewPort *previous = g_port;
    g_port = port ? port : &g_windowPreview;
    return previous;
}

} // namespace rpt
