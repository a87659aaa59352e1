// Writes the request paths the load benchmark sends: record submissions signed the way the
// game client signs them, so that the client side of the benchmark only reads lines and the
// signing is not part of what is measured. Each player's secret is the one the server hands
// out at registration, derived here from the server's player key (the benchmark starts the
// server with the same key), and each line carries the player's next request number: round
// R's submissions take R * 1e6 + k, its reads R * 1e6 + 5e5 + k (the order they are sent
// in), populate k, for the player's k-th line of the file.
//
//   bench_signed_requests --settings FILE --player-key KEY --out PREFIX
//                         --kind populate|submit|read [--players N] [--files T] [--round R]
//                         [--count C]
//
// Writes PREFIX.0 ... PREFIX.<T-1>, one path a line; each wrk thread reads one file. The
// players are split over the files by number, so that one player's submissions go through
// one thread in order. Every player keeps one name and level throughout, so that:
//   populate  one submission per player, score in [5e7, 1e8): every player gets a row;
//   submit    round R's scores are R * 1e8 + pass * 1e4 + [0, 1e4): each line raises the
//             player's best, so each one is a write (R from 1 to 20);
//   read      scores below 5e7 for players that have a row: nothing changes, the answer is
//             the leader list.
#include "engine/Crypto.h"
#include "engine/Json.h"
#include "engine/WebRequest.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace bv;

constexpr std::array<std::string_view, 6> kGames = {"Korvid",  "Zibba",  "Dravik",
                                                    "Lantoro", "Ostrel", "Murrel"};
// A few forms of names real players choose: plain, with spaces, non-ASCII, quotes.
constexpr std::array<std::string_view, 8> kNameForms = {"Player",
                                                        "Anna K",
                                                        "Zo\xc3\xab",
                                                        "\xc5\x81ukasz",
                                                        "\xe7\x8e\xa9\xe5\xae\xb6",
                                                        "O'Brien \"OB\"",
                                                        "Block Master 3000",
                                                        "x"};

constexpr int64_t kRoundScore = 100'000'000;
constexpr int64_t kPopulateLow = 50'000'000;
constexpr int64_t kPassScore = 10'000;
constexpr int64_t kMaxRound = 20; // keeps every score inside the 32-bit range the server takes
constexpr int64_t kRoundNumbers = 1'000'000; // request numbers a player may use in a round

struct Player
{
    std::string userId;
    std::string name;
    std::string escapedName;
    std::string secret;
    std::string_view game;
    int64_t level = 0;
};

std::string LowerSha1(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return Crypto::Sha1Hex(text);
}

// The client's record signature: SHA1(SHA1(game record userid level name) + SHA1(salt)).
std::string RecordHash(const Player& player, int64_t record, const std::string& saltHash)
{
    std::string joined(player.game);
    joined += std::to_string(record);
    joined += player.userId;
    joined += std::to_string(player.level);
    joined += player.name;
    return LowerSha1(LowerSha1(joined) + saltHash);
}

Player MakePlayer(int64_t number, const std::string& playerKey)
{
    // Ids shaped like the client's GUIDs, the same for a number on every run.
    const std::string hex = Crypto::Sha1Hex("brickvale bench player " + std::to_string(number));
    const std::string id = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) +
                           "-" + hex.substr(16, 4) + "-" + hex.substr(20, 12);
    const auto index = static_cast<size_t>(number);
    const std::string name =
        std::string(kNameForms[index % kNameForms.size()]) + " " + std::to_string(number);
    return Player{
        .userId = id,
        .name = name,
        .escapedName = WebRequest::EscapeUrl(name),
        .secret = Crypto::HmacSha256Hex(playerKey, "brickvale player secret\n" + id),
        .game = kGames[index % kGames.size()],
        .level = 1 + number % 40,
    };
}

std::string Target(const Player& player, int64_t record, const std::string& saltHash,
                   int64_t number)
{
    std::string target =
        "/index.php?storerecord=1&userid=" + player.userId + "&username=" + player.escapedName +
        "&gamename=" + std::string(player.game) + "&hash=" + RecordHash(player, record, saltHash) +
        "&record=" + std::to_string(record) + "&level=" + std::to_string(player.level) +
        "&n=" + std::to_string(number);
    const std::string query = target.substr(target.find('?') + 1);
    return target + "&sig=" + Crypto::HmacSha256Hex(player.secret, "GET\n" + query + "\n");
}

std::optional<std::string> ReadScoreSalt(const std::string& settingsFile)
{
    if (const char* salt = std::getenv("BRICKVALE_SCORE_SALT"); salt != nullptr && *salt != '\0')
    {
        return salt;
    }
    std::ifstream in(settingsFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<Json> json = ParseJson(text.str());
    if (!json || !json->is_object())
    {
        return std::nullopt;
    }
    return JsonGet<std::string>(*json, "ScoreSalt");
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Writes signed record submissions for the server load benchmark"};
    std::string settings;
    std::string out;
    std::string kind;
    int64_t players = 60'000;
    int64_t files = 4;
    int64_t round = 1;
    int64_t count = 0;
    std::string playerKey;
    app.add_option("--settings", settings, "settings file holding ScoreSalt")->required();
    app.add_option("--player-key", playerKey, "the server's player key")->required();
    app.add_option("--out", out, "prefix of the files written")->required();
    app.add_option("--kind", kind, "populate, submit or read")
        ->required()
        ->check(CLI::IsMember({"populate", "submit", "read"}));
    app.add_option("--players", players)->check(CLI::Range(int64_t{1}, int64_t{10'000'000}));
    app.add_option("--files", files)->check(CLI::Range(int64_t{1}, int64_t{256}));
    app.add_option("--round", round)->check(CLI::Range(int64_t{0}, kMaxRound));
    app.add_option("--count", count, "lines in all (populate: one per player)")
        ->check(CLI::Range(int64_t{0}, int64_t{100'000'000}));
    CLI11_PARSE(app, argc, argv);

    const std::optional<std::string> salt = ReadScoreSalt(settings);
    if (!salt || salt->empty())
    {
        std::cerr << "no ScoreSalt in " << settings << "\n";
        return 1;
    }
    const std::string saltHash = LowerSha1(*salt);
    const int64_t perFile = kind == "populate" ? (players + files - 1) / files : count / files;
    const int64_t fewestOwn = std::max<int64_t>(1, players / files);
    if (kind == "submit" && (perFile / fewestOwn + 1) * kPassScore >= kRoundScore)
    {
        std::cerr << "too many lines for so few players: scores would reach the next round\n";
        return 2;
    }
    std::mt19937_64 random(static_cast<uint64_t>(round * 7919 + (kind == "read" ? 1 : 0)));

    for (int64_t file = 0; file < files; ++file)
    {
        std::ofstream stream(out + "." + std::to_string(file), std::ios::binary);
        // This file's players: file, file + files, file + 2 * files, ...
        const int64_t own = (players - file + files - 1) / files;
        if (own <= 0)
        {
            continue;
        }
        std::vector<Player> cast;
        cast.reserve(static_cast<size_t>(own));
        for (int64_t k = 0; k < own; ++k)
        {
            cast.push_back(MakePlayer(file + k * files, playerKey));
        }
        const int64_t lines = kind == "populate" ? own : perFile;
        // Each player's next number in this file.
        const int64_t base = kind == "populate" ? 1
                             : kind == "submit" ? round * kRoundNumbers
                                                : round * kRoundNumbers + kRoundNumbers / 2;
        std::vector<int64_t> next(cast.size(), base);
        for (int64_t line = 0; line < lines; ++line)
        {
            int64_t record = 0;
            const Player* player = nullptr;
            if (kind == "read")
            {
                player = &cast[random() % cast.size()];
                record = static_cast<int64_t>(random() % static_cast<uint64_t>(kPopulateLow));
            }
            else
            {
                player = &cast[static_cast<size_t>(line % own)];
                const auto spread = kind == "populate" ? kRoundScore - kPopulateLow : kPassScore;
                const auto jitter = static_cast<int64_t>(random() % static_cast<uint64_t>(spread));
                record = kind == "populate"
                             ? kPopulateLow + jitter
                             : round * kRoundScore + (line / own) * kPassScore + jitter;
            }
            const auto index = static_cast<size_t>(player - cast.data());
            stream << Target(*player, record, saltHash, next[index]++) << '\n';
        }
        if (!stream)
        {
            std::cerr << "cannot write " << out << "." << file << "\n";
            return 1;
        }
    }
    return 0;
}
