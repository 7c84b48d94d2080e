#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDocumentData;
class CMemoraDoc;

// The content of one open document as the shell uses it: the model's document
// data with its readers and writer. The document owns exactly one content
// object for its whole life. Tests install a factory that makes doubles.
class IDocumentContent {
public:
    virtual ~IDocumentContent() = default;
    // The model object (null only in test doubles without a model).
    virtual CDocumentData* Data() = 0;
    // A new document: one lesson "Lesson 1" with its five stacks and the
    // default skills.
    virtual bool InitNew() = 0;
    // Reads a stored document (container, plain XML or the text format).
    // plainXml: the user held Ctrl. Failures have been reported to the user
    // by the readers; false leaves no document.
    virtual bool Open(const std::string& path, bool plainXml) = 0;
    // Writes the compressed container. A failure has been reported to the user
    // ("Save Failure") and leaves the file on disk as it was.
    virtual bool Save(const std::string& path) = 0;
    virtual std::vector<std::string> LessonNames() const = 0;
    // Whether the document was read from the older text form: saving it over
    // that file converts it (as an ".mra" file is converted). A save in the
    // container form ends that.
    virtual bool ReadFromTextForm() const { return false; }
    // Whether the document was read from plain XML of another kind: saving it
    // over that file goes to the name with ".mrm" appended instead.
    virtual bool ReadFromForeignXml() const { return false; }
    virtual void MarkSavedAsContainer() {}
    // The language of attribute 1 and its code page (for the frame's icon).
    virtual std::string FirstAttributeLanguage() const = 0;
    virtual int FirstAttributeCodePage() const = 0;
    // The post-open checks of the idle step (attribute languages, code pages).
    virtual void VerifyAttributeLanguages() = 0;
    // Makes the program's current language follow attribute 1.
    virtual void ActivateFirstAttributeLanguage() = 0;
};

// The content over the model (DocumentData) that every document gets.
std::unique_ptr<IDocumentContent> MakeModelContent(CMemoraDoc& doc);
