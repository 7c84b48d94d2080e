#pragma once
#include "lang/LanguageTools.h"

// The Far-East level: the predefined Chinese, Japanese and Korean languages,
// the UTF-8 filters, filter names by code page, and renderers, painters and
// text inputs by the code page of a font.
class CFarEastLanguageTools : public CLanguageTools {
public:
    CFarEastLanguageTools();

    bool EditLanguages(std::string& name, int apply, void* parent) override;
    bool SelectLanguage(int number) override;
    TextInputChoice ChooseTextInput(bool hasWindow, const FontSpec* font, int mode) const override;
    StaticPainterChoice ChooseStaticPainter(bool hasWindow, const FontSpec* font, int mode) const override;
    TextRendererChoice ChooseTextRenderer(const FontSpec* font, int mode) const override;
    std::string GetImportFilters(int codePage) override;
    int FilterIndexToImportFormat(int filterIndex) const override;
    std::string GetExportFilters(int codePage) override;
    int FilterIndexToExportFormat(int filterIndex) const override;
    bool SupportsAdvancedSettings() const override { return true; }
    std::shared_ptr<CLanguageStrategy> GetEdictLineStrategy() override;

    // Sets import filter 1 and export filter 1 to the text for codePage.
    void SetAnsiFilter(int codePage);

protected:
    // The language choice of the level and the installation of a new object.
    virtual bool ChooseLanguage(FontSpec& font, std::string& name, void* parent);
    virtual void InstallNewLevelObject() const;

private:
    std::shared_ptr<CLanguageStrategy> edictLines_;
};

// The Japanese level, which the application installs: the EUC-JP, JFC and
// EDICT formats, Japanese and pinyin input, the strategy of the current
// language, and the dictionary tools through the tool-window manager.
class CJapaneseLanguageTools : public CFarEastLanguageTools {
public:
    CJapaneseLanguageTools();

    TextInputChoice ChooseTextInput(bool hasWindow, const FontSpec* font, int mode) const override;
    StaticPainterChoice ChooseStaticPainter(bool hasWindow, const FontSpec* font, int mode) const override;
    TextRendererChoice ChooseTextRenderer(const FontSpec* font, int mode) const override;
    std::unique_ptr<CLanguageStrategy> CreateLanguageStrategy() const override;

    void RunDictionarySetup(void* parent, const std::string& dictionaryTitle) override;
    void ShowKanjiSelection(const std::string& text) override;
    void ShowKanjiInfo(const std::string& text, int index) override;
    void ShowTextpad() override;
    void AddToTextpad(const std::string& text, bool asLine) override;
    void ShowDictionary(const std::string& text) override;
    void UpdateToolWindows() override;
    void PasteToDictionary() override;
    void PasteToKanjiInfo() override;
    void PasteToKanjiSelection() override;

    void ConvertImportedText(std::string& text, int importFormat) const override;
    int ConvertExportedText(std::string& text, int exportFormat) const override;
    std::string GetImportFilters(int codePage) override;
    int FilterIndexToImportFormat(int filterIndex) const override;
    std::string GetExportFilters(int codePage) override;
    int FilterIndexToExportFormat(int filterIndex) const override;
    std::string GetDefaultFontName() const override { return "MS Gothic"; }

protected:
    bool ChooseLanguage(FontSpec& font, std::string& name, void* parent) override;
    void InstallNewLevelObject() const override;
};

// Construct an object of the level and install it (the one installed before
// is released).
void CreateFarEastLanguageTools();
void CreateJapaneseLanguageTools();
