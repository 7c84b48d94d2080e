#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/dc.h>
#include <wx/prntbase.h>

#include "platform/Print.h"

class wxPrintData;

// A page on a wx device context: tenths of a millimetre become device units
// by a fixed scale, fonts are sized so that their lines are as high as asked
// (measured on the device itself, so any printer, preview or vector surface
// gets the same layout).
class WxDcPrintSurface : public IPrintSurface {
public:
    // unitsPerTenthMm: device units per 0.1 mm; page: the printable size.
    WxDcPrintSurface(wxDC& dc, double unitsPerTenthMm, PrintSize page);
    ~WxDcPrintSurface() override;
    PrintSize PageSize() const override { return page_; }
    void SelectFont(const FontSpec& font, int height) override;
    PrintSize TextExtent(const std::string& text) override;
    void DrawText(const std::string& text, int x, int y) override;
    void DrawLine(int x1, int y1, int x2, int y2, PrintPen pen, int width) override;
    void DrawBox(int left, int top, int right, int bottom, int penWidth) override;
    // A new page of the same device: its device context holds no font of
    // this surface's yet.
    void NewPage();
    // Draws what the page still holds back (its dotted rules); before the
    // device ends the page.
    void FinishPage();
    // The dotted rules as the device gets them: a repeating pattern of small
    // squares (one fill) on a cairo device (a printer, a PDF), the toolkit's
    // dotted pen elsewhere.
    enum class Dots { Pattern, Pen };
    Dots DotsDrawnAs() const;

private:
    struct FontState;
    bool DrawDottedRule(int x1, int y1, int x2, int y2, int width);
    struct DotPattern;
    void FillDots(DotPattern& dots);

    int Dev(int v) const;
    int PenWidth(int width) const;
    void ApplyFont();
    wxSize Measure(const std::string& text);
    bool ComposedExtent(const std::string& text, wxSize& extent);

    wxDC& dc_;
    double scale_;
    PrintSize page_;
    // Line height in device units of a 10-point font, by face and style.
    std::map<std::string, double> lineOf10pt_;
    // Every font selected so far.
    std::vector<std::unique_ptr<FontState>> fonts_;
    FontState* current_ = nullptr;  // the font selected
    FontState* applied_ = nullptr;  // the font the device context holds
    // The dotted rules' patterns (across, down), their dots' size, and the
    // rules of the page not yet filled (device units) with their bounds.
    struct DotPattern {
        void* pattern = nullptr;
        double size = 0;
        struct Rule {
            double x, y, w, h;
        };
        std::vector<Rule> rules;
        double left = 0, top = 0, right = 0, bottom = 0;
    };
    DotPattern dots_[2];
    // The layouts texts are drawn through on a cairo graphics context, and
    // the context they were made for.
    struct TextSlot;
    static constexpr size_t kTextSlots = 251;
    std::vector<TextSlot> textSlots_;
    void* textCr_ = nullptr;
    void* textContext_ = nullptr;  // the pango context the layouts share
    double textMatrix_[6] = {};    // the device's transform it was told
    void DropTextSlots();
    // The kept layout holding a text in the selected font, or null where the
    // device draws and measures texts itself.
    void* PreparedLayout(const std::string& text, bool& printer);
    // The pen the device context holds (width, style), unless another was
    // set since.
    int penWidth_ = -1;
    int penStyle_ = -1;
    void UsePen(int width, int style);
};

// The printout of one job: when the printer is ready (OnPreparePrinting) it
// lets the job's body lay out every page against the printer's own text
// metrics, then hands wx the recorded pages one by one.
class WxJobPrintout : public wxPrintout {
public:
    WxJobPrintout(const std::string& jobName, std::function<PrintStatus(IPrintJob&)> body);
    ~WxJobPrintout() override;

    void OnPreparePrinting() override;
    void OnEndPrinting() override;
    bool OnBeginDocument(int startPage, int endPage) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

    bool Prepared() const { return prepared_; }
    PrintStatus Status() const { return status_; }
    size_t PageCount() const;

private:
    std::unique_ptr<WxDcPrintSurface> MakeSurface();

    std::function<PrintStatus(IPrintJob&)> body_;
    std::unique_ptr<WxDcPrintSurface> measure_;
    // The surface pages are drawn on, kept from page to page of one device.
    std::unique_ptr<WxDcPrintSurface> replay_;
    wxDC* replayDc_ = nullptr;
    std::unique_ptr<RecordedPrintJob> job_;
    // While the job runs, the program's windows take no input.
    struct Busy;
    std::unique_ptr<Busy> busy_;
    bool prepared_ = false;
    PrintStatus status_ = PrintStatus::Printed;
};

// The desktop's printers through the GTK print dialog. Print Setup's choices
// (printer, paper, orientation) are kept for the following jobs.
class WxPrintBackend : public IPrintBackend {
public:
    Outcome Print(const std::string& jobName, const std::function<PrintStatus(IPrintJob&)>& body) override;
    void PrinterSetup() override;
    static wxPrintData& PrintData();
};
