#pragma once
#include <istream>
#include <string>
#include <vector>

// A named order of appearance of the four attributes, used by Learn and Test.
// Positions are 1..4, 0 = not shown; several attributes may share a position.
class CSkill {
public:
    // Labels "Attr1" .. "Attr4".
    CSkill(const std::string& name, int a1, int a2, int a3, int a4, bool sort);
    // Empty labels and name, positions 0, sort false, then ReadSkill.
    explicit CSkill(std::istream& in);
    CSkill(const CSkill&) = default;
    CSkill& operator=(const CSkill&) = default;

    int GetOrder(int i) const { return positions_[i]; }
    void SetOrder(int i, int position) { positions_[i] = position; }
    // All four positions equal order[0..3].
    bool MatchesOrder(const int order[4]) const;
    bool GetSort() const { return sort_; }
    void SetSort(bool s) { sort_ = s; }
    const std::string& GetLabel(int i) const { return labels_[i]; }
    void SetLabel(int i, const std::string& text) { labels_[i] = text; }
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& text) { name_ = text; }
    // The name; without one, the labels by position ("," within a position,
    // " | " before the first label of every later position).
    std::string GetDisplayText() const;

    friend std::istream& ReadSkill(std::istream& in, CSkill& skill);

private:
    bool sort_ = false;
    std::string labels_[4];
    int positions_[4] = {0, 0, 0, 0};
    std::string name_;
};

using SkillList = std::vector<CSkill*>;

void AddSkill(SkillList& list, int a1, int a2, int a3, int a4, const std::string& name, bool sort);
// The text form: 'name' (quoted as the value-parameter library reads it),
// four positions, the sort flag as 0 or 1. A bad name raises the library's
// delimiter error; a bad number fails the stream, keeping what was read.
std::istream& ReadSkill(std::istream& in, CSkill& skill);
void CopySkills(const SkillList& from, SkillList& to);
