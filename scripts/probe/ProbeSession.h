#pragma once
#include <memory>
#include <string>

#include "model/DocumentData.h"
#include "model/ViewInterfaces.h"
#include "scripts/probe/ProbeUi.h"

// A document content object with the headless services the probe runs on:
// a user interface without windows that keeps every box, the Japanese language
// tools with the predefined languages, and an in-memory framework document.
struct ProbeSession {
    MemoryDocHost host;
    std::unique_ptr<CDocumentData> doc;
    ProbeUi* ui = nullptr;

    ProbeSession();
    ~ProbeSession();
    ProbeSession(const ProbeSession&) = delete;
    ProbeSession& operator=(const ProbeSession&) = delete;

    // Opens a stored document of any form; false with a box recorded on failure.
    bool Open(const std::string& path);
    // The text of the last box shown, on one line ("cannot be read" when none).
    // The lines of a file box that the caller names itself are left out: its
    // first line ("Load Failure", "Save Failure") and the line of the path.
    std::string LastBox(const std::string& namedPath = std::string()) const;

private:
    std::shared_ptr<IUi> previousUi_;
};

// The file name part of a path.
std::string ProbeFileName(const std::string& path);
