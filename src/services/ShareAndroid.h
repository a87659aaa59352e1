#pragma once
// Sharing on the desktop: a desktop has no share sheet, so the text goes to the clipboard,
// ready to be pasted wherever the player wants to share it. A clipboard that refuses the
// text costs one log line; the caller tells the player.
#include <string>

namespace bv
{

class ShareAndroid
{
public:
    ShareAndroid() = delete;

    /// Puts "title", a line break and "body" on the clipboard (the body alone for an empty
    /// title); false when the clipboard refused it.
    static bool Share(const std::string& title, const std::string& body);
    static bool Share(const std::string& body) { return Share("", body); }
};

} // namespace bv
