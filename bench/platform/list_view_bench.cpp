// SetListRows with 100k six-column rows against the usual item-widget fill of the same rows.
// Both fill a shown view and let Qt process the resulting layout, so the figures compare what
// the person waits for. Then the row store alone on a million rows of the synthetic list:
// packing them, what they occupy against their plain text, and reading a screenful back.
// Run with QT_QPA_PLATFORM=offscreen.
#include "bench/storage/synthetic_list.h"
#include "model/text_rules.h"
#include "platform/gui.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace ruru::platform;

constexpr int kRows = 100000;

std::vector<ListRow> MakeRows()
{
    std::vector<ListRow> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows.push_back({"Task number " + std::to_string(i), "Category " + std::to_string(i % 17),
                        std::to_string(1 + i % 5), "A note that is a little longer than the rest",
                        i % 3 ? "No" : "Yes", "/home/user/files/file" + std::to_string(i) + ".png"});
    }
    return rows;
}

const std::vector<ListColumn> kColumns = {{"Task", 150},  {"Category", 100}, {"Priority", 50},
                                          {"Notes", 200}, {"Completed", 70}, {"External File", 200}};

void BM_SetListRows(benchmark::State& state, Gui* gui)
{
    const ListRows source = PackListRows(MakeRows(), kColumns.size());
    OpenWindow(*gui, 0, "bench", {800, 600}, WindowFrame{}, Placement::CentreOnScreen);
    CreateListView(*gui, 0, 0, {0, 52, 800, 508}, kColumns);
    for (auto _ : state) {
        // Both fills start from the same finished rows (building them is the caller's cost)
        // and an empty view (clearing is left out on both sides).
        state.PauseTiming();
        ListRows rows = source;
        ClearListRows(*gui, 0, 0);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        SetListRows(*gui, 0, 0, std::move(rows));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(ListRowCount(*gui, 0, 0));
    }
    CloseWindow(*gui, 0);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// What a rebuild of the task list costs the program: the old rows are released inside the call.
void BM_ReplaceListRows(benchmark::State& state, Gui* gui)
{
    const ListRows source = PackListRows(MakeRows(), kColumns.size());
    OpenWindow(*gui, 0, "bench", {800, 600}, WindowFrame{}, Placement::CentreOnScreen);
    CreateListView(*gui, 0, 0, {0, 52, 800, 508}, kColumns);
    SetListRows(*gui, 0, 0, source);
    for (auto _ : state) {
        state.PauseTiming();
        ListRows rows = source;
        state.ResumeTiming();
        SetListRows(*gui, 0, 0, std::move(rows));
        QCoreApplication::processEvents();
    }
    CloseWindow(*gui, 0);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_FillTreeWidget(benchmark::State& state)
{
    const std::vector<ListRow> source = MakeRows();
    QTreeWidget tree;
    tree.setColumnCount(static_cast<int>(kColumns.size()));
    tree.setUniformRowHeights(true);
    tree.setRootIsDecorated(false);
    tree.resize(800, 508);
    tree.show();
    for (auto _ : state) {
        state.PauseTiming();
        tree.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        QList<QTreeWidgetItem*> items;
        items.reserve(kRows);
        for (const ListRow& row : source) {
            QStringList texts;
            for (const std::string& text : row)
                texts.append(ToQString(text));
            items.append(new QTreeWidgetItem(texts)); // owned by the tree once added
        }
        tree.addTopLevelItems(items);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The cells of a million tasks of the synthetic list, as the list view's rebuild takes them.
const std::vector<ruru::Task>& MillionTasks()
{
    static const ruru::RuruDocument doc = ruru::bench::MakeSyntheticList(1'000'000);
    return doc.tasks.Items();
}

ListRows PackTasks(const std::vector<ruru::Task>& tasks)
{
    ListRows rows;
    for (const ruru::Task& task : tasks) {
        for (const std::string_view cell : ruru::TaskRowCells(task))
            rows.AddCell(cell);
    }
    return rows;
}

void BM_PackMillionRows(benchmark::State& state)
{
    const std::vector<ruru::Task>& tasks = MillionTasks();
    std::size_t plain = 0;
    for (const ruru::Task& task : tasks) {
        for (const std::string_view cell : ruru::TaskRowCells(task))
            plain += cell.size();
    }
    std::size_t stored = 0;
    for (auto _ : state) {
        const ListRows rows = PackTasks(tasks);
        stored = rows.StoredBytes();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tasks.size()));
    state.counters["text_MB"] = static_cast<double>(plain) / 1e6;
    state.counters["stored_MB"] = static_cast<double>(stored) / 1e6;
    state.counters["stored_per_text"] = static_cast<double>(stored) / static_cast<double>(plain);
}

// A screenful of 30 rows at a random place, every cell read as the view draws it.
void BM_ReadScreenful(benchmark::State& state)
{
    const ListRows rows = PackTasks(MillionTasks());
    const std::size_t rowCount = rows.CellCount() / ruru::kRowColumns;
    std::size_t first = 0;
    for (auto _ : state) {
        first = (first + 7919 * 31) % (rowCount - 30);
        std::size_t bytes = 0;
        for (std::size_t cell = first * ruru::kRowColumns; cell < (first + 30) * ruru::kRowColumns; ++cell)
            bytes += rows.Cell(cell).size();
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

int main(int argc, char** argv)
{
    GuiHandle gui = CreateGui(argc, argv);
    benchmark::RegisterBenchmark("SetListRows/100k", BM_SetListRows, gui.get())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SetListRows/100k/replacing", BM_ReplaceListRows, gui.get())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QTreeWidgetFill/100k", BM_FillTreeWidget)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PackRows/1M", BM_PackMillionRows)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ReadScreenful/1M", BM_ReadScreenful)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
