#pragma once
// The main menu's tutorial scenarios with their messages, on the tutorial canvas over the
// menu and its dialogs, handed to the tutorial controller in the order they are tried.

namespace bv
{

void AddMenuTutorials();

} // namespace bv
