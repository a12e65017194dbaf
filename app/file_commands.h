// The File menu. One save prompt guards every command that would discard changes, and one
// function writes the document, so a failed save can never let the document be dropped.
#pragma once

#include "app/start_file.h"
#include "view/context.h"

#include <string>

namespace ruru {

inline constexpr const char* kRuruFileFilter = "Ruru Files (*.vlr)|*.vlr";
// The question before a file that was no complete list is saved over.
inline constexpr const char* kReplaceFileTitle = "Replace File?";

// Offers to save a modified document. True: go on (saved, or the user said No, or nothing
// was modified). False: stop the command (Cancel, or the save did not happen).
bool SavePrompt(AppContext& ctx);

void NewDocument(AppContext& ctx);
// The loop rebuilds the rows afterwards.
void OpenDocument(AppContext& ctx);
// True when the document was written. A file that another program changed since it was loaded
// or last saved here, or that was no complete list, is replaced only when the user agrees.
bool SaveDocument(AppContext& ctx);
void SaveDocumentAs(AppContext& ctx);
// Writes the settings, offers to save, and sets ctx.quit unless the user stayed.
void ExitProgram(AppContext& ctx);

// Loads a file into the document and the view. A command-line name whose file part is not a
// valid file name leaves everything as it was; a file that cannot be read leaves an empty
// document that stands for no file, so no later Save can overwrite the unread file.
void LoadIntoView(AppContext& ctx, const std::string& name, bool fromCommandLine);
// The same for the document start-up read before the window was ready; the program's
// document must still be the empty one it starts with. A file that read failed is read once
// more here, and created when it is missing.
void ShowStartFile(AppContext& ctx, StartFile file);

// Where the requesters start: the program folder's "projects/", or the user's projects folder
// when the program folder's cannot be written.
std::string ProjectsFolder(const AppContext& ctx);

} // namespace ruru
