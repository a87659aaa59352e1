#pragma once
// The help request mail: opens the desktop's mail program with the player's identifier in the
// subject and the device's description under the message, addressed to the support address
// of the settings (OnlineSettings::supportEmail).
#include <string>
#include <string_view>

namespace bv
{

class SupportEmail
{
public:
    SupportEmail() = delete;

    /// Hands the mail to the desktop's mail handler; false when none could be started or no
    /// support address is set.
    static bool Send();

    /// The "mailto:" address Send opens.
    [[nodiscard]] static std::string MailtoAddress(std::string_view supportAddress,
                                                   std::string_view userId, std::string_view model,
                                                   std::string_view operatingSystem);
    [[nodiscard]] static std::string Subject(std::string_view userId);
    [[nodiscard]] static std::string Body(std::string_view model, std::string_view operatingSystem);
    /// Form encoding in UTF-8 with every "+" then written as "%20": mail programs read "+"
    /// literally, so spaces must arrive as "%20".
    [[nodiscard]] static std::string EscapeForMail(std::string_view text);
};

} // namespace bv
