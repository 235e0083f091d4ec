/*
 * Copies a source into a FileBeside in chunks of kChunk bytes, then publishes it with PublishNew;
 * an error or a cancel returns before publishing, so the file's destructor removes it.
 */
#include "platform/filecopy.h"

#include "platform/filebeside.h"
#include "platform/utf16.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace platform {
namespace {

constexpr std::size_t kChunk = 4 * 1024 * 1024;

} // namespace

int CopyToNewFile(CopySource& source, const std::wstring& target, const CopyProgress& progress, const NextName& next)
{
    std::int64_t total = 0;
    if (const int error = source.Size(total))
        return error;
    // A taken name is refused before any byte is copied; publishing refuses it again.
    std::wstring name = target;
    // A dangling link counts as taken too: exists() follows the link and finds nothing, while
    // isSymLink() still sees the name.
    while (QFileInfo::exists(ToQString(name)) || QFileInfo(ToQString(name)).isSymLink())
        if (!next || !next(name))
            return EEXIST;
    FileBeside file(name);
    int error = file.Error();
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    std::int64_t done = 0;
    while (done < total && error == 0) {
        // For a total of 10 MiB the chunks are 4, 4 and 2 MiB; the last count is total - done.
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(kChunk, total - done));
        error = source.Read(buffer.get(), count, done);
        if (error == 0)
            error = file.Write(buffer.get(), static_cast<std::int64_t>(count));
        if (error == 0) {
            done += static_cast<std::int64_t>(count);
            if (progress && !progress(total, done))
                error = ECANCELED;
        }
    }
    return error ? error : file.PublishNew(next);
}

} // namespace platform
