/*
 * Turns the desktop's recently-used entries into menu items and opens the one chosen.
 * ShowRecentLists rebuilds the items and `ctx.recentLists` together, so an item's number less
 * FirstRecentList is the index of its path. CheckRecentLists and OpenRecentList rely on that
 * pairing. RememberDocumentFile writes the desktop's file first and then rebuilds the menu from
 * it.
 */
#include "app/recent_lists.h"

#include "app/file_commands.h"
#include "desktop/recent_files.h"
#include "desktop/xdg_entries.h"
#include "storage/file_names.h"
#include "view/main_window.h"

#include <filesystem>
#include <system_error>

namespace ruru {

namespace {

std::string ListMimeType()
{
    return RuruXdgFileType({}).mimeType;
}

bool IsListFile(const std::string& path)
{
    // With the error code, a path that cannot be examined counts as gone instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

bool IsRecentListItem(int number)
{
    return number >= item::FirstRecentList &&
           number < item::FirstRecentList + static_cast<int>(kRecentListCount);
}

void ShowRecentLists(AppContext& ctx)
{
    const std::vector<RecentList> lists =
        ReadRecentLists(RecentlyUsedPath(ctx.userFolders.dataHome), ListMimeType());
    std::vector<platform::MenuEntry> entries;
    ctx.recentLists.clear();
    for (const RecentList& list : lists) {
        // The size is taken before the push: the third list gets FirstRecentList + 2 and index 2.
        entries.push_back(
            platform::MenuItem(list.path, item::FirstRecentList + static_cast<int>(entries.size())));
        ctx.recentLists.push_back(list.path);
    }
    platform::SetSubmenuEntries(ctx.gui, kMainWindow, item::OpenRecent, entries);
    for (std::size_t i = 0; i < lists.size(); ++i)
        platform::EnableMenuItem(ctx.gui, kMainWindow, entries[i].item, lists[i].exists);
    platform::EnableMenuItem(ctx.gui, kMainWindow, item::OpenRecent, !lists.empty());
}

void CheckRecentLists(AppContext& ctx)
{
    for (std::size_t i = 0; i < ctx.recentLists.size(); ++i)
        platform::EnableMenuItem(ctx.gui, kMainWindow, item::FirstRecentList + static_cast<int>(i),
                                 IsListFile(ctx.recentLists[i]));
}

void RememberDocumentFile(AppContext& ctx)
{
    if (ctx.doc.path == kUnnamed || ctx.userFolders.dataHome.empty())
        return;
    // "/a/../b" and "/b" are recorded as one path; symbolic links are not followed.
    const std::string path =
        std::filesystem::path(ResolvePath(ctx.programFolder, ctx.doc.path)).lexically_normal().string();
    // A list the desktop's file cannot take is still open and saved: nothing to tell.
    AddRecentList(RecentlyUsedPath(ctx.userFolders.dataHome), path, ListMimeType(), RecentStampNow());
    ShowRecentLists(ctx);
}

void OpenRecentList(AppContext& ctx, int number)
{
    const auto index = static_cast<std::size_t>(number - item::FirstRecentList);
    // A number below FirstRecentList wraps to a huge index, which is refused here before use.
    if (!IsRecentListItem(number) || index >= ctx.recentLists.size())
        return;
    const std::string path = ctx.recentLists[index];
    if (!IsListFile(path)) {
        ShowRecentLists(ctx);
        return;
    }
    // Asked only once the list is known to exist; a refusal keeps the current document.
    if (!SavePrompt(ctx))
        return;
    LoadIntoView(ctx, path, false);
}

} // namespace ruru
