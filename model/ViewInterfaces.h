#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontSpec.h"
#include "platform/ServiceSlot.h"

class CLesson;
class CStackButton;

// The windows the document model touches, seen from the model. The lesson
// view implements these interfaces and installs its objects on the model
// (CStackButton::SetView, CLesson::SetRowView, CDocumentData::SetDocHost ...);
// until it does, the model runs headless and every call is skipped.

// A rectangle in the coordinates of its parent window.
struct ModelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ModelRect&) const = default;
};

// The window of stack buttons. Each call names the button it is about, so
// one view object may serve every button of a document (a document may have
// tens of thousands).
class IStackButtonView {
public:
    virtual ~IStackButtonView() = default;
    // Repaint the button (after its caption, fill, colours or segments changed).
    virtual void Invalidate(CStackButton& button, bool erase) = 0;
    // Give the button the keyboard focus.
    virtual void SetFocus(CStackButton& button) = 0;
    // The stack button object is going away; drop any pointer to it.
    virtual void Detach(CStackButton& button) = 0;
};

// The window of lesson rows (the lesson button with its stack buttons). Each
// call names the lesson whose row it is about.
class ILessonRowView {
public:
    virtual ~ILessonRowView() = default;
    // Whether the row's window has been created.
    virtual bool IsCreated(const CLesson& lesson) const = 0;
    virtual void SetText(CLesson& lesson, const std::string& text) = 0;
    virtual void Invalidate(CLesson& lesson, bool erase) = 0;
    // Starts the in-place rename over the row's title area.
    virtual void BeginRename(CLesson& lesson) = 0;
    // Destroys the row's window (the lesson stays).
    virtual void DestroyWindow(CLesson& lesson) = 0;
    // The lesson is going away; drop any pointer to it.
    virtual void Detach(CLesson& lesson) = 0;
};

// The colour legend bar of the file header row.
class ILegendView {
public:
    virtual ~ILegendView() = default;
    virtual bool IsCreated() const = 0;
    virtual void Invalidate(bool erase) = 0;
};

// The framework document that owns a content object: modified flag, title
// and path. The content reads title and path and never changes them.
class IDocHost {
public:
    virtual ~IDocHost() = default;
    // Sets the modified flag; the window title shows " *" while it is set.
    virtual void SetModifiedFlag(bool modified) = 0;
    virtual bool IsModified() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetPathName() const = 0;
    // Lay the lesson rows out again (lessons added, removed or moved).
    virtual void UpdateAllViews() = 0;
};

// A document host without windows: keeps the flag, title and path (tests and
// headless tools).
class MemoryDocHost : public IDocHost {
public:
    bool modified = false;
    std::string title = "Untitled";
    std::string path;
    void SetModifiedFlag(bool m) override { modified = m; }
    bool IsModified() const override { return modified; }
    std::string GetTitle() const override { return title; }
    std::string GetPathName() const override { return path; }
    void UpdateAllViews() override {}
};

// Commands the model posts to the application's main window (the lesson's
// "Remove" posts "&Remove lesson", the file options are opened this way).
class IAppCommands {
public:
    virtual ~IAppCommands() = default;
    virtual void PostCommand(int commandId) = 0;
};

// Until the application installs its own, posted commands go nowhere.
template <> std::shared_ptr<IAppCommands> MakeDefaultService<IAppCommands>();
inline IAppCommands& GetAppCommands() { return GetService<IAppCommands>(); }

// What the model needs of the installation's languages: the current language
// and the font description (with its character set) of a language by name.
// The language tools install their implementation; the headless default knows
// one language, "English", in a Western font.
class IModelLanguages {
public:
    virtual ~IModelLanguages() = default;
    virtual std::string GetCurrentLanguageName() const = 0;
    // Fills the font of the named language (exact name first, then without
    // regard to letter case); false, with a zero-filled font, when the
    // installation does not define it.
    virtual bool GetLanguageFont(const std::string& name, FontSpec& font) const = 0;
};

class DefaultModelLanguages : public IModelLanguages {
public:
    std::string GetCurrentLanguageName() const override { return "English"; }
    bool GetLanguageFont(const std::string& name, FontSpec& font) const override;
};

template <> std::shared_ptr<IModelLanguages> MakeDefaultService<IModelLanguages>();
inline IModelLanguages& GetModelLanguages() { return GetService<IModelLanguages>(); }
