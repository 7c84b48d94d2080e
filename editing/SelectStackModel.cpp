/*
 * Holds the stack dialog's choice as two indexes: a position in the document's lesson list and a
 * grade index 0..4 that stands for levels 1..5. GetChosenStack turns the pair back into a stack,
 * and returns null while either index is -1.
 */
#include "editing/SelectStackModel.h"

#include "model/DocumentData.h"
#include "model/Lesson.h"
#include "model/Stack.h"

CSelectStackModel::CSelectStackModel(CDocumentData& doc, CStack* preselected) {
    for (CLesson* l : doc.GetLessons()) lessons_.push_back(l);
    grade_ = 0;
    if (preselected) {
        for (size_t i = 0; i < lessons_.size(); ++i)
            if (lessons_[i] == preselected->GetLesson()) lesson_ = int(i);
        const int level = preselected->GetLevel();
        // Level 3, for example, gives grade index 2. A level outside 1..5 leaves grade 0, and a
        // lesson that is not in the list leaves lesson_ at -1.
        if (level >= 1 && level <= 5) grade_ = level - 1;
    }
}

std::vector<std::string> CSelectStackModel::LessonNames() const {
    std::vector<std::string> names;
    for (const CLesson* l : lessons_) names.push_back(l->GetName());
    return names;
}

std::vector<std::string> CSelectStackModel::GradeNames() {
    return {"1 unknown", "2 bad", "3 neutral", "4 good", "5 known"};
}

void CSelectStackModel::SelectLesson(int index) { lesson_ = (index >= 0 && index < int(lessons_.size())) ? index : -1; }

void CSelectStackModel::SelectGrade(int index) { grade_ = (index >= 0 && index < 5) ? index : -1; }

CStack* CSelectStackModel::GetChosenStack() const {
    if (lesson_ < 0 || grade_ < 0) return nullptr;
    return lessons_[size_t(lesson_)]->GetStack(grade_ + 1);
}
