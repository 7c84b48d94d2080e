/*
 * Provides the fallback print backend, a block allocator for large buffers, and RecordedPrintJob,
 * which records drawing calls page by page for later replay. Each page holds shared pointers to a
 * step block and a text block and a range in each. The open page appends at the blocks' ends, and
 * when a block fills, its part moves to a larger block while earlier pages keep the old one. Text
 * steps store an offset and length into the text block, and Font steps an index into the page's
 * font list; operator[], Replay and Texts turn these back into fonts and strings.
 */
#include "platform/Print.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include <sys/mman.h>

namespace {
class NoPrinter : public IPrintBackend {
public:
    // Print returns a default Outcome without calling the job function, and PrinterSetup does
    // nothing.
    Outcome Print(const std::string&, const std::function<PrintStatus(IPrintJob&)>&) override { return {}; }
    void PrinterSetup() override {}
};
}  // namespace

template <>
std::shared_ptr<IPrintBackend> MakeDefaultService<IPrintBackend>() {
    return std::make_shared<NoPrinter>();
}

namespace {
// A job's first blocks are small; each next one is twice as large, up to a
// few huge pages.
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kFirstStepBlock = 1024, kFirstTextBlock = 16 * 1024;
// kLastStepBlock counts Packed steps, so a full step block spans two huge pages; sizes double from
// 1024 steps and 16 KiB of text up to these limits.
constexpr size_t kLastStepBlock = 2 * kHugePage / sizeof(RecordedPrintJob::Packed), kLastTextBlock = kHugePage;

// Rounds up to whole huge pages: 3 MiB gives 4 MiB, which aligned_alloc needs as a multiple of its
// alignment.
size_t RoundedToHugePages(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
}  // namespace

void* printblocks::Allocate(size_t bytes) {
    // Free must receive the same byte count, since it picks operator delete or free by that count.
    if (bytes < kHugePage) return ::operator new(bytes);
    const size_t size = RoundedToHugePages(bytes);
    void* p = std::aligned_alloc(kHugePage, size);
    if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    // The madvise result is ignored; the memory is usable either way.
    madvise(p, size, MADV_HUGEPAGE);
#endif
    return p;
}

void printblocks::Free(void* p, size_t bytes) {
    if (bytes < kHugePage) ::operator delete(p);
    else std::free(p);
}

bool RecordedPrintJob::StartPage() {
    // The first page creates both blocks at their starting sizes.
    if (!stepBlock_) {
        stepBlock_ = std::make_shared<StepBlock>();
        stepBlock_->reserve(stepBlockSize_ = kFirstStepBlock);
        textBlock_ = std::make_shared<TextBlock>();
        textBlock_->reserve(textBlockSize_ = kFirstTextBlock);
    }
    pages_.emplace_back();
    Page& page = pages_.back();
    page.steps_ = stepBlock_;
    // A new page starts at the blocks' current ends, after every earlier page's range.
    page.first_ = stepBlock_->size();
    page.texts_ = textBlock_;
    page.textFirst_ = textBlock_->size();
    // Clearing the font state per page makes the first text of each page record a Font step, whose
    // index refers to that page's own font list.
    selected_ = false;
    recorded_ = false;
    open_ = true;
    return true;
}

// Only the open page writes to the blocks, at their ends; a page that does
// not fit in what is left of a block moves to a new one.
void RecordedPrintJob::Push(Page& page, const Packed& step) {
    StepBlock& block = *page.steps_;
    // A full block is replaced: only this page's steps are copied over, and earlier pages keep the
    // old block alive through their own pointers.
    if (block.size() == block.capacity()) {
        stepBlockSize_ = std::min(kLastStepBlock, 2 * stepBlockSize_);
        auto fresh = std::make_shared<StepBlock>();
        // At least twice the page's step count plus one, so the new block has room even when one
        // page outgrows stepBlockSize_.
        fresh->reserve(std::max(stepBlockSize_, 2 * page.count_ + 1));
        fresh->insert(fresh->end(), block.begin() + std::ptrdiff_t(page.first_),
                      block.begin() + std::ptrdiff_t(page.first_ + page.count_));
        page.steps_ = stepBlock_ = fresh;
        page.first_ = 0;
    }
    page.steps_->push_back(step);
    ++page.count_;
}

void RecordedPrintJob::AddText(Page& page, const std::string& text) {
    TextBlock& block = *page.texts_;
    // When the text does not fit, this page's texts move to a new block, where they begin at
    // offset 0.
    if (block.capacity() - block.size() < text.size()) {
        textBlockSize_ = std::min(kLastTextBlock, 2 * textBlockSize_);
        const size_t held = block.size() - page.textFirst_;
        auto fresh = std::make_shared<TextBlock>();
        fresh->reserve(std::max(textBlockSize_, 2 * (held + text.size())));
        fresh->append(block, page.textFirst_, held);
        Packed* steps = page.steps_->data() + page.first_;
        for (size_t i = 0; i < page.count_; ++i)
            if (steps[i].kind == Step::Text) steps[i].c -= int(page.textFirst_);
        page.texts_ = textBlock_ = fresh;
        page.textFirst_ = 0;
    }
    // The offset is the block size before the append; the step's x and y are filled in by
    // DrawText.
    Push(page, Packed{0, 0, int(page.texts_->size()), int(text.size()), 0, Step::Text, 0});
    page.texts_->append(text.data(), text.size());
}

bool RecordedPrintJob::EndPage() {
    // Returns whether a page was open; drawing calls are ignored until the next StartPage.
    bool was = open_;
    open_ = false;
    return was;
}

RecordedPrintJob::Page* RecordedPrintJob::Current() { return open_ && !pages_.empty() ? &pages_.back() : nullptr; }

void RecordedPrintJob::SelectFont(const FontSpec& font, int height) {
    // The measuring surface gets every font, so layouts can measure outside an open page.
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
    // A Font step is recorded only before a text, and only when the selected font or height
    // differs from the last one recorded on this page.
    if (selected_ && (!recorded_ || recordedHeight_ != selectedHeight_ ||
                      !(p->fonts_[size_t(recordedFont_)] == selectedFont_))) {
        size_t index = 0;
        while (index < p->fonts_.size() && !(p->fonts_[index] == selectedFont_)) ++index;
        if (index == p->fonts_.size()) p->fonts_.push_back(selectedFont_);
        Push(*p, Packed{selectedHeight_, 0, int(index), 0, 0, Step::Font, 0});
        recordedFont_ = int(index);
        recordedHeight_ = selectedHeight_;
        recorded_ = true;
    }
    AddText(*p, text);
    // AddText's Push left the Text step last, so its position is written there.
    Packed& step = p->steps_->back();
    step.a = x;
    step.b = y;
}

void RecordedPrintJob::DrawLine(int x1, int y1, int x2, int y2, PrintPen pen, int width) {
    if (Page* p = Current()) Push(*p, Packed{x1, y1, x2, y2, width, Step::Line, (unsigned char)pen});
}

void RecordedPrintJob::DrawBox(int left, int top, int right, int bottom, int penWidth) {
    if (Page* p = Current())
        Push(*p, Packed{left, top, right, bottom, penWidth, Step::Box, (unsigned char)PrintPen::Solid});
}

RecordedPrintJob::Step RecordedPrintJob::Page::operator[](size_t i) const {
    const Packed& p = Steps()[i];
    // For Font steps the stored index becomes the font itself, and for Text steps the offset and
    // length become the string; both raw fields read 0.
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
    // Unlike operator[], the index is checked against the page's step count.
    if (i >= count_) throw std::out_of_range("RecordedPrintJob::Page::at");
    return (*this)[i];
}

bool RecordedPrintJob::Replay(size_t index, IPrintSurface& target) const {
    // An index past the last page draws nothing and returns false.
    if (index >= pages_.size()) return false;
    const Page& page = pages_[index];
    std::string text;
    const Packed* steps = page.Steps();
    for (size_t i = 0; i < page.count_; ++i) {
        const Packed& s = steps[i];
        switch (Step::Kind(s.kind)) {
        // A Font step keeps the height in a and the font list index in c.
        case Step::Font: target.SelectFont(page.fonts_[size_t(s.c)], s.a); break;
        case Step::Text:
            text = page.TextOf(s);
            target.DrawText(text, s.a, s.b);
            break;
        case Step::Line: target.DrawLine(s.a, s.b, s.c, s.d, PrintPen(s.pen), s.e); break;
        case Step::Box: target.DrawBox(s.a, s.b, s.c, s.d, s.e); break;
        }
    }
    return true;
}

// Returns a page's texts in drawing order, or an empty vector for an index past the last page.
std::vector<std::string> RecordedPrintJob::Texts(size_t index) const {
    std::vector<std::string> out;
    if (index >= pages_.size()) return out;
    const Page& page = pages_[index];
    const Packed* steps = page.Steps();
    for (size_t i = 0; i < page.count_; ++i)
        if (steps[i].kind == Step::Text) out.emplace_back(page.TextOf(steps[i]));
    return out;
}
