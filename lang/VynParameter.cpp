/*
 * Holds the out-of-line parts of the parameter library: the unknown-id error text and the
 * quoted-text reader with its escaping.
 */
#include "lang/VynParameter.h"

namespace {

bool IsCommentStart(int c) { return c == '/' || c == ';' || c == '#'; }

}  // namespace

std::string vyn_detail::NoItemWithIdText(int id, const std::vector<VynItemRow>& rows) {
    std::string s = "No item with this id: " + std::to_string(id) + "\nRegistered items are:\n";
    for (const auto& r : rows) {
        s += r.name;
        s += '\n';
    }
    return s;
}

std::istream& VynValueDecorator::SkipBlanksAndComments(std::istream& in) {
    while (in.good()) {
        in >> std::ws;
        // A comment runs to the end of its line, so the loop drops the whole line and looks again.
        if (!in.good() || !IsCommentStart(in.peek())) break;
        std::string ignored;
        std::getline(in, ignored);
    }
    return in;
}

std::istream& VynValueDecorator::Read(std::istream& in) {
    SkipBlanksAndComments(in);
    in >> std::ws;
    // The first non-blank character decides: a quote starts the text, anything else, including the
    // end of input, raises.
    int c = in.good() ? in.get() : std::char_traits<char>::eof();
    if (c == kDelimiter) {
        std::string text;
        std::getline(in, text, kDelimiter);
        // A missing closing delimiter: the rest of the input is the text.
        if (in.fail() && in.eof()) in.clear(std::ios_base::eofbit);
        target_ = Unescape(text);
        return in;
    }
    std::string rest;
    if (c != std::char_traits<char>::eof()) {
        rest += char(c);
        std::string line;
        std::getline(in, line);
        rest += line;
    }
    throw std::logic_error(std::string("VynValueDecorator: A delimiter (") + kDelimiter +
                           ") must start the following text:\n<" + rest + ">");
}

std::string VynValueDecorator::Escape(const std::string& text) {
    // Each quote becomes the entity, so a written text never closes early; Unescape undoes it on
    // reading.
    return ReplaceAll(text, std::string(1, kDelimiter), kEscapedDelimiter);
}

std::string VynValueDecorator::Unescape(const std::string& text) {
    return ReplaceAll(text, kEscapedDelimiter, std::string(1, kDelimiter));
}
