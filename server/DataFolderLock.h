#pragma once
// The lock a serving process holds on its data folder, so that two servers never share one
// database (each would keep its own copy of the rankings in memory and the two would drift
// apart). An advisory lock on a file in the folder: the kernel lets it go when the process
// ends, however it ends, so a crash leaves nothing to clean up.
#include <filesystem>
#include <memory>
#include <string>

namespace bv::server
{

class DataFolderLock
{
public:
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the folder's lock (making the folder and the lock file when missing); none,
    /// and the reason in `error`, when another process holds it or it cannot be made.
    [[nodiscard]] static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder,
                                                              std::string& error);

    [[nodiscard]] static std::filesystem::path LockFile(const std::filesystem::path& folder);

private:
    explicit DataFolderLock(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor;
};

} // namespace bv::server
