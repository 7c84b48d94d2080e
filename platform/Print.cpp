#include "platform/Print.h"

#include <stdexcept>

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
    size_t steps = 0, bytes = 0;
    if (!pages_.empty()) steps = pages_.back().steps_.size(), bytes = pages_.back().texts_.size();
    pages_.emplace_back();
    pages_.back().steps_.reserve(steps);
    pages_.back().texts_.reserve(bytes);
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
    if (selected_ && (!recorded_ || recordedHeight_ != selectedHeight_ || !(p->fonts_[size_t(recordedFont_)] == selectedFont_))) {
        size_t index = 0;
        while (index < p->fonts_.size() && !(p->fonts_[index] == selectedFont_)) ++index;
        if (index == p->fonts_.size()) p->fonts_.push_back(selectedFont_);
        p->steps_.push_back(Page::Packed{selectedHeight_, 0, int(index), 0, 0, Step::Font, 0});
        recordedFont_ = int(index);
        recordedHeight_ = selectedHeight_;
        recorded_ = true;
    }
    p->steps_.push_back(Page::Packed{x, y, int(p->texts_.size()), int(text.size()), 0, Step::Text, 0});
    p->texts_ += text;
}

void RecordedPrintJob::DrawLine(int x1, int y1, int x2, int y2, PrintPen pen, int width) {
    if (Page* p = Current()) p->steps_.push_back(Page::Packed{x1, y1, x2, y2, width, Step::Line, (unsigned char)pen});
}

void RecordedPrintJob::DrawBox(int left, int top, int right, int bottom, int penWidth) {
    if (Page* p = Current())
        p->steps_.push_back(Page::Packed{left, top, right, bottom, penWidth, Step::Box, (unsigned char)PrintPen::Solid});
}

RecordedPrintJob::Step RecordedPrintJob::Page::operator[](size_t i) const {
    const Packed& p = steps_[i];
    Step s{Step::Kind(p.kind), {}, {}, p.a, p.b, p.c, p.d, p.e, PrintPen(p.pen)};
    if (s.kind == Step::Font) {
        s.font = fonts_[size_t(p.c)];
        s.c = 0;
    } else if (s.kind == Step::Text) {
        s.text = TextOf(p);
        s.c = s.d = 0;
    }
    return s;
}

RecordedPrintJob::Step RecordedPrintJob::Page::at(size_t i) const {
    if (i >= steps_.size()) throw std::out_of_range("RecordedPrintJob::Page::at");
    return (*this)[i];
}

bool RecordedPrintJob::Replay(size_t index, IPrintSurface& target) const {
    if (index >= pages_.size()) return false;
    const Page& page = pages_[index];
    std::string text;
    for (const Page::Packed& s : page.steps_) {
        switch (Step::Kind(s.kind)) {
        case Step::Font: target.SelectFont(page.fonts_[size_t(s.c)], s.a); break;
        case Step::Text: text = page.TextOf(s); target.DrawText(text, s.a, s.b); break;
        case Step::Line: target.DrawLine(s.a, s.b, s.c, s.d, PrintPen(s.pen), s.e); break;
        case Step::Box: target.DrawBox(s.a, s.b, s.c, s.d, s.e); break;
        }
    }
    return true;
}

std::vector<std::string> RecordedPrintJob::Texts(size_t index) const {
    std::vector<std::string> out;
    if (index < pages_.size())
        for (const Page::Packed& s : pages_[index].steps_)
            if (s.kind == Step::Text) out.emplace_back(pages_[index].TextOf(s));
    return out;
}
