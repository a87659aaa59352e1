/*
 * Builds the menu's profile tab and two list dialogs, records and achievements, and connects their
 * widgets to the components that drive them. AddProfileTab stacks a name card, six statistic rows
 * and a language button, storing the labels in TabProfile. Both dialogs take the same path:
 * AddListDialogPanel makes the panel and attaches the dialog component, then AddRecyclingList
 * makes a scroll window with a small pool of rows from a row builder. Rows are created mostly
 * blank, with Refs to their parts handed to the row component. The achievements dialog also
 * connects the flying gems to the header's counter, so the header has to exist first.
 */
#include "scenes/ProfileTabBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "hud/FlyObjectsEffect.h"
#include "menus/AchievementUIElement.h"
#include "menus/DlgAchievements.h"
#include "menus/DlgRecords.h"
#include "menus/MainMenuHeader.h"
#include "menus/RecordUIItem.h"
#include "menus/SliderPoolController.h"
#include "menus/TabProfile.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogsBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"
#include "services/ResourcesLoader.h"

#include <cmath>
#include <functional>
#include <string>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// Profile tab: the card with the name and level, then one row per number, then the language
// button.
constexpr float kProfileWidth = 960.0f;
// AddProfileTab starts the statistic rows from this height, so a taller card pushes them and the
// language button down.
constexpr float kNameCardHeight = 300.0f;
constexpr float kAvatarSize = 200.0f;
constexpr float kStatRowHeight = 118.0f;
constexpr float kStatRowGap = 18.0f;
constexpr Vec2 kEditButtonSize{250.0f, 100.0f};
constexpr Vec2 kLanguageButtonSize{560.0f, 130.0f};
// Dialogs with a list: the panel, the list window inside it (below the title, above the
// button row) and the close cross.
constexpr Vec2 kRecordsPanelSize{960.0f, 1560.0f};
// With the list margins taken off, the window inside is 900 by 1140; the records panel gives 880
// by 1140.
constexpr Vec2 kAchievementsPanelSize{980.0f, 1560.0f};
// Measured from the panel's top, while kListBottom is measured from its bottom; together they take
// 420 off the panel's height.
constexpr float kListTop = 190.0f;
constexpr float kListBottom = 230.0f;
constexpr float kListSideMargin = 40.0f;
constexpr float kCloseCrossSize = 96.0f;
// Records rows.
constexpr float kRecordRowHeight = 112.0f;
// Whole numbers, since the list's spacing is handed over as an int.
constexpr int kRecordRowSpacing = 12;
constexpr float kPlaceIconSize = 96.0f;
// Achievement rows and their stars.
constexpr float kAchievementRowHeight = 250.0f;
constexpr int kAchievementRowSpacing = 18;
// One star image is made for each, and they run to the right from the row's left margin, so more
// stars or a larger kStarSize need more width.
constexpr int kStarsPerRow = 5;
constexpr float kStarSize = 46.0f;
constexpr Vec2 kAwardButtonSize{220.0f, 100.0f};
// How far past the window a row may go before it is reused (reference units), and the
// list's glide.
constexpr float kMarkerMargin = 60.0f;
// ----------------------------------------------------------------------------------------

Text& AddLabel(const std::string& name, Transform* parent, const UIRect& rect,
               const std::string& text, float size, Color color, bool bold,
               TextAlign align = TextAlign::Left)
{
    // Keeps the text on one line and lets it shrink to 55% of its size to fit, so a 46 point label
    // may go down to 25.3. Long translations therefore get smaller before they run out of room.
    Text& label = AddText(*AddUi(name, parent, rect), text, size, color, bold);
    label.align = align;
    label.wrap = false;
    label.minFontSize = size * 0.55f;
    return label;
}

// Gives the button a caption child named after it, such as "txt_btn_editName" for "btn_editName".
// It attaches no action: the caller binds the returned button or hands it to a component.
Button& AddCaptionButton(const std::string& name, Transform* parent, const UIRect& rect,
                         Color color, const std::string& caption, float size = 48.0f)
{
    Ref<GameObject> object = AddUi(name, parent, rect);
    auto& face = object->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = color;
    UIRect inner = StretchedRect();
    inner.position = {20.0f, 8.0f};
    AddLabel("txt_" + name, &object->transform(), inner, caption, size, art::kText, true,
             TextAlign::Center);
    object->AddComponent<OnButtonClickTrigger>();
    return object->AddComponent<Button>();
}

/// A card of `height` hanging at `top` below the parent's top.
Ref<GameObject> AddCard(const std::string& name, Transform* parent, float top, Vec2 size)
{
    // Callers give top as a positive distance downwards; the sign is turned here because y grows
    // upwards from the top edge.
    Ref<GameObject> card = AddUi(name, parent, TopRect({0.0f, -top}, size));
    auto& back = card->AddComponent<Image>();
    back.sprite = art::Panel();
    // The card is only a backdrop and must not take presses meant for what lies behind it.
    back.raycastTarget = false;
    return card;
}

// Returns only the value's text, which the tab has to update; the icon and the translated caption
// are set once here. The value reads "0" until then.
Ref<Text> AddStatRow(Transform* parent, const std::string& name, const std::string& captionKey,
                     float top, art::Icon icon, Color iconColor)
{
    Ref<GameObject> row = AddCard("row_" + name, parent, top, {kProfileWidth, kStatRowHeight});
    Transform* t = &row->transform();
    AddHudIcon("img_" + name, t, AnchoredRect({0.0f, 0.5f}, {30.0f, 0.0f}, {70.0f, 70.0f}), icon,
               iconColor);
    AddLabel("txt_" + name + "Caption", t,
             AnchoredRect({0.0f, 0.5f}, {130.0f, 0.0f}, {560.0f, kStatRowHeight - 20.0f}),
             Localization::Get(captionKey), 46.0f, art::kTextDim, false);
    Text& value =
        AddLabel("txt_" + name, t, AnchoredRect({1.0f, 0.5f}, {-36.0f, 0.0f}, {260.0f, 90.0f}), "0",
                 56.0f, art::kText, true, TextAlign::Right);
    return value.RefAs<Text>();
}

/// A dialog's panel with its title and a close cross; the panel's own button closes it.
DialogParts AddListDialogPanel(const std::string& name, Transform* layer, Vec2 size,
                               DlgAbstract& (*attach)(GameObject&))
{
    // The shared panel comes with a title, a message and one button. The steps below adapt those
    // parts to a list dialog, checking each Ref because a part may be absent.
    DialogParts parts = AddDialogPanel(
        name, layer,
        {.size = size, .buttonColor = art::kPositive, .buttonName = "btn_ok", .titleSize = 72.0f});
    AddOpeningAnimation(*parts.root);
    // Hidden because the list takes up the middle of the panel.
    if (Text* message = parts.message.Get())
        message->gameObject().SetActive(false);
    if (Text* caption = parts.buttonText.Get())
        caption->SetText(Localization::Get("btn_ok"));
    if (Text* title = parts.title.Get())
    {
        title->wrap = false;
        title->minFontSize = 40.0f;
        // Room for the cross is taken from both sides, so a centred title stays centred and clear
        // of it: 960 - 2 * (96 + 30) = 708 for the records panel.
        title->gameObject().GetComponent<UIRect>()->size.x =
            size.x - 2.0f * (kCloseCrossSize + 30.0f);
    }
    // The caller chooses the concrete dialog class; from here on the code needs only the
    // DlgAbstract base, which is why one function serves both dialogs.
    DlgAbstract& dialog = attach(*parts.root);
    // The listener holds a Ref, so a press after the dialog has gone finds null and does nothing.
    const Ref<DlgAbstract> ref = dialog.RefAs<DlgAbstract>();
    if (Button* ok = parts.button.Get())
        ok->AddListener(
            [ref]
            {
                if (DlgAbstract* d = ref.Get())
                    d->CloseDlg();
            });
    Button& close = AddHudIconButton(
        "btn_close", &parts.panel->transform(),
        AnchoredRect({1.0f, 1.0f}, {-24.0f, -24.0f}, {kCloseCrossSize, kCloseCrossSize}),
        art::Icon::Close, art::kPanelBorder);
    // The cross gets no listener here, unlike the button above; it is handed to the dialog through
    // this field.
    dialog.m_closeButton = close.RefAs<Button>();
    return parts;
}

// The scroll window and the list component that sits on it. The window keeps the object at hand
// for a caller that wants to place or hide the list as a whole.
struct ListParts
{
    Ref<GameObject> window;
    Ref<SliderPoolController> list;
};

/// A scroll view filling the panel between the title and the button row, with a recycling
/// list of `poolSize` rows that `makeRow` builds under the content.
ListParts AddRecyclingList(Transform* panel, Vec2 panelSize, float rowHeight, int spacing,
                           const std::function<SliderElemet&(Transform*, int)>& makeRow)
{
    // For the records panel this gives 960 - 80 = 880 wide and 1560 - 190 - 230 = 1140 high.
    // Callers work out their row width with the same margin, so rows fill the window exactly.
    const Vec2 windowSize{panelSize.x - 2.0f * kListSideMargin,
                          panelSize.y - kListTop - kListBottom};
    Ref<GameObject> window = AddUi("scroll_list", panel, TopRect({0.0f, -kListTop}, windowSize));
    // Cuts off rows at the window's edges; without it they would show over the title and the
    // button while scrolling.
    window->AddComponent<RectMask>();
    // Invisible, but it takes the presses between rows, so the whole window drags.
    window->AddComponent<Image>().color = Color::White().WithAlpha(0.0f);
    // As wide as the window but with no height yet, as the content holds no rows at this point.
    UIRect contentRect = TopRect({}, {windowSize.x, 0.0f});
    Ref<GameObject> content = AddUi("Content", &window->transform(), contentRect);
    auto& scroll = window->AddComponent<ScrollRect>();
    scroll.content = content->GetComponent<UIRect>()->RefAs<UIRect>();
    auto& list = window->AddComponent<SliderPoolController>();
    list.m_ScrollRect = scroll.RefAs<ScrollRect>();
    // Space above the first row. The row builders put each row at the same spot, so these
    // distances are given to the list and not worked into the rows.
    list.m_top = 6;
    list.m_spacing = spacing;
    // One row's height more than the space at the top: 118 for records, 256 for achievements.
    list.m_bottom = static_cast<int>(rowHeight) + 6;
    list.m_maxPoint = kMarkerMargin;
    list.m_minPoint = kMarkerMargin;
    // Enough rows for a full window and one row past each marker.
    const float step = rowHeight + static_cast<float>(spacing);
    // The window plus both margins, divided by the row step and rounded up, plus two. Records:
    // 1260 / 124 = 10.2, so 11 + 2 = 13 rows. Achievements: 1260 / 268 = 4.7, so 5 + 2 = 7. The
    // pool depends on the window's size and not on the number of entries.
    const int poolSize =
        static_cast<int>(std::ceil((windowSize.y + 2.0f * kMarkerMargin) / step)) + 2;
    // Rows join the pool in the order of their index, which is also the number in their object
    // name.
    for (int i = 0; i < poolSize; ++i)
        list.m_contentChilds.push_back(makeRow(&content->transform(), i).RefAs<SliderElemet>());
    return {window, list.RefAs<SliderPoolController>()};
}

// Builds one blank row of the records list. Its texts start empty because a pooled row shows
// different entries over time; RecordUIItem gets Refs to the parts that change.
RecordUIItem& AddRecordRow(Transform* content, int index, float width)
{
    Ref<GameObject> row = AddUi("RecordUIItem_" + std::to_string(index), content,
                                TopRect({}, {width, kRecordRowHeight}));
    auto& back = row->AddComponent<Image>();
    // The colour is built into the sprite here and the image stays white, whereas the caption
    // buttons take the plain sprite and tint the image.
    back.sprite = art::ButtonBackground(art::kPanelColor);
    back.color = Color::White();
    Transform* t = &row->transform();
    auto& item = row->AddComponent<RecordUIItem>();
    auto& icon = AddUi("img_place", t,
                       AnchoredRect({0.0f, 0.5f}, {18.0f, 0.0f}, {kPlaceIconSize, kPlaceIconSize}))
                     ->AddComponent<Image>();
    // Keeps the place picture from being stretched when its shape differs from the square box.
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    item.m_prizePlaceIcon = icon.RefAs<Image>();
    // Shares the icon's left edge and width, so the number stands on the picture; it sits 6 units
    // higher than the icon's middle.
    item.m_userPosition =
        AddLabel("txt_place", t,
                 AnchoredRect({0.0f, 0.5f}, {18.0f, 6.0f}, {kPlaceIconSize, kPlaceIconSize * 0.6f}),
                 "", 40.0f, Color::White(), true, TextAlign::Center)
            .RefAs<Text>();
    // The name starts after the icon and a gap: 18 + 96 + 24 = 138. In an 880 wide row it gets 880
    // - 138 - 380 = 362; the 380 on the right is for the level and the score.
    const float nameLeft = 18.0f + kPlaceIconSize + 24.0f;
    Text& name = AddLabel("txt_name", t,
                          AnchoredRect({0.0f, 0.5f}, {nameLeft, 0.0f},
                                       {width - nameLeft - 380.0f, kRecordRowHeight - 20.0f}),
                          "", 46.0f, Color::White(), true);
    // Wide letters of a long name shrink further than other labels before they reach the level.
    name.minFontSize = 20.0f;
    item.m_userName = name.RefAs<Text>();
    // Placed 250 from the right edge, just left of the score, which takes 28 + 220 = 248 of that
    // space.
    item.m_userLvl =
        AddLabel("txt_level", t, AnchoredRect({1.0f, 0.5f}, {-250.0f, 0.0f}, {110.0f, 80.0f}), "",
                 40.0f, art::kTextDim, false, TextAlign::Center)
            .RefAs<Text>();
    item.m_userScore =
        AddLabel("txt_score", t, AnchoredRect({1.0f, 0.5f}, {-28.0f, 0.0f}, {220.0f, 80.0f}), "",
                 48.0f, Color::White(), true, TextAlign::Right)
            .RefAs<Text>();
    // Arguments 1 to 3 fetch the pictures for the first three places, and 0 the one for the other
    // places. The row holds all four, so it can switch as it is reused for another entry.
    item.m_prizeSprites = {.firstRecordSprite = ResourcesLoader::GetRecordPlaceSprite(1),
                           .secondRecordSprite = ResourcesLoader::GetRecordPlaceSprite(2),
                           .thirdRecordprite = ResourcesLoader::GetRecordPlaceSprite(3),
                           .normalRecordSprite = ResourcesLoader::GetRecordPlaceSprite(0)};
    return item;
}

// Builds one blank achievement row: description, stars and progress bar on the left, award and
// button on the right. As with the records, what changes between entries is reached through the
// element's fields.
AchievementUIElement& AddAchievementRow(Transform* content, int index, float width)
{
    Ref<GameObject> row = AddUi("AchievementUIElement_" + std::to_string(index), content,
                                TopRect({}, {width, kAchievementRowHeight}));
    auto& back = row->AddComponent<Image>();
    back.sprite = art::Panel();
    Transform* t = &row->transform();
    auto& element = row->AddComponent<AchievementUIElement>();
    const float innerWidth = width - 2.0f * 30.0f;
    // The box gives up the button's width and a gap of 20, then moves left by half of that. In a
    // 900 wide row it is 600 wide and shifted by 120, so it runs from 30 to 630 and the button
    // starts at 650. AddLabel isn't used here, as it would turn wrapping off.
    Text& description = AddText(*AddUi("txt_description", t,
                                       TopRect({-(kAwardButtonSize.x + 20.0f) / 2.0f, -18.0f},
                                               {innerWidth - kAwardButtonSize.x - 20.0f, 96.0f})),
                                "", 38.0f, art::kText, true);
    description.align = TextAlign::Left;
    description.minFontSize = 24.0f;
    element.m_description = description.RefAs<Text>();

    for (int i = 0; i < kStarsPerRow; ++i)
    {
        // Each star stands 54 units after the one before: left edges at 30, 84, 138, 192 and 246.
        auto& star = AddUi("img_star_" + std::to_string(i), t,
                           AnchoredRect({0.0f, 0.0f}, {30.0f + i * (kStarSize + 8.0f), 76.0f},
                                        {kStarSize, kStarSize}))
                         ->AddComponent<Image>();
        star.preserveAspect = true;
        star.raycastTarget = false;
        // Added from left to right, so the index in m_stars follows the order on screen.
        element.m_stars.push_back(star.RefAs<Image>());
    }
    // The star images have no sprite of their own yet; the element holds both looks and can switch
    // a star between them.
    element.m_starEnabled = ResourcesLoader::Get<Sprite>(ResourcesLoader::kActiveStar);
    element.m_starDisabled = ResourcesLoader::GetSprite(ResourcesLoader::kUnactiveStar, 1);

    // 840 - 220 - 60 = 560 wide in a 900 wide row, so the bar ends at 590 and leaves 60 before the
    // button.
    const Vec2 barSize{innerWidth - kAwardButtonSize.x - 60.0f, 30.0f};
    Ref<GameObject> bar =
        AddUi("sld_progress", t, AnchoredRect({0.0f, 0.0f}, {30.0f, 28.0f}, barSize));
    auto& track = bar->AddComponent<Image>();
    track.color = art::kBoardBackground;
    track.cornerRadius = barSize.y / 2.0f;
    // Bar and fill only show progress, so neither takes presses.
    track.raycastTarget = false;
    Ref<GameObject> fillObject = AddUi("Fill", &bar->transform(), StretchedRect());
    auto& fill = fillObject->AddComponent<Image>();
    fill.color = art::kPositive;
    fill.cornerRadius = barSize.y / 2.0f;
    fill.raycastTarget = false;
    auto& slider = bar->AddComponent<Slider>();
    slider.fill = fill.RefAs<Image>();
    element.m_progressBar = slider.RefAs<Slider>();
    // A child of the bar, so it moves and hides with it. At 44 high it is taller than the 30 high
    // bar and reaches past it above and below.
    element.m_progresText = AddLabel("txt_progress", &bar->transform(),
                                     AnchoredRect({0.5f, 0.5f}, {}, {barSize.x, 44.0f}), "", 30.0f,
                                     art::kText, true, TextAlign::Center)
                                .RefAs<Text>();

    // The award: gems and their number above the button.
    Text& awardText =
        AddLabel("txt_award", t, AnchoredRect({1.0f, 1.0f}, {-30.0f, -34.0f}, {130.0f, 64.0f}), "",
                 50.0f, art::kGem, true);
    // Hiding this text's object also hides the gem, which is its child.
    element.m_awardText = awardText.RefAs<Text>();
    // The gem belongs to the number: it goes with it once everything is collected.
    AddHudIcon("img_gem", &awardText.transform(),
               AnchoredRect({0.0f, 0.5f}, {-80.0f, 0.0f}, {64.0f, 64.0f}), art::Icon::Gem,
               Color::White());
    Button& award = AddCaptionButton("GetAward_b", t,
                                     AnchoredRect({1.0f, 0.0f}, {-30.0f, 26.0f}, kAwardButtonSize),
                                     art::kPositive, Localization::Get("btn_get"));
    // No action is bound here; the element receives the button through this field.
    element.m_getAward_b = award.RefAs<Button>();
    // Lies in the same bottom right corner as the button, so the two would overlap if shown
    // together. It starts empty.
    element.m_completeText =
        AddLabel("txt_complete", t, AnchoredRect({1.0f, 0.0f}, {-30.0f, 34.0f}, {300.0f, 80.0f}),
                 "", 42.0f, art::kPositive, true, TextAlign::Right)
            .RefAs<Text>();
    return element;
}

// AddListDialogPanel takes a plain function that returns DlgAbstract&; this one and
// AttachAchievements fit the two dialog classes to that signature.
DlgAbstract& AttachRecords(GameObject& root)
{
    return root.AddComponent<DlgRecords>();
}

DlgAbstract& AttachAchievements(GameObject& root)
{
    return root.AddComponent<DlgAchievements>();
}

} // namespace

// Lays the tab out from top to bottom, starting settings.top below the page's upper edge, and
// returns the TabProfile with its labels and buttons connected.
Ref<TabProfile> AddProfileTab(Transform* content, const ProfileTabSettings& settings)
{
    // The tab sits on its page itself: the tab strip places a tab by its page's rect.
    auto& tab = content->gameObject().AddComponent<TabProfile>();
    Transform* t = content;

    Ref<GameObject> card =
        AddCard("ProfileCard", t, settings.top, {kProfileWidth, kNameCardHeight});
    Transform* c = &card->transform();
    AddHudIcon("img_avatar", c,
               AnchoredRect({0.0f, 0.5f}, {40.0f, 0.0f}, {kAvatarSize, kAvatarSize}),
               art::Icon::Person, art::kAccent);
    // The text column starts right of the avatar: 40 + 200 + 40 = 280. Its width of 960 - 280 -
    // 250 - 60 = 370 ends at 650, 20 short of the edit button at 670.
    const float textLeft = 40.0f + kAvatarSize + 40.0f;
    const float textWidth = kProfileWidth - textLeft - kEditButtonSize.x - 60.0f;
    tab.m_userName = AddLabel("txt_userName", c,
                              AnchoredRect({0.0f, 1.0f}, {textLeft, -50.0f}, {textWidth, 100.0f}),
                              "", 64.0f, art::kText, true)
                         .RefAs<Text>();
    AddLabel("txt_levelCaption", c, AnchoredRect({0.0f, 0.0f}, {textLeft, 60.0f}, {220.0f, 80.0f}),
             Localization::Get("tab_profile_level"), 44.0f, art::kTextDim, false);
    // Starts 230 right of the caption, which is 220 wide, so 10 units stay between the word and
    // the number.
    tab.m_playerLevel =
        AddLabel("txt_playerLevel", c,
                 AnchoredRect({0.0f, 0.0f}, {textLeft + 230.0f, 60.0f}, {200.0f, 80.0f}), "0",
                 56.0f, art::kGold, true)
            .RefAs<Text>();
    tab.m_nameColor = art::kText;
    tab.m_noNameColor = art::kTextDim;
    Button& edit = AddCaptionButton("btn_editName", c,
                                    AnchoredRect({1.0f, 0.5f}, {-40.0f, 0.0f}, kEditButtonSize),
                                    art::kAccent, Localization::Get("btn_edit"));
    // The tab has two fields for the edit button and both get the same one, so a change made
    // through either shows on the same button.
    tab.m_edirButton = edit.RefAs<Button>();
    tab.m_editUserNameBtn = edit.RefAs<Button>();
    BindButton(edit, tab.RefAs<TabProfile>(), &TabProfile::OnEditUserNameBtnDown);

    // One line of the table below. The label member is a pointer to a field of TabProfile, which
    // lets a single loop store each row's text in its own field.
    struct Stat
    {
        const char* name;
        const char* key;
        art::Icon icon;
        Color color;
        Ref<Text> TabProfile::*label;
    };
    const Stat stats[] = {
        {"gamesOpened", "tab_profile_gamesOpened", art::Icon::Grid, art::kAccent,
         &TabProfile::m_gamesOpened},
        {"featuresOpened", "tab_profile_featuresOpened", art::Icon::Plus, art::kPositive,
         &TabProfile::m_featuresOpened},
        {"bestScore", "tab_profile_bestScore", art::Icon::Star, Color::White(),
         &TabProfile::m_bestScore},
        {"totalHightScores", "tab_profile_totalHightScores", art::Icon::List, art::kGold,
         &TabProfile::m_totalHightScores},
        {"gamesPlayed", "tab_profile_gamesPlayed", art::Icon::Play, art::kAccent,
         &TabProfile::m_gamesPlayed},
        {"tasksComplete", "tab_profile_tasksComplete", art::Icon::Check, art::kPositive,
         &TabProfile::m_tasksComplete},
    };
    // Distance from the page's top to the next row, kept running by the loop. Each row adds 118 +
    // 18 = 136, so after six rows it is settings.top + 340 + 816.
    float top = settings.top + kNameCardHeight + 40.0f;
    for (const Stat& stat : stats)
    {
        // Reads as tab.*(stat.label): the field that this table line points to receives the new
        // text.
        tab.*stat.label = AddStatRow(t, stat.name, stat.key, top, stat.icon, stat.color);
        top += kStatRowHeight + kStatRowGap;
    }
    // Follows the last row through top, so adding a statistic to the table moves the button down
    // by itself.
    Button& language =
        AddCaptionButton("btn_language", t, TopRect({0.0f, -(top + 30.0f)}, kLanguageButtonSize),
                         art::kPanelBorder, Localization::Get("lbl_language"));
    BindButton(language, tab.RefAs<TabProfile>(), &TabProfile::OnLocalizationBtnDown);
    return tab.RefAs<TabProfile>();
}

Ref<DlgRecords> AddRecordsDialog(Transform* layer)
{
    DialogParts parts = AddListDialogPanel("DlgRecords", layer, kRecordsPanelSize, AttachRecords);
    // Can be dereferenced at once because AttachRecords has just put the component on this root.
    auto& dialog = *parts.root->GetComponent<DlgRecords>();
    dialog.m_title = parts.title;
    const float rowWidth = kRecordsPanelSize.x - 2.0f * kListSideMargin;
    // The row builder captures the width by value, and it equals the width of the list window.
    ListParts list = AddRecyclingList(&parts.panel->transform(), kRecordsPanelSize,
                                      kRecordRowHeight, kRecordRowSpacing,
                                      [rowWidth](Transform* content, int i) -> SliderElemet&
                                      { return AddRecordRow(content, i, rowWidth); });
    dialog.m_sliderPoolContoller = list.list;
    // Starts 390 below the panel's top, which is 200 into the list window, so the text shows where
    // the rows will be. It is empty until the dialog writes to it.
    UIRect loadingRect = TopRect({0.0f, -(kListTop + 200.0f)}, {rowWidth, 200.0f});
    Text& loading = AddText(*AddUi("txt_loading", &parts.panel->transform(), loadingRect), "",
                            50.0f, art::kTextDim, false);
    loading.minFontSize = 30.0f;
    dialog.m_loadingMessage = loading.RefAs<Text>();
    return dialog.RefAs<DlgRecords>();
}

// Follows the same steps as the records dialog, then prepares the effect that flies the collected
// gems to the header.
Ref<DlgAchievements> AddAchievementsDialog(Transform* layer)
{
    DialogParts parts =
        AddListDialogPanel("DlgAchievements", layer, kAchievementsPanelSize, AttachAchievements);
    auto& dialog = *parts.root->GetComponent<DlgAchievements>();
    dialog.m_title = parts.title;
    const float rowWidth = kAchievementsPanelSize.x - 2.0f * kListSideMargin;
    ListParts list = AddRecyclingList(&parts.panel->transform(), kAchievementsPanelSize,
                                      kAchievementRowHeight, kAchievementRowSpacing,
                                      [rowWidth](Transform* content, int i) -> SliderElemet&
                                      { return AddAchievementRow(content, i, rowWidth); });
    dialog.m_sliderContoller = list.list;
    // Created only when there is none yet, so a second effect isn't added next to an existing one.
    if (!FlyObjectsEffect::Instance)
        AddFlyObjectsEffect();
    // The target is set only if the menu header already exists. Build the header before this
    // dialog; otherwise the effect keeps whatever target it had.
    if (FlyObjectsEffect* effect = FlyObjectsEffect::Instance.Get())
        if (const MainMenuHeader* header = MainMenuHeader::instance.Get())
            effect->m_gemsTarget = header->m_gemsCountText;
    return dialog.RefAs<DlgAchievements>();
}

} // namespace bv
