#include "platform/gui/WxPrint.h"

#include <cerrno>
#include <cmath>

#include <wx/brush.h>
#include <wx/cmndata.h>
#include <wx/pen.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "platform/gui/WxPlatform.h"

WxDcPrintSurface::WxDcPrintSurface(wxDC& dc, double unitsPerTenthMm, PrintSize page)
    : dc_(dc), scale_(unitsPerTenthMm > 0 ? unitsPerTenthMm : 1.0), page_(page) {
    dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc_.SetTextForeground(*wxBLACK);
}

int WxDcPrintSurface::Dev(int v) const { return int(std::lround(v * scale_)); }

int WxDcPrintSurface::PenWidth(int width) const {
    // Width 0 is the thinnest line that still shows on paper (0.2 mm).
    return std::max(1, Dev(width > 0 ? width : 2));
}

void WxDcPrintSurface::SelectFont(const FontSpec& font, int height) {
    FontSpec tenPoints = font;
    tenPoints.heightTenths = 100;
    wxFont f = MakeFont(tenPoints);
    std::string key = Utf8(f.GetFaceName()) + "|" + std::to_string(font.weight) + "|" + (font.italic ? "i" : "");
    auto it = lineOf10pt_.find(key);
    if (it == lineOf10pt_.end()) {
        dc_.SetFont(f);
        wxCoord w = 0, h = 0;
        dc_.GetTextExtent("#", &w, &h);
        it = lineOf10pt_.emplace(key, h > 0 ? double(h) : 10.0).first;
    }
    double points = 10.0 * (std::max(1, height) * scale_) / it->second;
    f.SetFractionalPointSize(std::max(0.1, points));
    dc_.SetFont(f);
}

PrintSize WxDcPrintSurface::TextExtent(const std::string& text) {
    wxCoord w = 0, h = 0;
    dc_.GetTextExtent(text.empty() ? wxString(" ") : Wx(text), &w, &h);
    if (text.empty()) w = 0;
    return {int(std::lround(w / scale_)), int(std::lround(h / scale_))};
}

void WxDcPrintSurface::DrawText(const std::string& text, int x, int y) {
    if (!text.empty()) dc_.DrawText(Wx(text), Dev(x), Dev(y));
}

void WxDcPrintSurface::DrawLine(int x1, int y1, int x2, int y2, PrintPen pen, int width) {
    dc_.SetPen(wxPen(*wxBLACK, PenWidth(width), pen == PrintPen::Dotted ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID));
    dc_.DrawLine(Dev(x1), Dev(y1), Dev(x2), Dev(y2));
}

void WxDcPrintSurface::DrawBox(int left, int top, int right, int bottom, int penWidth) {
    dc_.SetPen(wxPen(*wxBLACK, PenWidth(penWidth)));
    dc_.SetBrush(*wxWHITE_BRUSH);
    dc_.DrawRectangle(Dev(left), Dev(top), Dev(right) - Dev(left), Dev(bottom) - Dev(top));
}

WxJobPrintout::WxJobPrintout(const std::string& jobName, std::function<PrintStatus(IPrintJob&)> body)
    : wxPrintout(Wx(jobName)), body_(std::move(body)) {}

WxJobPrintout::~WxJobPrintout() = default;

std::unique_ptr<WxDcPrintSurface> WxJobPrintout::MakeSurface() {
    wxDC* dc = GetDC();
    int ppiX = 0, ppiY = 0, pageW = 0, pageH = 0, dcW = 0, dcH = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    GetPageSizePixels(&pageW, &pageH);
    dc->GetSize(&dcW, &dcH);
    if (ppiX <= 0) ppiX = 72;
    double scale = ppiX / 254.0;
    // A preview draws the page smaller than the printer would.
    if (pageW > 0 && dcW > 0 && dcW != pageW) scale *= double(dcW) / pageW;
    int w = dcW > 0 ? dcW : pageW, h = dcH > 0 ? dcH : pageH;
    if (w <= 0 || h <= 0) {
        int mmW = 0, mmH = 0;
        GetPageSizeMM(&mmW, &mmH);
        w = int(mmW * 10 * scale);
        h = int(mmH * 10 * scale);
    }
    PrintSize page{int(w / scale), int(h / scale)};
    return std::make_unique<WxDcPrintSurface>(*dc, scale, page);
}

void WxJobPrintout::OnPreparePrinting() {
    prepared_ = true;
    wxDC* dc = GetDC();
    if (!dc || !dc->IsOk()) {
        status_ = PrintStatus::NoDevice;
        return;
    }
    measure_ = MakeSurface();
    job_ = std::make_unique<RecordedPrintJob>(*measure_);
    status_ = body_(*job_);
}

bool WxJobPrintout::OnBeginDocument(int startPage, int endPage) {
    if (status_ != PrintStatus::Printed) return false;
    if (!wxPrintout::OnBeginDocument(startPage, endPage)) {
        status_ = PrintStatus::StartDocFailed;
        return false;
    }
    return true;
}

size_t WxJobPrintout::PageCount() const { return job_ ? job_->Pages().size() : 0; }

void WxJobPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    int n = std::max<int>(1, int(PageCount()));
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = n;
}

bool WxJobPrintout::HasPage(int page) { return page >= 1 && size_t(page) <= PageCount(); }

bool WxJobPrintout::OnPrintPage(int page) {
    if (!job_ || !GetDC()) return false;
    // The device context may differ from the one measured on (a preview).
    std::unique_ptr<WxDcPrintSurface> surface = MakeSurface();
    return job_->Replay(size_t(page - 1), *surface);
}

wxPrintData& WxPrintBackend::PrintData() {
    static wxPrintData data;
    return data;
}

IPrintBackend::Outcome WxPrintBackend::Print(const std::string& jobName,
                                             const std::function<PrintStatus(IPrintJob&)>& body) {
    wxPrintDialogData dialogData(PrintData());
    wxPrinter printer(&dialogData);
    WxJobPrintout printout(jobName, body);
    errno = 0;
    // The dialog belongs to the window whose command prints (and shows that
    // window's icon), not to whichever window the toolkit would pick: the
    // owner the window named for its boxes, else the top-level window of the
    // focused control. Right after a popup menu no control holds the focus:
    // then the window the user works in.
    wxWindow* active = wxGetActiveWindow();
    wxWindow* owner = !ScopedBoxOwner::Current() && active ? wxGetTopLevelParent(active) : DialogParent();
    if (printer.Print(owner, &printout, true)) {
        PrintData() = printer.GetPrintDialogData().GetPrintData();
        return {PrintStatus::Printed, 0};
    }
    Outcome out;
    out.errorCode = errno;
    if (wxPrinter::GetLastError() == wxPRINTER_CANCELLED && printout.Status() == PrintStatus::Printed) {
        out.status = PrintStatus::Cancelled;
    } else if (!printout.Prepared()) {
        out.status = PrintStatus::NoDevice;
    } else if (printout.Status() == PrintStatus::Printed) {
        out.status = PrintStatus::StartDocFailed;
    } else {
        out.status = printout.Status();
    }
    return out;
}

void WxPrintBackend::PrinterSetup() {
    wxPageSetupDialogData data(PrintData());
    wxPageSetupDialog dialog(nullptr, &data);
    if (dialog.ShowModal() == wxID_OK) PrintData() = dialog.GetPageSetupDialogData().GetPrintData();
}
