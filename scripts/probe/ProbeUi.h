#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "persist/XmlForm.h"
#include "platform/Ui.h"

// The probe's user interface: no windows; every box is kept (the probe
// reports the last one) and, with echo on, printed to stderr; each gets its
// default answer (Yes to questions), except the question before reading
// characters as "?": the probe never reads (nor writes back) such a file.
class ProbeUi : public HeadlessUi {
public:
    std::vector<std::string> boxes;
    bool echo = false;

    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon) override {
        boxes.push_back(text);
        if (echo) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        if (caption == kReadLossCaption) return ui::IdNo;
        return HeadlessUi::MessageBox(text, caption, buttons, icon);
    }
};
