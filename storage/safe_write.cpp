/*
 * Puts new contents in place through a QSaveFile: the producer fills a temporary file, and only
 * the commit at the end swaps it for the target. An exit before that commit reports the path with
 * a reason and leaves the old bytes alone. ReplaceFile makes no folders; a separate helper does.
 */
#include "storage/safe_write.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace ruru {
namespace {

WriteResult Failure(const std::string& path, const QString& why)
{
    return {false, "Cannot save " + path + ": " + why.toStdString()};
}

} // namespace

WriteResult ReplaceFile(const std::string& path, const std::function<bool(const ChunkWrite&)>& produce)
{
    const QByteArray encoded = QByteArray::fromStdString(path);
    const QString name = QFile::decodeName(encoded);
    // Qt names files by QString; a name that does not survive the trip would be a different file.
    if (QFile::encodeName(name) != encoded)
        return {false, "Cannot save " + path + ": the file name is not valid in the system's encoding"};

    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(path, file.errorString());
    // A short write counts as a failure too: write() returns the bytes it took, or -1.
    const ChunkWrite sink = [&file](std::string_view bytes) {
        const auto size = static_cast<qint64>(bytes.size());
        return file.write(bytes.data(), size) == size;
    };
    if (!produce(sink)) {
        // Read before cancelWriting(), which sets an error of its own.
        const QString why = file.error() != QFileDevice::NoError
                                ? file.errorString()
                                : QStringLiteral("the data could not be written");
        file.cancelWriting();
        return Failure(path, why);
    }
    if (!file.commit())
        return Failure(path, file.errorString());
    return {true, {}};
}

bool CreateParentFolders(const std::string& filePath)
{
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // create_directories returns false for a folder that already exists, so the folder itself is
    // tested instead.
    return !error && std::filesystem::is_directory(folder, error);
}

} // namespace ruru
