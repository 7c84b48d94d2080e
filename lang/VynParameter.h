#pragma once
// The value-parameter library: typed settings values with a text form.
//
//   VynParameter        an int value that changes only through an overridable
//                       filter and only while the parameter is enabled;
//   VynItemParameter<T> a parameter whose value must be the id of one of the
//                       items registered in it (ids and names of table T);
//   VynItemValue<T>     one registered item (id and display text) with its
//                       text form 'Name' or 'Name', 'Text';
//   VynValueDecorator   reads one text in single quotes from a stream,
//                       skipping blank and comment lines.
//
// Every error is a std::logic_error; the library catches none of them and
// shows nothing itself.
//
// An item table T is a type with a static function
//     static const std::vector<VynItemRow>& Rows();
// giving the fixed, ordered rows. VynItemTable<T> provides the lookups.

#include <ios>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lang/StringUtil.h"

struct VynItemRow {
    int id;
    std::string name;
};

namespace vyn_detail {
// "No item with this id: <id>\nRegistered items are:\n<name>\n<name>\n..."
std::string NoItemWithIdText(int id, const std::vector<VynItemRow>& rows);
}  // namespace vyn_detail

// Lookups over an item table.
template <class T>
class VynItemTable {
public:
    static const std::vector<VynItemRow>& Rows() { return T::Rows(); }
    static int Count() { return int(T::Rows().size()); }

    // The name of the first row with that id; an unknown id raises
    // "No item with this id: " with the list of the table's names.
    static std::string GetName(int id) {
        for (const auto& r : Rows())
            if (r.id == id) return r.name;
        throw std::logic_error(vyn_detail::NoItemWithIdText(id, Rows()));
    }
    // The id of the first row whose name equals name exactly; otherwise
    // raises "no item with this name: " + name.
    static int GetIdByName(const std::string& name) {
        for (const auto& r : Rows())
            if (r.name == name) return r.id;
        throw std::logic_error("no item with this name: " + name);
    }
    static bool HasId(int id) {
        for (const auto& r : Rows())
            if (r.id == id) return true;
        return false;
    }
    // Empties ids and appends every id in table order.
    static void GetAllIds(std::vector<int>& ids) {
        ids.clear();
        for (const auto& r : Rows()) ids.push_back(r.id);
    }
    // Row by index 0..count-1; any other index raises "index out of range".
    static const VynItemRow& At(int index) {
        if (index < 0 || index >= Count()) throw std::logic_error("index out of range");
        return Rows()[size_t(index)];
    }
    // Position of the first row with that id, -1 when there is none.
    static int IndexOf(int id) {
        for (int i = 0; i < Count(); ++i)
            if (Rows()[size_t(i)].id == id) return i;
        return -1;
    }
};

class VynParameter {
public:
    // The value starts at 0; owners set it right after registering items.
    VynParameter(bool enabled, bool secondFlag) : enabled_(enabled), secondFlag_(secondFlag) {}
    virtual ~VynParameter() = default;

    virtual int GetValue() const { return value_; }
    // While enabled: value := Filter(v) (a filter that raises leaves the
    // value). While disabled nothing changes.
    virtual void SetValue(int v) {
        if (IsEnabled()) value_ = Filter(v);
    }
    virtual void Assign(int v) { SetValue(v); }
    // The base accepts every value.
    virtual int Filter(int v) { return v; }
    virtual void SetEnabled(bool e) { enabled_ = e; }
    virtual bool IsEnabled() const { return enabled_; }
    // A flag kept for the owner; the library never reads it.
    virtual void SetSecondFlag(bool f) { secondFlag_ = f; }
    virtual bool GetSecondFlag() const { return secondFlag_; }

private:
    int value_ = 0;
    bool enabled_;
    bool secondFlag_;
};

// Reads one quoted text into a target string.
class VynValueDecorator {
public:
    static constexpr char kDelimiter = '\'';
    static constexpr const char* kEscapedDelimiter = "&sq;";

    explicit VynValueDecorator(std::string& target) : target_(target) {}

    // Skips white space (line ends included) and comment lines, whose first
    // non-blank character is '/', ';' or '#'.
    static std::istream& SkipBlanksAndComments(std::istream& in);
    // Skips blanks and comments, then reads 'text' into the target (line ends
    // inside the quotes are kept) and unescapes it. A missing closing quote
    // gives the rest of the input. When the first character is not a quote,
    // raises "VynValueDecorator: A delimiter (') must start the following
    // text:\n<" + the rest of that line + ">".
    std::istream& Read(std::istream& in);

    // ' -> "&sq;" and back, left to right without overlaps.
    static std::string Escape(const std::string& text);
    static std::string Unescape(const std::string& text);

private:
    std::string& target_;
};

inline std::istream& operator>>(std::istream& in, VynValueDecorator&& d) { return d.Read(in); }

template <class T>
class VynItemValue {
public:
    explicit VynItemValue(int id) : id_(id), text_(VynItemTable<T>::GetName(id)) {}
    virtual ~VynItemValue() = default;

    int GetId() const { return id_; }
    std::string GetText() const { return text_; }
    void SetText(const std::string& t) { text_ = t; }
    char GetDelimiter() const { return delimiter_; }

    // 'Name' or 'Name', 'Text'. An unknown name raises "no item with this
    // name: " + name and leaves the value as it was.
    virtual std::istream& Read(std::istream& in) {
        CStreamFormatSaver saver(in);
        std::string name;
        VynValueDecorator(name).Read(in);
        int id = VynItemTable<T>::GetIdByName(name);
        std::string text = name;
        in >> std::ws;
        if (in.good() && in.peek() == ',') {
            in.get();
            VynValueDecorator(text).Read(in);
        }
        id_ = id;
        text_ = text;
        delimiter_ = ',';
        return in;
    }
    // Writes 'Name', followed by ", 'Text'" when the text differs from the
    // table name. No line end.
    virtual std::ostream& Write(std::ostream& out) const {
        CStreamFormatSaver saver(out);
        std::string name = VynItemTable<T>::GetName(id_);
        out << VynValueDecorator::kDelimiter << VynValueDecorator::Escape(name) << VynValueDecorator::kDelimiter;
        if (text_ != name)
            out << delimiter_ << ' ' << VynValueDecorator::kDelimiter << VynValueDecorator::Escape(text_)
                << VynValueDecorator::kDelimiter;
        return out;
    }

private:
    int id_;
    std::string text_;
    char delimiter_ = ',';
};

template <class T>
class VynItemParameter : public VynParameter {
public:
    VynItemParameter(bool enabled, bool secondFlag) : VynParameter(enabled, secondFlag) {}

    // Appends an item with the table name of the id (an id not in the table
    // raises). Registering an id twice gives two items.
    void RegisterItem(int id) { items_.emplace_back(id); }
    void RegisterItems(const std::vector<int>& ids) {
        for (int id : ids) RegisterItem(id);
    }
    const std::vector<VynItemValue<T>>& GetItems() const { return items_; }
    bool IsRegistered(int id) const {
        for (const auto& it : items_)
            if (it.GetId() == id) return true;
        return false;
    }

    // v when an item with id v is registered; otherwise raises
    // "VynItemParameter - Attempt to select item absent in parameter: " +
    // the table name of v (or the table's "No item with this id: " error).
    int Filter(int v) override {
        if (IsRegistered(v)) return v;
        std::string name = VynItemTable<T>::GetName(v);
        throw std::logic_error("VynItemParameter - Attempt to select item absent in parameter: " + name);
    }

    // The table id of name (an unknown name raises); false when no item with
    // that id is registered; otherwise SetValue(id) and true (also while
    // disabled, when the value stays).
    virtual bool SelectByName(const std::string& name) {
        int id = VynItemTable<T>::GetIdByName(name);
        if (!IsRegistered(id)) return false;
        SetValue(id);
        return true;
    }

private:
    std::vector<VynItemValue<T>> items_;
};
