#include "platform/Print.h"

namespace {
class NoPrinter : public IPrintBackend {
public:
    Outcome Print(const std::string&, const std::function<PrintStatus(IPrintJob&)>&) override { return {}; }
    void PrinterSetup() override {}
};
}  // namespace

template <>
std::shared_ptr<IPrintBackend> MakeDefaultService<IPrintBackend>() {
    return std::make_shared<NoPrinter>();
}

bool RecordedPrintJob::StartPage() {
    // Pages of one job tend to hold as many steps as the page before.
    const size_t before = pages_.empty() ? 0 : pages_.back().size();
    pages_.emplace_back();
    pages_.back().reserve(before);
    selected_ = false;
    recorded_ = false;
    open_ = true;
    return true;
}

bool RecordedPrintJob::EndPage() {
    bool was = open_;
    open_ = false;
    return was;
}

RecordedPrintJob::Page* RecordedPrintJob::Current() { return open_ && !pages_.empty() ? &pages_.back() : nullptr; }

void RecordedPrintJob::SelectFont(const FontSpec& font, int height) {
    measure_.SelectFont(font, height);
    if (!Current()) return;
    // Layouts try many fonts before they draw: only the font a text is drawn
    // in is recorded.
    selectedFont_ = font;
    selectedHeight_ = height;
    selected_ = true;
}

void RecordedPrintJob::DrawText(const std::string& text, int x, int y) {
    Page* p = Current();
    if (!p) return;
    if (selected_ && (!recorded_ || recordedHeight_ != selectedHeight_ || !(recordedFont_ == selectedFont_))) {
        p->push_back(Step{Step::Font, selectedFont_, {}, selectedHeight_});
        recordedFont_ = selectedFont_;
        recordedHeight_ = selectedHeight_;
        recorded_ = true;
    }
    p->push_back(Step{Step::Text, {}, text, x, y});
}

void RecordedPrintJob::DrawLine(int x1, int y1, int x2, int y2, PrintPen pen, int width) {
    if (Page* p = Current()) p->push_back(Step{Step::Line, {}, {}, x1, y1, x2, y2, width, pen});
}

void RecordedPrintJob::DrawBox(int left, int top, int right, int bottom, int penWidth) {
    if (Page* p = Current()) p->push_back(Step{Step::Box, {}, {}, left, top, right, bottom, penWidth});
}

bool RecordedPrintJob::Replay(size_t index, IPrintSurface& target) const {
    if (index >= pages_.size()) return false;
    for (const Step& s : pages_[index]) {
        switch (s.kind) {
        case Step::Font: target.SelectFont(s.font, s.a); break;
        case Step::Text: target.DrawText(s.text, s.a, s.b); break;
        case Step::Line: target.DrawLine(s.a, s.b, s.c, s.d, s.pen, s.e); break;
        case Step::Box: target.DrawBox(s.a, s.b, s.c, s.d, s.e); break;
        }
    }
    return true;
}

std::vector<std::string> RecordedPrintJob::Texts(size_t index) const {
    std::vector<std::string> out;
    if (index < pages_.size())
        for (const Step& s : pages_[index])
            if (s.kind == Step::Text) out.push_back(s.text);
    return out;
}
