#include "persist/DocumentIo.h"

#include <malloc.h>

#include <stdexcept>
#include <vector>

#include "lang/LanguageTools.h"
#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Skill.h"
#include "model/Stack.h"
#include "persist/Container.h"
#include "persist/FileIo.h"
#include "persist/PersistText.h"
#include "persist/TextFormat.h"
#include "persist/XmlDocument.h"
#include "persist/XmlForm.h"
#include "platform/Services.h"
#include "platform/BoxDefaults.h"

const char* const kPersistCaption = "Memora";
const char* const kNotWordListReason = "not a word-list file";
const char* const kDamagedReason = "compressed data damaged";
const char* const kUnreadableReason = "the file's content cannot be read";

std::string FailureText(const std::string& first, const std::string& path, const std::string& reason) {
    return first + "\n\n" + QuotedForBox(path) + "\n" + (reason.empty() ? std::string(kUnreadableReason) : reason);
}

void ShowFileFailure(const std::string& first, const std::string& path) {
    GetUi().MessageBox(FailureText(first, path, LastFileError()), kPersistCaption, ui::OK);
}

namespace {

void ShowLoadFailure(const std::string& path, const std::string& reason) {
    GetUi().MessageBox(FailureText("Load Failure", path, reason), kPersistCaption, ui::OK);
}
void ShowSaveFailure(const std::string& path, const std::string& reason) {
    GetUi().MessageBox(FailureText("Save Failure", path, reason), kPersistCaption, ui::OK);
}

std::string ReasonOf(const std::exception& e) {
    std::string what = e.what();
    return what.empty() ? std::string(kUnreadableReason) : what;
}

void DeleteLessons(CDocumentData& doc) {
    // All at once from the end: a removal by name would search the whole
    // list for each lesson (a refused file may hold a hundred thousand).
    doc.SetReaderCursor(nullptr, nullptr);
    doc.NoteEntriesRemoved();
    LessonList& lessons = doc.GetLessons();
    while (!lessons.empty()) {
        CLesson* lesson = lessons.back();
        lessons.pop_back();
        delete lesson;
    }
    doc.ResetFind();
}

// Loads a DOM from bytes already in memory; false with the reason when refused.
bool LoadDom(CXmlDocument& xml, const std::vector<uint8_t>& bytes, bool compressed, std::string& reason) {
    if (compressed) {
        ContainerStatus status = ContainerStatus::Ok;
        if (xml.LoadContainerBytes(bytes.data(), bytes.size(), &status)) return true;
        reason = status == ContainerStatus::NotContainer ? kNotWordListReason
                 : status == ContainerStatus::BadXml     ? XmlProblemReason(xml.LastParseProblem())
                                                         : kDamagedReason;
        return false;
    }
    if (xml.LoadPlainBytes(bytes.data(), bytes.size())) return true;
    reason = xml.LastParseProblem().encoding.empty() ? "not well-formed XML" : xml.LastParseProblem().encoding;
    return false;
}

bool LoadXmlBytes(CDocumentData& doc, const std::vector<uint8_t>& bytes, bool compressed, const std::string& path) {
    WaitCursor wait;
    DeleteLessons(doc);
    std::string reason;
    bool foreign = false;
    try {
        bool read;
        {
            // The tree and its text are freed before the views and the
            // refresh below build what they need.
            if (compressed) {
                ContainerStatus status = ContainerStatus::Ok;
                std::string xmlReason;
                read = ReadContainerXml(doc, bytes.data(), bytes.size(), status, &xmlReason, path);
                if (status != ContainerStatus::Ok)
                    reason = status == ContainerStatus::NotContainer ? kNotWordListReason
                             : status == ContainerStatus::BadXml     ? xmlReason
                                                                     : kDamagedReason;
            } else {
                CXmlDocument xml;
                read = LoadDom(xml, bytes, compressed, reason);
                // XML of another kind (a web page, say) opens as an empty
                // document; a save must not replace that file. (The reader
                // takes the tree apart: the root is looked at first.)
                foreign = read && std::string(xml.Dom().document_element().name()) != kRootElement;
                read = read && ReadXmlTree(doc, xml.GetCurrentParent(), path);
            }
        }
        // The freed tree lies in many pieces between the entries: give its
        // pages back to the system.
        malloc_trim(0);
        if (!read) {
            if (reason.empty()) reason = kNotWordListReason;
            DeleteLessons(doc);
            ShowLoadFailure(path, reason);
            return false;
        }
        // The attribute fonts follow the languages read; the texts keep the
        // character set the file gives them (the conversion offer after the
        // open compares it with the language's).
        doc.CreateAttributeFonts();
        if (IDocHost* host = doc.GetDocument()) host->UpdateAllViews();
        doc.Refresh(true, true);
        doc.SetSourceKind(foreign ? source::ForeignXml : source::Xml);
        return true;
    } catch (const ReadDeclinedError&) {
        // The user stopped the open at the question: nothing more to say.
        DeleteLessons(doc);
        return false;
    } catch (const std::exception& e) {
        reason = ReasonOf(e);
    } catch (...) {
        reason = kUnreadableReason;
    }
    DeleteLessons(doc);
    ShowLoadFailure(path, reason);
    return false;
}

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

StoredForm DetectStoredForm(const uint8_t* data, size_t size, bool ctrlHeld) {
    if (ctrlHeld) return StoredForm::PlainXml;
    if (size >= 4 && data[0] == 0xEE && data[1] == 0xFF && data[2] == 0xEE && data[3] == 0xFF)
        return StoredForm::Container;
    size_t i = 0;
    // UTF-8 byte-order mark, or UTF-16 (either order) with its mark.
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        i = 3;
    } else if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        const bool le = data[0] == 0xFF;
        for (i = 2; i + 1 < size; i += 2) {
            const uint8_t lo = le ? data[i] : data[i + 1];
            const uint8_t hi = le ? data[i + 1] : data[i];
            if (hi == 0 && IsBlank(lo)) continue;
            return hi == 0 && lo == '<' ? StoredForm::PlainXml : StoredForm::Text;
        }
        return StoredForm::Text;
    }
    while (i < size && IsBlank(data[i])) ++i;
    return i < size && data[i] == '<' ? StoredForm::PlainXml : StoredForm::Text;
}

bool SaveXml(CDocumentData& doc, const std::string& path, bool compressed) {
    WaitCursor wait;
    std::string reason;
    try {
        CXmlDocument xml;
        if (!WriteXml(doc, xml, path)) return false;   // the writer showed its box
        if (xml.Save(path, compressed)) return true;
        reason = LastFileError();
    } catch (const std::exception& e) {
        reason = ReasonOf(e);
    } catch (...) {
    }
    ShowSaveFailure(path, reason.empty() ? std::string("the document could not be written") : reason);
    return false;
}

bool LoadXml(CDocumentData& doc, const std::string& path, bool compressed) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        WaitCursor wait;
        DeleteLessons(doc);
        ShowLoadFailure(path, LastFileError());
        return false;
    }
    return LoadXmlBytes(doc, bytes, compressed, path);
}

void ApplyLegacyDocument(LegacyDocument& legacy, CDocumentData& doc) {
    for (int i = 0; i < 4; ++i) doc.SetAttributeLanguage(i, legacy.attrLanguages[i]);
    doc.SetFormatBanner(legacy.banner);
    if (legacy.testOrder)
        for (int i = 0; i < 4; ++i) doc.SetTestOrder(i, (*legacy.testOrder)[i]);
    if (legacy.learnOrder)
        for (int i = 0; i < 4; ++i) doc.SetLearnOrder(i, (*legacy.learnOrder)[i]);
    if (legacy.testAutoSize)
        for (int i = 0; i < 4; ++i) doc.SetTestAutoSize(i, (*legacy.testAutoSize)[i]);
    if (legacy.learnAutoSize)
        for (int i = 0; i < 4; ++i) doc.SetLearnAutoSize(i, (*legacy.learnAutoSize)[i]);
    if (legacy.displayTestAttrSorted) doc.SetDisplayTestAttrSorted(*legacy.displayTestAttrSorted != 0);
    if (legacy.displayLearnAttrSorted) doc.SetDisplayLearnAttrSorted(*legacy.displayLearnAttrSorted != 0);
    if (legacy.localStackSize) doc.SetLocalStackSize(*legacy.localStackSize);
    if (legacy.localStackFontAutoSize) doc.SetLocalStackAutoSize(*legacy.localStackFontAutoSize);
    if (legacy.matchListSize) doc.SetMatchListSize(*legacy.matchListSize);
    if (legacy.leitner) doc.SetLeitnerSystem(*legacy.leitner);
    if (legacy.attrNames) {
        const auto& n = *legacy.attrNames;
        doc.SetAttrNames(n[0], n[1], n[2], n[3]);
    }
    if (legacy.colorModesTouched) doc.SetColorModeSet(legacy.colorModes);
    for (const LegacySkill& s : legacy.skills)
        doc.GetSkills().push_back(new CSkill(s.name, s.order[0], s.order[1], s.order[2], s.order[3], s.sort));

    for (LegacyLesson& ll : legacy.lessons) {
        auto* lesson = new CLesson();
        lesson->SetDocData(&doc);
        lesson->SetName(ll.name, false);
        for (LegacyStack& ls : ll.stacks) {
            auto* stack = new CStack(false);
            stack->SetLevel(ls.level);
            stack->SetLesson(lesson);
            for (LegacyEntry& le : ls.entries) {
                auto* e = new CEntry(nullptr, 0, 0);
                for (int i = 0; i < 4; ++i) e->SetAttr(i, le.attr[i]);
                e->SetRefreshDate(ClampStoredDate(le.refreshDate));
                e->SetKnownCount(ClampStoredCount(le.known));
                e->SetUnknownCount(ClampStoredCount(le.unknown));
                // Numbered in reading order (the older form sorts lessons by name).
                e->SetId(int(le.order));
                doc.RaiseEntryIdCounter(le.order);
                e->SetStack(stack);
                stack->GetEntries().push_back(e);
            }
            lesson->AddStack(stack);
        }
        doc.AddLesson(lesson);   // the older form's lessons are in name order already
    }
    // The fonts and character sets follow the languages read, in every form:
    // an attribute whose language the file does not name holds character
    // set 0 (Western), whatever the current language is.
    doc.CreateAttributeFonts();
    for (int i = 0; i < 4; ++i) doc.LabelAttributeCharset(i);
    doc.ResortAllStacks();
}

bool OpenDocument(CDocumentData& doc, const std::string& path, bool ctrlHeld) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        ShowLoadFailure(path, LastFileError());
        return false;
    }
    const bool empty = bytes.empty();
    IDocHost* host = doc.GetDocument();
    if (host) host->SetModifiedFlag(false);
    const StoredForm form = DetectStoredForm(bytes.data(), bytes.size(), ctrlHeld);
    doc.ClearSkills();
    bool ok = false;
    if (form != StoredForm::Text) {
        ok = LoadXmlBytes(doc, bytes, form == StoredForm::Container, path);
    } else {
        WaitCursor wait;
        DeleteLessons(doc);
        LegacyDocument legacy;
        const LegacyParseResult r = ParseLegacyText(std::string(bytes.begin(), bytes.end()), legacy);
        bytes.clear();
        bytes.shrink_to_fit();
        doc.SetSourceKind(source::Text);
        if (r == LegacyParseResult::Ok) {
            try {
                ApplyLegacyDocument(legacy, doc);
                doc.CreateDefaultSkills();
                doc.Refresh(false, false);
                ok = true;
                // The read ended early: the document opens with what was read,
                // and the user learns that the rest of the file was left out.
                if (legacy.badNumber) ShowLoadFailure(path, LegacyBadNumberReason(*legacy.badNumber));
            } catch (const std::exception& e) {
                DeleteLessons(doc);
                ShowLoadFailure(path, ReasonOf(e));
            } catch (...) {
                DeleteLessons(doc);
                ShowLoadFailure(path, kUnreadableReason);
            }
        } else {
            for (int i = 0; i < 4; ++i) doc.SetAttributeLanguage(i, legacy.attrLanguages[i]);
            if (r == LegacyParseResult::Failed)
                ShowLoadFailure(path, empty ? "the file is empty" : kNotWordListReason);
        }
    }
    if (doc.GetSkills().empty()) doc.CreateDefaultSkills();
    // Corrections made by the load-time verification stay marked modified.
    if (!ok && host) host->SetModifiedFlag(false);
    return ok;
}

bool SaveDocument(CDocumentData& doc, const std::string& path) {
    if (!SaveXml(doc, path, true)) return false;
    doc.SetModified(false);
    return true;
}
