/*
 * Sets up the headless session that the probe commands run in. The constructor installs a
 * recording interface in place of the current one and keeps the old one. It then prepares the
 * Japanese language tools with their predefined languages, and makes an empty document bound to an
 * in-memory host. The destructor drops the document first and then restores the old interface.
 * Open sets the host's path and title before loading, and LastBox turns the last recorded box into
 * one line.
 */
#include "scripts/probe/ProbeSession.h"

#include "dict/FarEastLanguageTools.h"
#include "lang/LanguageTools.h"
#include "persist/DocumentIo.h"
#include "persist/ModelLanguages.h"
#include "persist/PathNames.h"
#include "platform/Services.h"

std::string ProbeFileName(const std::string& path) { return FileNameOfPath(path); }

ProbeSession::ProbeSession() {
    auto u = std::make_unique<ProbeUi>();
    ui = u.get();
    previousUi_ = InstallService<IUi>(std::move(u));
    CreateJapaneseLanguageTools();
    GetLanguageTools()->AddMissingPredefinedLanguages();
    InstallLanguageToolsForModel();
    doc = std::make_unique<CDocumentData>();
    doc->SetDocument(&host);
}

ProbeSession::~ProbeSession() {
    // The document is destroyed while the probe interface is still installed, reversing the order
    // of setup.
    doc.reset();
    InstallService<IUi>(std::move(previousUi_));
}

bool ProbeSession::Open(const std::string& path) {
    host.path = path;
    host.title = ProbeFileName(path);
    return OpenDocument(*doc, path, false);
}

std::string ProbeSession::LastBox(const std::string& namedPath) const {
    if (ui->boxes.empty()) return "cannot be read";
    // The box's lines (first line, path, reason) joined into one.
    std::string out, line;
    const std::string& t = ui->boxes.back();
    // A file box is one where the named path stands as a whole line, either at the very start or
    // after a newline, and ends with a newline.
    const bool fileBox = !namedPath.empty() && (t.find("\n" + namedPath + "\n") != std::string::npos ||
                                                t.rfind(namedPath + "\n", 0) == 0);
    // The loop runs one step past the end so that the last line, which has no break after it, is
    // also flushed.
    for (size_t i = 0; i <= t.size(); ++i) {
        if (i == t.size() || t[i] == '\n' || t[i] == '\r') {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            const bool named = fileBox && (line == namedPath || line == "Load Failure" || line == "Save Failure");
            // A line that ends a sentence is followed by the next one as in a text.
            const bool sentence = !out.empty() && (out.back() == '.' || out.back() == '?' || out.back() == '!');
            // Trace: with path /a/b, the box "Load Failure\n/a/b\nDamaged.\nTry again" gives
            // "Damaged. Try again". Two lines without a closing full stop are joined with ": "
            // instead.
            if (!line.empty() && !named) out += (out.empty() ? "" : sentence ? " " : ": ") + line;
            line.clear();
        } else {
            line += t[i];
        }
    }
    return out.empty() ? "cannot be read" : out;
}
