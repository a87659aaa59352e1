/*
 * Hands bytes to the openssl command line and returns what it prints. Each call works in a
 * temporary folder of its own and removes it at the end; the digest helpers cut the leading hex
 * digits from the printed line.
 */
#include "support/Openssl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sys/wait.h>

namespace bv::test
{

std::filesystem::path UniqueTempDir(const std::string& prefix)
{
    std::random_device seed;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (prefix + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string ToHex(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes)
    {
        // A plain char may be negative and would then index outside the digits. The byte 0xAF
        // gives 10 and 15, hence "af".
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::string RunOpenssl(const std::string& arguments, const std::string& input)
{
    // Through a file, not a pipe both ways: openssl reads all of it before it writes.
    const std::filesystem::path dir = UniqueTempDir("bv-openssl-");
    const std::filesystem::path file = dir / "input";
    {
        // The inner block closes the stream, so all the input is on disk before the command opens
        // the file.
        std::ofstream out(file, std::ios::binary);
        out << input;
    }
    const std::string command = "openssl " + arguments + " < '" + file.string() + "'";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // EXPECT and not ASSERT: ASSERT returns without a value, which a function returning a string
    // cannot do.
    EXPECT_NE(pipe, nullptr) << command;
    if (pipe != nullptr)
    {
        std::array<char, 512> buffer{};
        size_t read = 0;
        while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), read);
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    }
    std::filesystem::remove_all(dir);
    return output;
}

std::string OpensslSha1(const std::string& text)
{
    // "-r" prints "<hex> *stdin".
    return RunOpenssl("dgst -sha1 -r", text).substr(0, 40);
}

std::string OpensslHmacSha256(const std::string& key, const std::string& text)
{
    // SHA-256 gives 32 bytes, so the first 64 characters are the digest.
    return RunOpenssl("dgst -sha256 -r -hmac '" + key + "'", text).substr(0, 64);
}

} // namespace bv::test
