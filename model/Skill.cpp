/*
 * Models one attribute-order skill: a name, four labels, four positions and a sort flag. A skill
 * is built directly, read from a stream, or copied between lists of raw pointers.
 */
#include "model/Skill.h"

#include "lang/VynParameter.h"

CSkill::CSkill(const std::string& name, int a1, int a2, int a3, int a4, bool sort)
    : sort_(sort), labels_{"Attr1", "Attr2", "Attr3", "Attr4"}, positions_{a1, a2, a3, a4}, name_(name) {}

CSkill::CSkill(std::istream& in) { ReadSkill(in, *this); }

bool CSkill::MatchesOrder(const int order[4]) const {
    for (int i = 0; i < 4; ++i)
        if (positions_[i] != order[i]) return false;
    return true;
}

std::string CSkill::GetDisplayText() const {
    if (!name_.empty()) return name_;
    std::string out;
    bool separator = false;
    // Example: positions {1,1,2,0} with labels A..D give "A,B | C"; position 0 never appears.
    for (int p = 1; p <= 4; ++p) {
        bool comma = false;
        for (int i = 0; i < 4; ++i) {
            if (positions_[i] != p) continue;
            if (separator) {
                out += " | ";
                separator = false;
            }
            if (comma) out += ",";
            out += labels_[i];
            comma = true;
        }
        separator = true;
    }
    return out;
}

void AddSkill(SkillList& list, int a1, int a2, int a3, int a4, const std::string& name, bool sort) {
    list.push_back(new CSkill(name, a1, a2, a3, a4, sort));
}

std::istream& ReadSkill(std::istream& in, CSkill& skill) {
    VynValueDecorator(skill.name_).Read(in);
    for (int i = 0; i < 4; ++i)
        if (!(in >> skill.positions_[i])) return in;
    bool sort = false;
    // The flag is read as a number; when it is missing the flag keeps its value, and noboolalpha
    // stays set on the stream.
    if (in >> std::noboolalpha >> sort) skill.sort_ = sort;
    return in;
}

void CopySkills(const SkillList& from, SkillList& to) {
    // Appends deep copies without clearing `to`.
    for (const CSkill* s : from) to.push_back(new CSkill(*s));
}
