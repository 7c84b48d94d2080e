#include "platform/Ui.h"

#include "platform/BoxDefaults.h"

#include "platform/Services.h"

WaitCursor::WaitCursor() { GetUi().BeginWaitCursor(); }
WaitCursor::~WaitCursor() { GetUi().EndWaitCursor(); }

int DefaultAnswer(int buttons) {
    switch (buttons & ~(ui::MustAnswer | ui::DefaultNo)) {
    case ui::YesNo:
    case ui::YesNoCancel: return (buttons & ui::DefaultNo) ? ui::IdNo : ui::IdYes;
    case ui::RetryCancel: return ui::IdCancel;
    case ui::AbortRetryIgnore: return ui::IdAbort;
    default: return ui::IdOk;
    }
}

std::vector<std::pair<std::string, std::string>> SplitFilterList(const std::string& filter) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t pos = 0;
    while (pos < filter.size()) {
        size_t bar = filter.find('|', pos);
        if (bar == std::string::npos) break;
        std::string desc = filter.substr(pos, bar - pos);
        if (desc.empty()) break;
        size_t bar2 = filter.find('|', bar + 1);
        std::string pat = filter.substr(bar + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar - 1);
        out.emplace_back(desc, pat);
        if (bar2 == std::string::npos) break;
        pos = bar2 + 1;
    }
    return out;
}
