// Each step reports its own failure and never stops the others.
// The cache tools run synchronously with a bound on their time: they are short, and the caller
// expects the registration done when it returns.
#include "desktop/xdg_registration.h"

#include "storage/file_input.h"
#include "storage/safe_write.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <system_error>

namespace ruru {
namespace {

enum class WriteOutcome { Unchanged, Written, Failed };

constexpr int kToolTimeoutMs = 30'000;

WriteOutcome WriteIfChanged(const std::string& path, const std::string& bytes)
{
    FileInput input;
    std::string current;
    if (OpenInput(path, MissingFile::Fail, input).ok && ReadAll(input, current) && current == bytes)
        return WriteOutcome::Unchanged;
    if (!CreateParentFolders(path))
        return WriteOutcome::Failed;
    const WriteResult result = ReplaceFile(path, [&bytes](const ChunkWrite& write) { return write(bytes); });
    return result.ok ? WriteOutcome::Written : WriteOutcome::Failed;
}

// Copies every file below `from` to the same place below `to`.
WriteOutcome CopyTree(const std::string& from, const std::string& to)
{
    std::error_code error;
    if (!std::filesystem::is_directory(from, error))
        return WriteOutcome::Failed;
    WriteOutcome outcome = WriteOutcome::Unchanged;
    for (auto it = std::filesystem::recursive_directory_iterator(from, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        FileInput input;
        std::string bytes;
        const std::string source = it->path().string();
        if (!OpenInput(source, MissingFile::Fail, input).ok || !ReadAll(input, bytes))
            return WriteOutcome::Failed;
        const std::string target = to + std::filesystem::relative(it->path(), from, error).string();
        const WriteOutcome copied = error ? WriteOutcome::Failed : WriteIfChanged(target, bytes);
        if (copied == WriteOutcome::Failed)
            return copied;
        if (copied == WriteOutcome::Written)
            outcome = copied;
    }
    return error ? WriteOutcome::Failed : outcome;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A missing file reads as empty; false when the file is there but cannot be read.
bool ReadIfPresent(const std::string& path, std::string& bytes)
{
    FileInput input;
    if (OpenInput(path, MissingFile::Fail, input).ok)
        return ReadAll(input, bytes);
    return !Exists(path);
}

// Runs a cache tool on a folder. True when it is not installed (nothing to refresh) or
// finished with status 0.
bool RunCacheTool(const char* tool, const std::string& folder)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty())
        return true;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, QStringList{QFile::decodeName(QByteArray::fromStdString(folder))});
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

struct Steps {
    std::vector<std::string> failed;
    void Fail(std::string what) { failed.push_back(std::move(what)); }
    // `changed` tells whether the file was rewritten.
    void Write(const std::string& what, const std::string& path, const std::string& bytes, bool& changed)
    {
        const WriteOutcome outcome = WriteIfChanged(path, bytes);
        changed = outcome == WriteOutcome::Written;
        if (outcome == WriteOutcome::Failed)
            Fail(what + ": cannot write " + path);
    }
};

} // namespace

std::vector<std::string> RegisterXdgFileType(const XdgFileType& type, const UserFolders& folders,
                                             const std::string& iconTheme)
{
    Steps steps;
    if (folders.dataHome.empty() || folders.configHome.empty()) {
        steps.Fail("the user's data and config folders are unknown");
        return steps.failed;
    }
    const std::string mimeFolder = folders.dataHome + "mime/";
    const std::string applications = folders.dataHome + "applications/";

    const std::string packagePath = mimeFolder + "packages/" + type.name + ".xml";
    const std::string entryPath = applications + type.DesktopId();

    bool mimeChanged = false;
    steps.Write("mime package", packagePath, MimePackageText(type), mimeChanged);

    if (CopyTree(iconTheme, folders.dataHome + "icons/") == WriteOutcome::Failed)
        steps.Fail("icons: cannot copy " + iconTheme);

    bool entryChanged = false;
    if (const std::optional<std::string> entry = DesktopEntryText(type))
        steps.Write("desktop entry", entryPath, *entry, entryChanged);
    else
        steps.Fail("desktop entry: the program path cannot be written in one: " + type.programPath);

    // The user's other defaults live in the same file: one that exists but cannot be read is
    // left alone rather than replaced by ours alone.
    const std::string listPath = folders.configHome + "mimeapps.list";
    std::string list;
    if (!ReadIfPresent(listPath, list)) {
        steps.Fail("default application: cannot read " + listPath);
    } else {
        bool listChanged = false;
        steps.Write("default application", listPath,
                    WithDefaultApplication(list, type.mimeType, type.DesktopId()), listChanged);
    }

    // A cache is rebuilt after a change, or when it is missing beside our file.
    const auto stale = [](bool changed, const std::string& file, const std::string& cache) {
        return changed || (Exists(file) && !Exists(cache));
    };
    if (stale(mimeChanged, packagePath, mimeFolder + "mime.cache") &&
        !RunCacheTool("update-mime-database", mimeFolder))
        steps.Fail("update-mime-database failed on " + mimeFolder);
    if (stale(entryChanged, entryPath, applications + "mimeinfo.cache") &&
        !RunCacheTool("update-desktop-database", applications))
        steps.Fail("update-desktop-database failed on " + applications);
    return steps.failed;
}

} // namespace ruru
