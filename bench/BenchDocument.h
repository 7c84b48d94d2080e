#pragma once
// The generated documents the file benches open, save and dump.
#include <cstdlib>
#include <string>

#include "model/DocumentData.h"
#include "model/Entry.h"
#include "model/Lesson.h"
#include "model/Stack.h"
#include "model/ViewInterfaces.h"
#include "persist/DocumentIo.h"

// Fills doc with n entries in the given number of lessons: Japanese entries
// and readings, English translations, statistics spread over the levels.
inline void FillGeneratedDocument(CDocumentData& doc, int n, int lessons) {
    doc.SetAttrLanguages("Japanese", "Japanese", "English", "English");
    const char* kanji[] = {"\x93\xFA", "\x96\x7B", "\x8C\xEA", "\x8E\x9E", "\x8A\xD4", "\x90\x6C"};
    const char* kana[] = {"\x82\xA0", "\x82\xA2", "\x82\xA4", "\x82\xA6", "\x82\xA8", "\x82\xA9"};
    for (int l = 0; l < lessons; ++l) {
        CLesson* lesson = doc.NewLesson();
        lesson->SetName("Lesson " + std::to_string(l + 1), false);
        for (int k = 0; k < n / lessons; ++k) {
            const int i = l * (n / lessons) + k;
            auto* e = new CEntry(nullptr, 0, 0);
            e->SetAttr1(std::string(kanji[i % 6]) + kanji[(i / 6) % 6]);
            e->SetAttr2(std::string(kana[i % 6]) + kana[(i / 7) % 6] + kana[(i / 3) % 6]);
            e->SetAttr3("meaning number " + std::to_string(i));
            e->SetAttr4(i % 5 == 0 ? "a comment\r\nwith two lines" : "");
            e->SetRefreshDate(i % 3 ? 1600000000 + i * 977LL : 0);
            e->SetKnownCount(i % 7);
            e->SetUnknownCount(i % 4);
            lesson->GetStack(1 + i % 5)->InsertEntry(e, true);
        }
    }
    doc.Refresh(false, true);
}

// Saves a generated document of n entries in the given number of lessons as
// the compressed file at path.
inline void SaveGeneratedDocument(const std::string& path, int n, int lessons) {
    MemoryDocHost host;
    CDocumentData doc;
    doc.SetDocument(&host);
    FillGeneratedDocument(doc, n, lessons);
    if (!SaveXml(doc, path, true)) std::abort();
}
