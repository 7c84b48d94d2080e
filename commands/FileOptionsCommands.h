#pragma once
#include <vector>

#include "model/CommandHost.h"

class CDocumentData;

// The file options as the windows and the main frame's commands open them,
// over the sheet that the options windows install (doccmd::
// IFileOptionsSheets); without a sheet nothing opens.
namespace doccmd {

// The host of the lesson view and the training windows. The General and
// ColorMode pages open as "&File Options..." does ("Options of file '...'",
// the views laid out anew and the document marked modified after OK); the
// Test, Learn and Match pages open as the training windows' options command
// ("File options", the document refreshed and marked modified after OK).
class CFileOptionsHost : public IFileOptionsHost {
public:
    bool OpenFileOptions(CDocumentData& doc, int page) override;
};

inline const char* const kTrainingOptionsTitle = "File options";
inline const char* const kPropagateTitle = "Set options for all open files";

// "&Propagate File Options...": enabled while more than one document is open.
bool CanPropagateFileOptions(size_t openDocuments);
// The sheet loaded from the active document; after OK its options go to every
// open document (the active one included), each laid out anew and marked
// modified. True after OK.
bool PropagateFileOptions(CDocumentData& active, const std::vector<CDocumentData*>& documents);

}  // namespace doccmd
