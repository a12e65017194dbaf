// One question and one rule for every place that adds a category, so the duplicate check can
// never differ between the main window and the dialogs.
#include "dialogs/add_category.h"

#include "view/main_window.h"

namespace ruru {

std::optional<std::string> AskNewCategory(AppContext& ctx, CategoryAddMarks marks)
{
    std::string name =
        ctx.requesters.TextRequester("Add Category", "Enter the name of the category to add.", "");
    switch (AppendNewCategory(ctx.doc, name, marks)) {
    case CategoryAdd::EmptyName:
        return std::nullopt;
    case CategoryAdd::Duplicate:
        ctx.requesters.MessageBox(
            "Duplicate Categories",
            "You have tried to add a category that already exists.\n\rCategory not accepted.",
            platform::MessageButtons::Ok);
        return std::nullopt;
    case CategoryAdd::Added:
        break;
    }
    platform::AddEntry(ctx.gui, kMainWindow, kCategoryBox, name);
    return name;
}

void AddCategory(AppContext& ctx)
{
    AskNewCategory(ctx, CategoryAddMarks::IfAdded);
}

} // namespace ruru
