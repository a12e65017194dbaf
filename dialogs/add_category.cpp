// One question and one rule for every place that adds a category, so the duplicate check can
// never differ between the main window and the dialogs.
#include "dialogs/add_category.h"

#include "model/document_edits.h"
#include "view/main_window.h"

namespace ruru {

std::optional<std::string> AskNewCategory(AppContext& ctx)
{
    std::string name =
        ctx.requesters.TextRequester("Add Category", "Enter the name of the category to add.", "");
    if (name.empty())
        return std::nullopt;
    auto& categories = ctx.doc.categories;
    const bool exists = HasCategory(ctx.doc, name);
    categories.Traversed();
    if (exists) {
        ctx.requesters.MessageBox(
            "Duplicate Categories",
            "You have tried to add a category that already exists.\n\rCategory not accepted.",
            platform::MessageButtons::Ok);
        return std::nullopt;
    }
    platform::AddEntry(ctx.gui, kMainWindow, kCategoryBox, name);
    categories.Add().name = name;
    return name;
}

void AddCategory(AppContext& ctx)
{
    if (AskNewCategory(ctx))
        ctx.doc.modified = 1;
}

} // namespace ruru
