/*
 * The do-nothing hosts that GetService hands out until the shell installs real ones. None of them
 * opens a window, and each reports that nothing happened: the training and printing hosts return
 * 0, the editing host returns a null dialog, and the file options host returns false.
 */
#include "model/CommandHost.h"

namespace {
class NoTrainingHost : public ITrainingHost {
public:
    int OpenTrainingWindow(TrainingWindow, CDocumentData&) override { return 0; }
};
class NoEditingHost : public IEditingHost {
public:
    std::unique_ptr<IEditEntriesDialog> CreateEditDialog(CDocumentData&, CStack*) override { return nullptr; }
};
class NoPrintingHost : public IPrintingHost {
public:
    int PrintEntries(const std::vector<CEntry*>&, int, const PrintFonts&, const std::string&,
                     const std::string&) override {
        return 0;
    }
};
class NoFileOptionsHost : public IFileOptionsHost {
public:
    bool OpenFileOptions(CDocumentData&, int) override { return false; }
};
}  // namespace

// Each call makes a new shared object; the defaults keep no state.
template <>
std::shared_ptr<ITrainingHost> MakeDefaultService<ITrainingHost>() {
    return std::make_shared<NoTrainingHost>();
}
template <>
std::shared_ptr<IEditingHost> MakeDefaultService<IEditingHost>() {
    return std::make_shared<NoEditingHost>();
}
template <>
std::shared_ptr<IPrintingHost> MakeDefaultService<IPrintingHost>() {
    return std::make_shared<NoPrintingHost>();
}
template <>
std::shared_ptr<IFileOptionsHost> MakeDefaultService<IFileOptionsHost>() {
    return std::make_shared<NoFileOptionsHost>();
}
