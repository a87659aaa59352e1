/*
 * Ties a uniquely named folder to the lifetime of one object, for tests that need real files.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bv::test
{

class TempDir
{
public:
    TempDir()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bv-services-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable buffer. On failure m_path
        // stays empty.
        if (mkdtemp(pattern.data()) != nullptr)
        {
            m_path = pattern;
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir()
    {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code error;
        if (!m_path.empty())
        {
            std::filesystem::remove_all(m_path, error);
        }
    }
    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace bv::test
