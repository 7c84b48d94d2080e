#pragma once
// Small X clients of the GUI tests, on connections of their own to the
// display: to the X server (and to the program) they are other programs.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

// Another program that takes the CLIPBOARD selection and never answers a
// request for it (what the program meets from a stalled owner). Requests
// that arrive are counted; Refuse() makes it answer them all, and every later
// one, with "no such data" (a test that hit its deadline ends the wait with
// it).
class SilentClipboardOwner {
public:
    SilentClipboardOwner();
    ~SilentClipboardOwner();
    SilentClipboardOwner(const SilentClipboardOwner&) = delete;
    SilentClipboardOwner& operator=(const SilentClipboardOwner&) = delete;
    // It owns the clipboard (false: the display could not be opened, or
    // another program took the selection).
    bool Owns() const;
    // The requests for the clipboard's content it was sent so far.
    int Requests() const { return requests_; }
    void Refuse() { refuse_ = true; }

private:
    void Run();
    struct X;
    std::unique_ptr<X> x_;
    std::atomic<int> requests_{0};
    std::atomic<bool> refuse_{false}, stop_{false}, lost_{false};
    std::thread thread_;
};

// Types one character that no key of the keyboard gives (日, say) as a real
// key press: a spare key code gets the character's key symbol for the time
// of the press, as input tools do. Returns false when no key was free or the
// display had no XTest.
bool TypeCharacter(const std::string& utf8Character);
