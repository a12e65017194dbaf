#include "view/task_find.h"

#include "model/text_find.h"
#include "view/context.h"
#include "view/main_window.h"
#include "view/task_list_view.h"
#include "view/task_rows.h"

#include <chrono>
#include <utility>

namespace ruru {

namespace {

void ForgetEndedSearches(TaskFind& find)
{
    std::erase_if(find.superseded, [](const std::unique_ptr<FindSearch>& search) {
        return !search->work.valid() ||
               search->work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

void Supersede(TaskFind& find)
{
    if (!find.running)
        return;
    find.running->stop.request_stop();
    find.superseded.push_back(std::move(find.running));
}

void WaitForSuperseded(TaskFind& find)
{
    for (const auto& search : find.superseded) {
        if (search->work.valid())
            search->work.wait();
    }
    find.superseded.clear();
}

void ShowFound(AppContext& ctx, FindSearch& search)
{
    search.work.wait();
    platform::ListRows rows = search.rows.get();
    ctx.find.shownText = std::move(search.text);
    ShowTaskRows(ctx, std::move(rows));
}

} // namespace

TaskFind::~TaskFind()
{
    Supersede(*this);
    WaitForSuperseded(*this);
}

void StartFind(AppContext& ctx)
{
    TaskFind& find = ctx.find;
    std::string text = platform::ControlText(ctx.gui, kMainWindow, kFindField);
    if (find.running && find.running->text == text)
        return;
    Supersede(find);
    ForgetEndedSearches(find);
    if (text == find.shownText)
        return; // back to what the rows show already
    auto search = std::make_unique<FindSearch>();
    search->text = std::move(text);
    const std::string category = platform::SelectedEntryText(ctx.gui, kMainWindow, kCategoryBox);
    std::promise<platform::ListRows> found;
    search->rows = found.get_future();
    search->work = std::async(
        std::launch::async | std::launch::deferred,
        [&tasks = ctx.doc.tasks.Items(), &gui = ctx.gui, category, findText = MakeFindText(search->text),
         stop = search->stop.get_token(), found = std::move(found)]() mutable {
            found.set_value(
                PackTaskRows(tasks, category == kAllCategories ? nullptr : &category, &findText, stop));
            platform::PostEventFromAnyThread(
                gui, platform::Event{kMainWindow, platform::EventKind::Control, kFindField, kFindReady});
        });
    find.running = std::move(search);
    // Without a thread to spare the search runs here, and is shown at once.
    if (find.running->work.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
        SettleFind(ctx);
}

void TakeFoundRows(AppContext& ctx)
{
    TaskFind& find = ctx.find;
    ForgetEndedSearches(find);
    if (!find.running || find.running->rows.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return;
    const std::unique_ptr<FindSearch> search = std::move(find.running);
    ShowFound(ctx, *search);
}

void SettleFind(AppContext& ctx)
{
    TaskFind& find = ctx.find;
    WaitForSuperseded(find);
    if (!find.running)
        return;
    const std::unique_ptr<FindSearch> search = std::move(find.running);
    ShowFound(ctx, *search);
}

void StopFind(AppContext& ctx)
{
    Supersede(ctx.find);
    WaitForSuperseded(ctx.find);
}

} // namespace ruru
