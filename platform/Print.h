#pragma once
#include <functional>
#include <memory>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FontSpec.h"
#include "platform/ServiceSlot.h"

// Printing as the page layout sees it. Lengths are tenths of a millimetre;
// the origin is the top-left corner of the printable area and y grows
// downward. Text is UTF-8.

struct PrintSize {
    int width = 0;
    int height = 0;
    bool operator==(const PrintSize&) const = default;
};

enum class PrintPen { Solid, Dotted };

// One page being printed.
class IPrintSurface {
public:
    virtual ~IPrintSurface() = default;
    // Width and height of the printable area.
    virtual PrintSize PageSize() const = 0;
    // Selects a font whose lines are height high.
    virtual void SelectFont(const FontSpec& font, int height) = 0;
    // Extent of one line of text in the selected font.
    virtual PrintSize TextExtent(const std::string& text) = 0;
    // Draws one line of text with the top-left corner of its line at (x, y).
    virtual void DrawText(const std::string& text, int x, int y) = 0;
    // A solid line of the given width, or a thin dotted line (width 0).
    virtual void DrawLine(int x1, int y1, int x2, int y2, PrintPen pen, int width) = 0;
    // A rectangle with a black border penWidth wide, filled white.
    virtual void DrawBox(int left, int top, int right, int bottom, int penWidth) = 0;
};

// How a print job ended.
enum class PrintStatus { Printed, Cancelled, NoDevice, StartDocFailed, StartPageFailed, EndPageFailed };

// A running print job: its pages are started and ended in turn.
class IPrintJob {
public:
    virtual ~IPrintJob() = default;
    virtual IPrintSurface& Surface() = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
};

// The printers of the desktop.
class IPrintBackend {
public:
    virtual ~IPrintBackend() = default;
    struct Outcome {
        PrintStatus status = PrintStatus::Cancelled;
        int errorCode = 0;  // the system's error number when known, else 0
        // The file printed into, when the user chose to print to a file.
        std::string outputFile;
        // The printing system's words for a failure ("" when it gave none).
        std::string reason;
    };
    // Lets the user choose a printer (the print dialog); then opens it,
    // starts a job named jobName and lets body fill its pages. body returns
    // Printed, or the failure that stopped it.
    virtual Outcome Print(const std::string& jobName, const std::function<PrintStatus(IPrintJob&)>& body) = 0;
    // The printer setup dialog; its choices apply to the following jobs.
    virtual void PrinterSetup() = 0;
};
// Default: every job is cancelled, the setup shows nothing.
template <> std::shared_ptr<IPrintBackend> MakeDefaultService<IPrintBackend>();

namespace printblocks {
// Memory for the large blocks a recorded job keeps its steps in: from a size
// on, asked of the system in huge pages where it offers them, as a print of
// many pages fills a great deal of fresh memory.
void* Allocate(size_t bytes);
void Free(void* p, size_t bytes);
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { Free(p, n * sizeof(T)); }
    bool operator==(const Allocator&) const { return true; }
    bool operator!=(const Allocator&) const { return false; }
};
}  // namespace printblocks

// A job that keeps its pages as lists of drawing steps: measurements are
// asked of another surface (the printer's), drawing is recorded and can be
// replayed onto any surface later, page by page. A font is recorded when a
// text is drawn in it.
class RecordedPrintJob : public IPrintJob, private IPrintSurface {
public:
    // One step as read back.
    struct Step {
        enum Kind { Font, Text, Line, Box } kind;
        FontSpec font;
        std::string text;
        int a = 0, b = 0, c = 0, d = 0, e = 0;  // coordinates, height, width
        PrintPen pen = PrintPen::Solid;
    };

    // The steps of one page. A print of many entries records millions of
    // steps, so they are kept packed, in large blocks shared by the pages of
    // a job (and by copies of a page): the texts in one buffer, the few fonts
    // of a page in a table. A Step is made up only when one is read back.
    class Page {
    public:
        size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        Step operator[](size_t i) const;
        Step at(size_t i) const;

        // Walks the steps; the step read is valid until the iterator moves.
        class const_iterator {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = Step;
            using difference_type = std::ptrdiff_t;
            using pointer = const Step*;
            using reference = const Step&;
            const_iterator(const Page* page, size_t i) : page_(page), i_(i) {}
            const Step& operator*() const {
                step_ = (*page_)[i_];
                return step_;
            }
            const Step* operator->() const { return &**this; }
            const_iterator& operator++() {
                ++i_;
                return *this;
            }
            bool operator==(const const_iterator& o) const { return i_ == o.i_; }
            bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

        private:
            const Page* page_;
            size_t i_;
            mutable Step step_{};
        };
        const_iterator begin() const { return {this, 0}; }
        const_iterator end() const { return {this, count_}; }

    private:
        friend class RecordedPrintJob;
        // Font: a height, c the font's index; Text: a, b where, c, d the
        // text's offset in the texts and its length; Line and Box: a to e as
        // in Step.
        struct Packed {
            int a, b, c, d, e;
            unsigned char kind, pen;
        };
        using StepBlock = std::vector<Packed, printblocks::Allocator<Packed>>;
        using TextBlock = std::basic_string<char, std::char_traits<char>, printblocks::Allocator<char>>;
        const Packed* Steps() const { return steps_ ? steps_->data() + first_ : nullptr; }
        std::string_view TextOf(const Packed& p) const {
            return std::string_view(*texts_).substr(size_t(p.c), size_t(p.d));
        }
        // The page's steps: [first_, first_ + count_) of a block; its texts
        // from textFirst_ on in a text block.
        std::shared_ptr<StepBlock> steps_;
        size_t first_ = 0, count_ = 0;
        std::shared_ptr<TextBlock> texts_;
        size_t textFirst_ = 0;
        std::vector<FontSpec> fonts_;
    };
    using Packed = Page::Packed;
    using StepBlock = Page::StepBlock;
    using TextBlock = Page::TextBlock;

    explicit RecordedPrintJob(IPrintSurface& measure) : measure_(measure) {}

    IPrintSurface& Surface() override { return *this; }
    bool StartPage() override;
    bool EndPage() override;

    const std::vector<Page>& Pages() const { return pages_; }
    // Draws page index (0-based) onto the surface; false when there is none.
    bool Replay(size_t index, IPrintSurface& target) const;
    // Every text drawn on a page, in drawing order.
    std::vector<std::string> Texts(size_t index) const;

private:
    PrintSize PageSize() const override { return measure_.PageSize(); }
    void SelectFont(const FontSpec& font, int height) override;
    PrintSize TextExtent(const std::string& text) override { return measure_.TextExtent(text); }
    void DrawText(const std::string& text, int x, int y) override;
    void DrawLine(int x1, int y1, int x2, int y2, PrintPen pen, int width) override;
    void DrawBox(int left, int top, int right, int bottom, int penWidth) override;
    Page* Current();
    void Push(Page& page, const Packed& step);
    void AddText(Page& page, const std::string& text);

    IPrintSurface& measure_;
    std::vector<Page> pages_;
    // The blocks the open page writes to.
    std::shared_ptr<StepBlock> stepBlock_;
    std::shared_ptr<TextBlock> textBlock_;
    size_t stepBlockSize_ = 0, textBlockSize_ = 0;  // of the next blocks
    bool open_ = false;
    // The font last selected on the open page, and the one last recorded
    // (an index into the page's fonts).
    FontSpec selectedFont_;
    int recordedFont_ = -1;
    int selectedHeight_ = 0, recordedHeight_ = 0;
    bool selected_ = false, recorded_ = false;
};
