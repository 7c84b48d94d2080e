#pragma once
#include <string>
#include <vector>

class CDocumentData;
class CLesson;
class CStack;

// The choice of the "Select target stack" dialog: a lesson of the document
// and a grade 1..5. Lessons are kept by identity, so lessons with equal or
// similar names never stand in for one another.
class CSelectStackModel {
public:
    CSelectStackModel(CDocumentData& doc, CStack* preselected);

    // The lesson list's texts in document order and the grade list's texts.
    std::vector<std::string> LessonNames() const;
    static std::vector<std::string> GradeNames();

    int GetLessonIndex() const { return lesson_; }
    int GetGradeIndex() const { return grade_; }
    void SelectLesson(int index);
    void SelectGrade(int index);

    // Null while either list has no selection.
    CStack* GetChosenStack() const;
    // OK and "default stack" are enabled exactly when a stack is chosen.
    bool CanAccept() const { return GetChosenStack() != nullptr; }

private:
    std::vector<CLesson*> lessons_;
    int lesson_ = -1;
    int grade_ = -1;
};
