#pragma once
// Small X clients of the GUI tests, on connections of their own to the
// display: to the X server (and to the program) they are other programs.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Another program that takes the CLIPBOARD selection and never answers a
// request for it (what the program meets from a stalled owner). Requests
// that arrive are counted; Refuse() makes it answer them all, and every later
// one, with "no such data" (a test that hit its deadline ends the wait with
// it). The other ways of answering list text among its formats (so the
// program knows text is there) and then:
//   ListsTextOnly  never send it;
//   ExitsWhenAsked go away when asked for it (the connection closes: the
//                  owner ends in the middle of the transfer);
//   Late           send `text` lateMs after the request;
//   Latin1Only     list only Latin-1 text (STRING) and send `text` (Latin-1
//                  bytes) at once for it, refusing every other format (an
//                  older program);
//   SendsFirstOnly send `text` at once for the first format of alsoLists,
//                  and never anything for the others.
// It lists the formats named in alsoLists too, and answers a request for
// one of them as for its text.
class SilentClipboardOwner {
public:
    enum class Answer { Never, ListsTextOnly, ExitsWhenAsked, Late, Latin1Only, SendsFirstOnly };
    explicit SilentClipboardOwner(Answer answer = Answer::Never, std::string text = std::string(), int lateMs = 0,
                                  std::vector<std::string> alsoLists = {});
    ~SilentClipboardOwner();
    SilentClipboardOwner(const SilentClipboardOwner&) = delete;
    SilentClipboardOwner& operator=(const SilentClipboardOwner&) = delete;
    // It owns the clipboard (false: the display could not be opened, or
    // another program took the selection).
    bool Owns() const;
    // The requests for the clipboard's content it was sent so far.
    int Requests() const { return requests_; }
    // The lists of its formats it sent, the requests for its content (its
    // text or another format it lists), and the late answers it sent.
    int FormatLists() const { return formatLists_; }
    int ContentRequests() const { return contentRequests_; }
    int LateAnswers() const { return lateAnswers_; }
    // It went away (ExitsWhenAsked).
    bool Exited() const { return exited_; }
    void Refuse() { refuse_ = true; }

private:
    void Run();
    struct X;
    std::unique_ptr<X> x_;
    Answer answer_;
    std::string text_;
    int lateMs_;
    std::vector<std::string> alsoLists_;
    std::atomic<int> requests_{0}, formatLists_{0}, contentRequests_{0}, lateAnswers_{0};
    std::atomic<bool> refuse_{false}, stop_{false}, lost_{false}, exited_{false};
    std::thread thread_;
};

// Another program (a file manager, say) that drags files over the screen and
// drops them, speaking the drag-and-drop protocol of X (XDND) on its own
// connection: it owns the drag selection, enters the window under the point,
// moves over it, and drops when that window accepts (else it leaves). The
// window that takes the drop asks for the files as "text/uri-list"; it
// answers with their file: URIs. Drop() starts the drag and returns; the
// program handles the drop from its event loop, so wait for Done().
class XdndFileDrag {
public:
    XdndFileDrag();
    ~XdndFileDrag();
    XdndFileDrag(const XdndFileDrag&) = delete;
    XdndFileDrag& operator=(const XdndFileDrag&) = delete;

    // Drags paths to the screen point (x, y) and drops them there. False when
    // the display could not be opened or the drag selection not be taken.
    bool Drop(const std::vector<std::string>& paths, int x, int y);
    // Offers the drop as a move (a file manager's plain drag does) instead of
    // a copy; call before Drop().
    void OfferMove() { offerMove_ = true; }
    // The last status and the finish report named the copy action: the
    // dragging program keeps its files.
    bool AnsweredCopy() const { return statusCopy_ && finishCopy_; }
    // The drag is over: refused (left), or dropped and finished, or given up
    // after a deadline.
    bool Done() const { return done_; }
    // The window under the point speaks the protocol (it is a drop site).
    bool FoundTarget() const { return target_ != 0; }
    // The last status the window gave for the point: it takes the drop.
    bool Accepted() const { return accepted_; }
    // The window asked for the files.
    int Requests() const { return requests_; }
    // The window reported the drop finished; how many such reports came so
    // far (one: a drop has one end), and whether each said it took the files.
    bool Finished() const { return finished_; }
    int Finishes() const { return finishes_; }
    bool Succeeded() const { return succeeded_; }
    // What went wrong (empty when nothing did).
    std::string Error() const;

private:
    void Run(std::vector<std::string> paths, int x, int y);
    struct X;
    std::unique_ptr<X> x_;
    std::atomic<unsigned long> target_{0};
    std::atomic<bool> done_{false}, accepted_{false}, finished_{false}, succeeded_{false};
    std::atomic<int> requests_{0}, statusCount_{0}, finishes_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> offerMove_{false}, statusCopy_{false}, finishCopy_{false};
    mutable std::mutex errorLock_;
    std::string error_;
    std::thread thread_;
};

// Another program's window, shown at (x, y) with the size given. ToFront()
// asks the window manager to bring it to the front as a task bar does: the
// user switching to another program.
class OtherProgramWindow {
public:
    OtherProgramWindow(int x, int y, int width, int height);
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;
    // Mapped by the window manager (false also when the display could not be
    // opened).
    bool Viewable() const;
    void ToFront();
    // The window manager names it the active window.
    bool Active() const;

private:
    struct X;
    std::unique_ptr<X> x_;
};

// Types one character that no key of the keyboard gives (日, say) as a real
// key press: a spare key code gets the character's key symbol for the time
// of the press, as input tools do. Returns false when no key was free or the
// display had no XTest.
bool TypeCharacter(const std::string& utf8Character);
