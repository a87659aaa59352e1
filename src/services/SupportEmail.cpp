/*
 * Builds a "mailto:" address from the support address, the user's ID and the device's description,
 * and asks the desktop to open it. Send gathers the values and MailtoAddress assembles them,
 * escaping subject and body separately so that their own "&", "?" and line breaks cannot end a
 * field.
 */
#include "services/SupportEmail.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "online/OnlineSettings.h"
#include "progression/User.h"

#include <fmt/format.h>

namespace bv
{

namespace
{

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '*';
}

/// application/x-www-form-urlencoded over the UTF-8 bytes: a space becomes "+".
std::string FormEncode(std::string_view text)
{
    std::string out;
    // Worst case: every byte becomes three characters, such as "%0A" for a line break.
    out.reserve(text.size() * 3);
    for (const char ch : text)
    {
        // Plain char may be signed; the cast keeps bytes from 0x80 up positive, so "é" becomes
        // "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c))
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

} // namespace

std::string SupportEmail::Subject(std::string_view userId)
{
    return fmt::format("Brickvale help request(user ID: {})", userId);
}

std::string SupportEmail::Body(std::string_view model, std::string_view operatingSystem)
{
    return fmt::format("Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify "
                       "This\n\nModel: {}\n\nOS: {}\n\n________",
                       model, operatingSystem);
}

std::string SupportEmail::EscapeForMail(std::string_view text)
{
    std::string escaped = FormEncode(text);
    std::string out;
    out.reserve(escaped.size());
    for (const char c : escaped)
    {
        // A plus sign in the text is already "%2B" here, so each "+" left stands for a space: "a
        // b+c" becomes "a+b%2Bc", then "a%20b%2Bc".
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string SupportEmail::MailtoAddress(std::string_view supportAddress, std::string_view userId,
                                        std::string_view model, std::string_view operatingSystem)
{
    // The support address goes in unescaped, so it must already be valid in a link.
    return fmt::format("mailto:{}?subject={}&body={}", supportAddress,
                       EscapeForMail(Subject(userId)), EscapeForMail(Body(model, operatingSystem)));
}

bool SupportEmail::Send()
{
    const std::string& address = OnlineSettings::Current().supportEmail;
    if (address.empty())
    {
        Log::Info("Support mail: no support address is set");
        return false;
    }
    return Device::OpenUrl(
        MailtoAddress(address, User::ID(), Device::Model(), Device::OperatingSystem()));
}

} // namespace bv
