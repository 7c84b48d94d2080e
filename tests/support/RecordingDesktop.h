#pragma once
#include <string>
#include <vector>

#include "platform/FontDialog.h"
#include "platform/Shell.h"

// Records the addresses the program asks the desktop to open.
class RecordingShell : public IShell {
public:
    std::vector<std::string> opened;
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// A font dialog answered by the test: cancelled unless a choice is set; the
// font it was started on and the size range are kept.
class ScriptedFontDialog : public IFontDialog {
public:
    bool answer = false;
    FontSpec choice;  // face, size, weight and italic are taken from it
    std::vector<FontSpec> shown;
    int minPoints = 0, maxPoints = 0;
    bool ChooseFont(FontSpec& font, int minP, int maxP) override {
        shown.push_back(font);
        minPoints = minP;
        maxPoints = maxP;
        if (!answer) return false;
        font.face = choice.face;
        font.heightTenths = choice.heightTenths;
        font.weight = choice.weight;
        font.italic = choice.italic;
        return true;
    }
};
