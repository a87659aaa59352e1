/*
 * Guards a data folder with an exclusive flock on a file inside it. Take opens the file, tries the
 * lock without waiting, and on success writes its pid there for a later contender to report. The
 * returned object owns the descriptor, so the lock lasts as long as that object.
 */
#include "DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace bv::server
{

// Closing the descriptor releases the lock; the file itself stays for the next start.
DataFolderLock::~DataFolderLock()
{
    ::close(m_descriptor);
}

std::filesystem::path DataFolderLock::LockFile(const std::filesystem::path& folder)
{
    return folder / "brickvale-server.lock";
}

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder,
                                                     std::string& error)
{
    std::error_code made;
    // A failure here is not reported at once: the open below then fails and gives the reason.
    std::filesystem::create_directories(folder, made);
    const std::filesystem::path file = LockFile(folder);
    // No O_TRUNC, since that would wipe the holder's pid before the lock is known to be free.
    // O_CLOEXEC keeps an executed child program from inheriting the descriptor and holding the
    // lock on.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
    {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        // Saved first, because pread and close may overwrite errno.
        const int reason = errno;
        char holder[32] = {};
        const ssize_t read = ::pread(descriptor, holder, sizeof(holder) - 1, 0);
        ::close(descriptor);
        if (reason == EWOULDBLOCK)
        {
            const std::string pid = read > 0 ? std::string(holder, static_cast<size_t>(read)) : "";
            error = "the data folder " + folder.string() +
                    " is in use by another brickvale-server" +
                    (pid.empty() ? std::string() : " (process " + pid + ")");
        }
        else
        {
            error = "cannot lock " + file.string() + ": " + std::strerror(reason);
        }
        return nullptr;
    }
    // The holder's pid, for the message the next one gets.
    const std::string pid = std::to_string(::getpid());
    // Emptied before writing, or a shorter pid would leave old digits behind: 678 over 12345 would
    // read 67845.
    if (::ftruncate(descriptor, 0) != 0 ||
        ::pwrite(descriptor, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
    {
        // Only the message would miss it; the lock holds.
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

} // namespace bv::server
