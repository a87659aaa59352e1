/*
 * Keeps a built-in English table and the two lookups by which a key becomes shown text. Translate
 * asks the callable held in the current RunState and hands back the key itself while none is set;
 * it does not turn to the English table on its own. The table is reached through EnglishText,
 * which needs no run state. The form with a value builds on the plain one and fills the
 * placeholder afterwards, so both follow the same source.
 */
#include "services/Texts.h"

#include "foundation/RunState.h"

#include <map>

namespace bv
{

namespace
{

// English texts of the screens that exist before the localization tables do.
const std::map<std::string, std::string, std::less<>>& EnglishTexts()
{
    // Built on the first call and kept until the program ends, so code that runs during static
    // initialization can use it too. Keys must stay unique, because a map holds one entry for each
    // key and a repeated one would be dropped without a word. Long texts are split into adjacent
    // literals that the language joins with nothing between them, so the space at the end of a
    // piece has to stay.
    static const std::map<std::string, std::string, std::less<>> kTexts = {
        {"btn_ok", "OK"},
        {"font_regular", "DejaVuSans"},
        {"dlg_badProfile_title", "Profile blocked"},
        {"dlg_badProfile_message",
         "This profile broke the rules of the game and was blocked. Press OK to clear it and "
         "start again as a new player."},
        {"dlg_updateGame_title", "Update available"},
        {"dlg_updateGame_message",
         "This version of Brickvale is too old to play on. Please install the new version."},
        {"dlg_updateGame_updateBtn", "UPDATE"},
        {"dlg_updateTerms_title", "Our terms have changed"},
        {"dlg_updateTerms_message",
         "Please read the new terms of service and the privacy policy. Press Accept to agree "
         "and go on playing."},
        {"dlg_updateTerms_btn_accept", "ACCEPT"},
        {"dlg_lvlUp_title", "LEVEL UP!"},
        {"dlg_lvlUp_message", "Tap to collect your new tasks"},
        {"lbl_loading", "Loading..."},
        {"lbl_progressNotSaved", "Progress cannot be saved on this device: it is lost when the "
                                 "game closes."},
        {"lbl_level", "Level {0}"},
        {"lbl_locked_level", "Opens at level {0}"},
        {"lbl_not_owned", "Not owned yet"},
        {"btn_menu", "MENU"},
        {"btn_play", "PLAY"},
        // The game's dialogs.
        {"btn_playAgain", "PLAY AGAIN"},
        {"btn_tryAgain", "TRY AGAIN"},
        {"btn_continue", "CONTINUE"},
        {"btn_exit", "EXIT"},
        {"btn_restart", "RESTART"},
        {"lbl_score", "Score {0}"},
        {"lbl_newRecord", "New record {0}!"},
        {"lbl_experience", "experience"},
        {"lbl_best", "BEST {0}"},
        {"lbl_combo", "COMBO"},
        {"lbl_new_highscore", "NEW RECORD!"},
        {"phrase_achievementComplete", "Achievement complete!"},
        {"ach_type_1", "Score {0} points"},
        {"ach_type_2", "Remove {0} rows"},
        {"ach_type_3", "Place figures worth {0} points"},
        {"ach_type_4", "Complete {0} tasks"},
        {"ach_type_5", "Remove the top row {0} times"},
        {"ach_type_6", "Clear the whole board {0} times"},
        {"ach_type_7", "Make combos worth {0}"},
        {"ach_type_8", "Set a record of {0} points"},
        {"dlg_gameOver_title", "GAME OVER"},
        {"dlg_completeTask_title", "TASK COMPLETE!"},
        {"dlg_completeTask_message", "Well done! Your reward:"},
        {"dlg_taskFailure_title", "TASK FAILED"},
        {"dlg_taskFailure_title_timeOver", "TIME IS UP"},
        {"dlg_taskFailure_message", "The task is not done yet. Give it another try!"},
        {"dlg_taskFailure_message_tskProg",
         "You have done {0}% of the task. What you did counts: keep going in the next games!"},
        {"dlg_exitGame_title", "LEAVE THE GAME?"},
        {"dlg_exitGame_message", "The score of this game will be lost."},
        // Tasks: the name with its target, and the help of each kind.
        {"task_type_1", "Remove {0} rows"},
        {"task_type_2", "Score {0} points"},
        {"task_type_4", "Remove the top row {0} times"},
        {"task_type_5", "Remove a single row {0} times"},
        {"task_type_6", "Remove 2 rows at once {0} times"},
        {"task_type_7", "Remove 3 rows at once {0} times"},
        {"task_type_8", "Remove 4 rows at once {0} times"},
        {"task_type_9", "Remove 5 rows at once {0} times"},
        {"task_type_10", "Make a combo of 2 {0} times"},
        {"task_type_11", "Make a combo of 3 {0} times"},
        {"task_type_12", "Make a combo of 4 {0} times"},
        {"task_type_13", "Make a combo of 5 {0} times"},
        {"task_type_14", "Make a combo of 6 {0} times"},
        {"task_type_15", "Clear the whole board {0} times"},
        {"task_help_type_1", "Every full row you remove counts."},
        {"task_help_type_2", "Every point you score counts."},
        {"task_help_type_4", "Fill the top row of the board and remove it."},
        {"task_help_type_5", "Counts each move that removes exactly one row."},
        {"task_help_type_6", "Counts each move that removes exactly two rows at once."},
        {"task_help_type_7", "Counts each move that removes exactly three rows at once."},
        {"task_help_type_8", "Counts each move that removes exactly four rows at once."},
        {"task_help_type_9", "Counts each move that removes exactly five rows at once."},
        {"task_help_type_10", "Remove rows on two moves in a row to make a combo of 2."},
        {"task_help_type_11", "Remove rows on three moves in a row to make a combo of 3."},
        {"task_help_type_12", "Remove rows on four moves in a row to make a combo of 4."},
        {"task_help_type_13", "Remove rows on five moves in a row to make a combo of 5."},
        {"task_help_type_14", "Remove rows on six moves in a row to make a combo of 6."},
        {"task_help_type_15", "Remove every block so that the board is empty."},
        {"task_help_type_timer", "Finish it before the time runs out."},
        {"task_help_type_total", "Your progress adds up over several games."},
    };
    // Returning a reference is sound because the table is static and const: it outlives the
    // callers and does not change under them.
    return kTexts;
}

} // namespace

// Looks the key up as it is, case included, and returns a copy. "btn_ok" gives "OK", and
// "lbl_level" gives "Level {0}" with its placeholder still in place, since filling it is left to
// the caller.
std::string EnglishText(const std::string& key)
{
    const auto& texts = EnglishTexts();
    const auto found = texts.find(key);
    // An unknown key comes back unchanged, so a missing text shows up on screen as its key instead
    // of as an empty label.
    return found == texts.end() ? key : found->second;
}

std::string Translate(const std::string& key)
{
    // Read from the run state on each call and not kept between calls, so a callable that is set
    // or replaced later takes effect with the next text.
    const auto& translate = RunState::Current().texts.translate;
    // The test must come before the call, because the callable may not be set yet. In that case
    // the caller gets the key, never an error.
    return translate ? translate(key) : key;
}

// With the text "Level {0}" and the value "7" the result is "Level 7". The value arrives as
// finished text, so number formatting is the caller's business.
std::string Translate(const std::string& key, const std::string& value)
{
    std::string text = Translate(key);
    // The 3 is the length of "{0}". Only the first placeholder is filled, and the inserted value
    // is not searched again. A text without a placeholder stays as it is and the value is dropped,
    // which also happens when the lookup returned a bare key.
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

} // namespace bv
